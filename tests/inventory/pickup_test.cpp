// The pick-up animation: from the press to the landing bounce, under the input lock.
#include "tests/inventory/fixture.h"

namespace inv::testing {
namespace {

using game::MyVar;

class PickUpTest : public InventoryTest {
 protected:
  // A pick-up pressed at (x, y): the press point is where the item grows from.
  void pickUp(int n, double x = 500, double y = 300) {
    runtime->pointerDown(x, y);
    runtime->tick();
    runtime->pointerUp(x, y);
    start_ = runtime->now();
    inventory->subtakeInv(nullptr, n);
  }
  void until(double ms) { runtime->advance(start_ + ms - runtime->now()); }
  double start_ = 0;
};

TEST_F(PickUpTest, TheItemGrowsFliesAndLandsInSlotZeroUnderTheLock) {
  enterWith({5, 9});
  pickUp(17, 500, 300);
  rt::Clip& called = rootClip("called");
  rt::Clip& drops = rootClip("drops");

  EXPECT_EQ(held(), (std::vector<int>{17, 5, 9}));
  EXPECT_TRUE(locked());
  EXPECT_EQ(shell.sounds.back(), "object");
  EXPECT_EQ(called.currentFrame(), 17);
  EXPECT_EQ(called.x, 500);
  EXPECT_EQ(called.y, 300);
  EXPECT_EQ(called.scaleX, 0);
  EXPECT_EQ(drops.x, Inventory::kCentreX);
  EXPECT_EQ(drops.alpha, 0);

  until(320);  // grown in the middle, the burst faded in
  EXPECT_NEAR(called.x, Inventory::kCentreX, 0.01);
  EXPECT_NEAR(called.scaleX, 1.5, 0.01);
  EXPECT_NEAR(drops.alpha, 0.7, 0.05);
  EXPECT_EQ(inventory->zm, 0);

  until(650);  // the burst has bounced; the pause before the flight
  EXPECT_NEAR(drops.scaleX, 1, 0.01);
  EXPECT_NEAR(called.x, Inventory::kCentreX, 0.01);

  until(900);  // in flight: between the middle and slot 0, shrinking
  EXPECT_EQ(drops.x, Inventory::kOffStage);
  EXPECT_LT(called.x, Inventory::kCentreX);
  EXPECT_GT(called.x, Inventory::kSlotX);
  EXPECT_LT(called.scaleX, 1.5);
  EXPECT_TRUE(locked());

  until(1200);  // landed: the sprite is gone, the item bounces in slot 0
  EXPECT_EQ(called.x, Inventory::kOffStage);
  EXPECT_EQ(called.scaleX, 1);
  expectLaidOut();
  EXPECT_LT(md(17).scaleX, 1);
  EXPECT_TRUE(locked());

  until(1560);
  EXPECT_TRUE(locked());
  until(1700);
  EXPECT_FALSE(locked());
  EXPECT_EQ(md(17).scaleX, 1);
  EXPECT_EQ(inventory->zm, 0);
}

TEST_F(PickUpTest, ATouchDuringTheAnimationDoesNothing) {
  enterWith({5, 9});
  pickUp(17);
  for (double t : {100.0, 500.0, 1000.0, 1400.0}) {
    until(t);
    touchAt(centreOf(md(5)));
    touch(arrow("Up_Arr"));
  }
  until(1700);
  EXPECT_TRUE(selected().empty());
  EXPECT_EQ(content().y, 0);
  EXPECT_EQ(held(), (std::vector<int>{17, 5, 9}));
}

TEST_F(PickUpTest, WhileScrolledDownTheStripIsBackAtTheTopLongBeforeTheLanding) {
  enterWith({5, 9});
  content().y = -694;
  pickUp(30);
  until(220);
  EXPECT_DOUBLE_EQ(content().y, 0);
  until(1700);
  expectLaidOut();
  EXPECT_NEAR(centreOf(md(30)).y, Inventory::kSlotY, 4);
}

TEST_F(PickUpTest, WhileAnItemIsSelectedEveryItemIsDeselectedButTheCaptionStays) {
  enterWith({5, 9});
  touch(md(9));
  md(5).glow = rt::Glow{};
  pickUp(30);
  EXPECT_TRUE(selected().empty());
  EXPECT_TRUE(litMarkers().empty());
  EXPECT_FALSE(md(5).glow.has_value());
  EXPECT_EQ(caption(), "9");
  until(1700);
  EXPECT_EQ(caption(), "9");
}

// The inspection panel's reward: the inspected item is consumed right after the call, and the
// landing leaves no gap.
TEST_F(PickUpTest, AnItemConsumedRightAfterThePickUpLeavesNoGap) {
  enterWith({21, 5, 9});
  pickUp(24);
  inventory->PanelSpliceFun(21);
  inventory->panMdFun();
  EXPECT_EQ(md(21).x, Inventory::kOffStage);
  until(1700);
  EXPECT_EQ(held(), (std::vector<int>{24, 5, 9}));
  expectLaidOut();
  EXPECT_FALSE(locked());
}

TEST_F(PickUpTest, TheSameItemTwiceIsHeldOnce) {
  enterWith({5, 9});
  pickUp(9);
  until(1700);
  EXPECT_EQ(held(), (std::vector<int>{9, 5}));
  expectLaidOut();
}

TEST_F(PickUpTest, AnUnknownItemNumberIsRefusedWithoutLockingInput) {
  enterWith({5});
  pickUp(0);
  pickUp(game::kItemCount + 1);
  EXPECT_FALSE(locked());
  EXPECT_EQ(held(), std::vector<int>{5});
}

TEST_F(PickUpTest, ThePressedPickUpIsHidden) {
  enterWith({});
  auto pickup = runtime->create("drops");
  shell.root->addChild(pickup);
  inventory->subtakeInv(pickup.get(), 1);
  EXPECT_FALSE(pickup->visible);
}

TEST_F(InventoryTest, FunloopOnAnEmptyListLeavesTheLockAsItWas) {
  enterWith({});
  shell.DisabledFunc();
  inventory->funloop();
  runtime->advance(1000);
  EXPECT_TRUE(locked());
}

TEST_F(InventoryTest, FunloopBouncesTheNewestItemAndUnlocks) {
  enterWith({});
  MyVar::array = {4, 5};  // the knife set piece puts item 4 back in front by hand
  shell.DisabledFunc();
  inventory->funloop();
  expectLaidOut();
  EXPECT_DOUBLE_EQ(md(4).scaleX, 0.8);
  runtime->advance(520);
  EXPECT_DOUBLE_EQ(md(4).scaleX, 1);
  EXPECT_FALSE(locked());
}

}  // namespace
}  // namespace inv::testing
