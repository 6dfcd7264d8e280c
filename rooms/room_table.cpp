/*
 * Looks rooms and spot lists up by linear search or index, and derives a room's display title. The
 * pointers returned lead into the tables themselves, so callers never free them, and null means no
 * match.
 */
#include "rooms/room_table.h"

namespace game::rooms {

std::string roomTitle(const RoomInfo& room) {
  std::string_view name = room.name;
  // The space is part of the test, so a name starting with "theatre" would keep its first letters.
  if (name.substr(0, 4) == "the ") name.remove_prefix(4);
  std::string out(name);
  for (size_t i = 0; i < out.size(); ++i)
    if ((i == 0 || out[i - 1] == ' ') && out[i] >= 'a' && out[i] <= 'z') out[i] = static_cast<char>(out[i] - 'a' + 'A');
  return out;
}

const RoomInfo* roomByLabel(std::string_view label) {
  for (const RoomInfo& r : kRooms)
    if (r.label == label) return &r;
  return nullptr;
}

const RoomInfo* roomByFrame(int frame) {
  for (const RoomInfo& r : kRooms)
    if (r.frame == frame) return &r;
  return nullptr;
}

// For "dor_f4" the first prefix fails, the second matches, and "f4" is looked up as the label.
const RoomInfo* roomBySymbol(std::string_view symbol) {
  for (std::string_view prefix : {kDownClipPrefix, kControllerPrefix})
    if (symbol.substr(0, prefix.size()) == prefix) return roomByLabel(symbol.substr(prefix.size()));
  return nullptr;
}

const SpotListInfo* spotListInfo(int n) {
  if (n < 1 || n > static_cast<int>(kSpotLists.size())) return nullptr;
  return &kSpotLists[static_cast<size_t>(n - 1)];
}

}  // namespace game::rooms
