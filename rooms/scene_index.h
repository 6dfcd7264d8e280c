// Where things stand in the loaded scene data: which room, and which of its spots, holds an
// instance of a given name. Read from the root's room frames, the room views on them and the
// close-up views of each room's spot controller, so it follows the scenes when they change.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "rooms/room_table.h"
#include "runtime/symbol.h"

namespace game::rooms {

struct InstancePlace {
  const RoomInfo* room = nullptr;
  int spot = 0;  // 0: in the room view, outside every spot; else the close-up view m<spot>
  bool operator==(const InstancePlace&) const = default;
};

// Every place holding a child named `name`: placed on a room frame of the root symbol `rootSymbol`
// (on that frame alone), a direct child of a room view placed there, or a direct child of a
// close-up view of the room's controller. Empty when nothing of that name stands in a room.
std::vector<InstancePlace> findInstance(const rt::SymbolLibrary& library, std::string_view rootSymbol,
                                        std::string_view name);

}  // namespace game::rooms
