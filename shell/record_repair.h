// Mending a loaded save record from itself. A field that a damaged record could not give back
// starts as in a new game; for most fields that is harmless, but a few are implied by the others,
// and their new-game value would contradict them into a game that cannot end (a bolt cutter used
// up with its use undone, every held item gone while their pick-up flags stay set, a room whose
// spots can no longer be opened). Those are rebuilt from what the other fields say, by the item
// chain (what each part of the game uses up and retires once its flags are set):
//
//   - a progress flag: set when the inventory or a spot list shows what it does (its item picked
//     up and gone while the rest of its use is done; its spot retired), or when a use of its item
//     is done (the item was picked up);
//   - the inventory list: the items picked up and not used up;
//   - a spot list: its room's spots at the start, with the spots added and retired since.
//
// Each rebuilt field has one line in the developers' trace, in place of its "taken as missing".
#pragma once
#include <string>
#include <vector>

#include "runtime/services/store.h"
#include "runtime/symbol.h"
#include "shell/item_chain.h"
#include "shell/ports.h"
#include "state/save_record.h"

namespace game {

// The item chain with every spot change placed in the spot list it works on.
struct RepairData {
  std::vector<InventoryPort::Item> items;  // the item table, as the inventory gives it
  std::vector<ItemLink> links;  // SpotChange::list is never 0 here
  std::vector<std::string> problems;  // spot changes no list could be found for
};
// Places each link's own-controller spot changes by where its source stands in the scenes, as the
// rooms' port finds it.
RepairData repairData(const Ports& ports, const std::vector<ItemLink>& links, const rt::SymbolLibrary& library,
                      const std::string& rootSymbol);

// Rebuilds, in MyVar, what `report` names as unusable and the rest of the record implies, and notes
// each in `report`. `store` is the record as read (the damaged inventory's order is taken from it
// where it still names held items).
void repairRecord(const RepairData& data, const rt::Store& store, LoadReport& report);

// The inventory the flags imply: the items picked up and not used up, those `order` names first in
// its order, the others newest first as far as the chain tells (highest item number first).
std::vector<int> impliedInventory(const RepairData& data, const std::vector<int>& order = {});
// The spot list MArr<n> the flags imply: its first contents, with the spots added and retired.
std::vector<int> impliedSpots(const RepairData& data, int n);

}  // namespace game
