// What every puzzle needs from the rest of the game: the shell's input lock and the inventory's
// common operations, under the names the game calls them by. The running game implements it over
// the shell and its inventory (puzzles/shell_host.h); tests over a small stand-in.
#pragma once

#include "runtime/display_object.h"

namespace game::puzzles {

class PuzzleHost {
 public:
  virtual ~PuzzleHost() = default;
  virtual void DisabledFunc() = 0;  // input lock on
  virtual void EnabledFunc() = 0;   // input lock off
  // The inventory strip's item child md<n>, or nullptr when the strip is not on the screen.
  virtual rt::Clip* itemClip(int n) = 0;
  virtual void coomonremo() = 0;                                  // the selected item leaves the inventory
  virtual void subtakeInv(rt::DisplayObject* pickUp, int n) = 0;  // a pick-up flies into the strip
  virtual void funloop() = 0;  // lay out, bounce slot 0, unlock when it lands
};

}  // namespace game::puzzles
