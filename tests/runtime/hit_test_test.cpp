// Hit tests that follow the tree as it changes: the same runtime is asked again and again while
// objects move, scale, turn, change frame, gain or lose a hit shape and gain or lose children.
#include <gtest/gtest.h>

#include <functional>

#include "tests/runtime/fixture.h"

namespace rt {
namespace {
using testing::addBox;
using testing::childOf;
using testing::symbolOf;

// Hit only within 5 units of its origin, whatever its art box says.
class RoundKnob : public Clip {
 public:
  using Clip::Clip;
  // Compares squares, so no root is needed and the rim at exactly 5 still counts. With the knob at
  // 400,50, stage 409,59 is local 9,9 and gives 162, a miss inside the art, while 402,51 is local
  // 2,1 and gives 5, a hit.
  bool hitsOwn(Point p) const override { return p.x * p.x + p.y * p.y <= 25; }
};

// Registers bare art and returns its id, so that a test can put several pieces in one frame or
// different art in different frames.
ArtId boxArt(SymbolLibrary& lib, Rect box) {
  ArtSpec art;
  art.box = box;
  return lib.addArt(art);
}

// root
//   piece  box 0,0 10x10          at 0,0
//   twin   boxes 0..10 and 20..30 at 100,0 (a gap between them)
//   flip   frame 1 box 0..10, frame 2 box 50..60, at 200,0
//   pad    art 5x5, symbol hit shape 30x30, at 300,0
//   knob   art -10..10, round hit of radius 5, at 400,50
class HitFollowsTreeTest : public ::testing::Test {
 public:  // the step table reaches in
  void SetUp() override {
    SymbolLibrary lib;
    addBox(lib, "piece", {0, 0, 10, 10});
    Symbol twin = symbolOf("twin", 1);
    // The outer list goes by frame and the inner one holds the pieces shown together: one frame of
    // two pieces here, two frames of one piece for flip below.
    twin.art = {{boxArt(lib, {0, 0, 10, 10}), boxArt(lib, {20, 0, 10, 10})}};
    lib.add(twin);
    Symbol flip = symbolOf("flip", 2);
    flip.art = {{boxArt(lib, {0, 0, 10, 10})}, {boxArt(lib, {50, 0, 10, 10})}};
    lib.add(flip);
    Symbol pad = symbolOf("pad", 1);
    pad.art = {{boxArt(lib, {0, 0, 5, 5})}};
    // Belongs to the symbol, not to the placed object. The table overrides it through the object's
    // own hitShape and gets it back by resetting that.
    pad.hitShape = Rect{0, 0, 30, 30};
    lib.add(pad);
    Symbol knob = symbolOf("knob", 1);
    knob.art = {{boxArt(lib, {-10, -10, 20, 20})}};
    // Must match the string the class is registered under below, or the knob is not built as a
    // RoundKnob.
    knob.behaviour = "RoundKnob";
    lib.add(knob);
    auto place = [](const char* name, double x, double y) {
      ChildSpec c = childOf(name, name);
      c.x = x;
      c.y = y;
      return c;
    };
    lib.add(symbolOf("main", 1,
                     {place("piece", 0, 0), place("twin", 100, 0), place("flip", 200, 0), place("pad", 300, 0),
                      place("knob", 400, 50)}));
    BehaviourRegistry behaviours;
    behaviours.add("RoundKnob", {[](Runtime& r, const Symbol& s) { return std::make_shared<RoundKnob>(r, s); }, {}});
    rt = std::make_unique<Runtime>(std::move(lib), std::move(behaviours));
    rt->start("main");
  }
  // Dereferences unchecked, so the path must lead to an object that is in the tree at that moment.
  DisplayObject& get(const char* path) { return *rt->root()->find(path); }
  std::unique_ptr<Runtime> rt;
};

// The rows share one runtime and build on each other, so their order matters. 55,5 hits the piece
// because an earlier row set its x to 50; half a turn there puts its box at 40..50 by -10..0,
// which holds 45,-5 and no longer 55,5.
TEST_F(HitFollowsTreeTest, EachAnswerReadsTheTreeAsItStandsNow) {
  struct Step {
    const char* what;
    std::function<void(HitFollowsTreeTest&)> change;  // applied before the hit test, and kept
    double x, y;
    const char* expected;
  };
  auto none = [](HitFollowsTreeTest&) {};
  // Declared outside the rows because several work on the same object: one adds it, the next moves
  // it, a third removes it. Holding it here keeps it alive after the removal.
  std::shared_ptr<DisplayObject> added;
  const Step steps[] = {
      {"a piece where it was built", none, 5, 5, "piece"},
      {"moved away: its old place is empty", [](HitFollowsTreeTest& t) { t.get("piece").x = 50; }, 5, 5, "-"},
      {"moved away: hit where it went", none, 55, 5, "piece"},
      {"right edge is outside", none, 60, 5, "-"},
      {"gap between two pieces of art", none, 115, 5, "-"},
      {"second piece of art", none, 125, 5, "twin"},
      {"frame 1 art", none, 205, 5, "flip"},
      {"frame 2: the old art is gone", [](HitFollowsTreeTest& t) { t.get("flip").asClip()->gotoAndStop(2); }, 205, 5, "-"},
      {"frame 2: its new art", none, 255, 5, "flip"},
      {"symbol hit shape beyond the art", none, 320, 20, "pad"},
      {"hit shape set later replaces it", [](HitFollowsTreeTest& t) { t.get("pad").hitShape = Rect{0, 0, 2, 2}; }, 320, 20, "-"},
      {"hit shape cleared: the symbol's again", [](HitFollowsTreeTest& t) { t.get("pad").hitShape.reset(); }, 320, 20, "pad"},
      {"class's own shape: in the art, off the round", none, 409, 59, "-"},
      {"class's own shape: on the round", none, 402, 51, "knob"},
      {"class's own shape keeps its say when moved", [](HitFollowsTreeTest& t) { t.get("knob").y = 150; }, 402, 151, "knob"},
      {"scaled to 0: nothing left to hit", [](HitFollowsTreeTest& t) { t.get("piece").setScale(0); }, 55, 5, "-"},
      {"scaled back, rotation -0", [](HitFollowsTreeTest& t) {
         t.get("piece").setScale(1);
         // Negative zero equals 0 but differs in its sign bit; the hit must come out as it did for
         // plain 0.
         t.get("piece").rotation = -0.0;
       }, 55, 5, "piece"},
      {"half a turn: the box lies behind its origin", [](HitFollowsTreeTest& t) { t.get("piece").rotation = 180; }, 45, -5, "piece"},
      {"half a turn: not where it was", none, 55, 5, "-"},
      {"a child added to art with nothing below it", [&added](HitFollowsTreeTest& t) {
         added = t.rt->create("piece");
         added->name = "dot";
         // Puts the dot at stage 140..150, clear of twin's own art at 100..110 and 120..130, so
         // the hit can come from the child alone.
         added->x = 40;
         t.get("twin").addChild(added);
       }, 145, 5, "dot"},
      {"the child over its parent's art", [&added](HitFollowsTreeTest&) { added->x = 0; }, 105, 5, "dot"},
      {"the child removed: the parent's art again", [&added](HitFollowsTreeTest& t) { t.get("twin").removeChild(added.get()); }, 105, 5, "twin"},
      {"a plain object with a hit shape", [&added](HitFollowsTreeTest& t) {
         // Given no symbol and no art, so the hit shape set below is what makes it hittable.
         added = std::make_shared<DisplayObject>(t.rt.get(), "zone");
         added->x = 600;
         added->hitShape = Rect{0, 0, 20, 20};
         t.rt->root()->addChild(added);
       }, 610, 10, "zone"},
      {"the plain object made invisible", [&added](HitFollowsTreeTest&) { added->visible = false; }, 610, 10, "-"},
  };
  for (const Step& s : steps) {
    // No tick runs between the change and the question: the hit test has to see the change at
    // once.
    s.change(*this);
    DisplayObject* hit = rt->hitTest(s.x, s.y);
    EXPECT_EQ(hit ? hit->name : "-", s.expected) << s.what;
  }
}

}  // namespace
}  // namespace rt
