// The room table's lookups. The table itself, the eight rooms with their frames and arrows and the
// eight spot controllers with their spot lists, is in state/rooms.h; nothing about a particular
// room is written in code.
#pragma once
#include <string>
#include <string_view>

#include "state/rooms.h"

namespace game::rooms {

// What signs and the tower's map call a room: its name without "the", each word capitalised
// ("Entrance Hall").
std::string roomTitle(const RoomInfo& room);

// nullptr when there is no such room.
const RoomInfo* roomByLabel(std::string_view label);
const RoomInfo* roomByFrame(int frame);
// The room whose down-button clip or controller symbol this is ("downclip_f4", "dor_f4").
const RoomInfo* roomBySymbol(std::string_view symbol);
// nullptr unless 1 <= n <= 8.
const SpotListInfo* spotListInfo(int n);

// Scene symbol names of a room's parts.
inline constexpr std::string_view kDownClipPrefix = "downclip_";
inline constexpr std::string_view kControllerPrefix = "dor_";

}  // namespace game::rooms
