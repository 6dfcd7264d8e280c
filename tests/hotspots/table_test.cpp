// The hotspot table against the rest of the game: its flags are game state, its items are the
// item table's, each reward's flag is that item's pick-up flag, and its links of the item chain
// say what the rows take and give.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "hotspots/hotspot_table.h"
#include "hotspots/install.h"
#include "inventory/item_table.h"
#include "state/my_var.h"

namespace game::hotspots {
namespace {

// These tests walk hotspotRows() and compare each row with what other modules say: MyVar for
// flags, the inventory's item table for numbers and pick-up flags, and hotspotItemLinks for what
// is taken and given. No scene or runtime is loaded, so a failure here points at the tables
// themselves. Most checks name the row in their message, since one loop covers the whole table.
std::vector<std::string_view> flagsOf(const HotspotRow& row) {
  std::vector<std::string_view> out{row.flag, row.rewardFlag, row.flag2, row.hide1, row.hide2};
  out.insert(out.end(), row.group.begin(), row.group.end());
  // An empty name means that the row does not use that field, so it is dropped instead of being
  // looked up as a flag.
  std::erase_if(out, [](std::string_view f) { return f.empty(); });
  return out;
}

TEST(HotspotTable, EveryFlagIsAFlagOfTheGameState) {
  for (const HotspotRow& row : hotspotRows())
    for (std::string_view f : flagsOf(row)) EXPECT_NE(MyVar::flag(f), nullptr) << row.name << ": " << f;
}

TEST(HotspotTable, NamesAreUniqueAndFollowTheFlagTheyNameOrShow) {
  std::set<std::string_view> seen;
  for (const HotspotRow& row : hotspotRows()) {
    EXPECT_TRUE(seen.insert(row.name).second) << row.name << " twice";
    // Compares addresses: the lookup has to return the table's own row, not an equal one
    // elsewhere.
    EXPECT_EQ(rowByName(row.name), &row);
    // The name is derived from the flag: a display of axe_hitted must be called show_axe_hitted.
    // Passage and clue have fixed names, which together with the uniqueness check above allows at
    // most one row of each.
    switch (row.kind) {
      case Kind::Display: EXPECT_EQ(row.name, "show_" + std::string(row.flag)); break;
      case Kind::Picture: EXPECT_EQ(row.name, "pic_" + std::string(row.flag)); break;
      case Kind::Passage: EXPECT_EQ(row.name, "passage"); break;
      case Kind::Clue: EXPECT_EQ(row.name, "clue"); break;
      default: EXPECT_EQ(row.name, row.flag); break;
    }
  }
  EXPECT_EQ(rowByName("goldfish"), nullptr);
}

TEST(HotspotTable, ItemsAreTheItemTablesAndRewardsCarryTheirOwnPickUpFlag) {
  for (const HotspotRow& row : hotspotRows()) {
    SCOPED_TRACE(std::string(row.name));
    if (row.kind == Kind::UseItem) {
      EXPECT_NE(inv::itemByNumber(row.item), nullptr);
    }
    // A reward of 0 means that the row gives nothing.
    if (row.reward) {
      const inv::Item* reward = inv::itemByNumber(row.reward);
      // ASSERT, because the next line dereferences the item; a failure ends the test and leaves
      // later rows unchecked.
      ASSERT_NE(reward, nullptr);
      EXPECT_EQ(reward->flag, row.rewardFlag);
    }
    // A picture of a pick-up hides once that item is taken: the flag must name an item.
    if (row.kind == Kind::Picture || (row.kind == Kind::Display && !row.hide1.empty())) {
      EXPECT_NE(inv::itemByFlag(row.hide1), nullptr);
    }
    if (!row.hide2.empty()) {
      EXPECT_NE(inv::itemByFlag(row.hide2), nullptr);
    }
  }
}

TEST(HotspotTable, AnimatedKindsUnlockBetweenFramesThreeAndTwentyEight) {
  for (const HotspotRow& row : hotspotRows()) {
    // The other kinds have no unlock frame to check.
    if (row.kind != Kind::UseItem && row.kind != Kind::AnimatedOpener) continue;
    // The in-game row scripts wait for unlock - 2 frames after the tap, so 3 is the least that
    // leaves a frame to wait for: 1 * 34 + 20 = 54 ms. At 28 the wait is 904 ms.
    EXPECT_GE(row.unlock, 3) << row.name;
    EXPECT_LE(row.unlock, 28) << row.name;
    EXPECT_EQ(endFrame(row), row.unlock + 1) << row.name;
  }
}

TEST(HotspotTable, SharedTargetsBelongToTheirOwnGroup) {
  for (const HotspotRow& row : hotspotRows()) {
    const bool shared = row.kind == Kind::UseItem && row.variant == Variant::Shared;
    // Checked both ways: a shared target without a group fails, and so does a group on any other
    // row.
    EXPECT_EQ(shared, !row.group.empty()) << row.name;
    if (shared) {
      // The group holds the row's own flag beside the others; the in-game script skips that one
      // when it sets the rest of the group.
      EXPECT_NE(std::find(row.group.begin(), row.group.end(), row.flag), row.group.end()) << row.name;
    }
  }
  // Fixed sizes, so adding or removing a target in either group has to be matched here.
  EXPECT_EQ(rowByName("nife3_hitted")->group.size(), 7u);
  EXPECT_EQ(rowByName("a2_hitted")->group.size(), 2u);
}

TEST(HotspotItemLinks, EachRowTakesItsItemAndGivesItsReward) {
  const std::vector<ItemLink> links = hotspotItemLinks();
  for (const HotspotRow& row : hotspotRows()) {
    SCOPED_TRACE(std::string(row.name));
    const auto link = std::find_if(links.begin(), links.end(), [&](const ItemLink& l) { return l.source == row.name; });
    const bool takes = row.kind == Kind::UseItem;
    // A row that neither takes nor gives must have no link at all, not one with two empty lists.
    if (!takes && !row.reward) {
      EXPECT_EQ(link, links.end());
      continue;
    }
    ASSERT_NE(link, links.end());
    // A pick-up, for example, takes nothing, so its link must hold an empty list here and its one
    // reward in gives.
    EXPECT_EQ(link->takes, takes ? std::vector<int>{row.item} : std::vector<int>{});
    EXPECT_EQ(link->gives, row.reward ? std::vector<int>{row.reward} : std::vector<int>{});
    for (int n : link->takes) EXPECT_TRUE(n >= 1 && n <= inv::kItemCount);
    for (int n : link->gives) EXPECT_TRUE(n >= 1 && n <= inv::kItemCount);
  }
}

// Only gives is checked for repeats: several targets may take the same shared item, but an item
// has a single row as its source.
TEST(HotspotItemLinks, NoItemIsHandedOutByTwoRows) {
  std::set<int> given;
  for (const ItemLink& l : hotspotItemLinks())
    for (int n : l.gives) EXPECT_TRUE(given.insert(n).second) << "item " << n << " again from " << l.source;
}

}  // namespace
}  // namespace game::hotspots
