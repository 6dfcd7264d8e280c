// The final door's behaviour class and its scene check.
#pragma once
#include "runtime/symbol.h"
#include "shell/game_context.h"

namespace game::puzzles {

// Registers "FinalDoor" and checks at start-up that a `finaldoor` is placed and that its symbol
// ends on frame 79 with "end" on 2.
void installFinalDoor(rt::BehaviourRegistry& registry, game::GameContext& context);
// The check alone, for the tests.
void checkFinalDoorScenes(const rt::SymbolLibrary& library);

}  // namespace game::puzzles
