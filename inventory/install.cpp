#include "inventory/install.h"

#include <memory>

#include "inventory/inventory.h"
#include "inventory/item_table.h"
#include "shell/ads.h"

namespace inv {

namespace {

// The inventory's host in the running game: the shell `Ads`.
class ShellInventoryHost : public InventoryHost {
 public:
  explicit ShellInventoryHost(game::GameContext& context) : context_(context) {}
  rt::Clip* inventoryRoot() override { return context_.ads; }
  void DisabledFunc() override {
    if (context_.ads) context_.ads->DisabledFunc();
  }
  void EnabledFunc() override {
    if (context_.ads) context_.ads->EnabledFunc();
  }
  void playSound(const std::string& asset) override {
    if (context_.ads) context_.ads->playSound(asset);
  }
  void stopPlayClock() override {
    game::Ads* ads = context_.ads;
    if (!ads || !ads->gid) return;
    ads->runtime()->clearTimer(ads->gid);
    ads->gid = 0;
  }
  void markGameFinished() override {
    if (context_.ads) context_.ads->gameStatus = true;
  }

 private:
  game::GameContext& context_;
};

// Owns the host next to the inventory that refers to it.
struct Installed {
  explicit Installed(game::GameContext& context) : host(context), inventory(host) {}
  ShellInventoryHost host;
  Inventory inventory;
};

// What the shell calls of the inventory.
class InventoryForShell : public game::InventoryPort {
 public:
  explicit InventoryForShell(std::shared_ptr<Inventory> inventory) : inventory_(std::move(inventory)) {}
  void inventrys() override { inventory_->inventrys(); }
  // The layout of the restore; the arrows are armed with it, since the strip is new whenever the
  // first-entry setup runs.
  void layoutInventory() override {
    inventory_->loopFun();
    inventory_->armArrows();
  }
  void resetInventory() override { inventory_->resetFields(); }
  void panMdFun() override { inventory_->panMdFun(); }
  game::Record recordPart() override { return inventory_->recordPart(); }
  const std::vector<Item>& items() const override {
    static const std::vector<Item> table = [] {
      std::vector<Item> out;
      for (const inv::Item& item : kItems) out.push_back({item.number, item.flag});
      return out;
    }();
    return table;
  }

 private:
  std::shared_ptr<Inventory> inventory_;
};

}  // namespace

void installInventory(game::GameContext& context) {
  auto installed = std::make_shared<Installed>(context);
  std::shared_ptr<Inventory> inventory(installed, &installed->inventory);
  context.inventory = inventory;
  context.ports.inventory = std::make_shared<InventoryForShell>(inventory);
}

}  // namespace inv
