// Moving between rooms: what a room frame does when it is shown, and the arrows.
#pragma once
#include "rooms/room_table.h"
#include "rooms/rooms_host.h"
#include "runtime/display_object.h"
#include "runtime/event.h"

namespace game::rooms {

// Writes on each arrow's sign (its text field `dest`) the name of the room it leads to.
void nameArrows(rt::Clip& root, const RoomInfo& room);

class Navigation {
 public:
  explicit Navigation(RoomsHost& host) : host_(host) {}

  // The script of a room frame, run each time the frame is shown however it was reached.
  // Returns false (and does nothing) when `frame` is not a room frame.
  bool enterRoom(int frame);

  // Press on the right arrow: clears the selection, then moves on.
  void Right_btnFun(rt::Event& event);
  // Press on the left arrow: moves on and keeps the selection.
  void Left_btnFun(rt::Event& event);
  // Press on the root's own down button: only a click.
  void Down_btnFun(rt::Event& event);

  // Button look and press handler on both arrows; arming twice attaches nothing more.
  void armArrows();

 private:
  void deselect();
  RoomsHost& host_;
};

}  // namespace game::rooms
