// The shell's construction, the intro frame, the input lock, the per-game reset and the
// first-entry setup of the room screens.
#include "shell/ads.h"

#include "runtime/button.h"
#include "shell/busy_sign.h"
#include "state/my_var.h"

namespace game {

Ads::Ads(rt::Runtime& runtime, const rt::Symbol& symbol, GameContext& context)
    : rt::Clip(runtime, symbol), context_(context) {
  context_.ads = this;
  // 1. The screens' scripts. Frame 12 has none: nothing leads there.
  addFrameScript(kIntroFrame, [this] { frameIntro(); });
  addFrameScript(kTitleFrame, [this] { frameTitle(); });
  addFrameScript(kInstructionsFrame, [this] { frameInstructions(); });
  for (int f = kFirstRoomFrame; f <= kLastRoomFrame; ++f) addFrameScript(f, [this, f] { frameRoom(f); });
  addFrameScript(kEndFrame, [this] { frameEnd(); });
  // 2, 3. The outside services, before any screen shows.
  setUpAdverts();
  setUpRating();
  busySign_ = std::make_unique<BusySign>(runtime, *this);
}

Ads::~Ads() {
  // The services outlive the root (a relaunch builds a new one on the same application): nothing
  // of theirs may call into this one once it is gone.
  if (rt::Application* app = context_.services.app) {
    for (auto id : {networkListener_, activateListener_, invokeListener_, appActivateListener_, deactivateListener_,
                    keyListener_})
      if (id) app->unlisten(id);
  }
  if (rt::AdService* ads = context_.services.ads; ads && ads->supported()) ads->setListener({});
  if (rt::RatingService* rating = context_.services.rating; rating && rating->supported()) rating->setListener({});
  if (context_.ads == this) context_.ads = nullptr;
}

void Ads::DisabledFunc() {
  mouseEnabled = false;
  mouseChildren = false;
}

void Ads::EnabledFunc() {
  mouseEnabled = true;
  mouseChildren = true;
}

void Ads::frameIntro() {
  // 1. The network as it is now, for the developers' trace.
  hasWifi = hasMobile = false;
  if (auto* popUp = child("popUp")) popUp->visible = false;
  if (rt::NetworkInfo* net = context_.services.network; net && net->supported()) {
    for (const auto& i : net->interfaces())
      context_.trace("network: " + i.name + (i.active ? " active" : " inactive"));
  } else {
    context_.trace("network information is not supported here");
  }
  // 2, 3. The connection check now and on every change of the network.
  if (context_.hooks.connectionCheck) context_.hooks.connectionCheck(*this);
  rt::Application* app = context_.services.app;
  if (app && !networkListener_) {
    networkListener_ = app->listen(rt::AppEvent::NetworkChange, [this](const std::string&) {
      if (context_.hooks.connectionCheck) context_.hooks.connectionCheck(*this);
    });
  }
  // 4. The root never advances by itself.
  stop();
  // 5. Stage scaling (stretch both axes, top-left, single touch points) is the frontend's, always.
  // 6.
  gametimePause = gameStatus = timedeactive = gametimeStart = false;
  timeCnt = 0;
  // 7, 8. The lifecycle handlers: the stage's activate everywhere, the rest on "ARM" only.
  if (app && !activateListener_) {
    activateListener_ = app->listen(rt::AppEvent::StageActivate, [this](const std::string&) {
      if (context_.hooks.onResume) context_.hooks.onResume(*this);
    });
    if (app->cpuArchitecture() == "ARM") {
      appActivateListener_ = app->listen(rt::AppEvent::Activate, [this](const std::string&) {
        if (context_.hooks.handleActivate) context_.hooks.handleActivate(*this);
      });
      deactivateListener_ = app->listen(rt::AppEvent::Deactivate, [this](const std::string&) {
        if (context_.hooks.handleDeactivate) context_.hooks.handleDeactivate(*this);
      });
      keyListener_ = app->listen(rt::AppEvent::KeyDown, [this](const std::string& key) {
        if (context_.hooks.handleKeys) context_.hooks.handleKeys(*this, key);
      });
    }
  }
  // 9.
  ef_mut = false;
  Rstr = Tstr = "";
  score = timerunss = 0;
  once = false;
  if (context_.hooks.resetInventory) context_.hooks.resetInventory(*this);
}

void Ads::resetvaribl() {
#define ADS_RESET_Reset(name, init) name = init;
#define ADS_RESET_Kept(name, init)
#define ADS_RESET(type, name, init, newGame, record) ADS_RESET_##newGame(name, init)
  ADS_FIELDS(ADS_RESET)
#undef ADS_RESET
#undef ADS_RESET_Kept
#undef ADS_RESET_Reset
  if (context_.hooks.resetInventory) context_.hooks.resetInventory(*this);
}

void Ads::coomonfunscalls() {
  if (once) return;
  // 1.
  EnabledFunc();
  for (const char* cover : {"BlackTween", "BlackTween1"})
    if (auto* o = child(cover)) o->visible = false;
  once = true;
  // 2. The music, created once per run.
  bgSndObj = true;
  if (!ef_mut) startMusic();
  // 3. The play clock.
  if (gid) runtime_->clearTimer(gid);
  gid = runtime_->setInterval(1000, [this] {
    if (context_.hooks.gametimer) context_.hooks.gametimer(*this);
  });
  // 4, 5. The room controls.
  for (const char* name : {"Right_btn", "Left_btn", "Down_btn", "pannals", "menubtn"}) {
    if (auto* o = child(name)) {
      o->buttonMode = true;
      o->tabEnabled = false;
    }
  }
  rt::armButton(child("menubtn"), rt::EventType::Press, [this] {
    if (context_.hooks.menubtnFun) context_.hooks.menubtnFun(*this);
  });
  rt::armButton(child("Right_btn"), rt::EventType::Press, [this] {
    if (context_.hooks.Right_btnFun) context_.hooks.Right_btnFun(*this);
  });
  rt::armButton(child("Left_btn"), rt::EventType::Press, [this] {
    if (context_.hooks.Left_btnFun) context_.hooks.Left_btnFun(*this);
  });
  // The root's Down_btn only clicks: closing a spot is the down-button clip's.
  rt::armButton(child("Down_btn"), rt::EventType::Press, [this] { playSound("Button"); });
  if (auto* menu = child("menubg")) rt::armButton(menu->child("rateBtn"), rt::EventType::Press, [this] { rateBoxFun(); });
  // 6. No caption.
  if (auto* ntxt = child("ntxt"); ntxt && ntxt->asClip()) ntxt->asClip()->gotoAndStop("end");
  // 7.
  if (context_.hooks.inventrys) context_.hooks.inventrys(*this);
  // 8.
  showSmartBanner();
  // 9.
  if (context_.hooks.layoutInventory) context_.hooks.layoutInventory(*this);
  // 10. The walkthrough dialog waits hidden.
  if (auto* dialog = child("watch_vid")) dialog->visible = false;
  rt::armButton(child("walk_btn"), rt::EventType::Tap, [this] {
    if (context_.hooks.walk_fun) context_.hooks.walk_fun(*this);
  });
  // 11. The in-game menu's buttons.
  if (auto* menu = child("menubg")) {
    rt::armButton(menu->child("more_btn"), rt::EventType::Tap, [this] { inst_fun(); });
    rt::armButton(menu->child("hm_btn"), rt::EventType::Tap, [this] {
      if (context_.hooks.mg_btn) context_.hooks.mg_btn(*this);
    });
  }
}

}  // namespace game
