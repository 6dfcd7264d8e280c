#include "services/walkthrough.h"

#include "services/settings.h"
#include "shell/ads.h"
#include "state/my_var.h"

namespace game::services {

void Walkthrough::openPage() {
  if (rt::Browser* browser = context_.services.browser) browser->open(settings::walkthroughPage);
}

void Walkthrough::showDialog(bool shown) {
  if (rt::DisplayObject* dialog = context_.ads ? context_.ads->part("watch_vid") : nullptr) dialog->visible = shown;
}

void Walkthrough::walk_fun() {
  if (MyVar::screenDismiss) {
    openPage();
    return;
  }
  MyVar::Hint_clicked = true;
  if (context_.ads) context_.ads->stopAllSounds();
  showDialog(true);
}

void Walkthrough::videocall_Fun() {
  MyVar::yes_Clicked = true;
  playVideo();
}

void Walkthrough::videoNo_Fun() {
  MyVar::no_Clicked = true;
  playVideo();
}

void Walkthrough::playVideo() {
  if (MyVar::yes_Clicked) {
    MyVar::yes_Clicked = false;
    // With no video ready nothing shows and the dialog stays, play still held.
    if (!MyVar::screenDismiss && context_.ads) context_.ads->showPendingRewardedVideo();
  }
  if (MyVar::no_Clicked) {
    MyVar::no_Clicked = false;
    showDialog(false);
    MyVar::Hint_clicked = false;
    if (context_.ads && !context_.ads->ef_mut) context_.ads->startMusic();
  }
}

void Walkthrough::playnofun() {
  MyVar::no_Clicked = false;
  showDialog(false);
  MyVar::Hint_clicked = false;
}

void Walkthrough::onRewardedVideoClosed(const rt::AdEvent& e) {
  context_.trace(std::string("adverts: rewarded video closed") + (e.rewarded ? " (rewarded video)" : ""));
  if (!MyVar::screenDismiss && e.rewarded && context_.ads) context_.ads->preloadRewardedVideoAd();
  if (!MyVar::screenDismiss) {
    // The page opens when the video closes, reward or not. The music waits for the next
    // activation of the application.
    playnofun();
    MyVar::screenDismiss = true;
    openPage();
  }
}

WalkthroughDialog::WalkthroughDialog(rt::Runtime& runtime, const rt::Symbol& symbol, std::shared_ptr<Walkthrough> offer)
    : rt::Clip(runtime, symbol) {
  addFrameScript(1, [this, offer] {
    stop();
    auto arm = [](rt::DisplayObject* button, std::function<void()> fn) {
      if (!button) return;
      button->buttonMode = true;
      button->tabEnabled = false;
      button->offAll(rt::EventType::Tap);
      button->on(rt::EventType::Tap, [fn = std::move(fn)](rt::Event&) { fn(); });
    };
    arm(child("vid_Btn"), [offer] { offer->videocall_Fun(); });
    arm(child("vidNo_Btn"), [offer] { offer->videoNo_Fun(); });
  });
}

}  // namespace game::services
