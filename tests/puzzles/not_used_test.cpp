// Every puzzle and set piece target that takes an item answers a tap that brings none, and one
// that brings the wrong item, as the room hotspots do: the line in its close-up's answer strip,
// the target shaken for a wrong item; the game's state and the selection stay as they were.
#include <gtest/gtest.h>

#include <string>

#include "inventory/answer.h"
#include "puzzles/dial_lock_table.h"
#include "puzzles/five_piece.h"
#include "puzzles/fruit_offering.h"
#include "puzzles/piece_cache.h"
#include "puzzles/set_piece_table.h"
#include "puzzles/tile_swap.h"
#include "tests/puzzles/locks_and_set_pieces_fixture.h"

namespace locks_test {
namespace {

struct TargetCase {
  const char* room;
  int spot;
  const char* piece;
  const char* target;
  std::string needs;
};

std::string stageNeeds(const char* piece) { return game::puzzles::setPieceNamed(piece)->stages.front().needs; }

// Each at its first stage; item 5 (the bent pipe) is the right item for none of them.
std::vector<TargetCase> cases() {
  using namespace game::puzzles;
  return {
      {"f4", 5, "tileswap", "mc", TileSwap::kRopeNeeds},
      {"f4", 4, "piececache", "mc", PieceCache::kLidNeeds},
      {"f5", 4, "fivepiece", "mc2", FivePiece::kTrayNeeds},
      {"f6", 4, "dial6", "mc", dialLockNamed("dial6")->itemStage.needs},
      {"f7", 1, "fruits", "mc", kOfferingNeeds},
      {"f7", 5, "nife1_hitted", "mc", stageNeeds("nife1_hitted")},
      {"f5", 5, "tools6_hitted", "mc", stageNeeds("tools6_hitted")},
      {"f2", 3, "pot_hitted", "mc", stageNeeds("pot_hitted")},
      {"f2", 5, "kero_hitted", "mc", stageNeeds("kero_hitted")},
      {"f4", 2, "bend_hitted", "mc", stageNeeds("bend_hitted")},
      {"f4", 2, "k1_hitted", "mc", stageNeeds("k1_hitted")},
      {"f6", 2, "coin_hitted", "mc", stageNeeds("coin_hitted")},
  };
}

class NotUsedTest : public PieceTest, public ::testing::WithParamInterface<TargetCase> {
 protected:
  std::string line() {
    rt::DisplayObject* strip = run.runtime->root()->find(spot + ".say");
    rt::TextField* text = strip ? strip->childAs<rt::TextField>("line") : nullptr;
    return text && strip->alpha > 0.9 ? text->text() : std::string("(no line shown)");
  }
};

TEST_P(NotUsedTest, NothingOrTheWrongItemGetsTheAnswerAndChangesNothing) {
  const TargetCase& c = GetParam();
  hold({5});
  openSpot(c.room, c.spot);
  const int frame = piece(c.piece).currentFrame();
  rt::DisplayObject* target = part(c.piece, c.target);
  ASSERT_NE(target, nullptr);
  const double home = target->x;
  ASSERT_FALSE(c.needs.empty()) << "the target has no words for what it wants";

  tap(c.piece, c.target);
  EXPECT_EQ(line(), c.needs) << "nothing selected";
  select(5);
  tap(c.piece, c.target);
  EXPECT_EQ(line(), inv::kDoesNotFit);
  run.wait(60);
  EXPECT_NE(target->x, home) << "the target does not shake";
  run.wait(600);
  EXPECT_EQ(target->x, home) << "the shake does not come to rest";
  EXPECT_EQ(piece(c.piece).currentFrame(), frame);
  EXPECT_TRUE(selected(5)) << "the wrong item stays selected";
  EXPECT_EQ(held(), std::vector<int>{5});
  EXPECT_FALSE(locked());
}

INSTANTIATE_TEST_SUITE_P(EveryTarget, NotUsedTest, ::testing::ValuesIn(cases()),
                         [](const ::testing::TestParamInfo<TargetCase>& c) { return std::string(c.param.piece); });

// The object a piece draws is its target, not only the outline on it: a finger anywhere on the
// card (or on the violin case) gets the answer. Each area in stage units.
struct ObjectArea {
  const char* piece;
  double x, y, w, h;
};
constexpr ObjectArea kCard = {"", 580, 120, 190, 250};
constexpr ObjectArea on(const char* piece, ObjectArea a) { return {piece, a.x, a.y, a.w, a.h}; }
const ObjectArea kObjects[] = {
    {"tileswap", 160, 112, 560, 232},  {"dial6", 590, 150, 170, 180},  on("nife1_hitted", kCard),
    on("tools6_hitted", kCard),        on("pot_hitted", kCard),         on("kero_hitted", kCard),
    on("bend_hitted", kCard),          {"k1_hitted", 110, 120, 190, 250}, on("coin_hitted", kCard),
};

TEST_F(NotUsedTest, ATapAnywhereOnTheObjectAnswers) {
  for (const TargetCase& c : cases()) {
    const ObjectArea* area = nullptr;
    for (const ObjectArea& a : kObjects)
      if (std::string(a.piece) == c.piece) area = &a;
    if (!area) continue;
    SCOPED_TRACE(c.piece);
    openSpot(c.room, c.spot);
    const int frame = piece(c.piece).currentFrame();
    // Near each corner, away from the outline in the middle.
    for (const auto& [fx, fy] : {std::pair{0.1, 0.1}, {0.9, 0.1}, {0.1, 0.9}, {0.9, 0.9}}) {
      run.wait(3000);  // the last line has faded
      const double x = area->x + fx * area->w, y = area->y + fy * area->h;
      run.runtime->pointerDown(x, y);
      run.runtime->tick();
      run.runtime->pointerUp(x, y);
      run.runtime->tick();
      EXPECT_EQ(line(), c.needs) << "a tap at " << x << ", " << y;
    }
    EXPECT_EQ(piece(c.piece).currentFrame(), frame);
  }
}

}  // namespace
}  // namespace locks_test
