// The tick order, the clock, timers and the queue of outside-service events.
#include <gtest/gtest.h>

#include <thread>

#include "tests/runtime/fixture.h"

namespace rt {
namespace {
using testing::addBox;
using testing::childOf;
using testing::symbolOf;

// The box spans all the root's frames, so it stays on the stage while the timeline plays, and it
// covers the point (10, 10) that the tests press. With rootFrames 1 the timeline has nowhere to
// move.
std::unique_ptr<Runtime> boxRuntime(int rootFrames = 4) {
  SymbolLibrary lib;
  addBox(lib, "box", {0, 0, 100, 100});
  lib.add(symbolOf("main", rootFrames, {childOf("box", "box", 1, rootFrames)}, /*autoplay=*/true));
  auto rt = std::make_unique<Runtime>(std::move(lib), BehaviourRegistry{});
  rt->start("main");
  return rt;
}

TEST(Tick, StepsRunInTheDocumentedOrder) {
  auto rt = boxRuntime();
  std::vector<std::string> order;
  Clip& root = *rt->root();
  // Timelines advance on every second tick, so this first tick is spent before anything is armed.
  DisplayObject& box = *root.child("box");
  // Everything is armed to land on tick 2, the first timeline frame.
  rt->tick();
  order.clear();
  root.addFrameScript(2, [&] { order.push_back("timeline"); });
  root.on(EventType::EnterFrame, [&](Event&) { order.push_back("enter-frame"); });
  box.on(EventType::Press, [&](Event&) { order.push_back("input"); });
  // Input and posted events run in order of arrival, so the press must be queued before the post
  // for the expected order to hold.
  rt->pointerDown(10, 10);
  rt->post([&] { order.push_back("posted"); });
  // A delay of 1 ms, like the tween's 0.001 s below, is shorter than a tick of about 16.7 ms, so
  // both end on the next one.
  rt->setTimeout(1, [&] { order.push_back("timer"); });
  rt->tweens().to(box, 0.001, TweenTo{}.fade(0.5), Ease::Linear, [&] { order.push_back("tween"); });
  rt->tick();
  EXPECT_EQ(order, (std::vector<std::string>{"input", "posted", "timer", "tween", "timeline", "enter-frame"}));
}

TEST(Tick, AdvanceRunsEveryDueTickAt60PerSecond) {
  auto rt = boxRuntime();
  rt->advance(1000);
  EXPECT_EQ(rt->ticks(), 60u);
  rt->advance(10);
  EXPECT_EQ(rt->ticks(), 60u) << "not yet a whole tick";
  // The two calls of 10 ms add up to 20 ms: one tick of 16.67 ms runs and the rest is carried
  // over. The clock counts whole ticks, so now() gives 1016.67 and not 1020.
  rt->advance(10);
  EXPECT_EQ(rt->ticks(), 61u);
  EXPECT_NEAR(rt->now(), 1000 + 1000.0 / 60, 1e-9);
}

TEST(Tick, TimelinePassSkipsRemovedClipsAndDoesNotAdvanceNewOnes) {
  SymbolLibrary lib;
  lib.add(symbolOf("spin", 5, {}, true));
  lib.add(symbolOf("main", 1, {childOf("a", "spin"), childOf("b", "spin")}));
  Runtime rt(std::move(lib), {});
  Clip& root = rt.start("main");
  auto* a = root.childAs<Clip>("a");
  // A Ref doesn't keep its clip alive and reads false once the clip is gone, which lets the test
  // check b after its removal.
  Ref<Clip> b(root.childAs<Clip>("b"));
  Ref<Clip> made;
  a->addFrameScript(2, [&] {
    // Child a comes before b, so the pass is at a's frame 2 while b is still waiting for its turn.
    root.removeChild(b.get());  // later in this very pass
    auto fresh = rt.create("spin");
    fresh->name = "fresh";
    root.addChild(fresh);
    fresh->enter();
    made.reset(fresh.get());
  });
  rt.tick();
  rt.tick();
  EXPECT_FALSE(b);
  ASSERT_TRUE(made);
  EXPECT_EQ(made->currentFrame(), 1) << "made during the pass: advances from the next one";
  rt.tick();
  rt.tick();
  EXPECT_EQ(made->currentFrame(), 2);
}

TEST(Tick, TimelinePassSkipsAClipRemovedWhileSomeoneStillHoldsIt) {
  SymbolLibrary lib;
  lib.add(symbolOf("spin", 5, {}, true));
  lib.add(symbolOf("main", 1, {childOf("a", "spin"), childOf("b", "spin")}));
  Runtime rt(std::move(lib), {});
  Clip& root = rt.start("main");
  auto* a = root.childAs<Clip>("a");
  // This pointer keeps b alive after removal, so the pass can't skip it merely because it no
  // longer exists; it has to notice that b has left the stage.
  const std::shared_ptr<DisplayObject> held = root.child("b")->shared_from_this();
  auto* b = static_cast<Clip*>(held.get());
  a->addFrameScript(2, [&] { root.removeChild(b); });
  rt.tick();
  rt.tick();
  EXPECT_EQ(a->currentFrame(), 2);
  EXPECT_EQ(b->currentFrame(), 1) << "off the stage since a's frame 2: it stands";
}

TEST(Tick, PostedEventsFromAnotherThreadRunOnTheTick) {
  auto rt = boxRuntime();
  int ran = 0;
  std::thread other([&] {
    for (int i = 0; i < 100; ++i) rt->post([&ran] { ++ran; });
  });
  // Joining first means that all 100 events are queued before the tick. They run on the ticking
  // thread, so a plain int is enough for the count.
  other.join();
  EXPECT_EQ(ran, 0);
  rt->tick();
  EXPECT_EQ(ran, 100);
}

TEST(Tick, ChangedFollowsTheTree) {
  SymbolLibrary lib;
  lib.add(symbolOf("main", 2));
  Runtime rt(std::move(lib), {});
  RenderList list;
  Clip& root = rt.start("main");
  EXPECT_TRUE(rt.changed());
  // Building the render list clears the changed flag; without this call the next check would still
  // see the change made by start.
  rt.buildRenderList(list);
  rt.advance(200);
  EXPECT_FALSE(rt.changed()) << "a stopped game draws nothing new";
  root.gotoAndStop(2);
  EXPECT_TRUE(rt.changed());
  rt.buildRenderList(list);
  // Writing x is a plain assignment the runtime isn't told about, so a timer that fires has to
  // count as a change by itself.
  rt.setTimeout(10, [&] { root.x = 5; });
  rt.advance(20);
  EXPECT_TRUE(rt.changed()) << "a timer may have moved anything";
}

TEST(Timers, SameDueTimeFiresInCreationOrderAndEarlierFirst) {
  Timers t;
  std::string order;
  t.setTimeout(0, 50, [&] { order += "a"; });
  t.setTimeout(0, 20, [&] { order += "b"; });
  t.setTimeout(0, 50, [&] { order += "c"; });
  t.setInterval(0, 50, [&] { order += "i"; });
  // By 100 the interval has been due at 50 and 100 but fires once: a late call doesn't make up for
  // missed rounds.
  t.fireDue(100);
  EXPECT_EQ(order, "baci");
  EXPECT_EQ(t.count(), 1u) << "only the interval is left";
}

TEST(Timers, CancelInsideCallbacks) {
  Timers t;
  std::string order;
  TimerId second = 0, self = 0;
  t.setTimeout(0, 10, [&] {
    order += "1";
    // The callback captures second by reference and reads it when fired, after the line below has
    // stored the id. Both timers are due at 10, so the cancel must also stop one already due in
    // this call.
    t.cancel(second);
  });
  second = t.setTimeout(0, 10, [&] { order += "2"; });
  self = t.setInterval(0, 10, [&] {
    order += "i";
    t.cancel(self);
  });
  t.fireDue(10);
  t.fireDue(20);
  EXPECT_EQ(order, "1i");
  EXPECT_EQ(t.count(), 0u);
  t.cancel(second);  // cancelling what is already gone is harmless
  t.cancel(12345);
  EXPECT_FALSE(t.active(second));
}

TEST(Timers, MadeWhileFiringWaitsForTheNextCall) {
  Timers t;
  int inner = 0;
  // The inner timer is due at 10 + 0 = 10, during the call that makes it. Holding it for the next
  // call keeps a callback that re-arms itself with no delay from looping forever.
  t.setTimeout(0, 10, [&] { t.setTimeout(10, 0, [&] { ++inner; }); });
  t.fireDue(10);
  EXPECT_EQ(inner, 0);
  t.fireDue(10);
  EXPECT_EQ(inner, 1);
}

TEST(Timers, IntervalKeepsItsRhythmOnTheClock) {
  auto rt = boxRuntime(1);
  std::vector<double> at;
  rt->setInterval(1000, [&] { at.push_back(rt->now()); });
  rt->advance(3500);
  ASSERT_EQ(at.size(), 3u);
  EXPECT_NEAR(at[0], 1000, 1e-6);
  EXPECT_NEAR(at[2], 3000, 1e-6);
}

TEST(Timers, ShutdownInsideACallbackIsSafe) {
  auto rt = boxRuntime();
  int after = 0;
  rt->setTimeout(10, [&] { rt->shutdown(); });
  // Due on the same tick as the shutdown but created later, so it must be dropped. The rest of the
  // 100 ms then runs with no root.
  rt->setTimeout(10, [&] { ++after; });
  rt->advance(100);
  EXPECT_EQ(after, 0);
  EXPECT_EQ(rt->root(), nullptr);
}

}  // namespace
}  // namespace rt
