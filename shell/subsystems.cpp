#include "shell/subsystems.h"

#include "inventory/install.h"
#include "puzzles/install_final_door.h"
#include "rooms/install.h"
#include "shell/end_page.h"
#include "shell/play_clock.h"

namespace game {

void installSubsystems(rt::BehaviourRegistry& registry, GameContext& context) {
  inv::installInventory(context);
  rooms::installRooms(registry, context);
  installPlayClock(context);
  installEndPage(context);
  puzzles::installFinalDoor(registry, context);
}

}  // namespace game
