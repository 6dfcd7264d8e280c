// Opening, closing, retiring and adding spots, and reopening the spot of a continued game.
#include <gtest/gtest.h>

#include "fixture.h"

namespace rooms_test {
namespace {

// Frames of every hit area and close-up view of the room shown.
void expectLooks(Game& g, const std::vector<int>& activeAreas, int openView) {
  // The loop runs over the room's spot count and not over activeAreas, so areas that must be off
  // are checked too: with {1, 2} in a room of five spots, areas 3 to 5 must stand on frame 2.
  const int spots = g.dor().listInfo().spotCount;
  for (int k = 1; k <= spots; ++k) {
    SCOPED_TRACE("spot " + std::to_string(k));
    const bool active = std::find(activeAreas.begin(), activeAreas.end(), k) != activeAreas.end();
    EXPECT_EQ(g.clip("downclip.dor.d" + std::to_string(k)).currentFrame(), active ? 1 : 2);
    // Spots are numbered from 1, so an openView of 0 matches none and requires every view to be on
    // frame 1.
    EXPECT_EQ(g.clip("downclip.dor.m" + std::to_string(k)).currentFrame(), k == openView ? 2 : 1);
  }
}

void expectOpen(Game& g, int k) {
  EXPECT_EQ(g.host.top, k);
  EXPECT_TRUE(g.host.hit);
  EXPECT_FALSE(g.shown("Right_btn"));
  EXPECT_FALSE(g.shown("Left_btn"));
  EXPECT_TRUE(g.shown("downclip.Down_btn"));
  rt::DisplayObject& view = g.at("downclip.dor.m" + std::to_string(k));
  // The last child is drawn in front, so an open view has to be moved to the end of the list to
  // cover the other spots.
  EXPECT_EQ(g.dor().childIndex(&view), g.dor().numChildren() - 1);
}

void expectClosed(Game& g) {
  EXPECT_EQ(g.host.top, 0);
  EXPECT_FALSE(g.host.hit);
  EXPECT_TRUE(g.shown("Right_btn"));
  EXPECT_TRUE(g.shown("Left_btn"));
  EXPECT_FALSE(g.shown("downclip.Down_btn"));
}

TEST(Spots, EnteringWithNoSpotOpenListsTheRoom) {
  Game g;
  g.go("f4");  // the music room: spot 7 comes later
  expectLooks(g, {1, 2, 3, 4, 5, 6, 8}, 0);
  expectClosed(g);
  EXPECT_EQ(g.clip("downclip.dor.d5").propInt("num"), 5);
}

TEST(Spots, OpenIgnoreASecondAndClose) {
  Game g;
  g.go("f2");
  // Taken before the tap because opening moves the view to the front; closing has to put it back
  // at this index.
  const int viewIndex = g.dor().childIndex(&g.at("downclip.dor.m2"));
  g.tap("downclip.dor.d2");
  expectOpen(g, 2);
  expectLooks(g, {1, 3, 4, 5, 6}, 2);
  EXPECT_TRUE(g.host.sounds.empty());  // opening is silent

  g.tap("downclip.dor.d4");  // still reachable in this small building, and ignored
  expectOpen(g, 2);
  expectLooks(g, {1, 3, 4, 5, 6}, 2);

  g.tap("downclip.Down_btn");
  expectClosed(g);
  expectLooks(g, {1, 2, 3, 4, 5, 6}, 0);
  EXPECT_EQ(g.host.downNum, 0);
  EXPECT_EQ(g.dor().childIndex(&g.at("downclip.dor.m2")), viewIndex);
  // One entry for the whole sequence: the close sounds, while the opening and the ignored tap add
  // nothing.
  EXPECT_EQ(g.host.sounds, std::vector<std::string>{"Button"});

  g.tap("downclip.dor.d4");
  expectOpen(g, 4);
}

// Retiring updates the list, top and hit at once but leaves the view and buttons as they are; only
// the down button finishes the close. By then top is already 0, so closing can't depend on it to
// find the view.
TEST(Spots, ARetiredSpotStaysOpenUntilClosedThenStaysInactive) {
  Game g;
  g.go("main");
  g.tap("downclip.dor.d3");
  g.dor().arrSpliceFun(3);
  EXPECT_EQ(g.host.lists[1], (std::vector<int>{1, 2, 4, 5, 6, 7, 8}));
  EXPECT_EQ(g.host.top, 0);
  EXPECT_FALSE(g.host.hit);
  EXPECT_EQ(g.clip("downclip.dor.m3").currentFrame(), 2);  // still open,
  EXPECT_FALSE(g.shown("Left_btn"));                      // arrows still hidden,
  EXPECT_TRUE(g.shown("downclip.Down_btn"));               // down button still there

  g.tap("downclip.Down_btn");
  expectClosed(g);
  expectLooks(g, {1, 2, 4, 5, 6, 7, 8}, 0);
  g.tap("downclip.dor.d3");
  expectClosed(g);
  EXPECT_FALSE(g.at("downclip.dor.d3").buttonMode);

  // Leaving and coming back enters the room anew, so spot 3 can stay off only if the shortened
  // list is what entry reads.
  g.press("Right_btn");
  g.press("Left_btn");
  ASSERT_EQ(g.room(), "main");
  expectLooks(g, {1, 2, 4, 5, 6, 7, 8}, 0);
  g.tap("downclip.dor.d3");
  expectClosed(g);
}

TEST(Spots, RetiringANumberNotInTheListStillClearsTheOpenSpot) {
  Game g;
  g.go("f5");
  g.tap("downclip.dor.d1");
  // Neither 9 nor 0 is in the list, so nothing may be erased, yet top and hit are still reset.
  g.dor().arrSpliceFun(9);
  g.dor().arrSpliceFun(0);
  EXPECT_EQ(g.host.lists[4], (std::vector<int>{1, 2, 3, 4, 5}));
  EXPECT_EQ(g.host.top, 0);
  EXPECT_FALSE(g.host.hit);
  EXPECT_EQ(g.host.downNum, 0);
}

TEST(Spots, RetiringTheLastSpotLeavesAnEmptyList) {
  Game g;
  g.go("f3");
  for (int k = 1; k <= 4; ++k) {
    g.tap("downclip.dor.d" + std::to_string(k));
    g.dor().arrSpliceFun(k);
    // Retiring leaves the view open, so each one is closed before the next spot is tapped.
    g.tap("downclip.Down_btn");
  }
  EXPECT_TRUE(g.host.lists[6].empty());
  expectLooks(g, {}, 0);
  expectClosed(g);
}

TEST(Spots, AddingSpotSevenWhileSpotTwoIsOpenKeepsItOpen) {
  Game g;
  g.go("f4");
  // The checks below read host.lists[3], so the test stops here if the room uses another list.
  ASSERT_EQ(g.dor().listInfo().list, 3);
  g.tap("downclip.dor.d7");
  EXPECT_EQ(g.host.top, 0);  // not yet a spot

  g.tap("downclip.dor.d2");
  g.dor().addObjFun(7);
  // A new spot goes to the end, after 8: the list keeps the order of adding, not number order.
  EXPECT_EQ(g.host.lists[3], (std::vector<int>{1, 2, 3, 4, 5, 6, 8, 7}));
  expectOpen(g, 2);
  expectLooks(g, {1, 3, 4, 5, 6, 7, 8}, 2);

  g.dor().addObjFun(7);  // a second call does not list it twice
  EXPECT_EQ(g.host.lists[3], (std::vector<int>{1, 2, 3, 4, 5, 6, 8, 7}));

  g.tap("downclip.Down_btn");
  g.tap("downclip.dor.d7");
  expectOpen(g, 7);
  g.dor().arrSpliceFun(7);
  EXPECT_EQ(g.host.lists[3], (std::vector<int>{1, 2, 3, 4, 5, 6, 8}));
}

// endFun does the work of the down button for a spot that has retired itself: the view closes, the
// arrows return and area 5 stays off.
TEST(Spots, EndFunFromAHotspotClosesTheSpot) {
  Game g;
  g.go("f6");
  g.tap("downclip.dor.d5");
  g.dor().arrSpliceFun(5);
  g.dor().endFun();
  expectClosed(g);
  expectLooks(g, {1, 2, 3, 4, 6}, 0);
}

TEST(Spots, EndFunBeforeAnySpotWasOpenedIsHarmless) {
  Game g;
  g.go("f7");
  g.dor().endFun();
  expectClosed(g);
  expectLooks(g, {1, 2, 3, 4, 5}, 0);
}

// A continued game saved with spot 3 open, in every room: each kind of re-open check.
TEST(ContinuedGame, EveryRoomReopensTheSavedSpot) {
  for (const RoomInfo& room : kRooms) {
    SCOPED_TRACE(std::string(room.label));
    Game g;
    // The saved state has to be in place before go, since entering the room is what reopens the
    // spot.
    g.host.top = 3;
    g.host.hit = true;
    g.go(std::string(room.label));
    expectOpen(g, 3);
    std::vector<int> active = g.host.lists[room.spotList];
    // The open spot's own area is off, so it is taken out of the expected set. This works on a
    // copy, and spot 3 has to be in every room's list for erase to get a valid position.
    active.erase(std::find(active.begin(), active.end(), 3));
    expectLooks(g, active, 3);

    g.tap("downclip.Down_btn");
    expectClosed(g);
  }
}

TEST(ContinuedGame, ASavedSpotThatWasRetiredIsNotReopened) {
  Game g;
  g.host.lists[2] = {1, 2, 4, 5};
  // Only top is set, so the later check on hit shows that entry did not raise it for a spot no
  // longer in the list.
  g.host.top = 3;
  g.go("f1");
  EXPECT_EQ(g.clip("downclip.dor.m3").currentFrame(), 1);
  EXPECT_FALSE(g.host.hit);
  EXPECT_FALSE(g.shown("downclip.Down_btn"));
}

}  // namespace
}  // namespace rooms_test
