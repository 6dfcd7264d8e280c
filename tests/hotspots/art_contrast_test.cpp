// Every item picture of the hotspots (rewards, pick-ups, the pictures in the displays) stands out
// from its tile or round glint by at least 3:1, and each is one item's picture in that item's icon.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "composition/subsystems.h"
#include "hotspots/hotspot_table.h"
#include "inventory/item_table.h"
#include "platform/disk_files.h"
#include "platform/user_folders.h"
#include "runtime/scene_loader.h"
#include "shell/game.h"
#include "tests/scene_art/contrast.h"

namespace {

using scene_art::contrast;

bool inRoomView(const std::string& symbol) {
  return symbol.rfind("hs_show_", 0) == 0 || symbol.rfind("hs_pic_", 0) == 0;
}

TEST(HotspotArt, ItemPicturesStandOutFromTheirTiles) {
  game::Game game(rt::Services{}, game::installSubsystems);
  const rt::SymbolLibrary lib = platform::loadScenes(platform::scenesFolder(), game.behaviours());
  int tiles = 0;
  for (const auto& [name, symbol] : lib.symbols()) {
    if (name.rfind("hs_", 0) != 0 || inRoomView(name)) continue;
    for (const rt::ChildSpec& c : symbol.children) {
      if (c.name != "pt1" && c.name != "pt2") continue;
      const rt::Symbol* tile = lib.find(c.symbol);
      ASSERT_NE(tile, nullptr) << name;
      const rt::ArtSpec* back = nullptr;
      const rt::ArtSpec* picture = nullptr;
      for (rt::ArtId id : tile->art[0]) {
        const rt::ArtSpec& a = lib.art(id);
        const bool backing = a.kind == rt::ArtSpec::Kind::Rect || a.kind == rt::ArtSpec::Kind::Ellipse;
        if (backing && !back) back = &a;
        if (a.kind == rt::ArtSpec::Kind::Icon || a.kind == rt::ArtSpec::Kind::Svg) picture = &a;
      }
      ASSERT_TRUE(back && picture) << name << "." << c.name << " is not an item on a tile";
      const std::string shown = picture->kind == rt::ArtSpec::Kind::Svg ? picture->file : picture->icon;
      // A line glyph takes its fill; a colour or drawn picture keeps its own colours and outline.
      if (picture->kind == rt::ArtSpec::Kind::Icon && shown.find(':') == std::string::npos) {
        EXPECT_GE(contrast(back->fill, picture->fill), 3.0) << name << "." << c.name << ": " << shown;
      }
      bool anItem = false;
      for (const inv::Item& item : inv::kItems) anItem = anItem || item.picture == shown;
      EXPECT_TRUE(anItem) << name << "." << c.name << " shows " << shown << ", no item's picture";
      ++tiles;
    }
  }
  EXPECT_GE(tiles, 40);  // the rewards and the pick-ups of the close-ups
}

// In the room views an item still to be found in a close-up is marked, not shown: its outline
// faint on a dark token, nothing that could be mistaken for the item lying there to pick up. Under
// the token the display keeps the item itself with a tick, seen once it has been taken.
TEST(HotspotArt, TheRoomsMarkEachWaitingRewardByItsOutlineAndEachTakenOneWithATick) {
  game::Game game(rt::Services{}, game::installSubsystems);
  const rt::SymbolLibrary lib = platform::loadScenes(platform::scenesFolder(), game.behaviours());
  auto pictureOf = [&lib](rt::ArtId id) -> std::string {
    const rt::ArtSpec& a = lib.art(id);
    return a.kind == rt::ArtSpec::Kind::Icon ? a.icon : a.kind == rt::ArtSpec::Kind::Svg ? a.file : "";
  };
  int pictures = 0;
  for (const game::hotspots::HotspotRow& row : game::hotspots::hotspotRows()) {
    const std::string name = "hs_" + std::string(row.name);
    if (!inRoomView(name)) continue;
    const rt::Symbol* symbol = lib.find(name);
    ASSERT_NE(symbol, nullptr) << name;
    for (const auto& [child, hiddenBy] : {std::pair{"pt1", row.hide1}, std::pair{"pt2", row.hide2}}) {
      if (hiddenBy.empty()) continue;
      const inv::Item* item = inv::itemByFlag(hiddenBy);
      ASSERT_NE(item, nullptr) << name << ": " << hiddenBy;
      const std::string picture(item->picture);
      const rt::ChildSpec* c = nullptr;
      for (const rt::ChildSpec& k : symbol->children)
        if (k.name == child) c = &k;
      ASSERT_NE(c, nullptr) << name << " has no " << child;
      SCOPED_TRACE(name + "." + child);
      // The token: the item's picture, faint, over a dark backing.
      std::vector<std::string> shown;
      bool faint = true, backed = false;
      for (rt::ArtId id : lib.find(c->symbol)->art[0]) {
        const rt::ArtSpec& a = lib.art(id);
        if (a.kind == rt::ArtSpec::Kind::Rect) backed = true;
        if (pictureOf(id).empty()) continue;
        shown.push_back(pictureOf(id));
        faint = faint && a.opacity < 0.9;
      }
      EXPECT_EQ(shown, std::vector<std::string>{picture});
      EXPECT_TRUE(faint) << "the waiting item is drawn whole, as if it lay there";
      EXPECT_TRUE(backed) << "the outline stands on nothing";
      // Under it, on every frame the token is on: the item whole, and the tick.
      for (int f = c->firstFrame; f <= c->lastFrame; ++f) {
        bool whole = false, tick = false;
        for (rt::ArtId id : symbol->art[static_cast<size_t>(f - 1)]) {
          whole = whole || (pictureOf(id) == picture && lib.art(id).opacity >= 0.99);
          tick = tick || pictureOf(id) == "check-mark";
        }
        EXPECT_TRUE(whole && tick) << "frame " << f << " shows no found item with its tick";
      }
      ++pictures;
    }
  }
  // Every reward a display or pick-up picture of the table shows (a display may show two).
  int rewards = 0;
  for (const game::hotspots::HotspotRow& row : game::hotspots::hotspotRows())
    if (row.kind == game::hotspots::Kind::Display || row.kind == game::hotspots::Kind::Picture)
      rewards += !row.hide1.empty() + !row.hide2.empty();
  EXPECT_EQ(pictures, rewards);
}

}  // namespace
