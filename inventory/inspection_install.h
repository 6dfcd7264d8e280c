// The inspection panel plugged into the game: its behaviour classes, the check of its scene data
// and its recipes' links in the item chain.
#pragma once
#include "runtime/symbol.h"
#include "shell/game_context.h"

namespace inv {

void installInspection(rt::BehaviourRegistry& registry, game::GameContext& context);

}  // namespace inv
