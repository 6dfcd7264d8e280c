// The cross-promotion button clip `promo`: on its frame 1 it arms its child `store`, whose press
// opens the store page of our sister game (`plystorefun`).
#pragma once
#include "runtime/display_object.h"
#include "shell/game_context.h"

namespace game::services {

void plystorefun(GameContext& context);

class CrossPromotion : public rt::Clip {
 public:
  CrossPromotion(rt::Runtime& runtime, const rt::Symbol& symbol, GameContext& context);
};

}  // namespace game::services
