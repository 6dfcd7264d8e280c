/*
 * Turns each interval tick that counts into one more second of play time, a refreshed time display
 * and added score.
 */
#include "shell/play_clock.h"

#include "shell/ads.h"
#include "state/my_var.h"

namespace game {

namespace {
std::string twoDigits(int n) {
  std::string s = std::to_string(n);
  return s.size() < 2 ? "0" + s : s;
}
}  // namespace

// Integer division and remainder split the total: 125 gives 2 and 5, shown as 02:05.
std::string clockText(int seconds) { return twoDigits(seconds / 60) + ":" + twoDigits(seconds % 60); }

bool clockCounts(const Ads& ads) {
  return ads.gametimeStart && !ads.timedeactive && !ads.gametimePause && !MyVar::monVal && !MyVar::Hint_clicked;
}

void gametimer(Ads& ads) {
  // A refused tick changes nothing, so a held clock earns no score either.
  if (!clockCounts(ads)) return;
  ads.timerunss += 1;
  ads.min = twoDigits(ads.timerunss / 60);
  ads.sec = twoDigits(ads.timerunss % 60);
  ads.score += kPointsPerSecond;
  if (rt::DisplayObject* txt = ads.child("timer_txt"); txt && txt->asTextField())
    txt->asTextField()->setText(ads.min + ":" + ads.sec);
}

}  // namespace game
