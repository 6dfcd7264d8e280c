#include "services/advert_break.h"

#include "shell/ads.h"

namespace game::services {

AdvertBreak::AdvertBreak(rt::Runtime& runtime, const rt::Symbol& symbol, GameContext& context)
    : rt::Clip(runtime, symbol) {
  addFrameScript(kIdleFrame, [this, &context] {
    stop();
    // For good: touches pass to the room below, during a break as well.
    mouseEnabled = false;
    mouseChildren = false;
    // The room screens are built anew by start play and continue: their countdown pill shows the
    // seconds left from its first frame, not only from the first counted second.
    if (context.ads) context.ads->showCountdown();
  });
  addFrameScript(kEndsFrame, [this, &context] {
    stop();
    if (context.ads) {
      context.ads->showSmartBanner();
      // The pill showed 0 under the break; the countdown stands at 300 again.
      context.ads->showCountdown();
    }
  });
  addFrameScript(kLastFrame, [this] { stop(); });
}

BreakAnimation::BreakAnimation(rt::Runtime& runtime, const rt::Symbol& symbol, GameContext& context)
    : rt::Clip(runtime, symbol) {
  addFrameScript(kRequestFrame, [this, &context] {
    Ads* ads = context.ads;
    if (!ads) return;
    ads->showInterstitialAd();
    // One countdown interval at a time: the running one is cleared first.
    ads->startCountdownInterval();
    // The last thing: the move takes this animation off the stage.
    if (rt::Clip* breakClip = rt::asClip(parent())) breakClip->gotoAndStop("ends");
  });
}

}  // namespace game::services
