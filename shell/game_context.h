// What every part of the game reaches: the runtime, the outside services, the save store, the
// root, and the hooks through which subsystems plug into the shell.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "runtime/runtime.h"
#include "runtime/services/services.h"
#include "runtime/symbol.h"
#include "shell/item_chain.h"
#include "state/save_record.h"

namespace inv {
class Inventory;
}

namespace game {

class Ads;

// Operations that later subsystems give the shell. Each is called where the screen flow calls it;
// while one is unset the shell does nothing at that point.
struct ShellHooks {
  // Inventory: prepare the 72 item children (`inventrys`), lay the list out on the slot markers,
  // and reset the inventory's own per-game fields.
  std::function<void(Ads&)> inventrys;
  std::function<void(Ads&)> layoutInventory;
  std::function<void(Ads&)> resetInventory;
  // Rooms: the script of room frame 4..11 (stop, record the room, arrows, first-entry setup).
  // Unset, a room frame stops, records the room and runs the first-entry setup.
  std::function<void(Ads&, int frame)> roomEntry;
  // Rooms: the presses on the arrows (`Right_btnFun`, `Left_btnFun`).
  std::function<void(Ads&)> Right_btnFun;
  std::function<void(Ads&)> Left_btnFun;
  // Play clock: one second of play (`gametimer`), and the end page's entry.
  std::function<void(Ads&)> gametimer;
  std::function<void(Ads&)> endPage;
  // Menus: the in-game menu (`menubtnFun`), home (`mg_btn`), the title menu (`menubtn1`).
  std::function<void(Ads&)> menubtnFun;
  std::function<void(Ads&)> mg_btn;
  std::function<void(Ads&)> titleMenu;
  // Walkthrough offer (`walk_fun`), and the advertising service's event that a rewarded video
  // closed (`onRewardedVideoClosed`).
  std::function<void(Ads&)> walk_fun;
  std::function<void(Ads&, const rt::AdEvent&)> onRewardedVideoClosed;
  // Connectivity and lifecycle: the connection check, and the handlers of the application's
  // activate (stage and application), deactivate and key-down events.
  std::function<void(Ads&)> connectionCheck;
  std::function<void(Ads&)> onResume;
  std::function<void(Ads&)> handleActivate;
  std::function<void(Ads&)> handleDeactivate;
  std::function<void(Ads&, const std::string& key)> handleKeys;
};

struct GameContext {
  rt::Runtime* runtime = nullptr;
  rt::Services services;
  ShellHooks hooks;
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
  // The inventory's part of the save record, over its own fields: written and read with the
  // shell's part (shell/ads_fields.h).
  Record inventoryRecord;
  void trace(const std::string& line) const {
    if (runtime) runtime->trace(line);
  }
};

}  // namespace game
