// The game's subsystems each add their behaviour classes and fill their shell hooks here.
#pragma once
#include "runtime/symbol.h"
#include "shell/game_context.h"

namespace game {

// Calls every subsystem's install function (inventory/, rooms/, ...).
void installSubsystems(rt::BehaviourRegistry& registry, GameContext& context);

}  // namespace game
