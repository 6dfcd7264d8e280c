#include "shell/subsystems.h"

#include "inventory/install.h"
#include "puzzles/install_locks_and_set_pieces.h"
#include "rooms/install.h"

namespace game {

void installSubsystems(rt::BehaviourRegistry& registry, GameContext& context) {
  inv::installInventory(context);
  rooms::installRooms(registry, context);
  puzzles::installLocksAndSetPieces(registry, context);
}

}  // namespace game
