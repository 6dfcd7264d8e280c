#include "shell/subsystems.h"

#include "inventory/install.h"
#include "rooms/install.h"
#include "services/install.h"

namespace game {

void installSubsystems(rt::BehaviourRegistry& registry, GameContext& context) {
  inv::installInventory(context);
  rooms::installRooms(registry, context);
  services::installServices(registry, context);
}

}  // namespace game
