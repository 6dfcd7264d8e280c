// What every part of the game reaches: the runtime, the outside services, the root, the checks and
// item links the subsystems add, and the ports through which the shell calls the subsystems.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "runtime/runtime.h"
#include "runtime/services/services.h"
#include "runtime/symbol.h"
#include "shell/item_chain.h"
#include "shell/ports.h"

namespace inv {
class Inventory;
}

namespace game {

class Ads;
class ConnectionGuard;

struct GameContext {
  rt::Runtime* runtime = nullptr;
  rt::Services services;
  // Set by the composition root before the game starts (Game::start refuses a game without one).
  Ports ports;
  // The shell's own connection check, on frame 1, every network change and the probe clip.
  std::shared_ptr<ConnectionGuard> connection;
  // Checks of the loaded scene data, one a subsystem, run before play starts; each throws
  // rt::SceneError naming the file and symbol at fault.
  std::vector<std::function<void(const rt::SymbolLibrary&)>> sceneChecks;
  // What each subsystem's install adds to the item chain; checked at start-up once every
  // subsystem is installed.
  std::vector<ItemLink> itemLinks;
  // What subsystems keep for the game's whole life (their listeners on the outside services).
  std::vector<std::shared_ptr<void>> keptForTheGame;
  Ads* ads = nullptr;  // the root, while it exists
  // The inventory's operations (subtakeInv, coomonremo, PanelSpliceFun, ...), called by the
  // hotspots, the inspection panel and the puzzles.
  std::shared_ptr<inv::Inventory> inventory;
  void trace(const std::string& line) const {
    if (runtime) runtime->trace(line);
  }
};

}  // namespace game
