// What the tile-swap puzzle, the piece cache and the five-piece puzzle need from the rest of the
// game: the shell's input lock, the inventory's operations and the item children whose frame is
// the selection. The running game implements it over the shell and the inventory; tests may
// implement it over a small stand-in.
//
// Also the few steps the three share: using the selected item, retiring a spot
// on the controller that holds the puzzle (its parent's parent).
#pragma once
#include <functional>
#include <string>

#include "runtime/button.h"
#include "puzzles/puzzle_host.h"
#include "runtime/display_object.h"

namespace game::puzzles {

class SwapPiecesHost : public PuzzleHost {
 public:
  virtual void MarrSpliceFun3(int n) = 0;  // spot n leaves MArr3
};

namespace swap_pieces {

// Item n is selected when md<n> shows frame 2.
bool isSelected(SwapPiecesHost& host, int n);
// The selected item n used up: md<n> back on frame 1, then coomonremo takes it out of the strip.
void useSelected(SwapPiecesHost& host, int n);

// arrSpliceFun(k) on the spot controller that holds `puzzle` (its close-up view's parent); a
// puzzle placed anywhere else leaves a trace line instead.
void retireSpot(rt::Clip& puzzle, int k);

// The game-state flag named "<prefix><i>_hitted" (toy1_hitted, pz3_hitted), or nullptr.
bool* numberedFlag(const char* prefix, int i, const char* suffix = "_hitted");

}  // namespace swap_pieces
}  // namespace game::puzzles
