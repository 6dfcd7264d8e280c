#include "puzzles/dial_lock.h"

#include <string>

#include "rooms/spot_controller.h"
#include "state/my_var.h"

namespace game::puzzles {

DialLock::DialLock(rt::Runtime& runtime, const rt::Symbol& symbol, PieceHost& host, const DialLockSpec& spec)
    : rt::Clip(runtime, symbol), host_(host), spec_(spec) {
  const ItemStage& stage = spec_.itemStage;
  if (stage.item) {
    addFrameScript(1, [this] {
      stop();
      if (flagSet(spec_.itemStage.flag)) return gotoAndStop(spec_.outerFrame);
      armChild(child("mc"), rt::EventType::Tap, [this] { mc_fun1(); });
    });
    addFrameScript(stage.lockFrame, [this] { host_.DisabledFunc(); });
    addFrameScript(stage.releaseFrame, [this] { host_.EnabledFunc(); });
  }
  addFrameScript(spec_.outerFrame, [this] {
    stop();
    if (flagSet(spec_.solvedFlag)) return gotoAndStop(spec_.endFrame);
    armChild(child(spec_.outerTap), rt::EventType::Tap, [this] { spec_.itemStage.item ? mc1_fun1() : mc_fun1(); });
  });
  addFrameScript(spec_.dialFrame, [this] {
    stop();
    hifi();
    armChild(child("Down_btn"), rt::EventType::Tap, [this] { Down_btn_fun(); });
  });
  addFrameScript(spec_.solvedFrame, [this] {
    host_.DisabledFunc();
    showRoomDownButton(*this, true);
  });
  addFrameScript(spec_.releaseFrame, [this] { host_.EnabledFunc(); });
  addFrameScript(spec_.endFrame, [this] {
    stop();
    rt::DisplayObject* reward = child("pt1");
    if (!reward) return;
    if (flagSet(spec_.rewardFlag)) {
      reward->visible = false;
      return;
    }
    armChild(reward, rt::EventType::Press, [this] { pt1_fun_2(); });
  });
}

rt::Clip* DialLock::dial(int i) const {
  rt::DisplayObject* d = child("d" + std::to_string(i));
  return d ? d->asClip() : nullptr;
}

void DialLock::itemStageTap() {
  const ItemStage& stage = spec_.itemStage;
  if (!itemSelected(host_, stage.item)) return;
  disarmChild(child("mc"), rt::EventType::Tap);
  setFlag(stage.flag);
  itemLook(host_, stage.item, 1, std::nullopt);
  host_.coomonremo();
  gotoAndPlay(stage.lockFrame);
}

void DialLock::mc_fun1() {
  if (spec_.itemStage.item) itemStageTap();
  else openDialView();
}

void DialLock::mc1_fun1() { openDialView(); }

// No item needed; the spot cannot be closed from the dial view, only left by the lock's own button.
void DialLock::openDialView() {
  showRoomDownButton(*this, false);
  gotoAndStop(spec_.dialFrame);
}

void DialLock::hifi() {
  for (int i = 1; i <= spec_.dials; ++i) {
    rt::Clip* d = dial(i);
    if (!d) continue;
    d->buttonMode = true;
    d->tabEnabled = false;
    d->offAll(rt::EventType::Tap);
    d->on(rt::EventType::Tap, [this](rt::Event& e) { mc_fun(e); });
  }
}

void DialLock::mc_fun(rt::Event& event) {
  auto target = event.currentTarget.lock();
  rt::Clip* d = target ? target->asClip() : nullptr;
  if (!d) return;
  // Faces do not wrap: the last one stays, and the test runs all the same.
  if (d->currentFrame() < d->totalFrames()) d->gotoAndStop(d->currentFrame() + 1);
  checks();
}

bool DialLock::checks() {
  if (!allSet(spec_.preconditions)) return false;
  for (int i = 1; i <= spec_.dials; ++i) {
    rt::Clip* d = dial(i);
    if (!d || d->currentFrame() != spec_.targets[static_cast<size_t>(i - 1)]) return false;
  }
  solve();
  return true;
}

void DialLock::solve() {
  for (int i = 1; i <= spec_.dials; ++i) disarmChild(dial(i), rt::EventType::Tap);
  setFlag(spec_.solvedFlag);
  if (spec_.spotList) host_.MarrSpliceFun(spec_.spotList, spec_.spotRemoved);
  for (int n : spec_.itemsTaken) host_.PanelSpliceFun(n);
  host_.loopFun();
  gotoAndPlay(spec_.solvedFrame);
}

void DialLock::Down_btn_fun() {
  showRoomDownButton(*this, true);
  gotoAndStop(spec_.outerFrame);
}

void DialLock::pt1_fun_2() {
  rt::DisplayObject* reward = child("pt1");
  setFlag(spec_.rewardFlag);
  disarmChild(reward, rt::EventType::Press);
  host_.subtakeInv(reward, spec_.reward);
  if (rooms::SpotController* dor = controllerOf(*this)) dor->arrSpliceFun(spec_.rewardRetires);
}

}  // namespace game::puzzles
