/*
 * Connects the rooms to the running game in both directions. ShellRoomsHost answers what the rooms
 * ask, taking state from MyVar and the rest from the shell's root clip, while RoomsForShell passes
 * the shell's calls on to the navigation and the scene index. installRooms creates one host and
 * gives it to the clip factories and the navigation alike, so they all act on the same state.
 */
#include "rooms/install.h"

#include <memory>

#include "rooms/behaviours.h"
#include "rooms/my_var_host.h"
#include "rooms/navigation.h"
#include "rooms/room_table.h"
#include "rooms/scene_index.h"
#include "rooms/tower_map.h"
#include "shell/ads.h"
#include "state/my_var.h"

namespace game::rooms {

namespace {

// The rooms' host in the running game: MyVar for the state, the shell for the rest.
class ShellRoomsHost : public MyVarRoomsHost {
 public:
  // The context is kept by reference and must outlive the host. Its ads pointer is read afresh on
  // each call and may be null: queries then give null or an empty string, and actions do nothing.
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
    // This runs on each entry to the main room; without clearing the old handlers, one press would
    // call rateBoxFun once per visit.
    rate->offAll(rt::EventType::Press);
    rate->on(rt::EventType::Press, [ads](rt::Event&) { ads->rateBoxFun(); });
  }

 private:
  GameContext& context_;
};

// What the shell calls of the rooms.
class RoomsForShell : public RoomsPort {
 public:
  RoomsForShell(std::shared_ptr<ShellRoomsHost> host, std::shared_ptr<Navigation> nav)
      : host_(std::move(host)), nav_(std::move(nav)) {}
  // The result is dropped, so a frame that is not a room's is silently ignored.
  void roomEntry(int frame) override { nav_->enterRoom(frame); }
  void Right_btnFun() override {
    rt::Event e;
    nav_->Right_btnFun(e);
  }
  void Left_btnFun() override {
    rt::Event e;
    nav_->Left_btnFun(e);
  }
  void drawTowerMap(rt::DisplayObject& map) override {
    // A display object of another type is left undrawn.
    if (auto* drawn = dynamic_cast<TowerMap*>(&map)) drawn->draw(MyVar::ZoomCount, visitedRooms(MyVar::so));
  }
  std::set<int> spotListsHolding(const rt::SymbolLibrary& library, const std::string& rootSymbol,
                                 const std::string& instance) const override {
    // A set, because an instance may stand in several spots of one room: spots 2 and 3 of the same
    // room give one list number. Places with spot 0, the room view, belong to no spot and are
    // skipped.
    std::set<int> lists;
    for (const InstancePlace& p : findInstance(library, rootSymbol, instance))
      if (p.room && p.spot) lists.insert(p.room->spotList);
    return lists;
  }

 private:
  std::shared_ptr<ShellRoomsHost> host_;  // the navigation refers to it
  // Declared after the host so that it is destroyed first, while the host it refers to still
  // exists.
  std::shared_ptr<Navigation> nav_;
};

}  // namespace

void installRooms(rt::BehaviourRegistry& registry, GameContext& context) {
  auto host = std::make_shared<ShellRoomsHost>(context);
  addRoomBehaviours(registry, host);
  installTowerMap(registry);
  context.sceneChecks.push_back(checkRoomScenes);
  auto nav = std::make_shared<Navigation>(*host);
  context.ports.rooms = std::make_shared<RoomsForShell>(host, nav);
}

}  // namespace game::rooms
