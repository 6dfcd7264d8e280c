/*
 * Ends play in steps: countdown, sound and banner stop first, then the results are written and
 * `again_btn` is armed to call playNow.
 */
#include "shell/end_page.h"

#include "shell/ads.h"
#include "shell/play_clock.h"
#include "state/my_var.h"

namespace game {

namespace {

void clearCountdown(Ads& ads) {
  if (ads.tInt) ads.runtime()->clearTimer(ads.tInt);
  ads.tInt = 0;
}

void showText(Ads& ads, const char* name, const std::string& text) {
  rt::DisplayObject* o = ads.findDeep(name);
  if (rt::TextField* field = o ? o->asTextField() : nullptr) field->setText(text);
}

}  // namespace

void endPage(Ads& ads) {
  // Cleared first because a banner failure reported while this is true requests a standard banner,
  // which would then appear over the end page.
  ads.gametimeStart = false;
  clearCountdown(ads);
  ads.stopAllSounds();
  rt::DisplayObject* again = ads.child("again_btn");
  if (again) again->tabEnabled = false;
  ads.destroyAd();
  // The score as a plain decimal, and beside it how long the escape took.
  showText(ads, "total_txt", std::to_string(ads.score));
  showText(ads, "played_txt", clockText(ads.timerunss));
  if (again) {
    again->buttonMode = true;
    // If the page is entered again with the same button, a second handler would make one press
    // call playNow twice.
    again->offAll(rt::EventType::Press);
    again->on(rt::EventType::Press, [&ads](rt::Event&) { ads.playNow(); });
  }
}

}  // namespace game
