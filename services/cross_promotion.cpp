/*
 * On frame 1, hooks up a press handler that plays the button sound and then opens the promotion
 * page, each only if its service is present.
 */
#include "services/cross_promotion.h"

#include "settings/settings.h"
#include "shell/ads.h"

namespace game::services {

void plystorefun(GameContext& context) {
  if (rt::Browser* browser = context.services.browser) browser->open(settings::promoPage);
}

CrossPromotion::CrossPromotion(rt::Runtime& runtime, const rt::Symbol& symbol, GameContext& context)
    : rt::Clip(runtime, symbol) {
  addFrameScript(1, [this, &context] {
    stop();
    rt::DisplayObject* store = child("store");
    if (!store) return;
    store->buttonMode = true;
    store->tabEnabled = false;
    // Cleared first, so that running frame 1 again leaves one handler, not two.
    store->offAll(rt::EventType::Press);
    store->on(rt::EventType::Press, [&context](rt::Event&) {
      if (context.ads) context.ads->playSound("Button");
      plystorefun(context);
    });
  });
}

}  // namespace game::services
