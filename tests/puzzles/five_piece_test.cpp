// The iron box and the bedside lamp: the five pieces taken in any order, put into the lamp's
// tray, and dragged onto their outlines with real pointer moves.
#include <cmath>

#include "puzzles/five_piece.h"
#include "puzzles/piece_cache.h"
#include "tests/puzzles/swap_pieces_run.h"

namespace swap_pieces_test {
namespace {

using game::MyVar;

class PieceCacheTest : public PuzzleRun {
 protected:
  rt::Clip& cache() { return *run.at("downclip.dor.m4.piececache").asClip(); }
  rt::Clip& piece(int i) { return *cache().child("pt" + std::to_string(i))->asClip(); }
};

TEST_F(PieceCacheTest, TheMagnetOpensTheBoxAndTheLastPieceTakenRetiresTheSpot) {
  give(38);
  openSpot("f4", 4);
  press(*cache().child("mc"));  // nothing selected: nothing
  EXPECT_EQ(cache().currentFrame(), 1);
  select(38);
  press(*cache().child("mc"));
  EXPECT_TRUE(MyVar::magnut_hitted);
  EXPECT_TRUE(held().empty());
  EXPECT_TRUE(locked()) << "the lid opens under the input lock";
  wait(27 * 34);
  EXPECT_EQ(cache().currentLabel(), "end");
  EXPECT_FALSE(locked());

  press(piece(4));
  wait(kPickUpMs);
  press(piece(2));
  wait(kPickUpMs);
  EXPECT_EQ(held(), (std::vector<int>{40, 42}));

  // Reopened after two: only the other three lie there.
  closeSpot();
  openSpot("f4", 4);
  EXPECT_EQ(cache().currentLabel(), "end");
  for (int i = 1; i <= 5; ++i) EXPECT_EQ(piece(i).visible, i != 2 && i != 4) << "piece " << i;

  for (int i : {5, 1}) {
    press(piece(i));
    wait(kPickUpMs);
    EXPECT_EQ(spots(MyVar::MArr3), (std::vector<int>{1, 2, 3, 4, 5, 6, 8})) << "still pieces in the box";
  }
  press(piece(3));
  wait(kPickUpMs);
  EXPECT_EQ(spots(MyVar::MArr3), (std::vector<int>{1, 2, 3, 5, 6, 8}));
  EXPECT_EQ(held(), (std::vector<int>{41, 39, 43, 40, 42}));
}

class FivePieceTest : public PuzzleRun {
 protected:
  game::puzzles::FivePiece& lamp() {
    return dynamic_cast<game::puzzles::FivePiece&>(run.at("downclip.dor.m4.fivepiece"));
  }
  rt::Clip& part(const std::string& name) { return *lamp().child(name)->asClip(); }
  rt::Clip& piece(int i) { return part("d" + std::to_string(i)); }
  rt::Clip& picture(int i) { return part("m" + std::to_string(i)); }
  rt::Clip& target(int i) { return part("hit" + std::to_string(i)); }

