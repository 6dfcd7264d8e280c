// The inventory plugged into the game: the shell's inventory port (first-entry setup, layout,
// per-game reset, deselection, the item table), and the one Inventory that the hotspots and
// puzzles reach through the context.
#pragma once
#include "shell/game_context.h"

namespace inv {

void installInventory(game::GameContext& context);

}  // namespace inv
