// The walkthrough's table of steps: what it accepts, and the step a game's progress has reached.
#include <gtest/gtest.h>

#include "services/walkthrough.h"
#include "state/my_var.h"

namespace {

using game::MyVar;
using game::services::WalkthroughTable;

TEST(WalkthroughTable, ReadsStepsInOrderAndRefusesWhatNoGameHolds) {
  const struct {
    const char* text;
    bool ok;
  } cases[] = {
      {"# made by the build\n\nstep 1 open2\nstep 2 a1_taken MArr1-3\n", true},
      {"step 1 open2 # a comment\n", true},
      {"", true},
      {"step 2 open2\n", false},                // numbered from 1
      {"step 1 open2\nstep 1 a1_taken\n", false},  // in order
      {"step 1 no_such_flag\n", false},
      {"step 1 gametimeStart\n", false},        // not a field of the game's state
      {"step 1 Hint_clicked\n", false},         // a switch of the running game, no progress
      {"step 1 MArr9-1\n", false},              // no ninth spot list
      {"step 1 MArr1-\n", false},
      {"step 1 MArr1-x\n", false},
      {"step 1 array\n", false},                // a field, but no flag
      {"steps 1 open2\n", false},
      {"step one open2\n", false},
      {"step 99999999999 open2\n", false},
      {"step 1 MArr\xc3\xa9-1\n", false},      // bytes of no digit
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    std::string error;
    const auto table = WalkthroughTable::parse(c.text, &error);
    EXPECT_EQ(table.has_value(), c.ok) << error;
    if (!c.ok) {
      EXPECT_NE(error.find("line"), std::string::npos);
    }
  }
}

TEST(WalkthroughTable, TheStepShownIsTheFirstWhoseProgressTheGameDoesNotHold) {
  MyVar::reset_fun();
  const auto table = WalkthroughTable::parse(
      "step 1 open2\n"
      "step 2 a1_taken\n"
      "step 3 a2_taken MArr1-3\n"
      "step 4 a2_taken MArr1-3\n"  // a step that only opens a view needs what the next one brings
      "step 5 axe_hitted\n");
  ASSERT_TRUE(table);
  EXPECT_EQ(table->currentStep(), 1) << "a new game is at the first step";
  MyVar::open2 = true;
  MyVar::a1_taken = true;
  EXPECT_EQ(table->currentStep(), 3);
  MyVar::a2_taken = true;
  EXPECT_EQ(table->currentStep(), 3) << "spot 3 is still in its list";
  MyVar::MArr1 = {"", 1, 2, 4, 5, 6, 7, 8};
  EXPECT_EQ(table->currentStep(), 5);
  // A step done out of the solution's order does not hide an earlier one left undone.
  MyVar::reset_fun();
  MyVar::axe_hitted = true;
  MyVar::a1_taken = true;
  EXPECT_EQ(table->currentStep(), 1);
  MyVar::open2 = true;
  EXPECT_EQ(table->currentStep(), 3);
  // Everything done: the last step.
  MyVar::a2_taken = true;
  MyVar::MArr1 = {"", 1, 2};
  EXPECT_EQ(table->currentStep(), 5);
  EXPECT_EQ(WalkthroughTable::parse("")->currentStep(), 0);
  MyVar::reset_fun();
}

}  // namespace
