// The rooms' behaviour classes for the scene loader, and the check of the rooms' scene data.
#pragma once
#include <memory>

#include "rooms/rooms_host.h"
#include "runtime/symbol.h"

namespace game::rooms {

// "DownClip" and "SpotController". A controller finds its room, and from it its spot list, by
// its symbol's name (dor_<room label>).
void addRoomBehaviours(rt::BehaviourRegistry& registry, std::shared_ptr<RoomsHost> host);

// Every room has its down-button clip downclip_<label> with `Down_btn` and `dor`, whose symbol
// dor_<label> is a SpotController with d1..dS and m1..mS of two frames each, S being the spot
// count of the room's list. Throws rt::SceneError naming the file, symbol and child otherwise.
void checkRoomScenes(const rt::SymbolLibrary& library);

}  // namespace game::rooms
