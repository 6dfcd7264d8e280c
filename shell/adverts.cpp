// The advertising service as the screen flow uses it: set-up, the banner, the preloads of the
// intro, the pending interstitial, and the countdown to the next advert break.
#include "services/settings.h"
#include "shell/ads.h"
#include "state/my_var.h"

namespace game {

namespace {
const char* kindOf(const rt::AdEvent& e) {
  using K = rt::AdEvent::Kind;
  switch (e.kind) {
    case K::FailedToReceive: return "failed to receive";
    case K::Received: return "received";
    case K::Presented: return "presented";
    case K::Dismissed: return "dismissed";
    case K::LeftApplication: return "left the application";
    case K::RewardedOpened: return "rewarded video opened";
    case K::RewardedStarted: return "rewarded video started";
    case K::RewardedClosed: return "rewarded video closed";
    case K::Rewarded: return "rewarded";
  }
  return "?";
}
}  // namespace

void Ads::setUpAdverts() {
  rt::AdService* ads = context_.services.ads;
  if (!ads || !ads->supported()) {
    context_.trace("adverts: not supported on this platform");
    return;
  }
  ads->setup(settings::bta);
  ads->setListener([this](const rt::AdEvent& e) {
    std::string line = std::string("adverts: ") + kindOf(e);
    if (e.kind == rt::AdEvent::Kind::FailedToReceive) {
      line += " (" + e.type + ": " + e.reason + (e.interstitial ? ", interstitial" : "") +
              (e.rewarded ? ", rewarded video" : "") + ")";
    }
    context_.trace(line);
  });
}

static rt::AdService* supportedAds(GameContext& c) {
  rt::AdService* ads = c.services.ads;
  return ads && ads->supported() ? ads : nullptr;
}

void Ads::showSmartBanner() {
  if (auto* ads = supportedAds(context_)) ads->showBanner(rt::BannerKind::Smart, rt::HAlign::Center, rt::VAlign::Bottom);
}

void Ads::removeBanner() {
  if (auto* ads = supportedAds(context_)) ads->removeBanner();
}

void Ads::preloadInterstitialAd() {
  if (auto* ads = supportedAds(context_)) {
    if (!ads->loadInterstitial(settings::ita, false)) context_.trace("adverts: interstitial still loading; request dropped");
  }
}

void Ads::preloadRewardedVideoAd() {
  if (auto* ads = supportedAds(context_)) {
    if (!ads->loadRewarded(settings::mta, false)) context_.trace("adverts: rewarded video still loading; request dropped");
  }
}

void Ads::showPendingInterstitial() {
  if (auto* ads = supportedAds(context_); ads && ads->interstitialReady()) ads->showInterstitial();
}

void Ads::initAds() {
  if (tInt) runtime_->clearTimer(tInt);
  tInt = 0;
  if (gameStatus) return;
  timeCnt = 300;
  startCountdownInterval();
}

void Ads::startCountdownInterval() {
  if (tInt) runtime_->clearTimer(tInt);
  tInt = runtime_->setInterval(1000, [this] { timerFun(); });
}

void Ads::timerFun() {
  rt::Clip* nMc = child("nMc") ? child("nMc")->asClip() : nullptr;
  const bool breakRunning = nMc && nMc->currentLabel() == "adv";
  if (!gametimeStart || timedeactive || gametimePause || MyVar::monVal || MyVar::Hint_clicked || gameStatus ||
      breakRunning)
    return;
  timeCnt -= 1;
  if (auto* txt = child("txt1"); txt && txt->asTextField()) txt->asTextField()->setText(std::to_string(int(timeCnt)));
  if (timeCnt <= 0) {
    timeCnt = 300;
    if (nMc) nMc->gotoAndStop("adv");
    startCountdownInterval();
  }
}

}  // namespace game
