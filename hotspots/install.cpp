#include "hotspots/install.h"

#include <memory>
#include <string>

#include "inventory/answer.h"
#include "hotspots/hotspots_host.h"
#include "hotspots/kinds.h"
#include "hotspots/scene_check.h"
#include "inventory/inventory.h"
#include "inventory/item_table.h"
#include "rooms/spot_controller.h"
#include "shell/ads.h"
#include "state/my_var.h"

namespace game::hotspots {

namespace {

// The hotspots' host in the running game: MyVar for the flags, the inventory and the shell from
// the context, and the rooms' spot controller for the clip that holds a close-up view.
class GameHotspotsHost : public HotspotsHost {
 public:
  explicit GameHotspotsHost(GameContext& context) : context_(context) {}

  bool flag(std::string_view name) const override {
    const bool* f = MyVar::flag(name);
    if (!f) context_.trace("hotspots: no flag '" + std::string(name) + "' in the game state");
    return f && *f;
  }
  void setFlag(std::string_view name) override {
    if (bool* f = MyVar::flag(name)) *f = true;
    else context_.trace("hotspots: no flag '" + std::string(name) + "' in the game state");
  }
  rt::Clip* itemClip(int n) override { return context_.inventory ? context_.inventory->itemClip(n) : nullptr; }
  bool anyItemSelected() override {
    return inv::anyItemSelected([this](int n) { return itemClip(n); });
  }
  void coomonremo() override {
    if (context_.inventory) context_.inventory->coomonremo();
  }
  void subtakeInv(rt::DisplayObject* clip, int n) override {
    if (context_.inventory) context_.inventory->subtakeInv(clip, n);
  }
  void DisabledFunc() override {
    if (context_.ads) context_.ads->DisabledFunc();
  }
  void EnabledFunc() override {
    if (context_.ads) context_.ads->EnabledFunc();
  }
  void arrSpliceFun(rt::DisplayObject* controller, int k) override {
    if (auto* dor = dynamic_cast<rooms::SpotController*>(controller)) dor->arrSpliceFun(k);
    else context_.trace("hotspots: retire " + std::to_string(k) + " outside a spot controller");
  }
  void endFun(rt::DisplayObject* controller) override {
    if (auto* dor = dynamic_cast<rooms::SpotController*>(controller)) dor->endFun();
  }
  rt::Clip* root() override { return context_.ads; }
  void trace(std::string_view line) override { context_.trace(std::string(line)); }

 private:
  GameContext& context_;
};

}  // namespace

std::vector<ItemLink> hotspotItemLinks() {
  std::vector<ItemLink> links;
  for (const HotspotRow& row : hotspotRows()) {
    ItemLink link{std::string(row.name), {}, {}};
    if (row.kind == Kind::UseItem) {
      link.takes.push_back(row.item);
      // As mc_fun1 removes it: at the use, after the group's last use, or not at all.
      if (row.variant == Variant::Shared) link.spends.push_back({row.item, AllFlags(row.group.begin(), row.group.end())});
      else if (row.variant != Variant::ItemStays) link.spends.push_back({row.item, {std::string(row.flag)}});
    }
    if (row.reward) link.gives.push_back(row.reward);
    // The spot goes with the reward's pick-up, or at the unlock of a target that shuts its spot.
    if (row.retire) {
      const std::string_view when = row.variant == Variant::ClosesSpot || row.rewardFlag.empty() ? row.flag : row.rewardFlag;
      link.spots.push_back({0, row.retire, {std::string(when)}});
    }
    if (!link.takes.empty() || !link.gives.empty()) links.push_back(std::move(link));
  }
  return links;
}

void installHotspots(rt::BehaviourRegistry& registry, GameContext& context) {
  addHotspotBehaviours(registry, std::make_shared<GameHotspotsHost>(context));
  context.sceneChecks.push_back(checkHotspotScenes);
  for (ItemLink& link : hotspotItemLinks()) context.itemLinks.push_back(std::move(link));
}

}  // namespace game::hotspots
