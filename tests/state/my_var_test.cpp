/*
 * Checks the static state of MyVar and the field table that MyVar::fields() returns, through which
 * the tests reach flags without naming each one. The state belongs to the class and not to an
 * object, so the fixture resets it before and after each test to keep one test's values out of the
 * next. The tests cover what a reset restores, how a name put together at run time finds its
 * field, which fields go into the save record, and where items stand in InwArr.
 */
#include "state/my_var.h"
#include "state/item_count.h"
#include "state/save_record.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace game {
namespace {

class MyVarTest : public ::testing::Test {
 protected:
  void SetUp() override { MyVar::reset_fun(); }
  void TearDown() override { MyVar::reset_fun(); }
};

TEST_F(MyVarTest, ResetRestoresEveryFieldAndLeavesTheStoreAlone) {
  rt::MemoryStore store;
  store.set("lastFrame", std::int32_t{7});
  MyVar::so = &store;
  // Walking the table covers a newly added flag without a change here; get_if gives null for
  // fields of other types, which are skipped.
  for (const FieldInfo& f : MyVar::fields())
    if (bool* const* b = std::get_if<bool*>(&f.ref)) **b = true;
  MyVar::total = 3;
  MyVar::Ntotal = 0;
  MyVar::lastFrame = 9;
  MyVar::ZoomCount = "f4";
  MyVar::array.emplace_back(std::in_place_type<int>, 5);
  MyVar::array.emplace_back(std::in_place_type<int>, 8);
  MyVar::MArr3.emplace_back(std::in_place_type<int>, 7);
  List before = MyVar::InwArr;
  // A reference and not a copy, so clearing it empties the static list itself and the reset has to
  // refill it.
  List& held = MyVar::InwArr;
  held.clear();

  MyVar::reset_fun();

  for (const FieldInfo& f : MyVar::fields()) {
    if (bool* const* b = std::get_if<bool*>(&f.ref)) {
      EXPECT_FALSE(**b) << f.name;
    }
  }
  EXPECT_EQ(MyVar::total, game::kItemCount);
  EXPECT_EQ(MyVar::Ntotal, 46);
  EXPECT_EQ(MyVar::INVCount, 100);
  EXPECT_EQ(MyVar::lastFrame, 0);
  EXPECT_EQ(MyVar::ZoomCount, "");
  EXPECT_TRUE(MyVar::array.empty());
  EXPECT_EQ(MyVar::MArr3, (List{"", 1, 2, 3, 4, 5, 6, 8}));
  EXPECT_EQ(MyVar::InwArr, (List{"", 6, 8, 18, 21, 22, 25, 36, 45, 50, 63, 69, 71}));
  EXPECT_EQ(MyVar::so, &store);
  EXPECT_EQ(store.keys(), std::vector<std::string>{"lastFrame"});
  // The store is local to this test, so the static pointer must be dropped before it goes out of
  // scope.
  MyVar::so = nullptr;
}

TEST_F(MyVarTest, ComposedNamesReachTheSameFlag) {
  struct Case { std::string prefix; int number; bool* field; };
  const Case cases[] = {
      {"pz", 3, &MyVar::pz3_hitted},
      {"pz", 5, &MyVar::pz5_hitted},
      {"toy", 1, &MyVar::toy1_hitted},
      {"toy", 4, &MyVar::toy4_hitted},
  };
  for (const Case& c : cases) {
    std::string name = c.prefix + std::to_string(c.number) + "_hitted";
    EXPECT_EQ(MyVar::flag(name), c.field) << name;
  }
  EXPECT_EQ(MyVar::flag("pz6_hitted"), nullptr);
  EXPECT_EQ(MyVar::flag("lastFrame"), nullptr);  // a number, not a flag
  // flag gives null both for an unknown name and for a field that is no bool, while field marks an
  // unknown name with monostate.
  EXPECT_TRUE(std::holds_alternative<std::monostate>(MyVar::field("nothing")));
  EXPECT_EQ(std::get<int*>(MyVar::field("lastFrame")), &MyVar::lastFrame);
}

TEST_F(MyVarTest, TheSaveRecordHoldsEveryFieldButTheSwitchesOnce) {
  std::set<std::string> saved, unsaved;
  int takenFlags = 0, hittedFlags = 0;
  for (const FieldInfo& f : MyVar::fields()) {
    std::string name = f.name;
    EXPECT_TRUE((f.saved ? saved : unsaved).insert(name).second) << "twice: " << name;
    if (name.ends_with("_taken")) ++takenFlags;
    if (name.ends_with("_hitted")) ++hittedFlags;
  }
  EXPECT_EQ(saved.size(), myVarRecord().size()) << "the record holds every saved field";
  // The set is compared whole, so a new unsaved field has to be added here as well.
  EXPECT_EQ(unsaved, (std::set<std::string>{"yes_Clicked", "no_Clicked", "screenDismiss", "monopen", "monVal",
                                            "Hint_clicked"}));
  EXPECT_EQ(takenFlags, game::kItemCount) << "one pick-up flag an item";
  EXPECT_EQ(hittedFlags, 70);
  for (const char* key : {"vall2_hitted", "nife1_hitted", "furit1_hitted", "kerosin_taken", "Aram_taken"})
    EXPECT_TRUE(saved.count(key)) << key;
}

TEST_F(MyVarTest, InspectableItemsMapToPanelFrames) {
  // The item at index i of InwArr opens the inspection panel at frame i + 1.
  EXPECT_TRUE(isItem(MyVar::InwArr[1], 6));
  // Item 71 stands at index 12, the last one, so its panel frame is 13.
  EXPECT_TRUE(isItem(MyVar::InwArr[12], 71));
  EXPECT_FALSE(isItem(MyVar::InwArr[0], 0));  // the placeholder is no item
}

}  // namespace
}  // namespace game
