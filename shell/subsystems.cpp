#include "shell/subsystems.h"

#include "rooms/install.h"

namespace game {

void installSubsystems(rt::BehaviourRegistry& registry, GameContext& context) {
  rooms::installRooms(registry, context);
}

}  // namespace game
