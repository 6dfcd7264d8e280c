// A dial lock: an outer view, where a tap opens the dial view, and a dial view where each tap on
// a dial shows its next face (the last face stays). When every dial shows its target face and the
// lock's precondition holds, the lock is solved: the dials stop answering, its flag is set, what
// it no longer needs leaves the spot list and the inventory, a short animation plays under the
// input lock and the reward pick-up shows on "end". The six-dial lock has an item stage in front.
//
// In the dial view the room's down button is hidden, so the spot cannot be closed from there; the
// lock's own Down_btn shows it again and goes back to the outer view. The dials live on the dial
// view's frames only, so leaving it sets them back to their first faces: a dial turned past its
// face is put right by leaving and coming back. A latch in the dial view, when the scene has one,
// shows whether the precondition holds yet.
#pragma once
#include "puzzles/dial_lock_table.h"
#include "puzzles/locks_and_set_pieces_host.h"
#include "runtime/display_object.h"

namespace game::puzzles {

class DialLock : public rt::Clip {
 public:
  DialLock(rt::Runtime& runtime, const rt::Symbol& symbol, PieceHost& host, const DialLockSpec& row);

  // Tap on mc: the outer view's tap area, or in a lock with an item stage the item's target.
  void mc_fun1();
  void mc1_fun1();       // tap on mc1: the outer view after the item stage
  void hifi();           // arms the dials
  void mc_fun(rt::Event& event);  // tap on a dial
  bool checks();         // the win test, after every dial tap
  void Down_btn_fun();   // the lock's own down button
  void pt1_fun_2();      // press on the reward

  const DialLockSpec& row() const { return row_; }  // the lock's row of the dial-lock table

 private:
  void itemStageTap();
  void openDialView();
  void showLatch();
  void solve();
  rt::Clip* dial(int i) const;

  PieceHost& host_;
  const DialLockSpec& row_;
};

}  // namespace game::puzzles
