#include "inventory/recipe_table.h"

#include <algorithm>
#include <string>

namespace inv {

namespace {

// A recipe of one step: the item on target `mc`, an animation from frame 2 (input lock on) to the
// unlock frame, and the reward on the frame after.
Recipe singleStep(int panelFrame, int inspected, int item, std::string_view flag, int unlock, int reward,
                  std::string_view rewardFlag) {
  return {panelFrame, inspected, {{1, "mc", item, flag, Then::Play, 2, unlock + 1}}, {2}, {{unlock}},
          unlock + 1, reward, rewardFlag, {{"end", unlock + 1}}};
}

// The tap accepts the item and turns the input lock on itself; frame 2 turns it off again and
// frame 3 reveals the reward.
Recipe earlyLock(int panelFrame, int inspected, int item, std::string_view flag, int reward,
                 std::string_view rewardFlag) {
  RecipeStep step{1, "mc", item, flag, Then::Play, 2, 3};
  step.locksAtOnce = true;
  return {panelFrame, inspected, {step}, {}, {{2}}, 3, reward, rewardFlag, {{"end", 3}}};
}

std::vector<Recipe> makeRecipes() {
  std::vector<Recipe> table;

  // The leaf: the knife cuts its stem off, which is the stick.
  RecipeStep leafCut{1, "mc2", kKnife, "nife4_hitted", Then::Play, 2, 7};
  leafCut.sharedKnife = true;
  table.push_back({2, 6, {leafCut}, {2}, {{6, kKnife}}, 7, 7, "stick_taken", {{"end", 7}}});

  table.push_back(singleStep(3, 8, 7, "stick_hitted", 3, 9, "villu_taken"));

  // The log, four steps in a fixed order: the knife splits it (frames 2 to 10), then the plank,
  // the twig and the bow go on one after another, and the bow drill lights the torch (14 to 28).
  RecipeStep logSplit{1, "mc", kKnife, "nife6_hitted", Then::Play, 2, 11};
  logSplit.sharedKnife = true;
  table.push_back({4, 18,
                   {logSplit,
                    {11, "mc2", 17, "slice_hitted", Then::Stop, 12, 12},
                    {12, "mc3", 19, "st2_hitted", Then::Stop, 13, 13},
                    {13, "mc4", 9, "villu_hitted", Then::Play, 14, 29}},
                   {2, 14},
                   {{10, kKnife}, {28, kKnife}},
                   29, 20, "fire_taken",
                   {{"s1", 11}, {"s2", 12}, {"s3", 13}, {"s5", 14}, {"end", 29}}});

  table.push_back(singleStep(5, 21, 23, "p3_hitted", 3, 24, "hammer_taken"));

  // The lamp's base cap comes off with a tap, showing the small key at once.
  table.push_back({6, 22, {{1, "mc", 0, "open5", Then::Stop, 2, 2}}, {}, {}, 2, 23, "p2_taken", {{"end", 2}}});

  table.push_back(singleStep(7, 25, 26, "bone1_hitted", 3, 27, "tools_taken"));

  // The scabbard: a tap on the hilt draws the sword (frames 2 to 4).
  table.push_back({8, 36, {{1, "mc", 0, "open8", Then::Play, 2, 5}}, {2}, {{4}}, 5, 37, "vaal2_taken", {{"end", 5}}});

  table.push_back(singleStep(9, 45, 46, "Aram_hitted", 14, 47, "key_taken"));

  // The reel: the bamboo pole goes on first (no animation between the steps), then the wire is
  // wound on (frames 3 to 5).
  table.push_back({10, 50,
                   {{1, "mc", 51, "kuchi_hitted", Then::Stop, 2, 2}, {2, "mc1", 57, "wire_hitted", Then::Play, 3, 6}},
                   {3},
                   {{5}},
                   6, 58, "kokki_taken",
                   {{"s1", 2}, {"end", 6}}});

  table.push_back(earlyLock(11, 63, 64, "tire_hitted", 65, "sets_taken"));
  table.push_back(earlyLock(12, 69, 68, "blade_hitted", 70, "bend_taken"));

  Recipe note{13, 71, {}, {}, {}, 0, 0, {}, {}};
  note.clue = true;
  table.push_back(note);
  return table;
}

}  // namespace

int Recipe::frames() const {
  int last = std::max(1, endFrame);
  for (const RecipeStep& s : steps) last = std::max({last, s.frame, s.next, s.doneFrame});
  for (int f : lockFrames) last = std::max(last, f);
  for (const UnlockFrame& u : unlockFrames) last = std::max(last, u.frame);
  return last;
}

const std::vector<Recipe>& recipes() {
  static const std::vector<Recipe> table = makeRecipes();
  return table;
}

const Recipe* recipeOf(int inspected) {
  for (const Recipe& r : recipes())
    if (r.inspected == inspected) return &r;
  return nullptr;
}

const std::vector<std::string_view>& knifeFlags() {
  static const std::vector<std::string_view> flags{"nife1_hitted", "nife2_hitted", "nife3_hitted", "nife4_hitted",
                                                   "nife5_hitted", "nife6_hitted", "nife7_hitted"};
  return flags;
}

std::string recipeSymbol(int inspected) { return "recipe_" + std::to_string(inspected); }

}  // namespace inv
