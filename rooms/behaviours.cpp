/*
 * Plugs the room clips into the scene loader and tests loaded scenes against the room table. The
 * registered factories build the down-button clip and the spot controller around one shared host,
 * and a controller's room and spot list are looked up from its symbol name before it is built.
 * checkRoomScenes works the other way, from each room in the table to the symbols it needs, and
 * throws at the first mismatch.
 */
#include "rooms/behaviours.h"

#include <string>

#include "rooms/room_table.h"
#include "rooms/spot_controller.h"
#include "runtime/scene_loader.h"

namespace game::rooms {

namespace {

// Never returns, so a caller may use a pointer straight after the test that calls this. An empty
// child means the symbol itself is at fault.
[[noreturn]] void fault(const rt::Symbol& symbol, const std::string& child, const std::string& what) {
  throw rt::SceneError(symbol.file + ": symbol '" + symbol.name + "', child '" + child + "': " + what);
}

const rt::ChildSpec* childSpec(const rt::Symbol& symbol, const std::string& name) {
  for (const rt::ChildSpec& c : symbol.children)
    if (c.name == name) return &c;
  return nullptr;
}

}  // namespace

void addRoomBehaviours(rt::BehaviourRegistry& registry, std::shared_ptr<RoomsHost> host) {
  registry.add("DownClip", rt::Behaviour{
      [host](rt::Runtime& runtime, const rt::Symbol& symbol) -> std::shared_ptr<rt::Clip> {
        // The clip gets a plain reference; the shared pointer captured by the factory keeps the
        // host alive while the factory is registered.
        return std::make_shared<DownClip>(runtime, symbol, *host);
      },
      {"Down_btn", "dor"}});
  registry.add("SpotController", rt::Behaviour{
      [host](rt::Runtime& runtime, const rt::Symbol& symbol) -> std::shared_ptr<rt::Clip> {
        const RoomInfo* room = roomBySymbol(symbol.name);
        const SpotListInfo* list = room ? spotListInfo(room->spotList) : nullptr;
        if (!list) throw rt::SceneError(symbol.file + ": symbol '" + symbol.name +
                                        "': a spot controller must be named dor_<room label>");
        return std::make_shared<SpotController>(runtime, symbol, *host, *room, *list);
      },
      {"d1", "m1"}});
}

void checkRoomScenes(const rt::SymbolLibrary& library) {
  for (const RoomInfo& room : kRooms) {
    const std::string downName = std::string(kDownClipPrefix) + std::string(room.label);
    const std::string dorName = std::string(kControllerPrefix) + std::string(room.label);
    const rt::Symbol* down = library.find(downName);
    if (!down) throw rt::SceneError("scenes: no symbol '" + downName + "' for room " + std::string(room.label));
    if (down->behaviour != "DownClip") fault(*down, "", "must have the behaviour DownClip");
    const rt::ChildSpec* dor = childSpec(*down, "dor");
    if (!dor) fault(*down, "dor", "missing");
    if (!childSpec(*down, "Down_btn")) fault(*down, "Down_btn", "missing");
    if (dor->symbol != dorName) fault(*down, "dor", "must be the symbol " + dorName);
    const rt::Symbol* controller = library.find(dorName);
    if (!controller) fault(*down, "dor", "no symbol " + dorName);
    if (controller->behaviour != "SpotController") fault(*controller, "", "must have the behaviour SpotController");
    // The result is used untested, so every room in the table must name a list that exists.
    const int spots = spotListInfo(room.spotList)->spotCount;
    for (int k = 1; k <= spots; ++k) {
      for (char prefix : {'d', 'm'}) {
        const std::string name = std::string(1, prefix) + std::to_string(k);
        const rt::ChildSpec* c = childSpec(*controller, name);
        if (!c) fault(*controller, name, "missing (the room has " + std::to_string(spots) + " spots)");
        const rt::Symbol* s = library.find(c->symbol);
        // The controller switches hit areas between frames 1 and 2, and opens a view by sending it
        // to frame 2.
        if (!s || s->frames != 2) fault(*controller, name, "needs a symbol of two frames");
      }
    }
    // With four spots the name tested is d5. MoveFun1 resets hit areas only up to the spot count,
    // so a further one would be left out of that reset.
    const std::string extra = "d" + std::to_string(spots + 1);
    if (childSpec(*controller, extra)) fault(*controller, extra, "the room has only " + std::to_string(spots) + " spots");
  }
}

}  // namespace game::rooms
