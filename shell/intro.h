// The intro clip on the root's first frame: it waits 4000 ms with its loading bar filling, plays
// the studio's and the game's titles, and hands over to the title page on its last frame.
#pragma once
#include "runtime/display_object.h"
#include "shell/game_context.h"

namespace game {

class Intro : public rt::Clip {
 public:
  static constexpr double kWaitMs = 4000;
  static constexpr int kInterstitialFrame = 245, kLastFrame = 250;
  Intro(rt::Runtime& runtime, const rt::Symbol& symbol, GameContext& context);

 private:
  GameContext& context_;
};

}  // namespace game
