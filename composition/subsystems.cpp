#include "composition/subsystems.h"

#include "hotspots/install.h"
#include "inventory/inspection_install.h"
#include "inventory/install.h"
#include "puzzles/install_final_door.h"
#include "puzzles/install_locks_and_set_pieces.h"
#include "puzzles/install_swap_and_pieces.h"
#include "rooms/install.h"
#include "services/install.h"

namespace game {

void installSubsystems(rt::BehaviourRegistry& registry, GameContext& context) {
  // Inventory and inspection, rooms and spots, hotspots, puzzles and set pieces, adverts and the
  // walkthrough offer.
  inv::installInventory(context);
  inv::installInspection(registry, context);
  rooms::installRooms(registry, context);
  hotspots::installHotspots(registry, context);
  puzzles::installSwapAndPieces(registry, context);
  puzzles::installLocksAndSetPieces(registry, context);
  puzzles::installFinalDoor(registry, context);
  services::installServices(registry, context);
}

}  // namespace game
