#include "shell/subsystems.h"

#include <string>

#include "hotspots/install.h"
#include "inventory/inspection_install.h"
#include "inventory/install.h"
#include "puzzles/install_final_door.h"
#include "puzzles/install_locks_and_set_pieces.h"
#include "puzzles/install_swap_and_pieces.h"
#include "rooms/install.h"
#include "runtime/scene_loader.h"
#include "services/install.h"
#include "shell/connectivity.h"
#include "shell/credits.h"
#include "shell/end_page.h"
#include "shell/hover.h"
#include "shell/item_chain.h"
#include "shell/lifecycle.h"
#include "shell/menus.h"
#include "shell/play_clock.h"
#include "shell/quit_button.h"

namespace game {

void installSubsystems(rt::BehaviourRegistry& registry, GameContext& context) {
  // The shell's own parts.
  installPlayClock(context);
  installEndPage(context);
  installHover(registry);
  installMenus(registry, context);
  installCredits(registry);
  installQuitButton(registry, context);
  installLifecycle(context);
  installConnectivity(registry, context);
  // Inventory and inspection, rooms and spots, hotspots, puzzles and set pieces, adverts.
  inv::installInventory(context);
  inv::installInspection(registry, context);
  rooms::installRooms(registry, context);
  hotspots::installHotspots(registry, context);
  puzzles::installSwapAndPieces(registry, context);
  puzzles::installLocksAndSetPieces(registry, context);
  puzzles::installFinalDoor(registry, context);
  services::installServices(registry, context);
  // Last, once every subsystem has said what it takes and gives: the chain from the first item to
  // the last has no hole.
  context.sceneChecks.push_back([&context](const rt::SymbolLibrary&) {
    const std::vector<std::string> problems = itemChainProblems(context.itemLinks);
    if (problems.empty()) return;
    std::string message = "scenes: the item chain has holes:";
    for (const std::string& p : problems) message += "\n  " + p;
    throw rt::SceneError(message);
  });
}

}  // namespace game
