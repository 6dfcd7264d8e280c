#include "shell/subsystems.h"

namespace game {

void installSubsystems(rt::BehaviourRegistry& registry, GameContext& context) {
  (void)registry;
  (void)context;
}

}  // namespace game
