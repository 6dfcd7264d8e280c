/*
 * Holds the clip on frame 1 for the 4000 ms wait while adverts preload and the bar fills, then
 * plays on to a pending interstitial at frame 245 and the title page at frame 250.
 */
#include "shell/intro.h"

#include "shell/ads.h"

namespace game {

Intro::Intro(rt::Runtime& runtime, const rt::Symbol& symbol, GameContext& context)
    : rt::Clip(runtime, symbol), context_(context) {
  addFrameScript(1, [this] {
    stop();
    if (Ads* ads = context_.ads) {
      ads->preloadRewardedVideoAd();
      ads->preloadInterstitialAd();
    }
    // The loading bar fills over the wait, from its left edge.
    if (auto* bar = child("bar")) {
      bar->scaleX = 0;
      runtime_->tweens().to(*bar, kWaitMs / 1000.0, [] { rt::TweenTo t; t.scaleX = 1; return t; }(), rt::Ease::Linear);
    }
    // The timer can outlast the clip, so it asks this handle whether the clip still exists.
    rt::Ref<rt::Clip> self(this);
    runtime_->setTimeout(kWaitMs, [self] {
      if (rt::Clip* intro = self.get()) intro->gotoAndPlay(2);
    });
  });
  addFrameScript(kInterstitialFrame, [this] {
    if (Ads* ads = context_.ads) ads->showPendingInterstitial();
  });
  addFrameScript(kLastFrame, [this] {
    stop();
    if (Ads* ads = context_.ads) ads->gotoAndStop("playpage");
  });
}

}  // namespace game
