// The building as data: the eight rooms with their frames and arrows, and the eight spot
// controllers with their spot lists. This is the one room table: navigation and the controllers
// read it through rooms/room_table.h, and the save record checks its room labels, room frames and
// spot counts against it, which is why it stands in state/, below the rooms.
#pragma once
#include <algorithm>
#include <array>
#include <string_view>

namespace game::rooms {

// When a controller's re-open check (`TopcountFun`) runs during its entry and listings.
enum class ReopenCheck {
  AfterEachSpot,     // inside the listing, after each listed spot
  OnEntryOnly,       // once after the listing, but only when the room is entered
  OnceAfterListing,  // once after every listing
};

struct SpotListInfo {
  int list;          // n of MyVar.MArr<n>
  int spotCount;     // hit areas d1..dS and close-up views m1..mS of the controller
  ReopenCheck check;
};

struct RoomInfo {
  std::string_view label;  // frame label of the root
  int frame;               // root frame number, also the saved `lastFrame`
  std::string_view right;  // where the right arrow leads
  std::string_view left;   // where the left arrow leads
  int spotList;            // n of the MArr<n> whose controller stands in this room
  std::string_view name;   // what the player calls the room
};

// "f3" is the study behind the passage: no arrow of another room leads there.
inline constexpr std::array<RoomInfo, 8> kRooms{{
    {"main", 4, "f1", "f6", 1, "the entrance hall"},
    {"f1", 5, "f2", "main", 2, "the library"},
    {"f2", 6, "f4", "f1", 5, "the kitchen"},
    {"f3", 7, "f4", "main", 6, "the study"},
    {"f4", 8, "f7", "f2", 3, "the music room"},
    {"f5", 9, "f6", "f4", 4, "the bedroom"},
    {"f6", 10, "f5", "f7", 7, "the workshop"},
    {"f7", 11, "f6", "f4", 8, "the observatory"},
}};

inline constexpr std::array<SpotListInfo, 8> kSpotLists{{
    {1, 8, ReopenCheck::AfterEachSpot},
    {2, 5, ReopenCheck::OnEntryOnly},
    {3, 8, ReopenCheck::OnceAfterListing},
    {4, 5, ReopenCheck::OnceAfterListing},
    {5, 6, ReopenCheck::OnceAfterListing},
    {6, 4, ReopenCheck::AfterEachSpot},
    {7, 6, ReopenCheck::AfterEachSpot},
    {8, 5, ReopenCheck::AfterEachSpot},
}};

// The first and last room frame of the root, and the most spots any controller has.
constexpr int firstRoomFrame() {
  return std::min_element(kRooms.begin(), kRooms.end(), [](const RoomInfo& a, const RoomInfo& b) { return a.frame < b.frame; })->frame;
}
constexpr int lastRoomFrame() {
  return std::max_element(kRooms.begin(), kRooms.end(), [](const RoomInfo& a, const RoomInfo& b) { return a.frame < b.frame; })->frame;
}
constexpr int mostSpots() {
  return std::max_element(kSpotLists.begin(), kSpotLists.end(),
                          [](const SpotListInfo& a, const SpotListInfo& b) { return a.spotCount < b.spotCount; })->spotCount;
}
// The spot count of MArr<n>; worked out while compiling, so a list the table lacks does not build.
consteval int spotsOf(int list) { return kSpotLists.at(static_cast<size_t>(list - 1)).spotCount; }

}  // namespace game::rooms
