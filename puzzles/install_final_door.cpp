/*
 * Connects the door to the shell and the inventory, and checks that the scenes hold a door that
 * can play to its end. installFinalDoor registers a factory that gives each door the same host and
 * queues the scene check; the host passes the door's calls on to whatever ads object or inventory
 * the context holds at that moment, and drops them if there is none.
 */
#include "puzzles/install_final_door.h"

#include <memory>

#include "inventory/inventory.h"
#include "puzzles/final_door.h"
#include "runtime/scene_loader.h"
#include "shell/ads.h"

namespace game::puzzles {

namespace {

// The door's host in the running game: the shell and the inventory.
class ShellDoorHost : public FinalDoorHost {
 public:
  explicit ShellDoorHost(game::GameContext& context) : context_(context) {}
  void DisabledFunc() override {
    if (context_.ads) context_.ads->DisabledFunc();
  }
  void EnabledFunc() override {
    if (context_.ads) context_.ads->EnabledFunc();
  }
  void hideLeftButton() override {
    if (rt::DisplayObject* left = context_.ads ? context_.ads->child("Left_btn") : nullptr) left->visible = false;
  }
  void allremovedfuns() override {
    if (context_.inventory) context_.inventory->allremovedfuns();
  }
  void toEndPage() override {
    if (context_.ads) context_.ads->gotoAndStop("finalpages");
  }

 private:
  game::GameContext& context_;
};

constexpr const char* kDoorBehaviour = "FinalDoor";
constexpr const char* kDoorName = "finaldoor";

}  // namespace

void checkFinalDoorScenes(const rt::SymbolLibrary& library) {
  // Without a door placed somewhere the game can never be finished.
  bool placed = false;
  // The door is found by its child name, in any symbol. The symbol behind that name must also
  // carry the behaviour, or a clip without the door's scripts would stand there.
  for (const auto& [name, symbol] : library.symbols())
    for (const rt::ChildSpec& c : symbol.children)
      if (c.name == kDoorName) {
        const rt::Symbol* door = library.find(c.symbol);
        if (!door || door->behaviour != kDoorBehaviour)
          throw rt::SceneError(symbol.file + ": symbol '" + name + "', child '" + kDoorName +
                               "': must be a symbol with the behaviour " + kDoorBehaviour);
        placed = true;
      }
  if (!placed) throw rt::SceneError(std::string("scenes: no child named '") + kDoorName + "' places the final door");
  for (const auto& [name, symbol] : library.symbols()) {
    if (symbol.behaviour != kDoorBehaviour) continue;
    const std::string where = symbol.file + ": symbol '" + name + "': ";
    // The count must match exactly: the script that leads to the end page sits on frame 79, and
    // with 78 frames it would never run.
    if (symbol.frames != FinalDoor::kLastFrame)
      throw rt::SceneError(where + "the final door needs " + std::to_string(FinalDoor::kLastFrame) + " frames, not " +
                           std::to_string(symbol.frames));
    // The door jumps to this label by name, but the script that stops it there sits on frame 2, so
    // the two must agree.
    if (symbol.frameOf("end") != FinalDoor::kEndFrame)
      throw rt::SceneError(where + "the final door needs its label \"end\" on frame " +
                           std::to_string(FinalDoor::kEndFrame));
  }
}

void installFinalDoor(rt::BehaviourRegistry& registry, game::GameContext& context) {
  // Each door keeps a plain reference to the host; the shared pointer held by the factory keeps it
  // alive, so the factory must outlast its doors.
  auto host = std::make_shared<ShellDoorHost>(context);
  registry.add(kDoorBehaviour, rt::Behaviour{[host](rt::Runtime& runtime, const rt::Symbol& symbol)
                                                 -> std::shared_ptr<rt::Clip> {
                                               return std::make_shared<FinalDoor>(runtime, symbol, *host);
                                             },
                                             {}});
  context.sceneChecks.push_back(checkFinalDoorScenes);
}

}  // namespace game::puzzles
