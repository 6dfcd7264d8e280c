// How the close-ups look to a player, checked on the scene data: everything a close-up holds stays
// inside its view and off its title plate in every frame of its animations, each target stands out
// from the close-up's own wall, and every close-up has its answer strip.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "hotspots/hotspot_table.h"
#include "inventory/item_table.h"
#include "rooms/room_table.h"
#include "runtime/geometry.h"
#include "tests/scene_art/contrast.h"
#include "tests/scene_art/game_scenes.h"

namespace {

using scene_art::artOf;
using scene_art::gameScenes;
using scene_art::symbol;

const rt::Rect kView{84, 50, 716, 380};  // the room area a close-up fills

using scene_art::contrast;

// A placed child's placement on one frame of its parent, its motion keyframes followed as the
// runtime follows them (linear between the keyframes that give a property).
rt::Affine placementAt(const rt::ChildSpec& c, int frame) {
  auto value = [&](double base, std::optional<double> rt::Keyframe::*field) {
    int prevFrame = c.firstFrame;
    double prev = base;
    for (const rt::Keyframe& k : c.motion) {
      if (!(k.*field)) continue;
      if (k.frame <= frame) {
        prevFrame = k.frame;
        prev = *(k.*field);
      } else {
        if (k.frame <= prevFrame) return prev;
        return prev + (*(k.*field) - prev) * double(frame - prevFrame) / double(k.frame - prevFrame);
      }
    }
    return prev;
  };
  return rt::Affine::fromPlacement(value(c.x, &rt::Keyframe::x), value(c.y, &rt::Keyframe::y),
                                   value(c.scaleX, &rt::Keyframe::scaleX), value(c.scaleY, &rt::Keyframe::scaleY),
                                   value(c.rotation, &rt::Keyframe::rotation));
}

// What a symbol covers on one frame, its visible children (on their first frame) included.
rt::Rect coverOn(const rt::SymbolLibrary& lib, const rt::Symbol& s, int frame, int depth = 0) {
  rt::Rect r;
  for (const rt::ArtSpec* a : artOf(lib, s, frame)) r = r.united(a->box);
  if (depth > 12) return r;
  for (const rt::ChildSpec& c : s.children) {
    if (!c.spans(frame) || !c.visible) continue;
    const rt::Rect inner = c.textField ? c.textField->box : coverOn(lib, symbol(lib, c.symbol), 1, depth + 1);
    r = r.united(placementAt(c, frame).mapRect(inner));
  }
  return r;
}

struct CloseUp {
  std::string where;
  const rt::Symbol* view;
  rt::Rect downButton;  // where the down button that closes it stands, in the view's units
};

// The down button of a room's down-button clip, in the units of its spot controller `dor`.
rt::Rect downButtonOf(const rt::SymbolLibrary& lib, const std::string& label) {
  rt::Affine dor, button;
  rt::Rect shape;
  for (const rt::ChildSpec& c : symbol(lib, "downclip_" + label).children) {
    if (c.name == "dor") dor = placementAt(c, 1);
    if (c.name == "Down_btn") {
      button = placementAt(c, 1);
      shape = coverOn(lib, symbol(lib, c.symbol), 1);
    }
  }
  return dor.inverted().mapRect(button.mapRect(shape));
}

std::vector<CloseUp> closeUps(const rt::SymbolLibrary& lib) {
  std::vector<CloseUp> out;
  for (const game::rooms::RoomInfo& room : game::rooms::kRooms) {
    const std::string label(room.label);
    const rt::Rect down = downButtonOf(lib, label);
    for (const rt::ChildSpec& c : symbol(lib, "dor_" + label).children)
      if (c.name.size() > 1 && c.name[0] == 'm') out.push_back({label + " " + c.name, &symbol(lib, c.symbol), down});
  }
  return out;
}

// The title plate: the text on the open frame, the name of the object seen close.
rt::Rect titleOf(const rt::SymbolLibrary& lib, const rt::Symbol& view) {
  for (const rt::ArtSpec* a : artOf(lib, view, 2))
    if (a->kind == rt::ArtSpec::Kind::Text) return a->box;
  return {};
}

TEST(CloseUpLook, EveryViewIsASceneWithATitleAndAnAnswerStrip) {
  const rt::SymbolLibrary lib = gameScenes();
  const auto views = closeUps(lib);
  size_t spots = 0;  // one close-up view a spot of the room table
  for (const game::rooms::SpotListInfo& list : game::rooms::kSpotLists) spots += static_cast<size_t>(list.spotCount);
  EXPECT_EQ(views.size(), spots);
  for (const CloseUp& c : views) {
    SCOPED_TRACE(c.where);
    EXPECT_EQ(c.view->frames, 2);
    EXPECT_GT(titleOf(lib, *c.view).w, 0) << "no title plate";
    int strips = 0;
    for (const rt::ChildSpec& child : c.view->children)
      if (child.name == "say" && child.spans(2) && child.alpha == 0 && !child.mouseEnabled) ++strips;
    EXPECT_EQ(strips, 1) << "no answer strip, hidden and untouchable until it speaks";
  }
}

// Every hotspot of an open close-up, in every frame of its own timeline (a lid lifting, a drawer
// pulled out, an item settling in), lies inside the room area and leaves the title plate
// uncovered; so do the locks, set pieces and clues placed there, as they stand in the scene (the
// views they open onto fill the room area on purpose, over the title).
TEST(CloseUpLook, NothingLeavesTheViewOrCoversTheTitleInAnyFrame) {
  const rt::SymbolLibrary lib = gameScenes();
  for (const CloseUp& c : closeUps(lib)) {
    const rt::Rect title = titleOf(lib, *c.view);
    for (const rt::ChildSpec& child : c.view->children) {
      if (!child.spans(2) || child.symbol.empty()) continue;
      const rt::Symbol& s = symbol(lib, child.symbol);
      const rt::Affine at = placementAt(child, 2);
      const int last = game::hotspots::rowByName(child.name) ? s.frames : 1;
      for (int f = 1; f <= last; ++f) {
        const rt::Rect r = at.mapRect(coverOn(lib, s, f));
        SCOPED_TRACE(c.where + " " + child.name + " frame " + std::to_string(f));
        EXPECT_GE(r.x, kView.x);
        EXPECT_GE(r.y, kView.y);
        EXPECT_LE(r.x + r.w, kView.x + kView.w);
        EXPECT_LE(r.y + r.h, kView.y + kView.h);
        EXPECT_FALSE(r.intersects(title)) << "covers the title plate: " << r.x << ", " << r.y << ", " << r.w << " x " << r.h;
        // A touch meant for a hotspot must not close the close-up, nor one meant to close it use
        // a target: the touchable part of a hotspot stays clear of the down button.
        if (f == 1 && game::hotspots::rowByName(child.name)) {
          for (const rt::ChildSpec& part : s.children) {
            if (part.name != "mc" && part.name != "mc2" && part.name != "pt1") continue;
            const rt::Rect hit = at.mapRect(placementAt(part, 1).mapRect(coverOn(lib, symbol(lib, part.symbol), 1)));
            EXPECT_FALSE(hit.intersects(c.downButton)) << part.name << " lies on the down button";
          }
        }
      }
    }
  }
}

// The touchable part of every target and opener stands out from the wall of its close-up, at both
// ends of the wall's gradient, by at least 3:1: its plate (the first opaque shape of its own art)
// or, for an opener, its cover.
TEST(CloseUpLook, EveryTargetStandsOutFromTheCloseUpsWall) {
  const rt::SymbolLibrary lib = gameScenes();
  int targets = 0;
  for (const CloseUp& c : closeUps(lib)) {
    const std::vector<const rt::ArtSpec*> art = artOf(lib, *c.view, 2);
    ASSERT_FALSE(art.empty()) << c.where;
    const rt::ArtSpec& wall = *art.front();
    std::vector<rt::Color> behind = {wall.fill};
    if (wall.gradientTo) behind.push_back(*wall.gradientTo);
    for (const rt::ChildSpec& child : c.view->children) {
      const game::hotspots::HotspotRow* row = game::hotspots::rowByName(child.name);
      if (!row || row->kind == game::hotspots::Kind::PickUp || child.symbol.empty()) continue;
      const rt::Symbol& s = symbol(lib, child.symbol);
      const rt::ArtSpec* plate = nullptr;
      for (const rt::ArtSpec* a : artOf(lib, s, 1))
        if (!plate && a->kind == rt::ArtSpec::Kind::Rect && a->fill.a == 255 && a->opacity >= 1) plate = a;
      ASSERT_NE(plate, nullptr) << c.where << " " << child.name << " has no plate";
      for (rt::Color b : behind)
        EXPECT_GE(contrast(plate->fill, b), 3.0) << c.where << " " << child.name << ": " << plate->fill.hex() << " on " << b.hex();
      ++targets;
    }
  }
  // The use-item targets and the openers of the rooms.
  int rows = 0;
  for (const game::hotspots::HotspotRow& row : game::hotspots::hotspotRows())
    rows += row.kind == game::hotspots::Kind::UseItem || row.kind == game::hotspots::Kind::InstantOpener ||
            row.kind == game::hotspots::Kind::AnimatedOpener;
  EXPECT_EQ(targets, rows);
}

// The object of a close-up drawn as a line glyph stands out from the close-up's wall by at least
// 3:1 (the colour pictures keep their own colours and outlines; the small stars and dots of a
// wall's pattern are the wall).
TEST(CloseUpLook, EveryGlyphObjectStandsOutFromTheWall) {
  const rt::SymbolLibrary lib = gameScenes();
  for (const CloseUp& c : closeUps(lib)) {
    const std::vector<const rt::ArtSpec*> art = artOf(lib, *c.view, 2);
    const rt::ArtSpec& wall = *art.front();
    for (const rt::ArtSpec* a : art) {
      if (a->kind != rt::ArtSpec::Kind::Icon || a->icon.find(':') != std::string::npos || a->box.w < 60) continue;
      std::vector<rt::Color> behind = {wall.fill};
      if (wall.gradientTo) behind.push_back(*wall.gradientTo);
      for (rt::Color b : behind) EXPECT_GE(contrast(a->fill, b), 3.0) << c.where << ": " << a->icon << " on " << b.hex();
    }
  }
}

// A target shows the item it takes: its touchable child draws that item's own picture (a line
// glyph, a colour picture or a drawn one), as an outline where the item goes; its finished frame
// shows the item (or its outline) in that place.
TEST(CloseUpLook, EveryTargetShowsTheShapeOfItsItem) {
  const rt::SymbolLibrary lib = gameScenes();
  auto draws = [&](const rt::Symbol& s, std::string_view child, int frame, const std::string& icon) {
    for (const rt::ChildSpec& c : s.children) {
      if (c.name != child || !c.spans(frame) || c.symbol.empty()) continue;
      for (const rt::ArtSpec* a : artOf(lib, symbol(lib, c.symbol), 1))
        if ((a->kind == rt::ArtSpec::Kind::Icon && a->icon == icon) || (a->kind == rt::ArtSpec::Kind::Svg && a->file == icon))
          return true;
    }
    return false;
  };
  for (const game::hotspots::HotspotRow& row : game::hotspots::hotspotRows()) {
    if (row.kind != game::hotspots::Kind::UseItem) continue;
    const rt::Symbol& s = symbol(lib, "hs_" + std::string(row.name));
    const std::string icon(inv::kItems.at(static_cast<size_t>(row.item - 1)).picture);
    EXPECT_TRUE(draws(s, row.target, 1, icon)) << row.name << ": its target does not show item " << row.item;
    EXPECT_TRUE(draws(s, "placed", s.frames, icon)) << row.name << ": its end does not show item " << row.item;
  }
}

}  // namespace
