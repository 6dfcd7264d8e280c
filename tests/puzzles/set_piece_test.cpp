// The eight staged set pieces, played with real touches in the running game: each stage refuses
// the wrong item and takes the right one, a clip built anew resumes from the flags, and the
// members' own turns (the knife given back, the spot added, the flag set on "end", the reward
// between stages, the spot retired once both pick-ups are taken).
#include <algorithm>

#include "puzzles/set_piece_table.h"
#include "tests/puzzles/locks_and_set_pieces_fixture.h"

namespace locks_test {
namespace {

struct StageCase {
  const char* target;
  int item;          // 0: a plain tap
  const char* flag;  // nullptr: none
  int frame;         // where the stage waits
};

struct PickUpCase {
  const char* child;
  int item;
};

struct PieceCase {
  const char* name;
  const char* room;
  int spot, roomList;
  std::vector<StageCase> stages;
  std::vector<int> resumeFrames;  // where the clip stops with the first j stages' flags set, j = 0..
  int endFrame;
  std::vector<PickUpCase> pickUps;
  int retires;  // 0: none
};

const PieceCase kPieces[] = {
    {"nife1_hitted", "f7", 5, 8,
     {{"mc", 4, "nife1_hitted", 1}, {"mc1", 3, "bone3_hitted", 2}, {"mc2", 4, "nife2_hitted", 18}, {"mc3", 3, "bone4_hitted", 19}},
     {1, 2, 18, 19, 35}, 35, {{"pt1", 5}}, 5},
    {"tools6_hitted", "f5", 5, 4,
     {{"mc", 44, "tools6_hitted", 1}, {"mc1", 47, "key_hitted", 21}},
     {1, 20, 20}, 30, {{"pt2", 48}}, 5},  // its reward between stages not yet taken
    {"pot_hitted", "f2", 3, 5, {{"mc", 13, "pot_hitted", 1}, {"mc1", 15, "sharp_hitted", 2}}, {1, 2, 20}, 20, {{"pt1", 16}}, 3},
    {"kero_hitted", "f2", 5, 5, {{"mc", 16, "kero_hitted", 1}, {"mc1", 20, "fire_hitted", 16}}, {1, 16, 35}, 35, {{"pt1", 21}}, 5},
    {"bend_hitted", "f4", 2, 3, {{"mc", 70, "bend_hitted", 1}, {"mc1", 70, "bend1_hitted", 10}}, {1, 10, 31}, 31, {{"pt1", 71}}, 2},
    {"k1_hitted", "f4", 2, 3, {{"mc", 65, "k1_hitted", 1}, {"mc1", 66, "k2_hitted", 2}}, {1, 2, 26}, 26, {}, 0},
    {"coin_hitted", "f6", 2, 7, {{"mc", 48, "coin_hitted", 1}, {"mc1", 0, nullptr, 4}}, {1, 4}, 5, {}, 0},
    {"open2", "main", 3, 1, {{"mc", 0, "open2", 1}}, {1, 2}, 2, {{"pt1", 10}, {"pt2", 11}}, 3},
};

constexpr int kDecoy = 72;  // an item no set piece wants, and not one that opens the inspection panel

class SetPieceTest : public PieceTest {
 protected:
  std::vector<int> stageItems(const PieceCase& c) {
    std::vector<int> items;
    for (const StageCase& s : c.stages)
      if (s.item && std::find(items.begin(), items.end(), s.item) == items.end()) items.push_back(s.item);
    return items;
  }
  bool inList(int list, int k) {
    const std::vector<int> l = spotList(list);
    return std::find(l.begin(), l.end(), k) != l.end();
  }
};

TEST_F(SetPieceTest, EachStageRefusesTheWrongItemAndTakesItsOwn) {
  for (const PieceCase& c : kPieces) {
    SCOPED_TRACE(c.name);
    run.toMain();
    hold({kDecoy});
    hold(stageItems(c));
    openSpot(c.room, c.spot);
    rt::Clip& clip = piece(c.name);
    for (const StageCase& s : c.stages) {
      SCOPED_TRACE(s.target);
      ASSERT_EQ(clip.currentFrame(), s.frame);
      if (s.item) {
        tap(c.name, s.target);  // nothing selected
        select(kDecoy);
        tap(c.name, s.target);  // the wrong item
        EXPECT_TRUE(selected(kDecoy)) << "a refused item stays selected";
        if (s.flag) {
          EXPECT_FALSE(flag(s.flag));
        }
        EXPECT_EQ(clip.currentFrame(), s.frame);
        select(s.item);
      }
      tap(c.name, s.target);
      if (s.flag) {
        EXPECT_TRUE(flag(s.flag));
      }
      run.wait(1300);  // the longest segment and the strip's bounce
      EXPECT_FALSE(locked());
      // The reward between two stages of the clockwork box: taking it moves on.
      if (clip.currentLabel() == "s1" && std::string(c.name) == "tools6_hitted") {
        run.press(spot + "." + c.name + ".pt1");
        EXPECT_TRUE(MyVar::print_taken);
        run.wait(1700);
        EXPECT_EQ(held().front(), 45);
      }
    }
    EXPECT_EQ(clip.currentFrame(), c.endFrame);
    EXPECT_EQ(clip.currentLabel(), "end");
    for (size_t i = 0; i < c.pickUps.size(); ++i) {
      const PickUpCase& p = c.pickUps[i];
      if (c.retires) {
        EXPECT_TRUE(inList(c.roomList, c.retires)) << "retired before every pick-up is taken";
      }
      run.press(spot + "." + c.name + "." + p.child);
      EXPECT_TRUE(flag(inv::itemByNumber(p.item)->flag));
      run.wait(1700);
      EXPECT_EQ(held().front(), p.item);
    }
    if (c.retires) {
      EXPECT_FALSE(inList(c.roomList, c.retires));
    }
    const std::vector<int> left = held();
    for (int n : stageItems(c)) {
      // The crystal ball's stand gives the knife back: five other targets still want it.
      const int times = std::string(c.name) == "nife1_hitted" && n == 4 ? 1 : 0;
      EXPECT_EQ(std::count(left.begin(), left.end(), n), times) << "item " << n;
    }
  }
}

TEST_F(SetPieceTest, AClipBuiltAnewResumesFromTheFlags) {
  for (const PieceCase& c : kPieces) {
    for (size_t done = 0; done < c.resumeFrames.size(); ++done) {
      SCOPED_TRACE(std::string(c.name) + " with " + std::to_string(done) + " stages done");
      run.toMain();
      for (size_t i = 0; i < done && i < c.stages.size(); ++i)
        if (c.stages[i].flag) *MyVar::flag(c.stages[i].flag) = true;
      openSpot(c.room, c.spot);
      EXPECT_EQ(piece(c.name).currentFrame(), c.resumeFrames[done]);
      EXPECT_FALSE(locked()) << "resuming plays no segment";
      if (piece(c.name).currentLabel() == "end") {
        for (const PickUpCase& p : c.pickUps) EXPECT_TRUE(part(c.name, p.child)->visible);
      }
    }
  }
}

TEST_F(SetPieceTest, AFinishedPieceShowsEndWithItsTakenPickUpsHidden) {
  MyVar::open2 = MyVar::a2_taken = true;
  openSpot("main", 3);
  EXPECT_EQ(piece("open2").currentLabel(), "end");
  EXPECT_TRUE(part("open2", "pt1")->visible);
  EXPECT_FALSE(part("open2", "pt2")->visible);
  run.press(spot + ".open2.pt1");
  EXPECT_FALSE(inList(1, 3)) << "the second pick-up retires the flower pot";
}

TEST_F(SetPieceTest, TheClockworkBoxPassesItsTakenRewardAndWaitsForTheKey) {
  MyVar::tools6_hitted = MyVar::print_taken = true;
  openSpot("f5", 5);
  EXPECT_EQ(piece("tools6_hitted").currentLabel(), "s2");
  EXPECT_FALSE(part("tools6_hitted", "mc1")->visible == false);
  EXPECT_TRUE(part("tools6_hitted", "mc1")->buttonMode);
}

class KnifeTest : public SetPieceTest, public ::testing::WithParamInterface<bool> {};

// The crystal ball's stand takes the knife twice and gives it back after each jawbone stage,
// unless its second cut was the knife's seventh use.
TEST_P(KnifeTest, TheKnifeGoesOutAndComesBack) {
  const bool seventh = GetParam();
  if (seventh)
    for (const char* f : {"nife3_hitted", "nife4_hitted", "nife5_hitted", "nife6_hitted", "nife7_hitted"}) *MyVar::flag(f) = true;
  hold({3, 4});
  openSpot("f7", 5);
  select(4);
  tap("nife1_hitted", "mc");
  EXPECT_EQ(held(), std::vector<int>{3}) << "after the first cut the knife is gone";
  select(3);
  tap("nife1_hitted", "mc1");
  EXPECT_EQ(md(3).alpha, 0) << "the jawbone is at work";
  EXPECT_EQ(held(), (std::vector<int>{4, 3})) << "the knife is back in the list at once";
  run.wait(1300);
  EXPECT_EQ(md(3).alpha, 1);
  EXPECT_EQ(md(4).y, run.clip("pannals.content.nn0").y) << "and in the first slot once laid out";
  select(4);
  tap("nife1_hitted", "mc2");
  EXPECT_EQ(held(), std::vector<int>{3});
  select(3);
  tap("nife1_hitted", "mc3");
  run.wait(1300);
  EXPECT_EQ(held(), seventh ? std::vector<int>{} : std::vector<int>{4}) << "the jawbone is used up";
  EXPECT_EQ(piece("nife1_hitted").currentLabel(), "end");
}

INSTANTIATE_TEST_SUITE_P(SeventhUseOrNot, KnifeTest, ::testing::Bool());

TEST_F(SetPieceTest, TheMusicBoxOpensTheDrumOnce) {
  hold({65, 66});
  openSpot("f4", 2);
  select(65);
  tap("k1_hitted", "mc");
  EXPECT_FALSE(inList(3, 7));
  select(66);
  tap("k1_hitted", "mc1");
  EXPECT_EQ(spotList(3), (std::vector<int>{1, 2, 3, 4, 5, 6, 8, 7})) << "the drum is listed last";
  run.wait(1300);
  openSpot("f4", 2);
  EXPECT_EQ(piece("k1_hitted").currentLabel(), "end");
  EXPECT_EQ(spotList(3), (std::vector<int>{1, 2, 3, 4, 5, 6, 8, 7})) << "not added twice";
}

TEST_F(SetPieceTest, TheToolboxFreesTheCrateEachTimeItsLidIsLifted) {
  MyVar::coin_hitted = true;
  openSpot("f6", 2);
  EXPECT_EQ(piece("coin_hitted").currentLabel(), "s1") << "it waits for the tap again";
  EXPECT_FALSE(MyVar::open10);
  tap("coin_hitted", "mc1");
  EXPECT_EQ(piece("coin_hitted").currentLabel(), "end");
  EXPECT_TRUE(MyVar::open10);
}

TEST_F(SetPieceTest, TheCandelabraKeepsTheHookForItsSecondUse) {
  hold({70});
  openSpot("f4", 2);
  select(70);
  tap("bend_hitted", "mc");
  EXPECT_EQ(md(70).alpha, 0);
  EXPECT_EQ(held(), std::vector<int>{70});
  run.wait(600);
  EXPECT_EQ(md(70).alpha, 1);
  select(70);
  tap("bend_hitted", "mc1");
  EXPECT_TRUE(held().empty());
}

TEST(SetPieceTable, EveryNameIsAFieldOfTheGameState) {
  for (const game::puzzles::SetPieceSpec& p : game::puzzles::setPieces()) {
    for (const game::puzzles::Stage& s : p.stages) {
      if (s.flag) {
        EXPECT_NE(MyVar::flag(s.flag), nullptr) << s.flag;
      }
      for (const char* g : s.group) EXPECT_NE(MyVar::flag(g), nullptr) << g;
    }
    for (const game::puzzles::PickUp& u : p.pickUps) EXPECT_NE(MyVar::flag(u.flag), nullptr) << u.flag;
    for (const game::puzzles::FrameStep& st : p.steps)
      for (const char* g : st.flags) EXPECT_NE(MyVar::flag(g), nullptr) << g;
  }
}

}  // namespace
}  // namespace locks_test
