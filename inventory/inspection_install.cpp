/*
 * Joins the inspection panel to the running game by way of the game context. The host looks the
 * inventory and the shell up in the context at each call, so it follows whatever stands there at
 * that moment, and the context must outlive the host.
 */
#include "inventory/inspection_install.h"

#include <memory>

#include "inventory/inspection.h"
#include "shell/ads.h"

namespace inv {

namespace {

// The panel's host in the running game: the one inventory and the shell's input lock.
class ShellInspectionHost : public InspectionHost {
 public:
  explicit ShellInspectionHost(game::GameContext& context) : context_(context) {}
  Inventory* inventory() override { return context_.inventory.get(); }
  void DisabledFunc() override {
    // With no shell in the context, locking and unlocking do nothing.
    if (context_.ads) context_.ads->DisabledFunc();
  }
  void EnabledFunc() override {
    if (context_.ads) context_.ads->EnabledFunc();
  }

 private:
  game::GameContext& context_;
};

}  // namespace

void installInspection(rt::BehaviourRegistry& registry, game::GameContext& context) {
  addInspectionBehaviours(registry, std::make_shared<ShellInspectionHost>(context));
  // The check is only handed over here; it does not run during this call.
  context.sceneChecks.push_back(checkInspectionScenes);
  for (game::ItemLink& link : recipeLinks()) context.itemLinks.push_back(std::move(link));
}

}  // namespace inv
