// The game's own scene files against the rules of its art: every icon they name exists in the icon
// set, every text is readable, every control is big enough to touch, and nothing a player touches
// during play sits in the banner zone at the foot of the screen.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "runtime/geometry.h"
#include "tests/scene_art/game_scenes.h"
#include "runtime/scene_loader.h"
#include "runtime/symbol.h"

namespace {

namespace fs = std::filesystem;

using scene_art::gameScenes;
using scene_art::kSource;
using scene_art::readFile;
using scene_art::symbol;

// What a touch on an instance of `name` shown on `frame` can hit, in the symbol's own units: its
// hit shape, else its art and its children's, as the runtime hit-tests.
rt::Rect touchBounds(const rt::SymbolLibrary& lib, const std::string& name, int frame = 1) {
  const rt::Symbol& s = symbol(lib, name);
  if (s.hitShape) return *s.hitShape;
  rt::Rect r;
  for (rt::ArtId id : s.art.at(static_cast<size_t>(frame - 1))) r = r.united(lib.art(id).box);
  for (const rt::ChildSpec& c : s.children) {
    if (!c.spans(frame) || c.symbol.empty()) continue;
    rt::Affine m = rt::Affine::fromPlacement(c.x, c.y, c.scaleX, c.scaleY, c.rotation);
    r = r.united(m.mapRect(touchBounds(lib, c.symbol)));
  }
  return r;
}

const rt::ChildSpec& child(const rt::Symbol& s, const std::string& name, int frame) {
  for (const rt::ChildSpec& c : s.children)
    if (c.name == name && c.spans(frame)) return c;
  throw std::runtime_error("symbol " + s.name + " has no child " + name + " on frame " + std::to_string(frame));
}

TEST(SceneArt, EveryIconNamedExistsInItsIconSet) {
  // Bare names are the line glyphs; "prefix:name" names a colour set by its package.
  auto setFile = [](const std::string& prefix) {
    return kSource / "node_modules/@iconify-json" / (prefix.empty() ? "game-icons" : prefix) / "icons.json";
  };
  if (!fs::exists(setFile(""))) GTEST_SKIP() << "the icon set is not installed";
  std::map<std::string, nlohmann::json> sets;
  rt::SymbolLibrary lib = gameScenes();
  std::set<std::string> missing;
  for (const rt::ArtSpec& a : lib.allArt()) {
    if (a.kind != rt::ArtSpec::Kind::Icon) continue;
    const size_t colon = a.icon.find(':');
    const std::string prefix = colon == std::string::npos ? "" : a.icon.substr(0, colon);
    const std::string name = colon == std::string::npos ? a.icon : a.icon.substr(colon + 1);
    if (!sets.count(prefix))
      sets[prefix] = fs::exists(setFile(prefix)) ? nlohmann::json::parse(readFile(setFile(prefix))) : nlohmann::json::object();
    const nlohmann::json& set = sets[prefix];
    const bool found = set.contains("icons") && (set["icons"].contains(name) ||
                                                 (set.contains("aliases") && set["aliases"].contains(name)));
    if (!found) missing.insert(a.key + ": " + a.icon);
  }
  EXPECT_TRUE(missing.empty()) << [&] {
    std::string s;
    for (const auto& m : missing) s += m + "\n";
    return s;
  }();
}

TEST(SceneArt, TextIsAtLeastSixteenUnitsHigh) {
  rt::SymbolLibrary lib = gameScenes();
  for (const rt::ArtSpec& a : lib.allArt()) {
    if (a.kind == rt::ArtSpec::Kind::Text) {
      EXPECT_GE(a.fontSize, 16) << a.key << ": \"" << a.text << "\"";
    }
  }
  for (const auto& [name, s] : lib.symbols()) {
    for (const rt::ChildSpec& c : s.children) {
      if (c.textField) {
        EXPECT_GE(c.textField->fontSize, 16) << name << "." << c.name;
      }
    }
  }
}

// The controls a player touches, by the symbol that holds them and the frame they show on.
struct Control {
  std::string parent, name;
  int frame;
};
const std::vector<Control> kControls = {
    {"Ads", "play_btn", 2},   {"Ads", "loadbtn", 2},    {"Ads", "menubtn1", 2},  {"Ads", "rateBtn", 2},
    {"Ads", "next_btn", 3},   {"Ads", "more_btn", 3},   {"Ads", "sndtoggle", 3}, {"Ads", "Left_btn", 4},
    {"Ads", "Right_btn", 4},  {"Ads", "pannals", 4},    {"Ads", "menubtn", 4},   {"Ads", "walk_btn", 4},
    {"Ads", "again_btn", 13}, {"pannals", "Up_Arr", 1}, {"pannals", "Down_Arr", 1},
    {"menubg", "hm_btn", 1},  {"menubg", "bg_snd", 1},  {"menubg", "rateBtn", 1},  {"menubg", "more_btn", 1},
    {"menubg", "closebtn", 1}, {"menubg1", "hm_btn", 1}, {"menubg1", "bg_snd", 1}, {"menubg1", "rateBtn", 1},
    {"menubg1", "more_btn", 1}, {"menubg1", "closebtn", 1}, {"sndtoggle", "bg_snd", 1},
    {"watch_vid", "vid_Btn", 1}, {"watch_vid", "vidNo_Btn", 1}, {"popUp", "okBtn", 1},
    {"panel", "panelclose", 2}, {"downclip_main", "Down_btn", 1}, {"downclip_f1", "Down_btn", 1},
    {"downclip_f2", "Down_btn", 1}, {"downclip_f3", "Down_btn", 1}, {"downclip_f4", "Down_btn", 1},
    {"downclip_f5", "Down_btn", 1}, {"downclip_f6", "Down_btn", 1}, {"downclip_f7", "Down_btn", 1},
};

TEST(SceneArt, EveryControlIsBigEnoughToTouch) {
  rt::SymbolLibrary lib = gameScenes();
  for (const Control& k : kControls) {
    const rt::ChildSpec& c = child(symbol(lib, k.parent), k.name, k.frame);
    rt::Rect r = touchBounds(lib, c.symbol);
    EXPECT_GE(r.w * c.scaleX, 44) << k.parent << "." << k.name;
    EXPECT_GE(r.h * c.scaleY, 44) << k.parent << "." << k.name;
  }
}

// During play (and on the end page) an advert banner stands at y 430-480: a control there would
// be covered. Controls parked off the stage (x -500) are not shown and are left out.
TEST(SceneArt, NoControlOfARoomOrTheEndPageReachesTheBannerZone) {
  rt::SymbolLibrary lib = gameScenes();
  const rt::Symbol& root = symbol(lib, "Ads");
  const rt::Rect stage{0, 0, 800, 480};
  for (const Control& k : kControls) {
    std::vector<int> frames;
    if (k.parent == "Ads" && k.frame >= 4) frames = {k.frame};
    if (k.parent.rfind("downclip_", 0) == 0 || k.parent == "pannals") frames = {4, 5, 6, 7, 8, 9, 10, 11};
    for (int f : frames) {
      rt::Rect r;
      if (k.parent == "Ads") {
        const rt::ChildSpec& c = child(root, k.name, f);
        r = rt::Affine::fromPlacement(c.x, c.y, c.scaleX, c.scaleY, c.rotation).mapRect(touchBounds(lib, c.symbol));
      } else {
        // A control inside a clip that the root places on room frame f.
        const rt::Symbol& holder = symbol(lib, k.parent);
        bool placed = false;
        for (const rt::ChildSpec& h : root.children) {
          if (!h.spans(f) || h.symbol != holder.name) continue;
          const rt::ChildSpec& c = child(holder, k.name, 1);
          rt::Affine m = rt::Affine::fromPlacement(h.x, h.y, h.scaleX, h.scaleY, h.rotation) *
                         rt::Affine::fromPlacement(c.x, c.y, c.scaleX, c.scaleY, c.rotation);
          r = m.mapRect(touchBounds(lib, c.symbol));
          placed = true;
        }
        if (!placed) continue;
      }
      if (!r.intersects(stage)) continue;
      EXPECT_LE(r.y + r.h, 430) << k.parent << "." << k.name << " on frame " << f;
    }
  }
}

}  // namespace