  // The assembly stage, reached with every piece in the tray.
  void openAssembly() {
    for (int i = 1; i <= 5; ++i) *MyVar::flag("pz" + std::to_string(i) + "_hitted") = true;
    openSpot("f5", 4);
    ASSERT_EQ(lamp().currentLabel(), "end1");
  }
  // A finger down on the piece, moving to `to` one step a tick; the finger is not lifted.
  void holdAndMove(int i, rt::Point to, int ticks) {
    const rt::Point from = centre(piece(i));
    run.runtime->pointerDown(from.x, from.y);
    run.runtime->tick();
    for (int t = 1; t <= ticks; ++t) {
      const double f = double(t) / ticks;
      run.runtime->pointerMove(from.x + (to.x - from.x) * f, from.y + (to.y - from.y) * f);
      run.runtime->tick();
    }
  }
  void lift(rt::Point at) {
    run.runtime->pointerUp(at.x, at.y);
    run.runtime->tick();
  }
  rt::Point home(int i) { return {piece(i).propNumber("dx"), piece(i).propNumber("dy")}; }
  void dragOnto(int i, int onto) {
    const rt::Point to = centre(target(onto));
    holdAndMove(i, to, 60);
    lift(to);
  }
};

TEST_F(FivePieceTest, PiecesGoIntoTheTrayInAnyOrder) {
  for (int item : {11, 42, 40, 41, 39, 43}) give(item);
  openSpot("f5", 4);
  const std::vector<int> order = {43, 39, 41, 40, 42};
  for (size_t k = 0; k < order.size(); ++k) {
    const int item = order[k], socket = item - 38;
    select(item);
    press(part("mc2"));
    EXPECT_TRUE(*MyVar::flag("pz" + std::to_string(socket) + "_hitted"));
    if (k + 1 < order.size()) {
      EXPECT_EQ(part("s" + std::to_string(socket)).currentFrame(), 2);
    }
    if (k == 0) {
      select(11);
      press(part("mc2"));  // no piece: nothing
      EXPECT_TRUE(selected(11));
      EXPECT_EQ(lamp().currentFrame(), 1);
      select(11);
    }
  }
  EXPECT_EQ(lamp().currentLabel(), "end1") << "the fifth piece starts the assembly at once";
  EXPECT_EQ(held(), (std::vector<int>{11}));
  EXPECT_FALSE(MyVar::open9);
}

TEST_F(FivePieceTest, APieceSnapsOverItsOwnOutlineBeforeTheFingerLifts) {
  openAssembly();
  EXPECT_EQ(target(2).scaleX, 0.3);
  const rt::Point to = centre(target(2));
  holdAndMove(2, to, 45);
  EXPECT_TRUE(picture(2).visible) << "snapped in while still held";
  EXPECT_FALSE(piece(2).visible);
  EXPECT_TRUE(picture(2).propInt("hit"));
  lift(to);
  EXPECT_FALSE(MyVar::open9);
}

TEST_F(FivePieceTest, OverAnotherOutlineAPieceGoesHome) {
  openAssembly();
  const rt::Point start = home(1);
  const int depth = piece(1).propInt("ind");
  const rt::Point to = centre(target(3));
  holdAndMove(1, to, 20);
  EXPECT_EQ(lamp().childIndex(&piece(1)), lamp().numChildren() - 1) << "a held piece is drawn on top";
  // It trails the finger and closes in on it.
  const double left = std::abs(piece(1).x - target(3).x);
  EXPECT_GT(left, 1);
  EXPECT_LT(left, std::abs(start.x - target(3).x));
  wait(30 * 34);  // long enough to sit right on the other outline
  EXPECT_NEAR(piece(1).x, target(3).x, 1);
  EXPECT_FALSE(picture(1).visible);
  EXPECT_FALSE(picture(3).visible);
  lift(to);
  EXPECT_EQ(piece(1).x, start.x);
  EXPECT_EQ(piece(1).y, start.y);
  EXPECT_EQ(lamp().childIndex(&piece(1)), depth);
  EXPECT_FALSE(lamp().dragged);
  // The finger gone, the piece stays home.
  wait(500);
  EXPECT_EQ(piece(1).x, start.x);
}

// A touch screen that loses a release: the next touch-down on a piece sends the first one home.
TEST_F(FivePieceTest, ASecondTouchDownLeavesNoPieceStranded) {
  openAssembly();
  const rt::Point start = home(4);
  holdAndMove(4, {720, 200}, 20);  // away from its own target and from piece 5
  ASSERT_NE(piece(4).x, start.x);
  holdAndMove(5, centre(target(5)), 40);
  EXPECT_EQ(piece(4).x, start.x);
  EXPECT_EQ(piece(4).y, start.y);
  EXPECT_TRUE(picture(5).visible);
}

TEST_F(FivePieceTest, FiveInPlaceFinishTheShade) {
  openAssembly();
  for (int i : {4, 1, 5, 3}) dragOnto(i, i);
  EXPECT_FALSE(MyVar::open9);
  dragOnto(2, 2);
  EXPECT_TRUE(MyVar::open9);
  EXPECT_EQ(lamp().currentLabel(), "end");
  for (int i = 1; i <= 5; ++i) EXPECT_TRUE(picture(i).visible) << "pane " << i;
  // Reopened, the lamp is finished.
  closeSpot();
  openSpot("f5", 4);
  EXPECT_EQ(lamp().currentLabel(), "end");
}

TEST_F(FivePieceTest, ClosedWithThreeInItReopensWithAllFiveAtHome) {
  openAssembly();
  for (int i : {1, 2, 3}) dragOnto(i, i);
  for (int i : {1, 2, 3}) ASSERT_TRUE(picture(i).visible);
  closeSpot();
  openSpot("f5", 4);
  EXPECT_EQ(lamp().currentLabel(), "end1");
  EXPECT_FALSE(MyVar::open9);
  for (int i = 1; i <= 5; ++i) {
    EXPECT_TRUE(piece(i).visible) << "piece " << i;
    EXPECT_FALSE(picture(i).visible) << "pane " << i;
  }
}

}  // namespace
}  // namespace swap_pieces_test
