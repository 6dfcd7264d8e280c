// How the rooms look to a player, checked on the scene data: every hit area is drawn where a player can touch it,
// once, with a done look that is more than the active one dimmed; every room names itself on one
// plate in one place.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <map>
#include <fstream>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "rooms/room_table.h"
#include "runtime/geometry.h"
#include "tests/scene_art/game_scenes.h"
#include "runtime/scene_loader.h"
#include "runtime/symbol.h"
#include "hotspots/hotspot_table.h"

namespace {

namespace fs = std::filesystem;

using scene_art::artOf;
using scene_art::gameScenes;
using scene_art::kSource;
using scene_art::readFile;
using scene_art::symbol;

// Where the root shows a room's spot controller, on the room's frame: stage = this * local.
rt::Affine controllerPlacement(const rt::SymbolLibrary& lib, int rootFrame, const std::string& downclip) {
  for (const rt::ChildSpec& c : symbol(lib, "Ads").children) {
    if (c.symbol != downclip || !c.spans(rootFrame)) continue;
    for (const rt::ChildSpec& d : symbol(lib, downclip).children)
      if (d.name == "dor")
        return rt::Affine::fromPlacement(c.x, c.y, c.scaleX, c.scaleY, c.rotation) *
               rt::Affine::fromPlacement(d.x, d.y, d.scaleX, d.scaleY, d.rotation);
  }
  throw std::runtime_error(downclip + " is not placed on root frame " + std::to_string(rootFrame));
}

struct PlacedSpot {
  std::string where;
  const rt::Symbol* area;
  rt::Rect onStage[2];  // frame 1 and frame 2
};

std::vector<PlacedSpot> placedSpots(const rt::SymbolLibrary& lib, const game::rooms::RoomInfo& room) {
  const std::string label(room.label);
  const rt::Symbol& dor = symbol(lib, "dor_" + label);
  const rt::Affine toStage = controllerPlacement(lib, room.frame, "downclip_" + label);
  std::vector<PlacedSpot> out;
  for (int k = 1; k <= game::rooms::spotListInfo(room.spotList)->spotCount; ++k) {
    for (const rt::ChildSpec& c : dor.children) {
      if (c.name != "d" + std::to_string(k)) continue;
      PlacedSpot p{label + " d" + std::to_string(k), &symbol(lib, c.symbol), {}};
      const rt::Affine m = toStage * rt::Affine::fromPlacement(c.x, c.y, c.scaleX, c.scaleY, c.rotation);
      for (int frame : {1, 2}) {
        rt::Rect r;
        for (const rt::ArtSpec* a : artOf(lib, *p.area, frame)) r = r.united(a->box);
        p.onStage[frame - 1] = m.mapRect(p.area->hitShape ? *p.area->hitShape : r);
      }
      out.push_back(p);
    }
  }
  return out;
}

TEST(RoomLook, EveryHitAreaLiesInTheRoomAreaAboveTheBannerAndIsBigEnough) {
  const rt::SymbolLibrary lib = gameScenes();
  for (const game::rooms::RoomInfo& room : game::rooms::kRooms) {
    const auto spots = placedSpots(lib, room);
    EXPECT_EQ(spots.size(), static_cast<size_t>(game::rooms::spotListInfo(room.spotList)->spotCount));
    for (const PlacedSpot& p : spots) {
      for (const rt::Rect& r : p.onStage) {
        SCOPED_TRACE(p.where);
        EXPECT_GE(r.x, 84);
        EXPECT_LE(r.x + r.w, 800);
        EXPECT_GE(r.y, 50);
        EXPECT_LE(r.y + r.h, 430);  // the banner stands below
        EXPECT_GE(r.w, 44);
        EXPECT_GE(r.h, 44);
      }
    }
  }
}

// An object that can be opened is drawn by its hit area alone: the room's background names none of
// the pictures of its spots, so nothing shows twice, a little apart.
TEST(RoomLook, NoSpotIsDrawnAgainInItsRoomsBackground) {
  const rt::SymbolLibrary lib = gameScenes();
  for (const game::rooms::RoomInfo& room : game::rooms::kRooms) {
    const std::string label(room.label);
    std::set<std::string> background;
    for (const rt::ArtSpec* a : artOf(lib, symbol(lib, "room_" + label), 1))
      if (a->kind == rt::ArtSpec::Kind::Icon) background.insert(a->icon);
    for (const PlacedSpot& p : placedSpots(lib, room)) {
      for (const rt::ArtSpec* a : artOf(lib, *p.area, 1)) {
        if (a->kind != rt::ArtSpec::Kind::Icon) continue;
        EXPECT_FALSE(background.count(a->icon)) << p.where << ": " << a->icon << " is also in room_" << label;
      }
    }
  }
}

// A retired spot must look shut or done: its frame 2 is not frame 1 merely made fainter.
TEST(RoomLook, ARetiredSpotLooksDoneNotMerelyDimmed) {
  const rt::SymbolLibrary lib = gameScenes();
  auto shapes = [&](const rt::Symbol& s, int frame) {
    std::set<std::tuple<int, std::string, std::string, double, double, double, double>> out;
    for (const rt::ArtSpec* a : artOf(lib, s, frame))
      out.insert({static_cast<int>(a->kind), a->icon + a->file, a->fill.hex(), a->box.x, a->box.y, a->box.w, a->box.h});
    return out;
  };
  for (const game::rooms::RoomInfo& room : game::rooms::kRooms) {
    for (const PlacedSpot& p : placedSpots(lib, room)) {
      auto active = shapes(*p.area, 1), done = shapes(*p.area, 2);
      EXPECT_FALSE(std::includes(active.begin(), active.end(), done.begin(), done.end()))
          << p.where << ": frame 2 only leaves out or dims what frame 1 shows";
    }
  }
}

// Every room names itself on one plate, in the same place and size in every room, with the name a
// player calls it by, on one line.
TEST(RoomLook, EveryRoomHasItsNamePlateInOnePlaceAtOneSize) {
  const rt::SymbolLibrary lib = gameScenes();
  std::optional<rt::ArtSpec> first;
  for (const game::rooms::RoomInfo& room : game::rooms::kRooms) {
    SCOPED_TRACE(std::string(room.label));
    std::vector<const rt::ArtSpec*> texts;
    for (const rt::ArtSpec* a : artOf(lib, symbol(lib, "room_" + std::string(room.label)), 1))
      if (a->kind == rt::ArtSpec::Kind::Text) texts.push_back(a);
    ASSERT_EQ(texts.size(), 1u);
    const rt::ArtSpec& plate = *texts.front();
    std::string name = plate.text;
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
    EXPECT_EQ(name, room.name);
    EXPECT_FALSE(plate.wrap);
    if (!first) {
      first = plate;
      continue;
    }
    EXPECT_EQ(plate.box.x, first->box.x);
    EXPECT_EQ(plate.box.y, first->box.y);
    EXPECT_EQ(plate.box.w, first->box.w);
    EXPECT_EQ(plate.fontSize, first->fontSize);
  }
}

// What a placed symbol covers on its first frame, its children included, in its own coordinates.
rt::Rect coverOf(const rt::SymbolLibrary& lib, const rt::Symbol& s, int depth = 0) {
  rt::Rect r;
  for (const rt::ArtSpec* a : artOf(lib, s, 1)) r = r.united(a->box);
  if (depth > 16) return r;
  for (const rt::ChildSpec& c : s.children) {
    if (!c.spans(1) || c.symbol.empty() || !c.visible) continue;
    const rt::Affine m = rt::Affine::fromPlacement(c.x, c.y, c.scaleX, c.scaleY, c.rotation);
    r = r.united(m.mapRect(coverOf(lib, symbol(lib, c.symbol), depth + 1)));
  }
  return r;
}

// The room's name stays readable: nothing the room places (displays, pictures, doors) lies over
// its plate.
TEST(RoomLook, NothingInARoomCoversItsNamePlate) {
  const rt::SymbolLibrary lib = gameScenes();
  for (const game::rooms::RoomInfo& room : game::rooms::kRooms) {
    const rt::Symbol& view = symbol(lib, "room_" + std::string(room.label));
    const rt::ArtSpec* plate = nullptr;
    for (const rt::ArtSpec* a : artOf(lib, view, 1))
      if (a->kind == rt::ArtSpec::Kind::Text) plate = a;
    ASSERT_NE(plate, nullptr) << room.label;
    for (const rt::ChildSpec& c : view.children) {
      if (c.symbol.empty() || !c.visible) continue;
      const rt::Affine m = rt::Affine::fromPlacement(c.x, c.y, c.scaleX, c.scaleY, c.rotation);
      const rt::Rect cover = m.mapRect(coverOf(lib, symbol(lib, c.symbol)));
      EXPECT_FALSE(cover.intersects(plate->box)) << room.label << ": " << c.name << " lies over the name plate (" << cover.x << ", " << cover.y << ", " << cover.w << " x " << cover.h << " against " << plate->box.x << ", " << plate->box.y << ", " << plate->box.w << " x " << plate->box.h << ")";
    }
  }
}

// The windows of the room backgrounds (scenes/art/room_*.svg), in stage units: the light comes in
// there, and nothing the room places may stand in front of them.
const std::map<std::string, rt::Rect> kWindows = {
    {"main", {138, 80, 100, 165}}, {"f1", {555, 60, 115, 185}}, {"f2", {315, 65, 145, 130}},
    {"f3", {585, 80, 105, 160}},   {"f4", {130, 75, 115, 175}}, {"f5", {575, 70, 120, 160}},
    {"f6", {455, 60, 160, 110}},   {"f7", {360, 55, 170, 155}},
};

// What a symbol covers on any of its frames, its children on any frame included.
rt::Rect coverOnAnyFrame(const rt::SymbolLibrary& lib, const rt::Symbol& s) {
  rt::Rect r;
  for (int f = 1; f <= s.frames; ++f)
    for (const rt::ArtSpec* a : artOf(lib, s, f)) r = r.united(a->box);
  for (const rt::ChildSpec& c : s.children) {
    if (c.symbol.empty()) continue;
    const rt::Affine m = rt::Affine::fromPlacement(c.x, c.y, c.scaleX, c.scaleY, c.rotation);
    r = r.united(m.mapRect(coverOnAnyFrame(lib, symbol(lib, c.symbol))));
  }
  return r;
}

// What the root shows over every room: the arrows with the signs under them that name the rooms
// they lead to, placed on a room's frame, in stage units.
std::vector<std::pair<std::string, rt::Rect>> chromeOverRoom(const rt::SymbolLibrary& lib, int rootFrame) {
  std::vector<std::pair<std::string, rt::Rect>> out;
  for (const rt::ChildSpec& c : symbol(lib, "Ads").children) {
    if ((c.name != "Left_btn" && c.name != "Right_btn") || !c.spans(rootFrame)) continue;
    const rt::Affine m = rt::Affine::fromPlacement(c.x, c.y, c.scaleX, c.scaleY, c.rotation);
    for (const rt::ArtSpec* a : artOf(lib, symbol(lib, c.symbol), 1))
      if (a->box.w > 1 && a->box.h > 1) out.push_back({c.name, m.mapRect(a->box)});
    for (const rt::ChildSpec& t : symbol(lib, c.symbol).children)
      if (t.textField) out.push_back({c.name + " sign", m.mapRect(rt::Affine::fromPlacement(t.x, t.y, 1, 1, 0)
                                                                     .mapRect(t.textField->box))});
  }
  return out;
}

// Nothing laid over a room hides an object a player must find: the arrows, their room signs and
// the room's name plate stand clear of every hit area, active or done.
TEST(RoomLook, NoArrowSignOrNamePlateCoversAnObject) {
  const rt::SymbolLibrary lib = gameScenes();
  for (const game::rooms::RoomInfo& room : game::rooms::kRooms) {
    auto over = chromeOverRoom(lib, room.frame);
    ASSERT_GE(over.size(), 4u) << room.label << ": the arrows and their signs are not found";
    for (const rt::ArtSpec* a : artOf(lib, symbol(lib, "room_" + std::string(room.label)), 1))
      if (a->kind == rt::ArtSpec::Kind::Text) over.push_back({"the name plate", a->box});
    std::vector<std::pair<std::string, rt::Rect>> touchable;
    for (const PlacedSpot& p : placedSpots(lib, room))
      for (const rt::Rect& r : p.onStage) touchable.push_back({p.where, r});
    // The room view's own things: displays and pick-up pictures in every state, the passage and
    // the last door as they stand (the door's opening fills the screen).
    for (const rt::ChildSpec& c : symbol(lib, "room_" + std::string(room.label)).children) {
      if (c.symbol.empty()) continue;
      const bool display = c.name.rfind("show_", 0) == 0 || c.name.rfind("pic_", 0) == 0;
      const rt::Symbol& s = symbol(lib, c.symbol);
      rt::Rect cover = display ? coverOnAnyFrame(lib, s) : coverOf(lib, s);
      for (const rt::ChildSpec& part : s.children)  // a door is what its frame holds, not its light
        if (part.name == "surround" && !part.symbol.empty())
          cover = rt::Affine::fromPlacement(part.x, part.y, part.scaleX, part.scaleY, part.rotation)
                      .mapRect(coverOf(lib, symbol(lib, part.symbol)));
      touchable.push_back({std::string(room.label) + " " + c.name,
                           rt::Affine::fromPlacement(c.x, c.y, c.scaleX, c.scaleY, c.rotation).mapRect(cover)});
    }
    for (const auto& [who, r] : touchable)
      for (const auto& [what, box] : over)
        EXPECT_FALSE(r.intersects(box)) << who << " (" << r.x << ", " << r.y << ", " << r.w << " x " << r.h
                                        << ") lies under " << what << " (" << box.x << ", " << box.y << ", "
                                        << box.w << " x " << box.h << ")";
  }
}

// The state displays and pick-up pictures are part of the room: inside its area above the banner,
// clear of its name plate and its windows, and never over an object a player touches.
TEST(RoomLook, EveryDisplayStandsInTheRoomClearOfThePlateTheWindowsAndTheObjects) {
  const rt::SymbolLibrary lib = gameScenes();
  int displays = 0;
  for (const game::rooms::RoomInfo& room : game::rooms::kRooms) {
    const std::string label(room.label);
    const rt::Symbol& view = symbol(lib, "room_" + label);
    const rt::ArtSpec* plate = nullptr;
    for (const rt::ArtSpec* a : artOf(lib, view, 1))
      if (a->kind == rt::ArtSpec::Kind::Text) plate = a;
    ASSERT_NE(plate, nullptr) << label;
    const auto spots = placedSpots(lib, room);
    for (const rt::ChildSpec& c : view.children) {
      if (c.name.rfind("show_", 0) != 0 && c.name.rfind("pic_", 0) != 0) continue;
      ++displays;
      SCOPED_TRACE(label + " " + c.name);
      const rt::Rect r = rt::Affine::fromPlacement(c.x, c.y, c.scaleX, c.scaleY, c.rotation)
                             .mapRect(coverOnAnyFrame(lib, symbol(lib, c.symbol)));
      EXPECT_GE(r.x, 84);
      EXPECT_LE(r.x + r.w, 800);
      EXPECT_GE(r.y, 50);
      EXPECT_LE(r.y + r.h, 430);
      EXPECT_FALSE(r.intersects(plate->box)) << "over the name plate";
      EXPECT_FALSE(r.intersects(kWindows.at(label))) << "in front of the window";
      for (const PlacedSpot& p : spots)
        EXPECT_FALSE(r.intersects(p.onStage[0])) << "over " << p.where;
    }
  }
  // Every display and pick-up picture of the hotspot table stands in a room.
  int rows = 0;
  for (const game::hotspots::HotspotRow& row : game::hotspots::hotspotRows())
    rows += row.kind == game::hotspots::Kind::Display || row.kind == game::hotspots::Kind::Picture;
  EXPECT_EQ(displays, rows);
}

// The pictures a symbol draws on any frame, its children's too: icons and svg files, the light's
// glow left out.
void picturesOf(const rt::SymbolLibrary& lib, const rt::Symbol& s, std::set<std::string>& out) {
  for (int f = 1; f <= s.frames; ++f)
    for (const rt::ArtSpec* a : artOf(lib, s, f)) {
      if (a->kind == rt::ArtSpec::Kind::Icon && a->icon != "check-mark") out.insert(a->icon);
      if (a->kind == rt::ArtSpec::Kind::Svg && a->file != "art/halo.svg") out.insert(a->file);
    }
  for (const rt::ChildSpec& c : s.children)
    if (!c.symbol.empty()) picturesOf(lib, symbol(lib, c.symbol), out);
}

// Each object a player can open is drawn once in its room: no other object, display, picture or
// the background shows the same picture there.
TEST(RoomLook, NoObjectIsDrawnTwiceInItsRoom) {
  const rt::SymbolLibrary lib = gameScenes();
  for (const game::rooms::RoomInfo& room : game::rooms::kRooms) {
    const std::string label(room.label);
    std::map<std::string, std::string> owner;  // picture -> who draws it
    auto claim = [&](const std::string& who, const rt::Symbol& s) {
      std::set<std::string> pictures;
      picturesOf(lib, s, pictures);
      for (const std::string& p : pictures) {
        auto [it, fresh] = owner.emplace(p, who);
        EXPECT_TRUE(fresh || it->second == who) << label << ": " << p << " drawn by " << it->second << " and " << who;
      }
    };
    const auto spots = placedSpots(lib, room);
    for (const PlacedSpot& s : spots) claim(s.where, *s.area);
    const rt::Symbol& view = symbol(lib, "room_" + label);
    // The background and the displays may repeat their own pieces (the candles), not an object's.
    std::set<std::string> objects;
    for (const auto& [p, who] : owner) objects.insert(p);
    std::set<std::string> rest;
    for (const rt::ArtSpec* a : artOf(lib, view, 1)) {
      if (a->kind == rt::ArtSpec::Kind::Icon) rest.insert(a->icon);
      if (a->kind == rt::ArtSpec::Kind::Svg) rest.insert(a->file);
    }
    for (const rt::ChildSpec& c : view.children)
      if (!c.symbol.empty()) picturesOf(lib, symbol(lib, c.symbol), rest);
    for (const std::string& p : rest) EXPECT_FALSE(objects.count(p)) << label << ": " << p << " is an object's picture";
  }
}

}  // namespace
