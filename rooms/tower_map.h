// The tower's map in the in-game menu: the rooms as the arrows join them, drawn from the room
// table, the room the player stands in marked, and the rooms not entered yet in this game without
// their names. Which rooms have been entered is kept in the save's store beside the record, under
// its own key, so a continued game remembers them and a record written before it simply knows
// only the room it continues in.
#pragma once
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/display_object.h"
#include "runtime/services/store.h"
#include "runtime/symbol.h"

namespace game::rooms {

inline constexpr const char* kVisitedKey = "visitedRooms";

// The rooms entered in this game (labels), as the store holds them; unknown labels are dropped.
std::set<std::string> visitedRooms(const rt::Store* store);
// Adds a room to them (the store is not flushed: the game's saves do that).
void recordVisit(rt::Store* store, std::string_view label);

// One line of the map: two rooms that an arrow joins, and whether the arrows go both ways.
struct MapLink {
  std::string_view from, to;  // with oneWay, the arrow of `from` leads to `to`
  bool oneWay = false;
};
// Every pair of rooms an arrow joins, once, in the order of the room table.
std::vector<MapLink> mapLinks();

// The map clip: children `room_<label>` (frame 1 not entered, 2 entered, 3 here) each with a text
// field `label`. draw() lays the lines and arrowheads beneath them and names the rooms.
class TowerMap : public rt::Clip {
 public:
  static constexpr const char* kLineSymbol = "tower_map_line";
  static constexpr const char* kHeadSymbol = "tower_map_head";
  static constexpr const char* kUnknownName = "?";
  TowerMap(rt::Runtime& runtime, const rt::Symbol& symbol) : rt::Clip(runtime, symbol) {}
  void draw(const std::string& here, const std::set<std::string>& visited);
};

// "TowerMap" and what it needs of its symbol.
void installTowerMap(rt::BehaviourRegistry& registry);

}  // namespace game::rooms
