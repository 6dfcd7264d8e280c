/*
 * Plays one dial lock from its table row, as a clip whose frame scripts drive the steps. The
 * constructor ties each step to a frame number from the row; taps jump between those frames, and
 * the scripts arm what a view needs on arrival. Progress is kept in flags, so a script that finds
 * its flag set skips what is already done. row_ is a reference, so the row must outlive the clip.
 */
#include "puzzles/dial_lock.h"

#include <string>

#include "puzzles/not_used.h"
#include "rooms/spot_controller.h"
#include "state/my_var.h"

namespace game::puzzles {

DialLock::DialLock(rt::Runtime& runtime, const rt::Symbol& symbol, PieceHost& host, const DialLockSpec& row)
    : rt::Clip(runtime, symbol), host_(host), row_(row) {
  const ItemStage& stage = row_.itemStage;
  if (stage.item) {
    // Frame 1 holds the item's target. In the dial6 row, using the item plays from frame 2, where
    // input locks, past 7, where it is freed, to the outer view at 8.
    addFrameScript(1, [this] {
      stop();
      if (flagSet(row_.itemStage.flag)) return gotoAndStop(row_.outerFrame);
      rt::armButton(child("mc"), rt::EventType::Tap, [this] { mc_fun1(); });
    });
    addFrameScript(stage.lockFrame, [this] { host_.DisabledFunc(); });
    addFrameScript(stage.releaseFrame, [this] { host_.EnabledFunc(); });
  }
  addFrameScript(row_.outerFrame, [this] {
    stop();
    if (flagSet(row_.solvedFlag)) return gotoAndStop(row_.endFrame);
    // With an item stage, mc_fun1 would run the item test again, so the outer tap goes to mc1_fun1
    // instead.
    rt::armButton(child(row_.outerTap), rt::EventType::Tap, [this] { row_.itemStage.item ? mc1_fun1() : mc_fun1(); });
  });
  addFrameScript(row_.dialFrame, [this] {
    stop();
    hifi();
    showLatch();
    rt::armButton(child("Down_btn"), rt::EventType::Tap, [this] { Down_btn_fun(); });
  });
  // The solved path does not pass through Down_btn_fun, so the room's down button that
  // openDialView hid is shown again here.
  addFrameScript(row_.solvedFrame, [this] {
    host_.DisabledFunc();
    showRoomDownButton(*this, true);
  });
  addFrameScript(row_.releaseFrame, [this] { host_.EnabledFunc(); });
  addFrameScript(row_.endFrame, [this] {
    stop();
    rt::DisplayObject* reward = child("pt1");
    if (!reward) return;
    if (flagSet(row_.rewardFlag)) {
      reward->visible = false;
      return;
    }
    rt::armButton(reward, rt::EventType::Press, [this] { pt1_fun_2(); });
  });
}

rt::Clip* DialLock::dial(int i) const {
  rt::DisplayObject* d = child("d" + std::to_string(i));
  return rt::asClip(d);
}

void DialLock::itemStageTap() {
  const ItemStage& stage = row_.itemStage;
  if (!itemSelected(host_, stage.item)) return answerNotUsed(host_, *this, child("mc"), stage.needs);
  rt::disarmButton(child("mc"), rt::EventType::Tap);
  setFlag(stage.flag);
  itemLook(host_, stage.item, 1, std::nullopt);
  host_.coomonremo();
  gotoAndPlay(stage.lockFrame);
}

void DialLock::mc_fun1() {
  if (row_.itemStage.item) itemStageTap();
  else openDialView();
}

void DialLock::mc1_fun1() { openDialView(); }

// No item needed; the spot cannot be closed from the dial view, only left by the lock's own button.
void DialLock::openDialView() {
  showRoomDownButton(*this, false);
  gotoAndStop(row_.dialFrame);
}

void DialLock::hifi() {
  for (int i = 1; i <= row_.dials; ++i) {
    rt::Clip* d = dial(i);
    if (!d) continue;
    d->buttonMode = true;
    d->tabEnabled = false;
    // Old tap handlers go first; otherwise arming the same dial twice would turn it two faces a
    // tap.
    d->offAll(rt::EventType::Tap);
    d->on(rt::EventType::Tap, [this](rt::Event& e) { mc_fun(e); });
  }
}

void DialLock::mc_fun(rt::Event& event) {
  auto target = event.currentTarget.lock();
  rt::Clip* d = rt::asClip(target);
  if (!d) return;
  // Faces do not wrap: the last one stays, and the test runs all the same.
  if (d->currentFrame() < d->totalFrames()) d->gotoAndStop(d->currentFrame() + 1);
  showLatch();
  checks();
}

// With targets {2, 4, 3, 5}, d1 must stand on frame 2 and d4 on frame 5; a missing dial fails the
// test. It runs on dial taps, so when the preconditions come true last, one more tap is needed.
bool DialLock::checks() {
  if (!allSet(row_.preconditions)) return false;
  for (int i = 1; i <= row_.dials; ++i) {
    rt::Clip* d = dial(i);
    if (!d || d->currentFrame() != row_.targets[static_cast<size_t>(i - 1)]) return false;
  }
  solve();
  return true;
}

void DialLock::solve() {
  for (int i = 1; i <= row_.dials; ++i) rt::disarmButton(dial(i), rt::EventType::Tap);
  setFlag(row_.solvedFlag);
  if (row_.spotList) host_.MarrSpliceFun(row_.spotList, row_.spotRemoved);
  for (int n : row_.itemsTaken) host_.PanelSpliceFun(n);
  host_.loopFun();
  // In the dial5 row this plays from frame 3, which locks input, past 5, which frees it, to 6,
  // which stops on the reward.
  gotoAndPlay(row_.solvedFrame);
}

// The latch shows the player whether the lock can give way yet: shut (frame 1) while its
// precondition is missing, free (frame 2) once it holds. It tells nothing of the dials.
void DialLock::showLatch() {
  rt::DisplayObject* found = child("latch");
  rt::Clip* latch = rt::asClip(found);
  if (latch) latch->gotoAndStop(allSet(row_.preconditions) ? 2 : 1);
}

void DialLock::Down_btn_fun() {
  showRoomDownButton(*this, true);
  gotoAndStop(row_.outerFrame);
}

void DialLock::pt1_fun_2() {
  rt::DisplayObject* reward = child("pt1");
  // With this flag set, the end frame's script hides pt1 on later visits, so the reward is not
  // offered twice.
  setFlag(row_.rewardFlag);
  rt::disarmButton(reward, rt::EventType::Press);
  host_.subtakeInv(reward, row_.reward);
  if (rooms::SpotController* dor = controllerOf(*this)) dor->arrSpliceFun(row_.rewardRetires);
}

}  // namespace game::puzzles
