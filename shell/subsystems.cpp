#include "shell/subsystems.h"

#include "inventory/install.h"
#include "puzzles/install_final_door.h"
#include "rooms/install.h"
#include "shell/connectivity.h"
#include "shell/end_page.h"
#include "shell/lifecycle.h"
#include "shell/menus.h"
#include "shell/play_clock.h"

namespace game {

void installSubsystems(rt::BehaviourRegistry& registry, GameContext& context) {
  inv::installInventory(context);
  rooms::installRooms(registry, context);
  installPlayClock(context);
  installEndPage(context);
  installMenus(registry, context);
  installLifecycle(context);
  installConnectivity(registry, context);
  puzzles::installFinalDoor(registry, context);
}

}  // namespace game
