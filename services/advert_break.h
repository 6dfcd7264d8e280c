// The advert break on the room screens: the clip `nMc` and its animation `ins`.
//
// `nMc` never takes a touch, so the room stays playable under a break. The countdown sends it to
// "adv", where `ins` plays from its frame 1 over the top bar's countdown pill; on frame 122 the
// animation asks for the interstitial, restarts the countdown's interval and moves `nMc` on to
// "ends", which puts the banner back. On its first frame and at "ends" the clip has the pill show
// the seconds left, so the pill is never empty and shows 300 again once a break is over.
#pragma once
#include "runtime/display_object.h"
#include "shell/game_context.h"

namespace game::services {

class AdvertBreak : public rt::Clip {
 public:
  AdvertBreak(rt::Runtime& runtime, const rt::Symbol& symbol, GameContext& context);
  static constexpr int kIdleFrame = 1, kEndsFrame = 3, kLastFrame = 5;
};

class BreakAnimation : public rt::Clip {
 public:
  BreakAnimation(rt::Runtime& runtime, const rt::Symbol& symbol, GameContext& context);
  // The frame on which the break's requests are made; the animation may run on past it.
  static constexpr int kRequestFrame = 122;
};

}  // namespace game::services
