/*
 * Searches the scene data, without building any clip, for the places where a named instance
 * stands. For each room it goes through the root's children on that room's frame, looking one
 * level into ordinary views, and through the down-button clip and its controller into the close-up
 * views. Results follow the order of the room table, the room view before the spots.
 */
#include "rooms/scene_index.h"

namespace game::rooms {

namespace {

bool hasChild(const rt::Symbol* symbol, std::string_view name) {
  if (!symbol) return false;
  for (const rt::ChildSpec& c : symbol->children)
    if (c.name == name) return true;
  return false;
}

const rt::ChildSpec* childSpec(const rt::Symbol* symbol, std::string_view name) {
  if (!symbol) return nullptr;
  for (const rt::ChildSpec& c : symbol->children)
    if (c.name == name) return &c;
  return nullptr;
}

}  // namespace

std::vector<InstancePlace> findInstance(const rt::SymbolLibrary& library, std::string_view rootSymbol,
                                        std::string_view name) {
  std::vector<InstancePlace> places;
  const rt::Symbol* root = library.find(std::string(rootSymbol));
  if (!root || name.empty()) return places;
  const std::string downName = std::string(kDownClipPrefix);
  for (const RoomInfo& room : kRooms) {
    const int spots = spotListInfo(room.spotList)->spotCount;
    // A flag, so several matches in one room's view still give a single place with spot 0.
    bool inView = false;
    std::vector<int> inSpots;
    for (const rt::ChildSpec& c : root->children) {
      // Only what stands on this room's frame alone: the chrome spans every room.
      if (c.firstFrame != room.frame || c.lastFrame != room.frame) continue;
      if (c.name == name) inView = true;
      // The child's own name has been tested by now, so it counts even when the library lacks its
      // symbol.
      const rt::Symbol* placed = library.find(c.symbol);
      if (!placed) continue;
      // The down-button clip's own children are not matched, only those of the close-up views: a
      // name in m2 and m3 gives spots 2 and 3.
      if (c.symbol == downName + std::string(room.label)) {
        const rt::ChildSpec* dor = childSpec(placed, "dor");
        const rt::Symbol* controller = dor ? library.find(dor->symbol) : nullptr;
        for (int k = 1; k <= spots; ++k) {
          const rt::ChildSpec* m = childSpec(controller, "m" + std::to_string(k));
          if (m && hasChild(library.find(m->symbol), name)) inSpots.push_back(k);
        }
      } else if (hasChild(placed, name)) {
        inView = true;
      }
    }
    if (inView) places.push_back({&room, 0});
    for (int k : inSpots) places.push_back({&room, k});
  }
  return places;
}

}  // namespace game::rooms
