// Tweens: easing curves, replacement per property, completions, cancelling, dead objects.
#include <gtest/gtest.h>

#include <cmath>

#include "runtime/runtime.h"

namespace rt {
namespace {

// Exercises the easing curves and the tween engine without a real clock: each Tweens test starts
// tweens with to() and then moves time forward by hand with step(). Durations given to to() are in
// seconds while step() takes milliseconds, so a tween of 0.1 ends after step(100). The checks read
// the animated object's fields, the flags or counters set by completions, and the engine's own
// count() and running().
TEST(Ease, SampleValues) {
  struct Case {
    Ease e;
    double t, expected;
  };
  const Case cases[] = {
      {Ease::Linear, 0.3, 0.3},
      {Ease::QuadOut, 0, 0},
      {Ease::QuadOut, 0.5, 0.75},
      {Ease::QuadOut, 1, 1},
      {Ease::SineIn, 0.5, 1 - std::sqrt(0.5)},
      {Ease::SineIn, 1, 1},
      // The bounce lands at t = 1/2.75 and bounces three times, each lower.
      {Ease::BounceOut, 0, 0},
      {Ease::BounceOut, 0.2, 7.5625 * 0.04},
      {Ease::BounceOut, 1 / 2.75, 1},
      {Ease::BounceOut, 0.5, 7.5625 * std::pow(0.5 - 1.5 / 2.75, 2) + 0.75},
      {Ease::BounceOut, 0.8, 7.5625 * std::pow(0.8 - 2.25 / 2.75, 2) + 0.9375},
      {Ease::BounceOut, 0.95, 7.5625 * std::pow(0.95 - 2.625 / 2.75, 2) + 0.984375},
      {Ease::BounceOut, 1, 1},
      {Ease::Linear, 1.5, 1},  // clamped
  };
  for (const Case& c : cases) EXPECT_NEAR(ease(c.e, c.t), c.expected, 1e-12) << int(c.e) << " at " << c.t;
  EXPECT_LT(ease(Ease::BounceOut, 0.5), 1) << "between two landings the ball is in the air";
}

TEST(Tweens, ValuesAtSampleTimes) {
  auto o = std::make_shared<DisplayObject>();
  Tweens tw;
  o->x = 100;
  tw.to(*o, 1.0, TweenTo{}.pos(200, 50).fade(0), Ease::Linear);
  // A quarter of the second has passed, so x is 100 + 100 * 0.25 = 125, y is 50 * 0.25 = 12.5 and
  // alpha has gone from 1 to 0.75.
  tw.step(250);
  EXPECT_DOUBLE_EQ(o->x, 125);
  EXPECT_DOUBLE_EQ(o->y, 12.5);
  EXPECT_DOUBLE_EQ(o->alpha, 0.75);
  tw.step(750);
  EXPECT_DOUBLE_EQ(o->x, 200);
  EXPECT_EQ(tw.count(), 0u);

  auto q = std::make_shared<DisplayObject>();
  tw.to(*q, 0.4, TweenTo{}.scale(3));  // quadOut by default
  // Half of 400 ms gives t = 0.5, which QuadOut eases to 0.75, so the scale is 1 + 2 * 0.75 = 2.5.
  tw.step(200);
  EXPECT_DOUBLE_EQ(q->scaleX, 1 + 2 * 0.75);
  EXPECT_DOUBLE_EQ(q->scaleY, q->scaleX);
}

TEST(Tweens, CompletionsRunInOrderAfterTheEndValues) {
  auto a = std::make_shared<DisplayObject>(), b = std::make_shared<DisplayObject>();
  Tweens tw;
  std::vector<std::string> done;
  // The callback reads x when it runs, so the text "a at 10" proves that the end value was written
  // first.
  tw.to(*a, 0.1, TweenTo{}.pos(10, 0), Ease::BounceOut, [&] { done.push_back("a at " + std::to_string(int(a->x))); });
  tw.to(*b, 0.1, TweenTo{}.pos(20, 0), Ease::SineIn, [&] { done.push_back("b at " + std::to_string(int(b->x))); });
  tw.step(100);
  EXPECT_EQ(done, (std::vector<std::string>{"a at 10", "b at 20"}));
}

TEST(Tweens, NewerTweenTakesOverItsPropertiesOnly) {
  auto o = std::make_shared<DisplayObject>();
  Tweens tw;
  bool oldDone = false, newDone = false;
  const TweenId old = tw.to(*o, 1.0, TweenTo{}.pos(100, 100), Ease::Linear, [&] { oldDone = true; });
  tw.step(500);
  tw.to(*o, 0.5, TweenTo{}.pos(0, 0).path(0, 0).fade(1), Ease::Linear, [&] { newDone = true; });
  EXPECT_FALSE(tw.running(old)) << "all its properties were taken: it ends";
  // These 500 ms finish the new tween and would also bring the old one to its full second, so
  // oldDone would be set here if the old tween were still alive.
  tw.step(500);
  EXPECT_DOUBLE_EQ(o->x, 0);
  EXPECT_TRUE(newDone);
  EXPECT_FALSE(oldDone) << "a replaced tween never completes";

  // Only x taken: the older one goes on with y and completes.
  oldDone = false;
  tw.to(*o, 1.0, TweenTo{}.pos(100, 100), Ease::Linear, [&] { oldDone = true; });
  tw.step(500);
  // Setting x alone leaves y out of the tween, whereas pos() would claim both.
  TweenTo onlyX;
  onlyX.x = -50;
  tw.to(*o, 0.5, onlyX, Ease::Linear);
  // Both tweens end in this step: x runs from 50 to -50 under the newer one, y from 50 to 100
  // under the older.
  tw.step(500);
  EXPECT_DOUBLE_EQ(o->x, -50);
  EXPECT_DOUBLE_EQ(o->y, 100);
  EXPECT_TRUE(oldDone);
}

TEST(Tweens, CancelInsideACompletion) {
  auto a = std::make_shared<DisplayObject>(), b = std::make_shared<DisplayObject>();
  Tweens tw;
  // Declared ahead of the lambdas, which capture them by reference: both ids are assigned by the
  // time step() runs the completion.
  TweenId second = 0, self = 0;
  bool secondDone = false;
  self = tw.to(*a, 0.1, TweenTo{}.fade(0), Ease::Linear, [&] {
    tw.cancel(self);    // itself, already finishing
    tw.cancel(second);  // another that would finish in this same step
  });
  second = tw.to(*b, 0.1, TweenTo{}.fade(0), Ease::Linear, [&] { secondDone = true; });
  tw.step(100);
  EXPECT_FALSE(secondDone);
  // Alpha is still 1 because a's completion runs before b's final value is written, within one
  // step.
  EXPECT_DOUBLE_EQ(b->alpha, 1) << "cancelled before its last step";
  EXPECT_EQ(tw.count(), 0u);
}

TEST(Tweens, StartedInACompletionBeginsOnTheNextStep) {
  auto o = std::make_shared<DisplayObject>();
  Tweens tw;
  tw.to(*o, 0.1, TweenTo{}.pos(10, 0), Ease::Linear, [&] { tw.to(*o, 0.1, TweenTo{}.pos(20, 0), Ease::Linear); });
  tw.step(100);
  EXPECT_DOUBLE_EQ(o->x, 10);
  // Half of the second tween takes x from 10 to 15; had the previous step's time counted for it
  // too, x would already be 20.
  tw.step(50);
  EXPECT_DOUBLE_EQ(o->x, 15);
}

// Its completion often unlocks the input: an object that goes away mid-animation must not leave
// the lock on. The tween ends at its own time, completing once.
TEST(Tweens, TweenWhoseObjectIsGoneStillCompletesOnTime) {
  auto o = std::make_shared<DisplayObject>();
  Tweens tw;
  int done = 0;
  const TweenId id = tw.to(*o, 0.1, TweenTo{}.fade(0), Ease::Linear, [&] { ++done; });
  tw.step(50);
  // This drops the only owner, so the object is destroyed halfway through its tween.
  o.reset();
  // The total is now 90 of 100 ms, just short of the end.
  tw.step(40);
  EXPECT_EQ(done, 0) << "not before its time";
  EXPECT_TRUE(tw.running(id));
  tw.step(10);
  EXPECT_EQ(done, 1);
  tw.step(100);
  EXPECT_EQ(done, 1);
  EXPECT_EQ(tw.count(), 0u);

  // Cancelled, it ends without its completion even so.
  auto q = std::make_shared<DisplayObject>();
  const TweenId cancelled = tw.to(*q, 0.1, TweenTo{}.fade(0), Ease::Linear, [&] { ++done; });
  q.reset();
  tw.cancel(cancelled);
  // Steps well past the 100 ms duration, so a completion that survived the cancel would raise done
  // to 2.
  tw.step(200);
  EXPECT_EQ(done, 1);
}

TEST(Tweens, CancelAllOfOneObjectLeavesTheOthers) {
  auto a = std::make_shared<DisplayObject>(), b = std::make_shared<DisplayObject>();
  Tweens tw;
  tw.to(*a, 1, TweenTo{}.fade(0));
  // Scale and fade are different properties, so this does not replace the tween above and the
  // object has two to cancel.
  tw.to(*a, 1, TweenTo{}.scale(2));
  const TweenId kept = tw.to(*b, 1, TweenTo{}.fade(0));
  tw.cancelAllOf(*a);
  EXPECT_EQ(tw.count(), 1u);
  EXPECT_TRUE(tw.running(kept));
}

}  // namespace
}  // namespace rt
