#include "rooms/spot_controller.h"

#include "runtime/runtime.h"

#include <algorithm>
#include <string>

namespace game::rooms {

namespace {

std::string numbered(char prefix, int k) { return std::string(1, prefix) + std::to_string(k); }

// The down button of the room: a sibling of the controller in the down-button clip.
rt::DisplayObject* roomDownButton(const rt::DisplayObject& controller) {
  rt::DisplayObject* clip = controller.parent();
  return clip ? clip->child("Down_btn") : nullptr;
}

void setVisible(rt::DisplayObject* object, bool visible) {
  if (object) object->visible = visible;
}

}  // namespace

SpotController::SpotController(rt::Runtime& runtime, const rt::Symbol& symbol, RoomsHost& host,
                               const RoomInfo& room, const SpotListInfo& list)
    : rt::Clip(runtime, symbol), host_(host), room_(room), list_(list) {
  addFrameScript(1, [this] {
    stop();
    MoveFun1();
    if (list_.check == ReopenCheck::OnEntryOnly) TopcountFun();
    settleSavedSpot();
  });
}

void SpotController::settleSavedSpot() {
  // A room is entered with a spot open only when a saved game continues. If the saved spot has
  // left the list since (a puzzle retired it while its view was open), the re-open check opened
  // nothing, and an open mark kept now would make every hit area of the game refuse its taps: the
  // room starts with no spot open instead.
  rt::Clip* open = mclip.get();
  if (open && open->currentFrame() == 2 && host_.hitClip()) return;
  if (!host_.hitClip() && host_.topCount() == 0) return;
  runtime()->trace("room " + std::string(room_.label) + ": the open spot " + std::to_string(host_.topCount()) +
                   " it was entered with is not in its list; it starts with no spot open");
  host_.setTopCount(0);
  host_.setHitClip(false);
  setNavigation(true);
}

rt::Clip* SpotController::hitArea(int k) const {
  rt::DisplayObject* o = child(numbered('d', k));
  return rt::asClip(o);
}

rt::Clip* SpotController::view(int k) const {
  rt::DisplayObject* o = child(numbered('m', k));
  return rt::asClip(o);
}

void SpotController::setNavigation(bool arrowsShown) {
  if (rt::Clip* root = host_.root()) {
    setVisible(root->child("Right_btn"), arrowsShown);
    setVisible(root->child("Left_btn"), arrowsShown);
  }
  setVisible(roomDownButton(*this), !arrowsShown);
}

void SpotController::MoveFun1() {
  for (int k = 1; k <= list_.spotCount; ++k) {
    if (rt::Clip* d = hitArea(k)) {
      d->setProp("num", k);
      d->gotoAndStop(2);
    }
  }
  const std::vector<int> spots = host_.spotList(list_.list);
  for (int k : spots) {
    rt::Clip* d = hitArea(k);
    rt::Clip* m = view(k);
    if (!d || !m) {
      // A number without a spot in this room is bad data in the list; it stays as it is.
      runtime()->trace("spot list MArr" + std::to_string(list_.list) + " names spot " +
                       std::to_string(k) + ", which room " + std::string(room_.label) +
                       " does not have");
      continue;
    }
    d->gotoAndStop(1);
    d->buttonMode = true;
    d->tabEnabled = false;
    if (!armed_.count(k)) armed_[k] = d->on(rt::EventType::Tap, [this](rt::Event& e) { m_fun1(e); });
    d->setProp("num", k);
    m->setProp("ind", childIndex(m));
    if (list_.check == ReopenCheck::AfterEachSpot) TopcountFun();
  }
  if (list_.check == ReopenCheck::OnceAfterListing) TopcountFun();
}

void SpotController::TopcountFun() {
  const int k = host_.topCount();
  if (k < 1) return;
  const std::vector<int> spots = host_.spotList(list_.list);
  if (std::find(spots.begin(), spots.end(), k) == spots.end()) return;
  rt::Clip* d = hitArea(k);
  rt::Clip* m = view(k);
  if (!d || !m) return;
  mclip.reset(m);
  dclip.reset(d);
  d->gotoAndStop(2);
  host_.setHitClip(true);
  setNavigation(false);
  setFun();
}

void SpotController::m_fun1(rt::Event& event) {
  if (host_.hitClip()) return;
  auto target = event.currentTarget.lock();
  rt::Clip* d = rt::asClip(target);
  if (!d) return;
  const int n = d->propInt("num");
  rt::Clip* m = view(n);
  if (!m) return;
  dclip.reset(d);
  d->gotoAndStop(2);
  mclip.reset(m);
  host_.setTopCount(n);
  host_.setHitClip(true);
  setNavigation(false);
  setFun();
}

void SpotController::setFun() {
  rt::Clip* m = mclip.get();
  if (!m) return;
  setChildIndex(m, numChildren() - 1);
  m->gotoAndStop(2);
}

void SpotController::endFun() {
  host_.setTopCount(0);
  host_.setDownNum(0);
  setNavigation(true);
  for (int k = 1; k <= list_.spotCount; ++k)
    if (rt::Clip* m = view(k)) m->gotoAndStop(1);
  if (rt::Clip* m = mclip.get()) setChildIndex(m, m->propInt("ind", childIndex(m)));
  host_.setHitClip(false);
  MoveFun1();
}

void SpotController::arrSpliceFun(int k) {
  host_.setTopCount(0);
  host_.setDownNum(0);
  host_.setHitClip(false);
  std::vector<int> spots = host_.spotList(list_.list);
  const auto at = std::find(spots.begin(), spots.end(), k);
  if (at == spots.end()) return;
  spots.erase(at);
  host_.setSpotList(list_.list, spots);
  if (rt::Clip* d = hitArea(k)) {
    d->buttonMode = false;
    if (auto id = armed_.find(k); id != armed_.end()) {
      d->off(rt::EventType::Tap, id->second);
      armed_.erase(id);
    }
  }
}

void SpotController::addObjFun(int k) {
  std::vector<int> spots = host_.spotList(list_.list);
  // A number twice in the list would survive its own retirement.
  if (std::find(spots.begin(), spots.end(), k) == spots.end()) {
    spots.push_back(k);
    host_.setSpotList(list_.list, spots);
  }
  MoveFun1();
}

DownClip::DownClip(rt::Runtime& runtime, const rt::Symbol& symbol, RoomsHost& host)
    : rt::Clip(runtime, symbol), host_(host) {
  // Runs before the controller, a child, is entered: a spot that the controller reopens then
  // shows its down button.
  addFrameScript(1, [this] {
    stop();
    if (rt::DisplayObject* down = child("Down_btn")) {
      down->visible = false;
      down->buttonMode = true;
      down->tabEnabled = false;
      down->offAll(rt::EventType::Tap);
      down->on(rt::EventType::Tap, [this](rt::Event& e) { dfun(e); });
    }
  });
}

void DownClip::dfun(rt::Event&) {
  host_.playSound("Button");
  host_.setDownNum(0);
  if (rt::DisplayObject* down = child("Down_btn")) down->visible = false;
  if (auto* dor = dynamic_cast<SpotController*>(child("dor"))) dor->endFun();
}

}  // namespace game::rooms
