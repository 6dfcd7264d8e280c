// The inventory plugged into the game: the shell's hooks for the first-entry setup and the
// per-game reset, and the one Inventory that the hotspots and puzzles reach through the context.
#pragma once
#include "shell/game_context.h"

namespace inv {

void installInventory(game::GameContext& context);

}  // namespace inv
