// The rooms plugged into the game: their behaviour classes, the room frames' script and the
// arrows' handlers on the shell.
#pragma once
#include "runtime/symbol.h"
#include "shell/game_context.h"

namespace game::rooms {

void installRooms(rt::BehaviourRegistry& registry, GameContext& context);

}  // namespace game::rooms
