// The inventory strip: removal, selection, inspection, scrolling and the spot lists.
#include <algorithm>

#include "tests/inventory/fixture.h"
#include "state/item_count.h"

namespace inv::testing {
namespace {

using game::MyVar;

// ---- Removal ---------------------------------------------------------------------------------

struct RemoveCase {
  const char* name;
  // Item numbers in slot order, so the first entry stands in slot 0.
  std::vector<int> before;
  // The item pressed and then used up. The numbers in the cases below are not inspectable, so a
  // single press selects them instead of opening the panel.
  int used;
  std::vector<int> after;
};

class UsedItemRemoval : public InventoryTest, public ::testing::WithParamInterface<RemoveCase> {};

TEST_P(UsedItemRemoval, TheOthersCloseUpAndTheFreedSlotGoesDark) {
  const RemoveCase& c = GetParam();
  enterWith(c.before);
  touch(md(c.used));  // selects it: the target then uses it
  ASSERT_EQ(selected(), std::vector<int>{c.used});
  // Takes no item number: it works on the current selection, which is why the press and the check
  // on selected() come first.
  inventory->coomonremo();

  // In the middle case 9 leaves slot 1 and 2 moves up from slot 2 into it, giving {5, 2};
  // expectLaidOut then checks the positions as well as the list.
  EXPECT_EQ(held(), c.after);
  EXPECT_EQ(md(c.used).x, Inventory::kOffStage);
  expectLaidOut();
  EXPECT_TRUE(selected().empty());
  EXPECT_TRUE(litMarkers().empty());
  EXPECT_EQ(caption(), "end");
  EXPECT_EQ(shell.sounds.back(), "Button");
}

// First, middle and last cover a gap at each end and inside the list; the single item 40 covers a
// list that becomes empty.
INSTANTIATE_TEST_SUITE_P(Slots, UsedItemRemoval, ::testing::Values(
    RemoveCase{"first", {5, 9, 2}, 5, {9, 2}},
    RemoveCase{"middle", {5, 9, 2}, 9, {5, 2}},
    RemoveCase{"last", {5, 9, 2}, 2, {5, 9}},
    RemoveCase{"only", {40}, 40, {}}),
    [](const auto& test) { return std::string(test.param.name); });

// With no selection there is no item to remove, so both the list and the layout must come through
// unchanged.
TEST_F(InventoryTest, CoomonremoWithNothingPressedRemovesNothing) {
  enterWith({5, 9});
  inventory->coomonremo();
  EXPECT_EQ(held(), (std::vector<int>{5, 9}));
  expectLaidOut();
}

struct SpliceCase {
  const char* name;
  std::vector<int> before;
  // The item number to remove, not a slot index. It may be a number that is not held, or no item
  // at all.
  int n;
  std::vector<int> after;
};

class RemovalByNumber : public InventoryTest, public ::testing::WithParamInterface<SpliceCase> {};

// The item leaves view at once; the others stay where they stood until the list is laid out.
TEST_P(RemovalByNumber, LeavesTheOthersInPlaceUntilLaidOut) {
  const SpliceCase& c = GetParam();
  enterWith(c.before);
  // Heights are noted before the removal, since the test compares each remaining item with its own
  // earlier place.
  std::vector<double> ys;
  for (int n : c.before) ys.push_back(md(n).y);
  // Selects item 3 in each case, which is never the one removed. The later checks thus show that
  // the selection is cleared whichever number is passed, even one that removes nothing.
  touch(md(c.before.back()));

  inventory->PanelSpliceFun(c.n);
  EXPECT_EQ(held(), c.after);
  for (size_t i = 0; i < c.before.size(); ++i) {
    if (c.before[i] != c.n) {
      EXPECT_EQ(md(c.before[i]).y, ys[i]) << "item " << c.before[i] << " moved";
    }
  }
  // A clip is looked up only for a number in the item range. Item 12 passes this guard though it
  // is not held, and is expected off stage like a removed one.
  if (c.n >= 1 && c.n <= game::kItemCount) {
    EXPECT_EQ(md(c.n).x, Inventory::kOffStage);
  }
  EXPECT_TRUE(selected().empty());
  EXPECT_TRUE(litMarkers().empty());

  // The second half of the removal: loopFun closes the gap. With 50 gone from {71, 50, 3}, item 3
  // now moves from slot 2 to slot 1.
  inventory->loopFun();
  expectLaidOut();
}

INSTANTIATE_TEST_SUITE_P(Numbers, RemovalByNumber, ::testing::Values(
    SpliceCase{"slot0", {71, 50, 3}, 71, {50, 3}},
    SpliceCase{"middle", {71, 50, 3}, 50, {71, 3}},
    SpliceCase{"not_held", {71, 50, 3}, 12, {71, 50, 3}},
    SpliceCase{"not_an_item", {71, 50, 3}, 99, {71, 50, 3}}),
    [](const auto& test) { return std::string(test.param.name); });

// ---- Spot lists ----------------------------------------------------------------------------------

struct SpotCase {
  const char* name;
  // The digit of the list's name: 3 means MyVar::MArr3.
  int list;
  int n;
  // The whole list expected afterwards, including the placeholder that stays at index 0.
  game::List after;
};

class SpotListRemoval : public InventoryTest, public ::testing::WithParamInterface<SpotCase> {};

TEST_P(SpotListRemoval, RemovesOnlyThatSpot) {
  const SpotCase& c = GetParam();
  // Both values are set beforehand so that the checks at the end can show that removing a spot
  // touches neither.
  MyVar::TopCount = 3;
  MyVar::HitClip = true;
  inventory->MarrSpliceFun(c.list, c.n);
  // The list is found by name at run time. The reference holds a List*, and get_if returns a
  // pointer to that, hence the two dereferences; this relies on the field being a list.
  game::FieldRef ref = MyVar::field("MArr" + std::to_string(c.list));
  EXPECT_EQ(**std::get_if<game::List*>(&ref), c.after);
  EXPECT_EQ(MyVar::TopCount, 3);
  EXPECT_TRUE(MyVar::HitClip);
}

// Removal goes by value, not by index. MArr3 has no 7 to begin with, so that list must stay as it
// is, and asking for spot 0 must not take the placeholder at index 0.
INSTANTIATE_TEST_SUITE_P(Lists, SpotListRemoval, ::testing::Values(
    SpotCase{"absent_7_of_MArr3", 3, 7, {"", 1, 2, 3, 4, 5, 6, 8}},
    SpotCase{"last_of_MArr6", 6, 4, {"", 1, 2, 3}},
    SpotCase{"first_of_MArr8", 8, 1, {"", 2, 3, 4, 5}},
    SpotCase{"middle_of_MArr4", 4, 4, {"", 1, 2, 3, 5}},
    SpotCase{"zero_never_the_placeholder", 2, 0, {"", 1, 2, 3, 4, 5}}),
    [](const auto& test) { return std::string(test.param.name); });

TEST_F(InventoryTest, EachNumberedSpotRemovalWorksOnItsOwnList) {
  inventory->MarrSpliceFun3(3);
  inventory->MarrSpliceFun7(2);
  EXPECT_EQ(MyVar::MArr3, (game::List{"", 1, 2, 4, 5, 6, 8}));
  EXPECT_EQ(MyVar::MArr7, (game::List{"", 1, 3, 4, 5, 6}));
  // MArr1 was named by neither call and serves as the control.
  EXPECT_EQ(MyVar::MArr1, (game::List{"", 1, 2, 3, 4, 5, 6, 7, 8}));
}

// ---- Restore and selection -----------------------------------------------------------------------

TEST_F(InventoryTest, RestoreLaysTheListOutWithNothingSelected) {
  enterWith({5, 9, 2, 40});
  expectLaidOut();
  EXPECT_TRUE(selected().empty());
  EXPECT_TRUE(litMarkers().empty());
  EXPECT_EQ(caption(), "end");
  // The right edge must lie left of stage x 0, so that no part of an item that is not held peeks
  // in.
  for (int n : {1, 6, 72}) EXPECT_LT(md(n).stageBounds().x + md(n).stageBounds().w, 0) << "item " << n << " shows";
  // Slot 0 is where the pick-up lands.
  EXPECT_NEAR(centreOf(md(5)).x, Inventory::kSlotX, 4);
  EXPECT_NEAR(centreOf(md(5)).y, Inventory::kSlotY, 4);
}

TEST_F(InventoryTest, ARestoreTwiceArmsEachItemOnce) {
  enterWith({5, 9});
  inventory->restore();
  touch(md(9));
  EXPECT_EQ(selected(), std::vector<int>{9});  // a second handler would have deselected it again
  EXPECT_TRUE(md(9).buttonMode);
  EXPECT_FALSE(md(9).tabEnabled);
}

TEST_F(InventoryTest, SelectingMovesTheSelectionCaptionAndLitSlot) {
  enterWith({5, 9, 2});
  touch(md(9));
  EXPECT_EQ(selected(), std::vector<int>{9});
  EXPECT_EQ(caption(), "9");
  // Markers are counted by slot, not by item number: 9 is second in {5, 9, 2}, so marker 1 is lit.
  EXPECT_EQ(litMarkers(), std::vector<int>{1});
  EXPECT_EQ(inventory->ans, 9);

  touch(md(2));
  EXPECT_EQ(selected(), std::vector<int>{2});
  EXPECT_EQ(caption(), "2");
  EXPECT_EQ(litMarkers(), std::vector<int>{2});

  // A press on the item already selected deselects it, and the caption goes back to "end".
  touch(md(2));
  EXPECT_TRUE(selected().empty());
  EXPECT_EQ(caption(), "end");
  EXPECT_TRUE(litMarkers().empty());
  // One sound for each of the three presses: moving the selection from 9 to 2 makes a single
  // sound, and deselecting makes one too.
  EXPECT_EQ(shell.sounds, (std::vector<std::string>{"Button", "Button", "Button"}));
}

TEST_F(InventoryTest, PressMakesAFadedItemOpaqueAndDropsGlows) {
  enterWith({4, 6});
  md(4).alpha = 0;  // kept by a target during its animation
  // The glow is put on the item that is not pressed, to show that a press clears glows on other
  // items as well.
  md(6).glow = rt::Glow{};
  inventory->pannalscontentclicks(md(4));
  EXPECT_EQ(md(4).alpha, 1);
  EXPECT_FALSE(md(6).glow.has_value());
}

TEST_F(InventoryTest, DeselectAllKeepsTheCaption) {
  enterWith({5, 9});
  touch(md(5));
  inventory->panMdFun();
  EXPECT_TRUE(selected().empty());
  EXPECT_TRUE(litMarkers().empty());
  // Unlike coomonremo, which sets the caption back to "end", panMdFun leaves the last item's
  // caption standing.
  EXPECT_EQ(caption(), "5");
}

// ---- Inspection ------------------------------------------------------------------------------

TEST_F(InventoryTest, FirstPressOnAnInspectableItemOpensItsPanel) {
  enterWith({3, 6});
  touch(md(6));
  // Frame 1 is the closed panel, and item 6 is the first inspectable item, so its panel is frame
  // 2.
  EXPECT_EQ(rootClip("panel").currentFrame(), 2);
  EXPECT_TRUE(selected().empty());
  EXPECT_EQ(caption(), "6");
  // The slot's marker lights and the caption changes although the item is not selected: the first
  // press only inspects.
  EXPECT_EQ(litMarkers(), std::vector<int>{1});

  touch(md(6));  // the panel is open: now it selects like any item
  EXPECT_EQ(selected(), std::vector<int>{6});
  EXPECT_EQ(rootClip("panel").currentFrame(), 2);

  touch(md(6));  // deselects and leaves the panel open
  EXPECT_TRUE(selected().empty());
  EXPECT_EQ(rootClip("panel").currentFrame(), 2);
}

TEST_F(InventoryTest, EachInspectableItemOpensItsOwnPanelFrame) {
  const std::vector<int> inspectable{6, 8, 18, 21, 22, 25, 36, 45, 50, 63, 69, 71};
  enterWith(inspectable);
  for (size_t i = 0; i < inspectable.size(); ++i) {
    // The panel must be closed again before each press, because with a panel open the press would
    // select the item instead.
    rootClip("panel").gotoAndStop(1);
    // The handler is called directly because the twelve items fill more than two pages, and those
    // beyond the first five are covered until the strip scrolls.
    inventory->pannalscontentclicks(md(inspectable[i]));
    // The frame follows the place in the list, not the item number: item 6 at index 0 gives frame
    // 2, item 71 at index 11 gives frame 13.
    EXPECT_EQ(rootClip("panel").currentFrame(), static_cast<int>(i) + 2) << "item " << inspectable[i];
  }
}

TEST_F(InventoryTest, APanelWithoutTheItemsFrameLeavesTheItemSelected) {
  rt::Clip& root = *shell.root;
  // The fixture's panel is swapped for one that lacks item 6's frame. The new clip takes the same
  // name, since the panel is looked up by name.
  root.removeChild(&rootClip("panel"));
  auto bare = runtime->create("test_panel_bare");
  bare->name = "panel";
  root.addChild(bare);
  bare->enter();
  enterWith({6});
  touch(md(6));
  EXPECT_EQ(selected(), std::vector<int>{6});
  EXPECT_EQ(bare->currentFrame(), 1);
}

// ---- Scrolling -----------------------------------------------------------------------------------

struct ScrollCase {
  const char* name;
  double from;
  const char* arrow;
  // The expected resting place of the content. When it equals the starting value, the arrow must
  // refuse to scroll.
  double to;
};

class Scrolling : public InventoryTest, public ::testing::WithParamInterface<ScrollCase> {};

TEST_P(Scrolling, MovesAPageWithinTheLimits) {
  const ScrollCase& c = GetParam();
  enterWith({5, 9});
  content().y = c.from;
  touch(md(5));  // a selection that a scroll drops
  touch(arrow(c.arrow));
  const bool moves = c.to != c.from;
  // Checked before any time passes: a scroll locks input at once, while a refused one must not
  // lock it at all.
  EXPECT_EQ(locked(), moves);
  runtime->advance(1100);
  EXPECT_DOUBLE_EQ(content().y, c.to);
  EXPECT_FALSE(locked());
  if (moves) {
    EXPECT_TRUE(selected().empty());
  }
}

// A page is 347 high, so -1041 goes to -1388 and that to -1735, the sixth page. From -1647 another
// page would end at -1994, and the content stays put instead of moving part of the way.
INSTANTIATE_TEST_SUITE_P(Arrows, Scrolling, ::testing::Values(
    ScrollCase{"up_from_top", 0, "Up_Arr", -347},
    ScrollCase{"up_to_fifth_page", -1041, "Up_Arr", -1388},
    ScrollCase{"up_to_last_page", -1388, "Up_Arr", -1735},
    ScrollCase{"up_past_limit", -1735, "Up_Arr", -1735},
    ScrollCase{"up_at_limit", -1647, "Up_Arr", -1647},
    ScrollCase{"down_at_top", 0, "Down_Arr", 0},
    ScrollCase{"down_a_page", -694, "Down_Arr", -347},
    ScrollCase{"down_to_top", -347, "Down_Arr", 0}),
    [](const auto& test) { return std::string(test.param.name); });

// Six pages: the 28 items a player can hold at most are all within reach.
TEST_F(InventoryTest, TheUpArrowReachesSixPagesAndTheDownArrowComesBack) {
  enterWith({5});
  std::vector<double> seen{content().y};
  // Five moves reach the last page (5 times 347 is 1735). The two extra taps must change nothing,
  // and since only new positions are recorded, they add no entry.
  for (int i = 0; i < 7; ++i) {
    touch(arrow("Up_Arr"));
    runtime->advance(1100);
    if (content().y != seen.back()) seen.push_back(content().y);
  }
  EXPECT_EQ(seen, (std::vector<double>{0, -347, -694, -1041, -1388, -1735}));
  for (int i = 0; i < 7; ++i) {
    touch(arrow("Down_Arr"));
    runtime->advance(1100);
  }
  EXPECT_DOUBLE_EQ(content().y, 0);
}

TEST_F(InventoryTest, TheDownArrowWantsATapNotAPress) {
  enterWith({5});
  content().y = -347;
  const rt::Point p = centreOf(arrow("Down_Arr"));
  runtime->pointerDown(p.x, p.y);
  // Long enough for a whole scroll, so one started by the press alone would show in the next
  // check.
  runtime->advance(1100);
  EXPECT_DOUBLE_EQ(content().y, -347);
  runtime->pointerUp(p.x, p.y);
  runtime->advance(1100);
  EXPECT_DOUBLE_EQ(content().y, 0);
}

TEST_F(InventoryTest, APressDuringAScrollDoesNothing) {
  enterWith({5, 9});
  touch(arrow("Up_Arr"));
  // Stops partway through the scroll, while input is still locked.
  runtime->advance(500);
  touch(arrow("Up_Arr"));
  runtime->advance(1100);
  // One page only: had the second press been carried out or kept for later, the content would end
  // at -694.
  EXPECT_DOUBLE_EQ(content().y, -347);
}

// The pages beyond the window are covered: an item there cannot be touched.
TEST_F(InventoryTest, OnlyTheItemsOfTheShownPageCanBeTouched) {
  std::vector<int> items;
  for (int n = 1; n <= 12; ++n) items.push_back(n);
  enterWith(items);
  auto touchable = [&](int n) {
    const rt::Point c = centreOf(md(n));
    const bool onStage = c.y >= 0 && c.y < rt::kStageHeight;  // a finger cannot reach further
    // hitTest must return the item itself; where a cover lies over the item's centre, the item is
    // not what a finger reaches.
    return onStage && runtime->hitTest(c.x, c.y) == &md(n);
  };
  for (int n = 1; n <= 12; ++n) EXPECT_EQ(touchable(n), n <= 5) << "item " << n << " on the first page";
  touch(arrow("Up_Arr"));
  runtime->advance(1100);
  for (int n = 1; n <= 12; ++n) EXPECT_EQ(touchable(n), n >= 6 && n <= 10) << "item " << n << " on the second page";
}

// Every tile of a page shows whole, selected (lifted and ringed) or not, its slot's marker too:
// the covers over the other pages cut nothing of the first and the fifth.
TEST_F(InventoryTest, EveryTileOfAPageShowsWholeBetweenTheCovers) {
  // The sixth item stands on the next page; the loop measures only the five slots of the first.
  enterWith({1, 2, 3, 4, 5, 6});
  const rt::DisplayObject& panel = rootClip("pannals");
  const rt::Rect top = panel.child("cover_top")->stageBounds();
  const rt::Rect foot = panel.child("cover_foot")->stageBounds();
  for (int k = 0; k < 5; ++k) {
    const int n = k + 1;
    // The plain state is measured first, then the selected one, as selecting changes the tile's
    // bounds.
    for (bool chosen : {false, true}) {
      if (chosen) touch(md(n));
      for (const rt::DisplayObject* o : {static_cast<const rt::DisplayObject*>(&md(n)),
                                         static_cast<const rt::DisplayObject*>(&nn(k))}) {
        const rt::Rect b = o->stageBounds();
        EXPECT_GE(b.y, top.y + top.h) << "slot " << k << (chosen ? ", selected" : "");
        EXPECT_LE(b.y + b.h, foot.y) << "slot " << k << (chosen ? ", selected" : "");
      }
      // Deselects again, so that the next slot is first measured with nothing selected.
      if (chosen) touch(md(n));
    }
  }
}

// ---- End of the game -----------------------------------------------------------------------------

TEST_F(InventoryTest, AfterTheFinalDoorAPressDoesNothing) {
  enterWith({72, 5});
  // Ends the game: the clock is stopped once and the shell told it is finished, after which the
  // items no longer answer a press.
  inventory->allremovedfuns();
  EXPECT_EQ(shell.clockStops, 1);
  EXPECT_TRUE(shell.finished);
  touch(md(5));
  EXPECT_TRUE(selected().empty());
  EXPECT_EQ(caption(), "end");
  EXPECT_FALSE(md(5).buttonMode);
  expectLaidOut();  // nothing moved or hidden
  EXPECT_TRUE(md(5).visible);
}

}  // namespace
}  // namespace inv::testing
