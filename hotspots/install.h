// The hotspots in the game: their behaviour classes, the start-up check of the rows and their
// links of the item chain.
#pragma once
#include <vector>

#include "runtime/symbol.h"
#include "shell/game_context.h"

namespace game::hotspots {

void installHotspots(rt::BehaviourRegistry& registry, GameContext& context);

// One link of the item chain for every row that takes or hands out an item.
std::vector<ItemLink> hotspotItemLinks();

}  // namespace game::hotspots
