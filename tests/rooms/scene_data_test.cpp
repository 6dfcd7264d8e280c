// The rooms' scene data: every room has its controller with the spots of its list, and every spot
// can be seen and touched as a player would: hit areas big enough, clear of the arrows, the
// banner and each other; close-up views closed on frame 1 and covering the room area when open.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "rooms/behaviours.h"
#include "rooms/room_table.h"
#include "runtime/scene_loader.h"

namespace {

namespace fs = std::filesystem;
using namespace game::rooms;

// The build must define ESCAPE_SOURCE_DIR as a string, or this does not compile.
const fs::path kScenes = fs::path(ESCAPE_SOURCE_DIR) / "scenes";

// A file that cannot be opened gives an empty string here, not an exception.
std::string readFile(const fs::path& p) {
  std::ifstream in(p);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Loads the real scene files, optionally with one piece of text changed in memory. The first match
// in each file of the two folders is replaced, so the text should be one that occurs in a single
// file. The folders are read in no fixed order.
rt::SymbolLibrary spotLibrary(const std::string& replace = {}, const std::string& with = {}) {
  rt::SymbolLibrary lib;
  rt::loadSceneText(lib, readFile(kScenes / "ui/buttons.json"), "ui/buttons.json");
  for (const char* folder : {"spots", "closeups"}) {
    for (const auto& entry : fs::directory_iterator(kScenes / folder)) {
      std::string text = readFile(entry.path());
      if (!replace.empty() && text.find(replace) != std::string::npos) text.replace(text.find(replace), replace.size(), with);
      rt::loadSceneText(lib, text, std::string(folder) + "/" + entry.path().filename().string());
    }
  }
  return lib;
}

// Joins the boxes of the symbol's own art on one frame, counted from 1; children are not included.
// A frame beyond the art throws through at().
rt::Rect artBounds(const rt::SymbolLibrary& lib, const rt::Symbol& s, int frame) {
  rt::Rect r;
  for (rt::ArtId id : s.art.at(static_cast<size_t>(frame - 1))) r = r.united(lib.art(id).box);
  return r;
}

// The reference points into the symbol, so the library must outlive it.
const rt::ChildSpec& childNamed(const rt::Symbol& s, const std::string& name) {
  for (const rt::ChildSpec& c : s.children)
    if (c.name == name) return c;
  throw std::runtime_error(s.name + " has no " + name);
}

TEST(RoomScenes, EveryRoomHasTheSpotsOfItsList) {
  const rt::SymbolLibrary lib = spotLibrary();
  EXPECT_NO_THROW(checkRoomScenes(lib));
  int spots = 0;
  for (const RoomInfo& room : kRooms) spots += spotListInfo(room.spotList)->spotCount;
  // A fixed total catches a spot dropped from both the table and the scenes, where the check above
  // would still find the two in agreement.
  EXPECT_EQ(spots, 47);
}

TEST(RoomScenes, AMissingCloseUpViewIsRefusedByName) {
  // The text must match the scene file character for character, or nothing is replaced and the
  // test ends at FAIL. Only the instance name changes, so the symbol it uses still exists and the
  // missing m5 is the one thing to report.
  const rt::SymbolLibrary lib = spotLibrary(R"({"name": "m5", "symbol": "spot_f1_m5"})",
                                            R"({"name": "m6", "symbol": "spot_f1_m5"})");
  try {
    checkRoomScenes(lib);
    FAIL() << "accepted a controller without m5";
  } catch (const rt::SceneError& e) {
    const std::string m = e.what();
    EXPECT_NE(m.find("spots/f1.json"), std::string::npos) << m;
    EXPECT_NE(m.find("dor_f1"), std::string::npos) << m;
    EXPECT_NE(m.find("'m5'"), std::string::npos) << m;
  }
}

TEST(RoomScenes, HitAreasCanBeSeenAndTouched) {
  const rt::SymbolLibrary lib = spotLibrary();
  // Stage positions, the same as the arrows have in fixture.h. With the banner's top at y 430 and
  // the limits below, a hit area has x 84 to 800 and y 50 to 430 to stand in.
  const rt::Rect arrows[] = {{92, 204, 48, 72}, {746, 204, 48, 72}};
  const rt::Rect banner{0, 430, 800, 50};
  for (const RoomInfo& room : kRooms) {
    const rt::Symbol& dor = *lib.find(std::string(kControllerPrefix) + std::string(room.label));
    const int spots = spotListInfo(room.spotList)->spotCount;
    std::vector<rt::Rect> placed;
    for (int k = 1; k <= spots; ++k) {
      SCOPED_TRACE(std::string(room.label) + " d" + std::to_string(k));
      const rt::ChildSpec& c = childNamed(dor, "d" + std::to_string(k));
      const rt::Symbol& area = *lib.find(c.symbol);
      // Both frames are measured, since a hit area may be drawn differently on its second one.
      for (int frame : {1, 2}) {
        rt::Rect b = artBounds(lib, area, frame);
        b.x += c.x;
        b.y += c.y;
        EXPECT_GE(b.w, 44);
        EXPECT_GE(b.h, 44);
        EXPECT_GE(b.x, 84);
        EXPECT_LE(b.x + b.w, 800);
        EXPECT_GE(b.y, 50);
        EXPECT_FALSE(b.intersects(banner));
        for (const rt::Rect& a : arrows) EXPECT_FALSE(b.intersects(a));
        // Neighbours are compared by their frame 1 boxes. Each area is checked against those
        // before it, d3 against d1 and d2, so every pair is compared once.
        if (frame == 1) {
          for (const rt::Rect& other : placed) EXPECT_FALSE(b.intersects(other));
          placed.push_back(b);
        }
      }
    }
  }
}

TEST(RoomScenes, CloseUpViewsAreEmptyWhenClosedAndFillTheRoomWhenOpen) {
  const rt::SymbolLibrary lib = spotLibrary();
  for (const RoomInfo& room : kRooms) {
    const rt::Symbol& dor = *lib.find(std::string(kControllerPrefix) + std::string(room.label));
    for (int k = 1; k <= spotListInfo(room.spotList)->spotCount; ++k) {
      SCOPED_TRACE(std::string(room.label) + " m" + std::to_string(k));
      const rt::ChildSpec& c = childNamed(dor, "m" + std::to_string(k));
      const rt::Symbol& view = *lib.find(c.symbol);
      // Art on the closed frame would lie over the room and could cover its hit areas.
      EXPECT_TRUE(view.art.at(0).empty());
      EXPECT_TRUE(view.children.empty() || view.children.front().firstFrame >= 2);
      const rt::Rect open = artBounds(lib, view, 2);
      // The open view spans 84 + 716 = 800 across and 50 + 380 = 430 down, so it ends exactly
      // where the stage and the banner begin to limit it.
      EXPECT_EQ(open.x + c.x, 84);
      EXPECT_EQ(open.y + c.y, 50);
      EXPECT_EQ(open.w, 716);
      EXPECT_EQ(open.h, 380);
      // A view that played by itself would leave its closed frame without being opened.
      EXPECT_FALSE(view.autoplay);
    }
  }
}

}  // namespace
