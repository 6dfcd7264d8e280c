// What the shell calls in the subsystems above it. Each port is declared here, implemented in its
// subsystem and set once, before the game starts, by the composition root (composition/): the
// shell never includes a subsystem's header. A game started with a port unset stops at start-up
// with an error naming the port (Game::start), so no part of the screen flow silently does nothing.
#pragma once
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/display_object.h"
#include "runtime/services/ads.h"
#include "runtime/symbol.h"
#include "state/save_record.h"

namespace game {

// The inventory: the strip of held items on the room screens.
class InventoryPort {
 public:
  virtual ~InventoryPort() = default;
  // Prepares the item children of the strip (`inventrys`), on the first entry of a game.
  virtual void inventrys() = 0;
  // Lays the held items out on the slot markers and arms the scroll arrows.
  virtual void layoutInventory() = 0;
  // The inventory's own per-game fields back to their start.
  virtual void resetInventory() = 0;
  // Deselects the selected item and closes the inspection panel (`panMdFun`).
  virtual void panMdFun() = 0;
  // The inventory's part of the save record, over its own fields: written and read with the
  // shell's part (shell/ads_fields.h).
  virtual Record recordPart() = 0;

  // One item of the item table as the save record's repair reads it.
  struct Item {
    int number = 0;
    std::string_view flag;  // the flag its pick-up sets
  };
  // Every item of the game, by number.
  virtual const std::vector<Item>& items() const = 0;
};

// The rooms: room entry, the arrows and the tower map.
class RoomsPort {
 public:
  virtual ~RoomsPort() = default;
  // The script of a room frame (stop, record the room, arrows, first-entry setup).
  virtual void roomEntry(int frame) = 0;
  // The presses on the arrows.
  virtual void Right_btnFun() = 0;
  virtual void Left_btnFun() = 0;
  // Draws the tower map `map` for the room the player stands in, if `map` is the map clip.
  virtual void drawTowerMap(rt::DisplayObject& map) = 0;
  // The spot lists (n of MArr<n>) of the rooms whose close-up views hold an instance named
  // `instance`, in the scenes under `rootSymbol`.
  virtual std::set<int> spotListsHolding(const rt::SymbolLibrary& library, const std::string& rootSymbol,
                                         const std::string& instance) const = 0;
};

// The walkthrough offer behind the walk button.
class WalkthroughPort {
 public:
  virtual ~WalkthroughPort() = default;
  // Tap on `walk_btn`: the offer of a rewarded video, or the page at once.
  virtual void walk_fun() = 0;
  // The advertising service's event that a rewarded video closed.
  virtual void onRewardedVideoClosed(const rt::AdEvent& event) = 0;
};

// The ports as the composition root sets them.
struct Ports {
  std::shared_ptr<InventoryPort> inventory;
  std::shared_ptr<RoomsPort> rooms;
  std::shared_ptr<WalkthroughPort> walkthrough;

  // The names of the ports still unset, in declaration order.
  std::vector<std::string> missing() const {
    std::vector<std::string> names;
    if (!inventory) names.push_back("inventory");
    if (!rooms) names.push_back("rooms");
    if (!walkthrough) names.push_back("walkthrough");
    return names;
  }
};

// A game started without every port set.
class MissingPortError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace game
