#include "shell/subsystems.h"

#include "inventory/inspection_install.h"
#include "hotspots/install.h"
#include "inventory/install.h"
#include "puzzles/install_locks_and_set_pieces.h"
#include "puzzles/install_swap_and_pieces.h"
#include "rooms/install.h"
#include "services/install.h"

namespace game {

void installSubsystems(rt::BehaviourRegistry& registry, GameContext& context) {
  inv::installInventory(context);
  inv::installInspection(registry, context);
  rooms::installRooms(registry, context);
  puzzles::installSwapAndPieces(registry, context);
  puzzles::installLocksAndSetPieces(registry, context);
  services::installServices(registry, context);
  hotspots::installHotspots(registry, context);
}

}  // namespace game
