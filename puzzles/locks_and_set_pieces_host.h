// What the dial locks, the fruit offering and the staged set pieces need from the rest of the
// game, and the small steps they all take alike.
//
// PieceHost: the shell's input lock and the inventory's operations, under the names the game
// calls them by; the running game implements it on the shell and its inventory. The spot
// controller and the room's down button are reached through the display tree instead: a piece
// stands in a close-up view, so the controller is its parent's parent and the down button a
// child of the controller's parent.
#pragma once
#include <functional>
#include <optional>
#include <vector>

#include "runtime/button.h"
#include "puzzles/puzzle_host.h"
#include "runtime/display_object.h"

namespace game::rooms {
class SpotController;
}

namespace game::puzzles {

class PieceHost : public PuzzleHost {
 public:
  virtual void PanelSpliceFun(int n) = 0;  // item n leaves the inventory, no layout
  virtual void loopFun() = 0;              // lay the list out
  virtual void MarrSpliceFun(int list, int spot) = 0;  // spot leaves MArr<list>
  virtual void playSound(const char* /*asset*/) {}      // one sound effect, unless muted
};

// Item n is selected: its strip child shows frame 2.
bool itemSelected(PieceHost& host, int n);
// md<n> to `frame` and `alpha` where given; nothing when the strip is not on screen.
void itemLook(PieceHost& host, int n, std::optional<int> frame, std::optional<double> alpha);

// The game state's flag of that name. The tables' names are checked by their tests; a name the
// game state lacks reads false and is never set.
bool flagSet(const char* name);
void setFlag(const char* name);
bool allSet(const std::vector<const char*>& names);

// Item n at the front of the inventory list (slot 0), held once.
void putItemFirst(int n);

// The piece's spot controller (its parent's parent) and the room's down button, or nullptr when
// the piece does not stand in a close-up view of a room.
rooms::SpotController* controllerOf(const rt::DisplayObject& piece);
void showRoomDownButton(const rt::DisplayObject& piece, bool shown);

}  // namespace game::puzzles
