/*
 * Implements the state half of the rooms' host directly on the static fields of MyVar, so each
 * call reads or writes the live game state and the object holds none of its own. Spot lists are
 * translated between the stored form, with a placeholder in front, and a plain vector of numbers.
 */
#include "rooms/my_var_host.h"

#include <cstdint>

#include "rooms/room_table.h"
#include "rooms/tower_map.h"
#include "state/my_var.h"

namespace game::rooms {

namespace {

// List numbers count from 1, so 3 picks index 2, MArr3. Outside 1 to 8 the result is null, which
// callers must test.
List* spotListField(int n) {
  List* lists[] = {&MyVar::MArr1, &MyVar::MArr2, &MyVar::MArr3, &MyVar::MArr4,
                   &MyVar::MArr5, &MyVar::MArr6, &MyVar::MArr7, &MyVar::MArr8};
  return n >= 1 && n <= 8 ? lists[n - 1] : nullptr;
}

}  // namespace

// Entries that do not hold an int are skipped, and an unknown list number gives an empty vector.
std::vector<int> MyVarRoomsHost::spotList(int n) const {
  std::vector<int> spots;
  const List* list = spotListField(n);
  if (!list) return spots;
  // Index 0 is the placeholder and never a spot.
  for (size_t i = 1; i < list->size(); ++i)
    if (const int* k = std::get_if<int>(&(*list)[i])) spots.push_back(*k);
  return spots;
}

void MyVarRoomsHost::setSpotList(int n, const std::vector<int>& spots) {
  List* list = spotListField(n);
  if (!list) return;
  // The placeholder must go in first because spotList reads from index 1: spots 2 and 5 land at
  // indices 1 and 2, and without it the 2 would be lost.
  List fresh{""};
  for (int k : spots) fresh.emplace_back(k);
  *list = std::move(fresh);
}

int MyVarRoomsHost::topCount() const { return MyVar::TopCount; }
void MyVarRoomsHost::setTopCount(int k) { MyVar::TopCount = k; }
bool MyVarRoomsHost::hitClip() const { return MyVar::HitClip; }
void MyVarRoomsHost::setHitClip(bool open) { MyVar::HitClip = open; }
void MyVarRoomsHost::setDownNum(int value) { MyVar::down_num = value; }
void MyVarRoomsHost::setZoomCount(const std::string& label) { MyVar::ZoomCount = label; }

void MyVarRoomsHost::setLastFrame(int frame) {
  MyVar::lastFrame = frame;
  if (MyVar::so) MyVar::so->set("lastFrame", static_cast<std::int32_t>(frame));
  // The tower's map names the rooms entered in this game.
  if (const RoomInfo* room = roomByFrame(frame)) recordVisit(MyVar::so, room->label);
}

int MyVarRoomsHost::heldItemCount() const { return static_cast<int>(MyVar::array.size()); }

}  // namespace game::rooms
