// Script commands of the inventory strip:
//   select N              press item N in the strip, first scrolling with the arrows to its page
//   give N                item N picked up as its pick-up would: its flag, then the flight to slot 0
//   expect inventory N..  MyVar.array exactly, newest first (no numbers: empty)
#include <cmath>
#include <string>
#include <vector>

#include "app/script/commands.h"
#include "app/script/script.h"
#include "inventory/inventory.h"
#include "inventory/item_table.h"
#include "shell/ads.h"
#include "state/my_var.h"

namespace {

using script::Args;
using script::Context;
using script::ScriptError;

// Drives the inventory strip from a script and checks what it holds. A handler checks its
// arguments first, then reaches the running shell through the root clip and throws ScriptError
// when no game is up. held() turns MyVar::array into item numbers, and both `select` and `expect
// inventory` work from that list. `select` acts by touch alone, as a player would, while `give`
// writes the flag and calls the inventory itself. ctx.fail must not return: the code after it uses
// the pointers and slots it has just ruled on.
game::Ads& shellOf(Context& ctx) {
  auto* ads = dynamic_cast<game::Ads*>(ctx.rt().root());
  if (!ads) throw ScriptError("no game is running: 'launch' first");
  return *ads;
}

inv::Inventory& inventoryOf(Context& ctx) {
  game::Ads& ads = shellOf(ctx);
  if (!ads.context().inventory) throw ScriptError("the game has no inventory");
  return *ads.context().inventory;
}

int itemArg(const Args& a, size_t i) {
  const int n = a.integer(i);
  if (!inv::itemByNumber(n)) throw ScriptError(a.command + ": no item " + std::to_string(n) + " (items are 1 to " + std::to_string(inv::kItemCount) + ")");
  return n;
}

std::string showList(const std::vector<int>& list) {
  std::string out = "[";
  for (size_t i = 0; i < list.size(); ++i) out += (i ? ", " : "") + std::to_string(list[i]);
  return out + "]";
}

std::vector<int> held() {
  std::vector<int> out;
  // One number goes in per entry and none is skipped, so an index in this list is also the slot in
  // MyVar::array.
  for (const auto& e : game::MyVar::array) out.push_back(game::itemNumber(e, -1));
  return out;
}

void selectItem(Context& ctx, int n) {
  inv::Inventory& inventory = inventoryOf(ctx);
  const std::vector<int> list = held();
  int slot = -1;
  // There is no break, so an item held twice is taken at its higher slot: in [7, 3, 7] item 7
  // gives slot 2.
  for (size_t k = 0; k < list.size(); ++k)
    if (list[k] == n) slot = static_cast<int>(k);
  if (slot < 0) ctx.fail("item " + std::to_string(n) + " in the inventory", "inventory " + showList(list));
  rt::DisplayObject* strip = inventory.content();
  if (!strip) ctx.fail("the inventory strip on the screen", "no strip");

  // Five slots a page; the arrows take a second a page, under the input lock.
  const int page = slot / 5;
  // The page is read back from the strip before each press, so a press that did nothing is simply
  // repeated, up to eight times. Slot 7 is on page 1, reached when the strip stands at y = -kPage.
  for (int tries = 0; tries < 8; ++tries) {
    const int shown = static_cast<int>(std::lround(-strip->y / inv::Inventory::kPage));
    if (shown == page) break;
    ctx.tap(shown < page ? "@Up_Arr" : "@Down_Arr");
    ctx.wait(1100);
  }
  // The loop can also end by running out of tries, and it never looks at the result of the eighth
  // press.
  if (std::lround(-strip->y / inv::Inventory::kPage) != page)
    ctx.fail("item " + std::to_string(n) + " (slot " + std::to_string(slot) + ") within reach of the arrows",
             "the strip at y " + std::to_string(strip->y));
  const std::string path = "@md" + std::to_string(n);
  ctx.press(path);
  ctx.release(path);
}

void give(Context& ctx, int n) {
  inv::Inventory& inventory = inventoryOf(ctx);
  const inv::Item* item = inv::itemByNumber(n);
  // item needs no null check because itemArg has already refused numbers without an entry.
  bool* flag = game::MyVar::flag(item->flag);
  if (!flag) throw ScriptError("give: the game state has no flag " + std::string(item->flag));
  *flag = true;
  inventory.subtakeInv(nullptr, n);
}

void registerInventoryCommands() {
  script::addCommand("select", "select N", [](Context& ctx, const Args& a) {
    a.expectCount(1, 1);
    selectItem(ctx, itemArg(a, 0));
  });
  script::addCommand("give", "give N", [](Context& ctx, const Args& a) {
    a.expectCount(1, 1);
    give(ctx, itemArg(a, 0));
  });
  script::addCommand("expect inventory", "expect inventory N N ...", [](Context& ctx, const Args& a) {
    std::vector<int> want;
    for (size_t i = 0; i < a.size(); ++i) want.push_back(a.integer(i));
    // Called for its throw alone: MyVar::array is static and could be compared even with no game
    // running.
    shellOf(ctx);
    const std::vector<int> saw = held();
    if (saw != want) ctx.fail("inventory " + showList(want), "inventory " + showList(saw));
  });
}

}  // namespace

void script::addInventoryCommands() { registerInventoryCommands(); }
