// The tile-swap puzzle of the violin case, and the socket that it and the five-piece puzzle share.
//
// One timeline, three stages, resumed from the game state each time the clip is built:
//   frames 1-3      the hatchet (item 11) on `mc` opens the case; 2 locks input, 3 unlocks
//   4 "s1", 5       a tap on `mc1` shows the four sockets; the toys go in through `mc2`
//   6 "s3"          four tiles m1..m4 start as pictures 1, 3, 2, 4; adjacent tiles swap; a tile
//                   that is not next to the selected one shakes, and the selection stays
//   7 "ss" - 10     the success animation under the input lock
//   11 "end"        the magnet (item 38) as the reward pick-up `pt1`
// The pictures count as in order when m1..m4 show 4, 1, 2, 3 and the sword has been used on the
// harp (vall2_hitted). The arrangement of the tiles is not saved.
#pragma once
#include <vector>

#include "puzzles/swap_pieces_host.h"
#include "runtime/display_object.h"
#include "runtime/symbol.h"

namespace game::puzzles {

// What a socket tells its parent when an item lands in it.
class SocketOwner {
 public:
  virtual ~SocketOwner() = default;
  virtual void checks() = 0;
};

// Two frames: 1 the empty place (stops), 2 the placed item (stops, calls `checks` on its parent).
class Socket : public rt::Clip {
 public:
  Socket(rt::Runtime& runtime, const rt::Symbol& symbol);
};

class TileSwap : public rt::Clip, public SocketOwner {
 public:
  static constexpr int kTiles = 4;
  static constexpr int kAxeItem = 11;
  static constexpr int kRewardItem = 38;
  static constexpr int kRetireSpot = 5;   // of the controller that holds the puzzle
  static constexpr int kHarpSpot = 3;     // taken out of MArr3 when solved
  static constexpr double kSwapSeconds = 0.4;
  static constexpr double kSuccessDelayMs = 100;
  // Selected item -> toy flag number and socket, tried top to bottom.
  struct Toy { int item; int socket; };
  static constexpr Toy kToys[kTiles] = {{35, 1}, {33, 2}, {31, 3}, {30, 4}};
  // The picture each tile shows in the solved order.
  static constexpr int kSolved[kTiles + 1] = {0, 4, 1, 2, 3};
  // What the case's targets say to a tap that brings nothing.
  static constexpr const char* kRopeNeeds = "A thick rope is knotted round the violin case.";
  static constexpr const char* kTrayNeeds = "Four little hollows wait for the toys that fit them.";

  TileSwap(rt::Runtime& runtime, const rt::Symbol& symbol, SwapPiecesHost& host);

  // A socket reached its frame 2: with the fourth toy in, on to the swap game.
  void checks() override;
  void lovefun();                 // places and arms the tiles
  void funs(rt::Clip& tile);      // a tap on a tile
  void endFun();                  // one swap tween has completed
  void checkFun();                // the win test, after a completed swap
  void mc_fun1();
  void mc1_fun1();
  void mc2_fun1();
  void pt1_fun_2();

  // Index i (1..4): the picture tile m<i> starts with; the tiles each tile may swap with.
  std::vector<int> frmArr;
  std::vector<std::vector<int>> nextArr;
  rt::Ref<rt::Clip> temp, secondclip, clip;
  int correctCount = 0;
  rt::Glow glow;

  static bool allToysPlaced();

 private:
  rt::Clip* part(const std::string& childName) const;
  rt::Clip* tile(int i) const { return part("m" + std::to_string(i)); }
  void startSwap(rt::Clip& first, rt::Clip& second);

  SwapPiecesHost& host_;
};

}  // namespace game::puzzles
