#include "rooms/install.h"

#include <memory>

#include "rooms/behaviours.h"
#include "rooms/my_var_host.h"
#include "rooms/navigation.h"
#include "rooms/tower_map.h"
#include "shell/ads.h"

namespace game::rooms {

namespace {

// The rooms' host in the running game: MyVar for the state, the shell for the rest.
class ShellRoomsHost : public MyVarRoomsHost {
 public:
  explicit ShellRoomsHost(GameContext& context) : context_(context) {}
  rt::Clip* root() override { return context_.ads; }
  std::string rightTarget() const override { return context_.ads ? context_.ads->Rstr : std::string(); }
  std::string leftTarget() const override { return context_.ads ? context_.ads->Tstr : std::string(); }
  void setTargets(const std::string& right, const std::string& left) override {
    if (!context_.ads) return;
    context_.ads->Rstr = right;
    context_.ads->Tstr = left;
  }
  void playSound(const std::string& name) override {
    if (context_.ads) context_.ads->playSound(name);
  }
  void firstEntrySetup() override {
    if (context_.ads) context_.ads->coomonfunscalls();
  }
  void wireRateButton() override {
    Ads* ads = context_.ads;
    rt::DisplayObject* rate = ads ? ads->part("rateBtn") : nullptr;
    if (!rate) return;
    rate->buttonMode = true;
    rate->tabEnabled = false;
    rate->offAll(rt::EventType::Press);
    rate->on(rt::EventType::Press, [ads](rt::Event&) { ads->rateBoxFun(); });
  }

 private:
  GameContext& context_;
};

}  // namespace

void installRooms(rt::BehaviourRegistry& registry, GameContext& context) {
  auto host = std::make_shared<ShellRoomsHost>(context);
  addRoomBehaviours(registry, host);
  installTowerMap(registry);
  context.sceneChecks.push_back(checkRoomScenes);
  auto nav = std::make_shared<Navigation>(*host);
  context.hooks.roomEntry = [nav, host](Ads&, int frame) { nav->enterRoom(frame); };
  context.hooks.Right_btnFun = [nav, host](Ads&) {
    rt::Event e;
    nav->Right_btnFun(e);
  };
  context.hooks.Left_btnFun = [nav, host](Ads&) {
    rt::Event e;
    nav->Left_btnFun(e);
  };
}

}  // namespace game::rooms
