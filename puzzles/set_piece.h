// A staged set piece: plays one row of the set piece table. Each stage frame stops; a stage whose
// flag is already set moves on at once, so a clip built anew falls through every finished stage
// to the first one that is not, or to "end". A use on a stage's target sets its flag, takes or
// keeps the item and moves or plays on; "end" shows the pick-ups that are not yet taken.
#pragma once
#include <functional>
#include <map>
#include <vector>

#include "puzzles/locks_and_set_pieces_host.h"
#include "puzzles/set_piece_table.h"
#include "runtime/display_object.h"

namespace game::puzzles {

class SetPiece : public rt::Clip {
 public:
  SetPiece(rt::Runtime& runtime, const rt::Symbol& symbol, PieceHost& host, const SetPieceSpec& row);

  // Tap on a stage's target (mc_fun1, mc1_fun1, mc2_fun1, mc3_fun1 by the target's name).
  void targetTap(const Stage& stage);
  // Press on a pick-up of "end" (pt1_fun_2, pt2_fun_2).
  void pickUpPress(const PickUp& pickUp);

  const SetPieceSpec& row() const { return row_; }  // the piece's row of the stage table

 private:
  void enterStage(const Stage& stage);
  void enterMidReward();
  void enterEnd();
  void runStep(const FrameStep& step);

  PieceHost& host_;
  const SetPieceSpec& row_;
  std::map<int, std::vector<std::function<void()>>> frameSteps_;
};

}  // namespace game::puzzles
