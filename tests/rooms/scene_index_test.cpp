// Finding where an instance stands in the scene data: a room view, a spot's close-up view, or
// nowhere; the chrome that spans every room belongs to none.
#include <gtest/gtest.h>

#include "fixture.h"
#include "rooms/scene_index.h"

namespace rooms_test {
namespace {

rt::SymbolLibrary building() {
  rt::SymbolLibrary lib;
  lib.add(symbolOf("thing", 1));
  lib.add(symbolOf("room_f1", 1, {placed("passage", "thing", 10, 10), placed("show_a", "thing", 0, 0)}));
  lib.add(symbolOf("view_with_cup", 2, {placed("cup", "thing", 0, 0, 2, 2)}));
  lib.add(symbolOf("view_empty", 2));
  std::vector<rt::ChildSpec> rootChildren;
  for (const RoomInfo& room : kRooms) {
    const std::string l(room.label);
    std::vector<rt::ChildSpec> dor;
    for (int k = 1; k <= spotListInfo(room.spotList)->spotCount; ++k) {
      dor.push_back(placed("d" + std::to_string(k), "thing", 0, 0));
      // The cup stands in spot 2 of the music room, and by mistake also in spot 5 of the kitchen.
      bool cup = (l == "f4" && k == 2) || (l == "f2" && k == 5);
      dor.push_back(placed("m" + std::to_string(k), cup ? "view_with_cup" : "view_empty", 0, 0));
    }
    lib.add(symbolOf("dor_" + l, 1, dor));
    lib.add(symbolOf("downclip_" + l, 1, {placed("dor", "dor_" + l, 0, 0), placed("Down_btn", "thing", 0, 0)}));
    if (l != "f1") lib.add(symbolOf("room_" + l, 1));
    rootChildren.push_back(placed("room", "room_" + l, 0, 0, room.frame, room.frame));
    rootChildren.push_back(placed("downclip", "downclip_" + l, 0, 0, room.frame, room.frame));
  }
  rootChildren.push_back(placed("finaldoor", "thing", 0, 0, 11, 11));
  rootChildren.push_back(placed("pannals", "thing", 0, 0, 4, 11));
  lib.add(symbolOf("Ads", 13, rootChildren));
  return lib;
}

TEST(SceneIndex, FindsRoomViewsSpotsAndNothingElse) {
  const rt::SymbolLibrary lib = building();
  auto at = [](const char* room, int spot) { return InstancePlace{roomByLabel(room), spot}; };
  struct Case {
    const char* name;
    std::vector<InstancePlace> places;
  };
  const Case cases[] = {
      {"passage", {at("f1", 0)}},
      {"show_a", {at("f1", 0)}},
      {"finaldoor", {at("f7", 0)}},           // placed on the room's frame of the root itself
      {"cup", {at("f2", 5), at("f4", 2)}},    // every place, so that a caller can refuse the doubt
      {"pannals", {}},                        // chrome of every room frame
      {"dor", {}},
      {"nothing", {}},
      {"", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(findInstance(lib, "Ads", c.name), c.places);
  }
  EXPECT_TRUE(findInstance(lib, "NoRoot", "passage").empty());
}

}  // namespace
}  // namespace rooms_test
