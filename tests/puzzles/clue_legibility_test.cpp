// Every clue to a lock's code must be readable where the player finds it: its words inside the room
// area, nothing of its close-up drawn over them in any frame, text large enough for a phone and
// in contrast with its own backing, and the lock's emblem in the lock's colour on it, so that
// the reader knows which lock it opens.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "puzzles/dial_lock_table.h"
#include "tests/puzzles/game_library.h"
#include "tests/scene_art/contrast.h"

namespace {

using puzzle_art::library;
using puzzle_art::symbol;



using scene_art::contrast;

rt::Rect moved(rt::Rect r, double dx, double dy, double sx = 1, double sy = 1) {
  return {dx + r.x * sx, dy + r.y * sy, r.w * sx, r.h * sy};
}

// A piece hides what lies under it unless it is (nearly) see-through: a clear hit area does not.
bool hides(const rt::ArtSpec& a) { return a.fill.a * a.opacity >= 40; }

// Everything a symbol can draw in any of its frames, children included wherever their motion takes
// them, in the parent's units.
void drawnBoxes(const rt::Symbol& s, double dx, double dy, double sx, double sy, std::vector<rt::Rect>& out, int depth = 0) {
  if (depth > 8) return;
  for (const std::vector<rt::ArtId>& frame : s.art)
    for (rt::ArtId id : frame) {
      const rt::ArtSpec& a = library().art(id);
      if (hides(a)) out.push_back(moved(a.box, dx, dy, sx, sy));
    }
  for (const rt::ChildSpec& c : s.children) {
    if (c.symbol.empty() || !c.visible) continue;
    std::vector<std::pair<rt::Point, rt::Point>> places = {{{c.x, c.y}, {c.scaleX, c.scaleY}}};
    for (const rt::Keyframe& k : c.motion)
      places.push_back({{k.x.value_or(c.x), k.y.value_or(c.y)}, {k.scaleX.value_or(c.scaleX), k.scaleY.value_or(c.scaleY)}});
    for (const auto& [at, scale] : places)
      drawnBoxes(symbol(c.symbol), dx + at.x * sx, dy + at.y * sy, sx * scale.x, sy * scale.y, out, depth + 1);
  }
}

struct Clue {
  const char* lock;     // the lock whose code it tells
  const char* symbol;   // the symbol that shows it
  int frame;            // its frame that shows the code
  const char* spot;     // the close-up it stands in ("" for the inspection panel)
  const char* instance; // its instance there
};

const Clue kClues[] = {
    {"dial5", "clue_dial5", 1, "spot_f5_m4", "clue_dial5"},
    {"dial6", "setpiece_coin_hitted", 5, "spot_f6_m2", "coin_hitted"},
    {"dial4", "clue_dial4", 1, "spot_f7_m1", "clue_dial4"},
    {"dial5b", "clue_dial5b", 1, "spot_f3_m3", "clue_dial5b"},
    {"dial5b", "setpiece_bend_hitted", 22, "spot_f4_m2", "bend_hitted"},
    {"dial5b", "recipe_71", 1, "", ""},
};

std::vector<const rt::ArtSpec*> artOn(const rt::Symbol& s, int frame) {
  std::vector<const rt::ArtSpec*> out;
  for (rt::ArtId id : s.art.at(static_cast<size_t>(frame - 1))) out.push_back(&library().art(id));
  return out;
}

// The clue's words: the texts on its frame that name the lock or its code, not its name plate on
// a plinth (which every lock and set piece carries).
std::vector<const rt::ArtSpec*> cluesTexts(const Clue& c) {
  std::vector<const rt::ArtSpec*> out;
  const std::vector<const rt::ArtSpec*> art = artOn(symbol(c.symbol), c.frame);
  for (const rt::ArtSpec* a : art)
    if (a->kind == rt::ArtSpec::Kind::Text && a->box.y < 330) out.push_back(a);
  return out;
}

// The piece the text is written on: the last one drawn before it on the frame that holds the
// middle of its box.
const rt::ArtSpec* backingOf(const Clue& c, const rt::ArtSpec* text) {
  const std::vector<const rt::ArtSpec*> art = artOn(symbol(c.symbol), c.frame);
  const rt::Point middle{text->box.x + text->box.w / 2, text->box.y + text->box.h / 2};
  const rt::ArtSpec* backing = nullptr;
  for (const rt::ArtSpec* a : art) {
    if (a == text) break;
    const bool solid = a->kind == rt::ArtSpec::Kind::Rect || a->kind == rt::ArtSpec::Kind::Ellipse;
    if (solid && a->fill.a * a->opacity >= 160 && a->box.contains(middle)) backing = a;
  }
  return backing;
}

TEST(Clues, EachIsWholeLegibleAndUncovered) {
  for (const Clue& c : kClues) {
    const std::vector<const rt::ArtSpec*> texts = cluesTexts(c);
    ASSERT_FALSE(texts.empty()) << c.symbol << " shows no words on frame " << c.frame;
    // Where it stands: in the room area of a close-up, or on the inspection panel's card.
    rt::Rect area{84, 50, 716, 380};
    double dx = 0, dy = 0;
    std::vector<rt::Rect> over;
    if (*c.spot) {
      const rt::Symbol& spot = symbol(c.spot);
      bool after = false;
      for (const rt::ChildSpec& sib : spot.children) {
        if (sib.name == c.instance) {
          after = true;
          dx = sib.x, dy = sib.y;
          continue;
        }
        // The answer strip shows one line for a moment after a tap, then goes.
        if (!after || sib.name == "say" || sib.symbol.empty()) continue;
        drawnBoxes(symbol(sib.symbol), sib.x, sib.y, sib.scaleX, sib.scaleY, over);
      }
      ASSERT_TRUE(after) << c.spot << " has no " << c.instance;
    } else {
      area = artOn(symbol(c.symbol), 1).front()->box;  // the recipe's own card
    }
    // What the clue's own symbol draws over its art on that frame: its children.
    for (const rt::ChildSpec& child : symbol(c.symbol).children)
      if (child.spans(c.frame) && !child.symbol.empty())
        drawnBoxes(symbol(child.symbol), dx + child.x, dy + child.y, 1, 1, over);

    for (const rt::ArtSpec* t : texts) {
      const rt::Rect box = moved(t->box, dx, dy);
      const std::string what = std::string(c.symbol) + " \"" + t->text + "\"";
      EXPECT_TRUE(box.x >= area.x && box.y >= area.y && box.x + box.w <= area.x + area.w && box.y + box.h <= area.y + area.h)
          << what << " lies outside where it is shown";
      EXPECT_GE(t->fontSize, 16) << what;
      for (const rt::Rect& r : over) EXPECT_FALSE(r.intersects(box)) << what << " is covered by something of " << c.spot;
      const rt::ArtSpec* backing = backingOf(c, t);
      ASSERT_NE(backing, nullptr) << what << " has no backing of its own";
      EXPECT_GE(contrast(t->fill, backing->fill), 3.0) << what;
      if (backing->gradientTo) {
        EXPECT_GE(contrast(t->fill, *backing->gradientTo), 3.0) << what;
      }
    }
  }
}

// The lock's emblem is the icon its dial view carries in the lock's colour; the clue shows the same.
TEST(Clues, EachCarriesTheEmblemOfItsLock) {
  for (const Clue& c : kClues) {
    const rt::Symbol& lock = symbol(std::string("lock_") + c.lock);
    std::vector<const rt::ArtSpec*> emblems;
    const game::puzzles::DialLockSpec* row = game::puzzles::dialLockNamed(c.lock);
    ASSERT_NE(row, nullptr) << c.lock;
    for (const rt::ArtSpec* a : artOn(lock, row->dialFrame))
      if (a->kind == rt::ArtSpec::Kind::Icon) emblems.push_back(a);
    ASSERT_FALSE(emblems.empty()) << "lock_" << c.lock << " carries no emblem";
    bool carried = false;
    for (const rt::ArtSpec* a : artOn(symbol(c.symbol), c.frame))
      for (const rt::ArtSpec* e : emblems)
        carried = carried || (a->kind == rt::ArtSpec::Kind::Icon && a->icon == e->icon && a->fill == e->fill);
    EXPECT_TRUE(carried) << c.symbol << " frame " << c.frame << " does not carry the emblem of " << c.lock;
  }
}

}  // namespace
