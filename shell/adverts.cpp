// The advertising service as the shell uses it: set-up and the service's events, the banner,
// interstitials and rewarded videos, and the countdown to the next advert break.
#include <algorithm>
#include <cmath>
#include <limits>

#include "settings/settings.h"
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
  ads->setListener([this](const rt::AdEvent& e) { onAdvertEvent(e); });
}

void Ads::onAdvertEvent(const rt::AdEvent& e) {
  using K = rt::AdEvent::Kind;
  switch (e.kind) {
    case K::FailedToReceive: onFailedReceiveAd(e); break;
    case K::Dismissed: onScreenDismissed(e); break;
    case K::RewardedClosed:
      // The walkthrough offer owns what a closed video means.
      context_.ports.walkthrough->onRewardedVideoClosed(e);
      break;
    case K::Rewarded: break;  // the page opens on closing, reward or not
    default: context_.trace(std::string("adverts: ") + kindOf(e)); break;
  }
}

void Ads::onFailedReceiveAd(const rt::AdEvent& e) {
  // The failure, for the developers' trace.
  context_.trace("adverts: failed to receive (" + e.type + ": " + e.reason + (e.interstitial ? ", interstitial" : "") +
                 (e.rewarded ? ", rewarded video" : "") + ")");
  // A failed interstitial is loaded again; a failed banner's type is shown in `ftxt`. Each retry is asked for here, on the service's own failure event, so a service that
  // fails everything sets the pace itself and never makes the game spin.
  if (e.interstitial) {
    preloadInterstitialAd();
  } else if (auto* ftxt = child("ftxt"); ftxt && ftxt->asTextField()) {
    ftxt->asTextField()->setText(e.type);
  }
  // A failed rewarded video is loaded again, until a watched one has opened the walkthrough for good.
  if (!MyVar::screenDismiss && e.rewarded) preloadRewardedVideoAd();
  // During play a failed banner falls back to the standard size.
  if (e.type == "FAILED_TO_RECEIVE_AD" && gametimeStart) showAdBottomCenter();
}

void Ads::onScreenDismissed(const rt::AdEvent& e) {
  context_.trace(std::string("adverts: dismissed") + (e.rewarded ? " (rewarded video)" : ""));
  preloadInterstitialAd();
  if (!MyVar::screenDismiss && e.rewarded) preloadRewardedVideoAd();
}

static rt::AdService* supportedAds(GameContext& c) {
  rt::AdService* ads = c.services.ads;
  return ads && ads->supported() ? ads : nullptr;
}

void Ads::showSmartBanner() {
  if (auto* ads = supportedAds(context_)) {
    context_.trace("adverts: banner requested (full width, bottom centre)");
    ads->showBanner(rt::BannerKind::Smart, rt::HAlign::Center, rt::VAlign::Bottom);
  }
}

void Ads::showAdBottomCenter() {
  if (auto* ads = supportedAds(context_)) {
    context_.trace("adverts: banner requested (standard, bottom centre)");
    ads->showBanner(rt::BannerKind::Standard, rt::HAlign::Center, rt::VAlign::Bottom);
  }
}

void Ads::destroyAd() {
  if (auto* ads = supportedAds(context_)) {
    context_.trace("adverts: banner removed");
    ads->removeBanner();
  }
}

void Ads::loadInterstitial(bool showWhenLoaded) {
  if (auto* ads = supportedAds(context_)) {
    context_.trace(std::string("adverts: interstitial requested") + (showWhenLoaded ? ", to show when loaded" : ""));
    if (!ads->loadInterstitial(settings::ita, showWhenLoaded))
      context_.trace("adverts: interstitial still loading; request dropped");
  }
}

void Ads::preloadInterstitialAd() { loadInterstitial(false); }

void Ads::showInterstitialAd() { loadInterstitial(true); }

void Ads::preloadRewardedVideoAd() {
  if (auto* ads = supportedAds(context_)) {
    context_.trace("adverts: rewarded video requested");
    if (!ads->loadRewarded(settings::mta, false)) context_.trace("adverts: rewarded video still loading; request dropped");
  }
}

void Ads::showPendingInterstitial() {
  if (auto* ads = supportedAds(context_)) {
    if (ads->interstitialReady()) ads->showInterstitial();
    else context_.trace("adverts: no interstitial ready to show");
  }
}

void Ads::showPendingRewardedVideo() {
  if (auto* ads = supportedAds(context_)) {
    if (ads->rewardedReady()) ads->showRewarded();
    else context_.trace("adverts: no rewarded video ready to show");
  }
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

void Ads::showCountdown() {
  auto* txt = child("txt1") ? child("txt1")->asTextField() : nullptr;
  if (!txt) return;
  // Whole seconds; a count beyond what a whole number can hold shows its nearest end.
  constexpr double lowest = std::numeric_limits<int>::min(), highest = std::numeric_limits<int>::max();
  const double seconds = std::isnan(timeCnt) ? 0 : std::clamp(timeCnt, lowest, highest);
  txt->setText(std::to_string(static_cast<int>(seconds)));
}

void Ads::timerFun() {
  rt::Clip* nMc = rt::asClip(child("nMc"));
  const bool breakRunning = nMc && nMc->currentLabel() == "adv";
  if (!gametimeStart || timedeactive || gametimePause || MyVar::monVal || MyVar::Hint_clicked || gameStatus ||
      breakRunning)
    return;
  timeCnt -= 1;
  showCountdown();
  if (timeCnt <= 0) {
    timeCnt = 300;
    if (nMc) nMc->gotoAndStop("adv");
    startCountdownInterval();
  }
}

}  // namespace game
