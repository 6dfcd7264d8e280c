#include "shell/lifecycle.h"

#include <memory>

#include "shell/ads.h"
#include "state/my_var.h"
#include "shell/ads_fields.h"

namespace game {

namespace {

// The advert break's count-down while the break runs, or nullptr.
rt::Clip* runningBreak(Ads& ads) {
  rt::DisplayObject* nMc = ads.child("nMc");
  rt::Clip* clip = rt::asClip(nMc);
  if (!clip || clip->currentLabel() != "adv") return nullptr;
  rt::DisplayObject* ins = clip->child("ins");
  return rt::asClip(ins);
}

void save(Ads& ads) {
  if (MyVar::so) saveFun(ads, *MyVar::so);  // saves only once a game has been entered
}

// The final door is opening: its flag is set, the end page not reached. A record of that moment
// would continue into the open door, which never leads to the end page: the game could not be
// finished. The record saved before the door stays, and continuing there opens the door again.
bool doorOpening(const Ads& ads) { return MyVar::open14 && !ads.gameStatus; }

// Listens for the application's end for as long as the game lives.
class ExitListener {
 public:
  explicit ExitListener(GameContext& context) : app_(context.services.app) {
    if (app_)
      id_ = app_->listen(rt::AppEvent::Exiting, [&context](const std::string&) {
        if (context.ads) saveBeforeExit(*context.ads);
      });
  }
  ~ExitListener() {
    if (app_ && id_) app_->unlisten(id_);
  }
  ExitListener(const ExitListener&) = delete;
  ExitListener& operator=(const ExitListener&) = delete;

 private:
  rt::Application* app_;
  std::uint64_t id_ = 0;
};

}  // namespace

void handleActivate(Ads& ads) {
  if (rt::Application* app = ads.context().services.app) app->setKeepAwake(true);
}

void handleDeactivate(Ads& ads) {
  ads.stopAllSounds();
  if (rt::Clip* ins = runningBreak(ads)) {
    const int f = ins->currentFrame();
    if (f >= kFirstFreezableBreakFrame && f <= kLastFreezableBreakFrame) {
      ads.adStatus = true;
      ins->stop();
    }
  }
  if (ads.gametimeStart) ads.timedeactive = true;
  if (ads.once && !doorOpening(ads)) save(ads);
}

void handleKeys(Ads& ads, const std::string&) {
  if (!doorOpening(ads)) save(ads);
}

void onResume(Ads& ads) {
  if (rt::Clip* ins = runningBreak(ads); ins && ads.adStatus) {
    ads.adStatus = false;
    ins->play();
  }
  ads.timedeactive = false;
  soundFun_new(ads);
}

void soundFun_new(Ads& ads) {
  if (ads.gametimeStart && !ads.timedeactive && !MyVar::monVal && !MyVar::Hint_clicked && !ads.ef_mut)
    ads.startMusic();
}

void saveBeforeExit(Ads& ads) {
  // A finished game (or one whose final door is opening) has nothing left to lose, and a record of
  // it would continue into a game that can no longer end: the record kept is the last one saved
  // while it was being played.
  if (ads.gameStatus || MyVar::open14) return;
  save(ads);
}

void installLifecycle(GameContext& context) {
  // The end of the application is heard on every platform.
  context.keptForTheGame.push_back(std::make_shared<ExitListener>(context));
}

}  // namespace game
