// The rooms' reads and writes of the game state: spot lists without their placeholder, and the
// room last entered written into the store's data at once.
#include <gtest/gtest.h>

#include "rooms/my_var_host.h"
#include "runtime/services/store.h"
#include "state/my_var.h"

namespace {

using game::MyVar;

// Stubs out what needs a running shell. The spot lists, last frame and zoom label under test come
// from MyVarRoomsHost itself.
struct ShellLess : game::rooms::MyVarRoomsHost {
  rt::Clip* root() override { return nullptr; }
  std::string rightTarget() const override { return {}; }
  std::string leftTarget() const override { return {}; }
  void setTargets(const std::string&, const std::string&) override {}
  void playSound(const std::string&) override {}
  void firstEntrySetup() override {}
  void wireRateButton() override {}
};

// In the state a list has its placeholder at index 0, which the host hides. Setting 1, 8, 7 stores
// four entries and reads back three, in the order given and not sorted. An empty list still stores
// one entry, and an unknown list number reads as empty.
TEST(MyVarRoomsHost, SpotListsKeepTheirPlaceholder) {
  MyVar::reset_fun();
  ShellLess host;
  EXPECT_EQ(host.spotList(3), (std::vector<int>{1, 2, 3, 4, 5, 6, 8}));
  host.setSpotList(3, {1, 8, 7});
  ASSERT_EQ(MyVar::MArr3.size(), 4u);
  EXPECT_EQ(std::get<std::string>(MyVar::MArr3[0]), "");
  EXPECT_EQ(host.spotList(3), (std::vector<int>{1, 8, 7}));
  host.setSpotList(6, {});
  EXPECT_EQ(MyVar::MArr6.size(), 1u);
  EXPECT_TRUE(host.spotList(9).empty());
  MyVar::reset_fun();
}

TEST(MyVarRoomsHost, TheRoomLastEnteredGoesIntoTheStoreUnflushed) {
  MyVar::reset_fun();
  rt::MemoryStore store;
  // MyVar::so is shared by all tests and the store here is local, so the old pointer goes back
  // before the store is destroyed.
  rt::Store* before = MyVar::so;
  MyVar::so = &store;
  ShellLess host;
  host.setLastFrame(8);
  host.setZoomCount("f4");
  EXPECT_EQ(MyVar::lastFrame, 8);
  EXPECT_EQ(MyVar::ZoomCount, "f4");
  ASSERT_TRUE(store.get("lastFrame").has_value());
  EXPECT_EQ(*store.get("lastFrame"), rt::StoreValue(8));
  EXPECT_EQ(store.flushes(), 0);
  MyVar::so = before;
  MyVar::reset_fun();
}

}  // namespace
