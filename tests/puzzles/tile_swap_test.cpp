// The violin case: the hatchet, the toys, the four picture tiles and the magnet, played with real
// taps in the running game.
#include <array>
#include <map>
#include <queue>

#include "puzzles/install_swap_and_pieces.h"
#include "puzzles/tile_swap.h"
#include "runtime/scene_loader.h"
#include "tests/puzzles/swap_pieces_run.h"

namespace swap_pieces_test {
namespace {

using game::MyVar;
using game::puzzles::TileSwap;

constexpr double kSwapMs = 450;  // one swap's tweens, and a tick to spare

class TileSwapTest : public PuzzleRun {
 protected:
  TileSwap& puzzle() { return dynamic_cast<TileSwap&>(run.at("downclip.dor.m5.tileswap")); }
  rt::Clip& part(const std::string& name) { return *puzzle().child(name)->asClip(); }
  rt::Clip& tile(int i) { return part("m" + std::to_string(i)); }
  std::array<int, 4> pictures() { return {tile(1).currentFrame(), tile(2).currentFrame(), tile(3).currentFrame(), tile(4).currentFrame()}; }

  void openCase() { openSpot("f4", 5); }
  // The swap game, reached with the flags of the stages before it.
  void openSwapGame() {
    MyVar::axe_hitted = true;
    MyVar::toy1_hitted = MyVar::toy2_hitted = MyVar::toy3_hitted = MyVar::toy4_hitted = true;
    openCase();
    ASSERT_EQ(puzzle().currentLabel(), "s3");
  }
  void swap(int a, int b) {
    press(tile(a));
    press(tile(b));
    wait(kSwapMs);
  }
};

// The fewest swaps of neighbours from the start to the solved order, over the puzzle's own
// adjacency: four. Then those four swaps, tapped, solve it.
TEST_F(TileSwapTest, TheShortestSolutionTakesFourSwapsAndWins) {
  MyVar::vall2_hitted = true;
  openSwapGame();
  using Order = std::array<int, 4>;
  const Order start{puzzle().frmArr[1], puzzle().frmArr[2], puzzle().frmArr[3], puzzle().frmArr[4]};
  const Order solved{TileSwap::kSolved[1], TileSwap::kSolved[2], TileSwap::kSolved[3], TileSwap::kSolved[4]};
  EXPECT_EQ(start, (Order{1, 3, 2, 4}));
  EXPECT_EQ(pictures(), start);

  std::map<Order, std::pair<Order, std::pair<int, int>>> cameFrom{{start, {start, {0, 0}}}};
  std::queue<Order> queue;
  queue.push(start);
  while (!queue.empty() && !cameFrom.count(solved)) {
    const Order at = queue.front();
    queue.pop();
    for (int i = 1; i <= 4; ++i)
      for (int j : puzzle().nextArr[static_cast<size_t>(i)]) {
        Order next = at;
        std::swap(next[static_cast<size_t>(i - 1)], next[static_cast<size_t>(j - 1)]);
        if (cameFrom.emplace(next, std::make_pair(at, std::make_pair(i, j))).second) queue.push(next);
      }
  }
  ASSERT_TRUE(cameFrom.count(solved));
  std::vector<std::pair<int, int>> moves;
  for (Order at = solved; at != start; at = cameFrom[at].first) moves.insert(moves.begin(), cameFrom[at].second);
  EXPECT_EQ(moves.size(), 4u);

  for (size_t k = 0; k + 1 < moves.size(); ++k) {
    swap(moves[k].first, moves[k].second);
    EXPECT_FALSE(MyVar::puzzlesolved1) << "after swap " << k + 1;
  }
  press(tile(moves.back().first));
  press(tile(moves.back().second));
  EXPECT_TRUE(locked()) << "no tile can be tapped while two swap";
  wait(kSwapMs);
  EXPECT_EQ(pictures(), solved);
  EXPECT_TRUE(MyVar::puzzlesolved1);
  EXPECT_EQ(spots(MyVar::MArr3), (std::vector<int>{1, 2, 4, 5, 6, 8})) << "the harp's spot leaves the list";
  EXPECT_TRUE(locked());
  wait(100 + 4 * 34 + 50);
  EXPECT_EQ(puzzle().currentLabel(), "end");
  EXPECT_FALSE(locked());

  // The magnet: into the strip, and the violin's spot is finished.
  press(part("pt1"));
  EXPECT_TRUE(MyVar::magnut_taken);
  EXPECT_FALSE(part("pt1").visible);
  wait(kPickUpMs);
  EXPECT_EQ(held(), (std::vector<int>{38}));
  EXPECT_EQ(spots(MyVar::MArr3), (std::vector<int>{1, 2, 4, 6, 8}));
}

TEST_F(TileSwapTest, InOrderWithoutTheSwordNothingHappensUntilTheNextSwap) {
  openSwapGame();
  for (auto [a, b] : std::vector<std::pair<int, int>>{{3, 4}, {2, 3}, {1, 2}, {3, 4}}) swap(a, b);
  EXPECT_EQ(pictures(), (std::array<int, 4>{4, 1, 2, 3}));
  EXPECT_FALSE(MyVar::puzzlesolved1);
  EXPECT_TRUE(tile(1).buttonMode) << "the tiles stay armed";
  EXPECT_FALSE(locked());

  MyVar::vall2_hitted = true;
  swap(1, 2);
  EXPECT_FALSE(MyVar::puzzlesolved1) << "out of order again";
  swap(2, 1);
  EXPECT_TRUE(MyVar::puzzlesolved1);
}

// A tile that is no neighbour of the selected one swaps nothing and takes nothing over: it shakes
// about its place, and the first tile stays selected. Tapping the first tile again does nothing
// either; the selection holds until a neighbour is tapped.
TEST_F(TileSwapTest, ATileThatIsNoNeighbourShakesAndTheSelectionHolds) {
  openSwapGame();
  const double home3 = tile(3).x;
  press(tile(1));
  press(tile(3));
  EXPECT_TRUE(tile(1).glow.has_value());
  EXPECT_FALSE(tile(3).glow.has_value());
  EXPECT_FALSE(locked());
  wait(60);
  EXPECT_NE(tile(3).x, home3) << "the far tile shakes";
  EXPECT_EQ(tile(1).x, tile(1).propNumber("dx")) << "the selected one does not";
  wait(300);
  EXPECT_EQ(tile(3).x, home3) << "and comes back to its place";
  press(tile(1));  // the first tile again: nothing
  EXPECT_TRUE(tile(1).glow.has_value());
  press(tile(4));
  EXPECT_TRUE(tile(1).glow.has_value());
  EXPECT_FALSE(tile(4).glow.has_value());
  EXPECT_FALSE(locked());
  EXPECT_EQ(pictures(), (std::array<int, 4>{1, 3, 2, 4}));

  press(tile(2));
  EXPECT_TRUE(locked());
  wait(kSwapMs);
  EXPECT_EQ(pictures(), (std::array<int, 4>{3, 1, 2, 4}));
  EXPECT_FALSE(tile(1).glow.has_value());
  EXPECT_FALSE(tile(2).glow.has_value());
  EXPECT_FALSE(locked());
  // The tiles are back where they stand: only the pictures moved.
  EXPECT_EQ(tile(1).x, tile(1).propNumber("dx"));
  EXPECT_LT(tile(1).x, tile(2).x);
}

TEST_F(TileSwapTest, TheHatchetThenTheToysInAnyOrder) {
  give(11);
  give(35);
  openCase();
  EXPECT_EQ(puzzle().currentFrame(), 1);
  select(35);
  press(part("mc"));  // the wrong item: nothing
  EXPECT_FALSE(MyVar::axe_hitted);
  EXPECT_TRUE(selected(35));
  select(11);
  press(part("mc"));
  EXPECT_TRUE(MyVar::axe_hitted);
  EXPECT_EQ(held(), (std::vector<int>{35}));
  wait(200);
  EXPECT_EQ(puzzle().currentLabel(), "s1");
  EXPECT_FALSE(locked());

  press(part("mc1"));
  EXPECT_EQ(puzzle().currentFrame(), 5);
  press(part("mc2"));  // nothing selected: nothing
  EXPECT_FALSE(MyVar::toy1_hitted);
  select(35);
  press(part("mc2"));
  EXPECT_TRUE(MyVar::toy1_hitted);
  EXPECT_EQ(part("s1").currentFrame(), 2);
  EXPECT_TRUE(held().empty());

  for (int item : {30, 33}) give(item);
  for (int item : {30, 33}) {
    select(item);
    press(part("mc2"));
  }
  EXPECT_TRUE(MyVar::toy4_hitted && MyVar::toy2_hitted);
  EXPECT_EQ(puzzle().currentFrame(), 5);
  give(31);
  select(31);
  press(part("mc2"));
  EXPECT_EQ(puzzle().currentLabel(), "s3") << "the fourth toy starts the swap game at once";
}

// Built anew each time the case is opened, the puzzle shows the stage its flags say.
TEST_F(TileSwapTest, ReopenedItResumesFromTheFlags) {
  struct Case {
    const char* name;
    std::vector<const char*> flags;
    int frame;
  };
  const std::vector<Case> cases = {
      {"nothing done", {}, 1},
      {"the rope cut", {"axe_hitted"}, 4},
      {"two toys in", {"axe_hitted", "toy1_hitted", "toy3_hitted"}, 4},
      {"four toys in", {"axe_hitted", "toy1_hitted", "toy2_hitted", "toy3_hitted", "toy4_hitted"}, 6},
      {"solved", {"axe_hitted", "toy1_hitted", "toy2_hitted", "toy3_hitted", "toy4_hitted", "puzzlesolved1"}, 11},
      {"solved, magnet taken",
       {"axe_hitted", "toy1_hitted", "toy2_hitted", "toy3_hitted", "toy4_hitted", "puzzlesolved1", "magnut_taken"}, 11},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MyVar::reset_fun();
    for (const char* f : c.flags) *MyVar::flag(f) = true;
    openCase();
    ASSERT_EQ(puzzle().currentFrame(), c.frame);
    if (c.frame == 1) {
      EXPECT_TRUE(part("mc").buttonMode);
    } else if (c.frame == 6) {
      EXPECT_EQ(pictures(), (std::array<int, 4>{1, 3, 2, 4}));
    } else if (c.frame == 11) {
      EXPECT_EQ(part("pt1").visible, !MyVar::magnut_taken);
      EXPECT_EQ(pictures(), (std::array<int, 4>{4, 1, 2, 3})) << "the solved pictures, not four alike";
    }
    if (c.flags.size() == 3) {
      press(part("mc1"));
      EXPECT_EQ(part("s1").currentFrame(), 2);
      EXPECT_EQ(part("s2").currentFrame(), 1);
      EXPECT_EQ(part("s3").currentFrame(), 2);
      EXPECT_EQ(part("s4").currentFrame(), 1);
    }
    closeSpot();
  }
}

// A swap half done when the case is closed is not kept: the game starts again from 1, 3, 2, 4.
TEST_F(TileSwapTest, ClosingTheCaseForgetsTheArrangement) {
  openSwapGame();
  swap(3, 4);
  EXPECT_EQ(pictures(), (std::array<int, 4>{1, 3, 4, 2}));
  closeSpot();
  openCase();
  EXPECT_EQ(pictures(), (std::array<int, 4>{1, 3, 2, 4}));
}

}  // namespace
}  // namespace swap_pieces_test

