// Adverts, the walkthrough offer and the store links plugged into the game: the behaviour classes
// of the advert break, the walkthrough dialog and the cross-promotion clip, and the shell's
// walkthrough port (the walk button and a closed rewarded video).
#pragma once
#include "runtime/symbol.h"
#include "shell/game_context.h"

namespace game::services {

void installServices(rt::BehaviourRegistry& registry, GameContext& context);

}  // namespace game::services
