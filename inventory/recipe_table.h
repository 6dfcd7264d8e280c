// The recipes of the inspection panel: what each enlarged item takes, frame by frame, and what it
// gives. The recipe clips (Recipe in inspection.h) are one script that reads its row here, so a
// recipe is changed by changing its row, not code.
//
// A recipe clip waits on a frame for a tap on one of its targets; the tap is accepted when the
// step's item is selected (or always, for a step without an item: a lid that opens on a tap).
// Then the clip either shows the next waiting frame at once or plays an animation, under the input
// lock, into the next waiting frame or the reveal frame "end", where the reward lies ready.
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace inv {

// What an accepted tap does last: show `next` and stop there, or play on from it.
enum class Then { Stop, Play };

struct RecipeStep {
  int frame;                  // the frame on which the step waits
  std::string_view target;    // the child tapped: mc, mc1 .. mc4
  int item;                   // the item used on it; 0 for a plain tap that needs no item
  std::string_view flag;      // set when the step is done
  Then then;
  int next;                   // where the accepted tap goes
  int doneFrame;              // where the waiting frame goes at once when the flag is already set
  bool sharedKnife = false;   // the knife stays held until all seven knife uses are done
  bool locksAtOnce = false;   // the tap itself turns the input lock on (the animation has no lock frame)
};

// Frames of an animation's end where the input lock goes off; `restoreItem` is an item made
// opaque again there (the knife, kept while it was being used), 0 for none.
struct UnlockFrame {
  int frame;
  int restoreItem = 0;
};

struct Label {
  std::string_view name;
  int frame;
};

struct Recipe {
  int panelFrame;             // the inspection panel's frame that shows it
  int inspected;              // the enlarged item, consumed when the reward is taken
  std::vector<RecipeStep> steps;
  std::vector<int> lockFrames;
  std::vector<UnlockFrame> unlockFrames;
  int endFrame;               // the reveal frame, labelled "end"; 0 for the clue
  int reward;                 // the item revealed at "end" (its pick-up is `pt1`)
  std::string_view rewardFlag;
  std::vector<Label> labels;  // every label the recipe's timeline must carry, "end" included
  bool clue = false;          // the clue note: no target, no reward; showing it sets open13

  int frames() const;         // the frames its symbol needs at least
};

// The twelve inspectable items, in the order of the panel's frames 2 to 13.
const std::vector<Recipe>& recipes();
// The recipe of inspected item n, or nothing.
const Recipe* recipeOf(int inspected);

// The seven uses of the knife; the one that completes them takes the knife away.
const std::vector<std::string_view>& knifeFlags();
inline constexpr int kKnife = 4;

// The symbol of the recipe clip of inspected item n: recipe_<n>.
std::string recipeSymbol(int inspected);

}  // namespace inv
