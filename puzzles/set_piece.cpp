/*
 * Turns one table row into frame scripts and plays it. The constructor gathers the steps of each
 * frame; a stage frame stops and arms its target, targetTap spends or hides the item and moves on,
 * and enterEnd arms the rewards. Progress is kept in the game state's flags, not in the clip. The
 * scripts hold references into the row, so the row must outlive the clip.
 */
#include "puzzles/set_piece.h"

#include "puzzles/not_used.h"
#include "rooms/spot_controller.h"

namespace game::puzzles {

SetPiece::SetPiece(rt::Runtime& runtime, const rt::Symbol& symbol, PieceHost& host, const SetPieceSpec& row)
    : rt::Clip(runtime, symbol), host_(host), row_(row) {
  // One frame may carry several steps (a segment's release and a relayout); they run in the
  // order they are gathered: the input lock first, then the steps of the table.
  for (const Stage& stage : row_.stages) {
    frameSteps_[stage.frame].push_back([this, &stage] { enterStage(stage); });
    // A straight move plays no segment: its lock and release frames are 0 in the table and must
    // get no script.
    if (stage.next) continue;
    frameSteps_[stage.lockFrame].push_back([this] { host_.DisabledFunc(); });
    frameSteps_[stage.releaseFrame].push_back([this, &stage] {
      host_.EnabledFunc();
      // Brings back the item that targetTap made invisible with alpha 0 when the segment began.
      if (stage.fate == Fate::Kept || stage.fate == Fate::Shared) itemLook(host_, stage.item, std::nullopt, 1.0);
    });
  }
  if (row_.midReward.frame) frameSteps_[row_.midReward.frame].push_back([this] { enterMidReward(); });
  // Added after the lock and release steps: on frame 3 of nife1_hitted the input is locked before
  // item 4 returns to the list.
  for (const FrameStep& step : row_.steps) frameSteps_[step.frame].push_back([this, &step] { runStep(step); });
  frameSteps_[row_.endFrame].push_back([this] { enterEnd(); });
  for (auto& [frame, steps] : frameSteps_) {
    addFrameScript(frame, [this, f = frame] {
      // A step may move the clip on (a finished stage falls through): the steps of this frame
      // that follow belong to the frame left behind.
      for (auto& step : frameSteps_[f]) {
        step();
        if (currentFrame() != f) return;
      }
    });
  }
}

void SetPiece::enterStage(const Stage& stage) {
  stop();
  // The frame moved to checks its own flag in turn: with all four flags of nife1_hitted set, the
  // clip goes 1, 2, 18, 19, 35.
  if (stage.flag && flagSet(stage.flag)) return gotoAndStop(stage.doneFrame);
  rt::armButton(child(stage.target), rt::EventType::Tap, [this, &stage] { targetTap(stage); });
}

void SetPiece::targetTap(const Stage& stage) {
  if (stage.item && !itemSelected(host_, stage.item))
    return answerNotUsed(host_, *this, child(stage.target), stage.needs);
  // Set before the switch, because allSet has to count this use: with bone3_hitted already set,
  // the use for bone4_hitted completes the group and item 3 leaves.
  if (stage.flag) setFlag(stage.flag);
  if (stage.item) {
    rt::disarmButton(child(stage.target), rt::EventType::Tap);
    itemLook(host_, stage.item, 1, std::nullopt);
    switch (stage.fate) {
      case Fate::Consumed:
        host_.coomonremo();
        break;
      case Fate::Shared:
        // The flag just set may be the group's last: this use takes the item.
        itemLook(host_, stage.item, std::nullopt, 0.0);
        if (allSet(stage.group)) host_.coomonremo();
        break;
      case Fate::Kept:
        itemLook(host_, stage.item, std::nullopt, 0.0);
        break;
      case Fate::None:
        break;
    }
  }
  if (stage.addSpot)
    if (rooms::SpotController* dor = controllerOf(*this)) dor->addObjFun(stage.addSpot);
  // Without a straight move the clip plays from the lock frame, whose script raises the input lock
  // until the release frame.
  if (stage.next) gotoAndStop(stage.next);
  else gotoAndPlay(stage.lockFrame);
}

void SetPiece::enterMidReward() {
  stop();
  const MidReward& reward = row_.midReward;
  rt::DisplayObject* pickUp = child(reward.child);
  // A missing child is passed over like a taken one, so the clip does not wait here for a press
  // that cannot come.
  if (flagSet(reward.flag) || !pickUp) {
    if (pickUp) pickUp->visible = false;
    return gotoAndStop(reward.next);
  }
  rt::armButton(pickUp, rt::EventType::Press, [this, pickUp] {
    const MidReward& r = row_.midReward;
    setFlag(r.flag);
    rt::disarmButton(pickUp, rt::EventType::Press);
    host_.subtakeInv(pickUp, r.item);
    gotoAndStop(r.next);
  });
}

void SetPiece::runStep(const FrameStep& step) {
  switch (step.kind) {
    case FrameStep::ItemBack:
      putItemFirst(step.item);
      break;
    case FrameStep::ItemBackUnlessAll:
      // Item 4 comes back on frame 20 of nife1_hitted while one of the seven knife flags is still
      // unset. Neither branch lays out the strip; the Relayout step on frame 34 does.
      if (allSet(step.flags)) host_.PanelSpliceFun(step.item);
      else putItemFirst(step.item);
      break;
    case FrameStep::Relayout:
      host_.funloop();
      break;
  }
}

void SetPiece::enterEnd() {
  stop();
  if (row_.endSets) setFlag(row_.endSets);
  for (const PickUp& p : row_.pickUps) {
    rt::DisplayObject* pickUp = child(p.child);
    if (!pickUp) continue;
    if (flagSet(p.flag)) {
      pickUp->visible = false;
      continue;
    }
    rt::armButton(pickUp, rt::EventType::Press, [this, &p] { pickUpPress(p); });
  }
}

void SetPiece::pickUpPress(const PickUp& p) {
  rt::DisplayObject* pickUp = child(p.child);
  setFlag(p.flag);
  rt::disarmButton(pickUp, rt::EventType::Press);
  host_.subtakeInv(pickUp, p.item);
  if (!row_.retires) return;
  // This press has set its own flag above, so the last pick-up, in whichever order they are taken,
  // finds all flags set and retires the spot.
  for (const PickUp& other : row_.pickUps)
    if (!flagSet(other.flag)) return;
  if (rooms::SpotController* dor = controllerOf(*this)) dor->arrSpliceFun(row_.retires);
}

}  // namespace game::puzzles
