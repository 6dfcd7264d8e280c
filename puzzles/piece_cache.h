// The piece cache behind the sheet music: the magnet (item 38) draws its iron bolt, the lid opens
// and the five puzzle pieces (items 39 to 43) lie ready to be picked up, in any order.
//
//   frame 1         `mc` takes the magnet; 2 locks input, 3-26 the opening, 27 unlocks
//   28 "end"        pt1..pt5, each hidden once taken; the last one taken retires spot 4
#pragma once
#include "puzzles/swap_pieces_host.h"
#include "runtime/display_object.h"
#include "runtime/symbol.h"

namespace game::puzzles {

class PieceCache : public rt::Clip {
 public:
  static constexpr int kMagnetItem = 38;
  static constexpr const char* kLidNeeds = "The iron box has no handle, only a smooth iron lid.";
  static constexpr int kFirstPiece = 39;  // pt<i> holds item 38 + i
  static constexpr int kPieces = 5;
  static constexpr int kRetireSpot = 4;
  static constexpr int kUnlockFrame = 27;

  PieceCache(rt::Runtime& runtime, const rt::Symbol& symbol, SwapPiecesHost& host);

  void mc_fun1();
  void pt_fun_2(int i);  // pt1_fun_2 .. pt5_fun_2
  static bool allTaken();

 private:
  rt::Clip* part(const std::string& childName) const;
  SwapPiecesHost& host_;
};

}  // namespace game::puzzles
