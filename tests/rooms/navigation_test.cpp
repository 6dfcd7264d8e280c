// Moving between the rooms with the arrows, and what entering a room does.
#include <gtest/gtest.h>

#include <set>

#include "fixture.h"

namespace rooms_test {
namespace {

// One row gives a room and the labels its two arrows should lead to.
struct Arrows {
  const char* room;
  const char* right;
  const char* left;
};

// The building's arrows, written out from the map of the tower, not from the table in code.
constexpr Arrows kArrows[] = {
    {"main", "f1", "f6"}, {"f1", "f2", "main"}, {"f2", "f4", "f1"}, {"f3", "f4", "main"},
    {"f4", "f7", "f2"},   {"f5", "f6", "f4"},   {"f6", "f5", "f7"}, {"f7", "f6", "f4"},
};

// Each row starts in a new Game. The room is entered again before the left arrow, since the right
// one has already led away from it. Two clicks for two presses also show that go() makes no sound.
TEST(RoomGraph, EveryRoomsArrowsLeadWhereTheMapSays) {
  for (const Arrows& a : kArrows) {
    SCOPED_TRACE(a.room);
    Game g;
    g.go(a.room);
    g.press("Right_btn");
    EXPECT_EQ(g.room(), a.right);
    g.go(a.room);
    g.press("Left_btn");
    EXPECT_EQ(g.room(), a.left);
    EXPECT_EQ(g.host.sounds, (std::vector<std::string>{"Button", "Button"}));
  }
}

// f3 has arrows leading out but none leading in. The eight rooms' sixteen presses therefore end in
// only seven different rooms.
TEST(RoomGraph, NoArrowAnywhereLeadsToTheStudy) {
  std::set<std::string> reached;
  for (const Arrows& a : kArrows) {
    for (const char* arrow : {"Right_btn", "Left_btn"}) {
      Game g;
      g.go(a.room);
      g.press(arrow);
      reached.insert(g.room());
    }
  }
  EXPECT_EQ(reached.count("f3"), 0u);
  EXPECT_EQ(reached.size(), 7u);  // every other room is reached
}

// Six left presses close a loop that passes by f3 and f5. From f6 the right arrow opens f5, whose
// own right arrow leads straight back.
TEST(RoomGraph, WalksAroundTheTower) {
  Game g;
  g.go("main");
  std::vector<std::string> left;
  for (int i = 0; i < 6; ++i) {
    g.press("Left_btn");
    left.push_back(g.room());
  }
  EXPECT_EQ(left, (std::vector<std::string>{"f6", "f7", "f4", "f2", "f1", "main"}));

  g.go("f6");
  g.press("Right_btn");
  EXPECT_EQ(g.room(), "f5");
  g.press("Right_btn");
  EXPECT_EQ(g.room(), "f6");
}

TEST(RoomEntry, RecordsTheRoomAndItsArrowsAndRunsTheSetup) {
  Game g;
  g.go("f4");
  EXPECT_EQ(g.host.zoom, "f4");
  // The label goes into zoom, and the root's frame number into lastFrame: f4 stands on frame 8.
  EXPECT_EQ(g.host.lastFrame, 8);
  EXPECT_EQ(g.host.rstr, "f7");
  EXPECT_EQ(g.host.tstr, "f2");
  EXPECT_EQ(g.host.setups, 1);
  EXPECT_EQ(g.host.rateWirings, 0);
  EXPECT_FALSE(g.root().isPlaying());
  g.go("main");
  EXPECT_EQ(g.host.setups, 3);  // the first room calls the setup at the start and at the end
  EXPECT_EQ(g.host.rateWirings, 1);
}

TEST(RoomEntry, NoSpotOpenShowsBothArrowsWhateverTheyShowedBefore) {
  Game g;
  g.go("f1");
  g.at("Right_btn").visible = false;
  g.at("Left_btn").visible = false;
  g.go("f2");
  EXPECT_TRUE(g.shown("Right_btn"));
  EXPECT_TRUE(g.shown("Left_btn"));
  EXPECT_TRUE(g.at("Right_btn").buttonMode);
}

// main is entered twice here. Were its arrow attached twice, one press would click twice and could
// move on past f6.
TEST(RoomEntry, ArmingOnEveryEntryAttachesTheArrowOnce) {
  Game g;
  for (const char* room : {"main", "f1", "f2", "main"}) g.go(room);
  g.host.sounds.clear();
  g.press("Left_btn");  // one press, one move, one click
  EXPECT_EQ(g.room(), "f6");
  EXPECT_EQ(g.host.sounds.size(), 1u);
}

TEST(Selection, RightArrowClearsItLeftArrowKeepsIt) {
  Game g;
  g.go("main");
  // The fake only reports this count. The item and the slot are put on frame 2 by hand to look
  // selected, and the caption still rests on frame 1, so it is not at "end" until the right arrow
  // sends it there.
  g.host.held = 2;
  g.clip("pannals.content.md5").gotoAndStop(2);
  g.clip("pannals.content.nn1").gotoAndStop(2);
  g.press("Left_btn");
  EXPECT_EQ(g.room(), "f6");
  EXPECT_EQ(g.clip("pannals.content.md5").currentFrame(), 2);
  EXPECT_EQ(g.clip("pannals.content.nn1").currentFrame(), 2);
  EXPECT_NE(g.clip("ntxt").currentLabel(), "end");

  g.press("Right_btn");
  EXPECT_EQ(g.room(), "f5");
  EXPECT_EQ(g.clip("pannals.content.md5").currentFrame(), 1);
  EXPECT_EQ(g.clip("pannals.content.nn1").currentFrame(), 1);
  EXPECT_EQ(g.clip("ntxt").currentLabel(), "end");
}

// Called directly, because the root in this building has no down button of its own; the ones on
// screen belong to the rooms' downclips.
TEST(RootDownButton, OnlyClicks) {
  Game g;
  g.go("f2");
  rt::Event e;
  g.nav->Down_btnFun(e);
  EXPECT_EQ(g.room(), "f2");
  EXPECT_EQ(g.host.sounds, std::vector<std::string>{"Button"});
}

}  // namespace
}  // namespace rooms_test
