// The screens between the intro and play: the title page, new game, the instructions page, start
// play, continue, the room frames and the end page.
#include "shell/ads.h"
#include "runtime/button.h"
#include "shell/ads_fields.h"
#include "shell/end_page.h"
#include "shell/menus.h"
#include "state/my_var.h"
#include "state/save_record.h"

namespace game {

void Ads::frameTitle() {
  stop();
  rt::armButton(child("rateBtn"), rt::EventType::Press, [this] { rateBoxFun(); });
  if (auto* play = child("play_btn")) {
    rt::armButton(play, rt::EventType::Press, [this] { playNow1(); });
  }
  // Continue: inactive on an empty store; active while the store names a room to return to. A
  // record whose room is not one (damaged, or of another build) offers nothing.
  if (auto* load = child("loadbtn")) {
    rt::Clip* clip = load->asClip();
    rt::Store* store = MyVar::so;
    if (!store || store->size() == 0) {
      if (clip) clip->gotoAndStop(1);
      load->offAll(rt::EventType::Tap);
      load->buttonMode = false;
    } else if (savedRoomFrame(*store) != 0) {
      if (clip) clip->gotoAndStop(2);
      rt::armButton(load, rt::EventType::Tap, [this] { loadbtn_fun(); });
    } else {
      load->offAll(rt::EventType::Tap);
      load->buttonMode = false;
    }
  }
  rt::armButton(child("menubtn1"), rt::EventType::Press, [this] { menubtnFun1(*this); });
  if (auto* menu = child("menubg1")) {
    rt::armButton(menu->child("rateBtn"), rt::EventType::Press, [this] { rateBoxFun(); });
    rt::armButton(menu->child("more_btn"), rt::EventType::Tap, [this] { inst_fun(); });
  }
  wireSoundToggles();
}

void Ads::playNow1() {
  MyVar::reset_fun();
  if (MyVar::so) MyVar::so->clear();
  // A second press before the instructions page shows does nothing.
  if (auto* play = child("play_btn")) {
    play->offAll(rt::EventType::Press);
    play->buttonMode = false;
  }
  resetvaribl();
  gametimePause = false;
  gameStatus = false;
  gotoAndStop("instrcutionpage");
}

void Ads::frameInstructions() {
  stop();
  rt::armButton(child("rateBtn"), rt::EventType::Press, [this] { rateBoxFun(); });
  EnabledFunc();
  rt::armButton(child("menubtn1"), rt::EventType::Press, [this] { menubtnFun1(*this); });
  rt::armButton(child("more_btn"), rt::EventType::Tap, [this] { inst_fun(); });
  if (auto* next = child("next_btn")) {
    next->buttonMode = true;
    next->offAll(rt::EventType::Press);
    next->on(rt::EventType::Press, [this](rt::Event&) { nxtpage(); });
  }
  if (auto* menu = child("menubg1")) {
    rt::armButton(menu->child("rateBtn"), rt::EventType::Press, [this] { rateBoxFun(); });
    rt::armButton(menu->child("more_btn"), rt::EventType::Tap, [this] { inst_fun(); });
  }
  wireSoundToggles();
}

void Ads::nxtpage() {
  gametimeStart = true;
  gameStatus = false;
  timeCnt = 0;
  ef_mut = false;  // a new game always starts with sound on
  MyVar::monopen = true;
  initAds();
  showSmartBanner();
  gotoAndStop("main");
}

void Ads::loadbtn_fun() {
  gametimeStart = true;
  gametimePause = false;
  once = false;
  startCountdownInterval();  // timeCnt comes from the record
  showSmartBanner();
  if (MyVar::so) loadFun(*this, *MyVar::so);
  MyVar::monopen = true;
  int frame = MyVar::lastFrame;
  if (!isRoomFrame(frame)) {
    // A record that names no room cannot be continued into nowhere: start in the first room.
    context_.trace("continue: the saved room frame " + std::to_string(frame) + " is not a room; entering \"main\"");
    frame = kFirstRoomFrame;
  }
  gotoAndStop(frame);
}

void Ads::playNow() {
  resetvaribl();
  if (tInt) runtime_->clearTimer(tInt);
  tInt = 0;
  MyVar::reset_fun();
  // The finished game leaves no record behind.
  if (MyVar::so) MyVar::so->clear();
  gametimeStart = false;
  destroyAd();
  gotoAndStop("playpage");
}

void Ads::frameRoom(int frame) {
  context_.ports.rooms->roomEntry(frame);
  wireSoundToggles();
}

void Ads::frameEnd() {
  stop();
  rt::armButton(child("rateBtn"), rt::EventType::Press, [this] { rateBoxFun(); });
  endPage(*this);
}

}  // namespace game
