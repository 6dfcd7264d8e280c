// The rooms plugged into the game: their behaviour classes and scene check, and the shell's rooms
// port (the room frames' script, the arrows, the tower map, where an instance stands).
#pragma once
#include "runtime/symbol.h"
#include "shell/game_context.h"

namespace game::rooms {

void installRooms(rt::BehaviourRegistry& registry, GameContext& context);

}  // namespace game::rooms
