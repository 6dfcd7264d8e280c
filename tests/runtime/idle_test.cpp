// What lets a frontend rest on a still screen: when the next tick that can change anything is due,
// and where two render lists draw differently.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>

#include "tests/runtime/fixture.h"

namespace rt {
namespace {
using testing::addBox;
using testing::childOf;
using testing::symbolOf;

// A still root (one frame) holding a box, and a three-frame clip `spinner` that does not play.
std::unique_ptr<Runtime> stillRuntime() {
  SymbolLibrary lib;
  addBox(lib, "box", {0, 0, 100, 100});
  lib.add(symbolOf("spinner", 3, {childOf("box", "box", 1, 3)}, /*autoplay=*/false));
  lib.add(symbolOf("main", 1, {childOf("box", "box"), childOf("spinner", "spinner")}));
  auto rt = std::make_unique<Runtime>(std::move(lib), BehaviourRegistry{});
  rt->start("main");
  rt->tick();  // tick 1: the tick after it is the timeline's
  return rt;
}

TEST(NextWake, IsTheNextTickThatCanChangeAnything) {
  const double inf = std::numeric_limits<double>::infinity();
  struct Case {
    const char* what;
    std::function<void(Runtime&)> arrange;
    double want;  // virtual ms
  } cases[] = {
      {"nothing pending", [](Runtime&) {}, inf},
      // Timers count from tick 1 (16.7 ms): due at 116.7 ms is tick 7, at 56.7 ms tick 4.
      {"a timer: the tick that reaches its due time", [](Runtime& r) { r.setTimeout(100, [] {}); }, 7 * kTickMs},
      {"the earliest of two timers", [](Runtime& r) {
         r.setTimeout(1000, [] {});
         r.setInterval(40, [] {});
       }, 4 * kTickMs},
      {"a cancelled timer counts for nothing", [](Runtime& r) { r.clearTimer(r.setTimeout(50, [] {})); }, inf},
      {"queued input: the next tick", [](Runtime& r) { r.pointerDown(5, 5); }, 2 * kTickMs},
      {"a posted event: the next tick", [](Runtime& r) { r.post([] {}); }, 2 * kTickMs},
      {"a running tween: the next tick",
       [](Runtime& r) { r.tweens().to(*r.root()->child("box"), 1, TweenTo{}.fade(0.5)); }, 2 * kTickMs},
      {"a playing clip: the next timeline tick", [](Runtime& r) { r.root()->child("spinner")->asClip()->play(); },
       2 * kTickMs},
      {"a per-frame listener: the next timeline tick",
       [](Runtime& r) { r.root()->on(EventType::EnterFrame, [](Event&) {}); }, 2 * kTickMs},
  };
  for (const Case& c : cases) {
    auto rt = stillRuntime();
    c.arrange(*rt);
    const double got = rt->nextWake();
    if (std::isinf(c.want)) EXPECT_TRUE(std::isinf(got)) << c.what << ": " << got;
    else EXPECT_NEAR(got, c.want, 1e-9) << c.what;
  }
  // On an odd tick the timeline's next frame is two ticks away, and a stopped clip wakes nobody.
  auto rt = stillRuntime();
  Clip* spinner = rt->root()->child("spinner")->asClip();
  spinner->play();
  rt->tick();
  rt->tick();  // tick 3
  EXPECT_NEAR(rt->nextWake(), 4 * kTickMs, 1e-9);
  spinner->stop();
  EXPECT_TRUE(std::isinf(rt->nextWake()));
}

TEST(NextWake, ATimerFiresOnTheTickItNames) {
  auto rt = stillRuntime();
  bool fired = false;
  rt->setTimeout(250, [&] { fired = true; });
  const double wake = rt->nextWake();
  rt->advance(wake - rt->clock() - 0.01);
  EXPECT_FALSE(fired) << "not before the tick named";
  rt->advance(0.01);
  EXPECT_TRUE(fired);
}

TEST(ChangedArea, CoversWhatDrawsDifferently) {
  SymbolLibrary lib;
  ArtSpec box;
  box.box = {0, 0, 50, 20};
  box.key = "box";
  const ArtId art = lib.addArt(box);
  auto artAt = [art](double x, double y) {
    DrawCommand c;
    c.art = art;
    c.box = {0, 0, 50, 20};
    c.transform = Affine::fromPlacement(x, y, 1, 1, 0);
    return c;
  };
  auto text = [](const std::string& t) {
    DrawCommand c;
    c.kind = DrawCommand::Kind::Text;
    c.text = t;
    c.box = c.style.box = {300, 10, 100, 30};
    c.style.fontSize = 20;
    return c;
  };
  RenderList before;
  before.commands = {artAt(0, 0), artAt(100, 100), text("00:01"), artAt(600, 400)};
  auto contains = [](const Rect& outer, const Rect& inner) {
    return outer.x <= inner.x && outer.y <= inner.y && outer.x + outer.w >= inner.x + inner.w &&
           outer.y + outer.h >= inner.y + inner.h;
  };
  struct Case {
    const char* what;
    std::function<void(RenderList&)> change;
    std::vector<Rect> covered;  // stage areas the change must cover
    Rect untouched;             // and one it must leave alone
  } cases[] = {
      {"a piece moved: where it was and where it is",
       [&](RenderList& l) { l.commands[1] = artAt(140, 100); }, {{100, 100, 50, 20}, {140, 100, 50, 20}},
       {600, 400, 50, 20}},
      {"a glowing piece: its halo too",
       [&](RenderList& l) { l.commands[1].glow = Glow{}; }, {{92, 92, 66, 36}}, {600, 400, 50, 20}},
      {"a text: the whole width of its lines, for a line that runs past its box",
       [&](RenderList& l) { l.commands[2] = text("00:02"); }, {{0, 10, 800, 30}}, {600, 400, 50, 20}},
      {"a piece taken away", [&](RenderList& l) { l.commands.erase(l.commands.begin() + 1); },
       {{100, 100, 50, 20}}, {600, 400, 50, 20}},
      {"a piece added", [&](RenderList& l) { l.commands.insert(l.commands.begin() + 3, artAt(500, 300)); },
       {{500, 300, 50, 20}}, {0, 0, 50, 20}},
  };
  for (const Case& c : cases) {
    RenderList after = before;
    c.change(after);
    const std::optional<Rect> area = changedArea(before, after, lib);
    ASSERT_TRUE(area) << c.what;
    for (const Rect& r : c.covered) EXPECT_TRUE(contains(*area, r)) << c.what;
    EXPECT_FALSE(area->intersects(c.untouched)) << c.what;
  }
  EXPECT_FALSE(changedArea(before, before, lib)) << "the same list draws the same picture";
}

}  // namespace
}  // namespace rt