namespace swap_pieces_test {
namespace {

// Scene data whose labels are not where the puzzles move to is refused at start-up.
TEST(SwapAndPiecesScenes, LabelsAndFramesOutOfPlaceAreRefused) {
  struct Case {
    const char* name;
    const char* behaviour;
    int frames;
    std::map<std::string, int> labels;
    const char* message;  // empty: accepted
  };
  const std::vector<Case> cases = {
      {"the violin case", "TileSwap", 11, {{"s1", 4}, {"s3", 6}, {"ss", 7}, {"end", 11}}, ""},
      {"success one frame late", "TileSwap", 11, {{"s1", 4}, {"s3", 6}, {"ss", 8}, {"end", 11}},
       "case.json: symbol 'puzzle': a TileSwap needs the label 'ss' on frame 7"},
      {"no end", "TileSwap", 11, {{"s1", 4}, {"s3", 6}, {"ss", 7}}, "a TileSwap needs the label 'end' on frame 11"},
      {"a short box", "PieceCache", 20, {{"end", 20}}, "a PieceCache has 28 frames, not 20"},
      {"the lamp", "FivePiece", 3, {{"end1", 2}, {"end", 3}}, ""},
      {"the lamp's labels swapped", "FivePiece", 3, {{"end1", 3}, {"end", 2}}, "a FivePiece needs the label 'end1' on frame 2"},
      {"a socket of three frames", "Socket", 3, {}, "a Socket has 2 frames, not 3"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    rt::Symbol s;
    s.name = "puzzle";
    s.file = "case.json";
    s.behaviour = c.behaviour;
    s.frames = c.frames;
    s.labels = c.labels;
    s.art.resize(static_cast<size_t>(c.frames));
    rt::SymbolLibrary library;
    library.add(s);
    if (std::string(c.message).empty()) {
      EXPECT_NO_THROW(game::puzzles::checkSwapAndPiecesScenes(library));
      continue;
    }
    try {
      game::puzzles::checkSwapAndPiecesScenes(library);
      ADD_FAILURE() << "accepted";
    } catch (const rt::SceneError& e) {
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
    }
  }
}

}  // namespace
}  // namespace swap_pieces_test
