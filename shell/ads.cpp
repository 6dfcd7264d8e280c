// The shell's construction, the intro frame, the input lock, the per-game reset and the
// first-entry setup of the room screens.
#include "shell/ads.h"

#include "runtime/button.h"
#include "shell/busy_sign.h"
#include "shell/connectivity.h"
#include "shell/lifecycle.h"
#include "shell/menus.h"
#include "shell/play_clock.h"
#include "state/my_var.h"

namespace game {

Ads::Ads(rt::Runtime& runtime, const rt::Symbol& symbol, GameContext& context)
    : rt::Clip(runtime, symbol), context_(context) {
  context_.ads = this;
  // The screens' scripts. Frame 12 has none: nothing leads there.
  addFrameScript(kIntroFrame, [this] { frameIntro(); });
  addFrameScript(kTitleFrame, [this] { frameTitle(); });
  addFrameScript(kInstructionsFrame, [this] { frameInstructions(); });
  for (int f = kFirstRoomFrame; f <= kLastRoomFrame; ++f) addFrameScript(f, [this, f] { frameRoom(f); });
  addFrameScript(kEndFrame, [this] { frameEnd(); });
  // The advertising and rating services, before any screen shows.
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
  // The network as it is now, for the developers' trace.
  hasWifi = hasMobile = false;
  if (auto* popUp = child("popUp")) popUp->visible = false;
  if (rt::NetworkInfo* net = context_.services.network; net && net->supported()) {
    for (const auto& i : net->interfaces())
      context_.trace("network: " + i.name + (i.active ? " active" : " inactive"));
  } else {
    context_.trace("network information is not supported here");
  }
  // The connection check now and on every change of the network.
  context_.connection->isConnectionOn(*this);
  rt::Application* app = context_.services.app;
  if (app && !networkListener_) {
    networkListener_ = app->listen(rt::AppEvent::NetworkChange, [this](const std::string&) {
      context_.connection->isConnectionOn(*this);
    });
  }
  // The root never advances by itself.
  stop();
  // Stage scaling (stretch both axes, top-left, single touch points) is the frontend's, always.
  // No game is running, paused, finished or in the background yet; the advert countdown is at 0.
  gametimePause = gameStatus = timedeactive = gametimeStart = false;
  timeCnt = 0;
  // The lifecycle handlers: the stage's activate everywhere, the rest on "ARM" only.
  if (app && !activateListener_) {
    activateListener_ = app->listen(rt::AppEvent::StageActivate, [this](const std::string&) {
      onResume(*this);
    });
    if (app->cpuArchitecture() == "ARM") {
      appActivateListener_ = app->listen(rt::AppEvent::Activate, [this](const std::string&) {
        handleActivate(*this);
      });
      deactivateListener_ = app->listen(rt::AppEvent::Deactivate, [this](const std::string&) {
        handleDeactivate(*this);
      });
      keyListener_ = app->listen(rt::AppEvent::KeyDown, [this](const std::string& key) {
        handleKeys(*this, key);
      });
    }
  }
  // Sound on, no arrow targets, no score, the first-entry setup still to run.
  ef_mut = false;
  Rstr = Tstr = "";
  score = timerunss = 0;
  once = false;
  context_.ports.inventory->resetInventory();
}

void Ads::resetvaribl() {
#define ADS_RESET_Reset(name, init) name = init;
#define ADS_RESET_Kept(name, init)
#define ADS_RESET(type, name, init, newGame, record) ADS_RESET_##newGame(name, init)
  ADS_FIELDS(ADS_RESET)
#undef ADS_RESET
#undef ADS_RESET_Kept
#undef ADS_RESET_Reset
  context_.ports.inventory->resetInventory();
}

void Ads::coomonfunscalls() {
  if (once) return;
  // Input on, and the black covers of the screen change hidden.
  EnabledFunc();
  for (const char* cover : {"BlackTween", "BlackTween1"})
    if (auto* o = child(cover)) o->visible = false;
  once = true;
  // The music, created once per run.
  bgSndObj = true;
  if (!ef_mut) startMusic();
  // The play clock.
  if (gid) runtime_->clearTimer(gid);
  gid = runtime_->setInterval(1000, [this] { gametimer(*this); });
  // The room controls: buttons outside keyboard focus, and their presses.
  for (const char* name : {"Right_btn", "Left_btn", "Down_btn", "pannals", "menubtn"}) {
    if (auto* o = child(name)) {
      o->buttonMode = true;
      o->tabEnabled = false;
    }
  }
  rt::armButton(child("menubtn"), rt::EventType::Press, [this] { menubtnFun(*this); });
  rt::armButton(child("Right_btn"), rt::EventType::Press, [this] { context_.ports.rooms->Right_btnFun(); });
  rt::armButton(child("Left_btn"), rt::EventType::Press, [this] { context_.ports.rooms->Left_btnFun(); });
  // The root's Down_btn only clicks: closing a spot is the down-button clip's.
  rt::armButton(child("Down_btn"), rt::EventType::Press, [this] { playSound("Button"); });
  if (auto* menu = child("menubg")) rt::armButton(menu->child("rateBtn"), rt::EventType::Press, [this] { rateBoxFun(); });
  // No caption.
  if (auto* ntxt = child("ntxt"); ntxt && ntxt->asClip()) ntxt->asClip()->gotoAndStop("end");
  // The inventory's item children, the banner, then the held items laid out on the strip.
  context_.ports.inventory->inventrys();
  showSmartBanner();
  context_.ports.inventory->layoutInventory();
  // The walkthrough dialog waits hidden.
  if (auto* dialog = child("watch_vid")) dialog->visible = false;
  rt::armButton(child("walk_btn"), rt::EventType::Tap, [this] { context_.ports.walkthrough->walk_fun(); });
  // The in-game menu's buttons.
  if (auto* menu = child("menubg")) {
    rt::armButton(menu->child("more_btn"), rt::EventType::Tap, [this] { inst_fun(); });
    rt::armButton(menu->child("hm_btn"), rt::EventType::Tap, [this] { mg_btn(*this); });
  }
}

}  // namespace game
