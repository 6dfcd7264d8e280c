// The eight staged set pieces, each named after the flag of its first stage. A set piece is a
// chain of stages on its timeline: each waits for one item used on one target (or a plain tap),
// sets its flag and either moves straight on or plays a segment under the input lock into the next
// stage. The chain ends on "end" with its reward. One class, SetPiece, plays every row.
#pragma once
#include <string>
#include <vector>

namespace game::puzzles {

enum class Fate {
  None,      // a plain tap: no item
  Consumed,  // the item leaves the inventory at the use
  Kept,      // it stays, unseen until the segment's release frame
  Shared,    // kept until every flag of the group is set; the use that sets the last one takes it
};

struct Stage {
  int frame;
  const char* flag;        // nullptr: no flag, and the stage is never passed over
  int doneFrame;           // where the stage moves on entry once its flag is set
  const char* target;      // mc, mc1, mc2 or mc3
  int item;                // 0 for a plain tap
  Fate fate;
  std::vector<const char*> group;  // Shared: the flags that must all be set
  int addSpot;             // spot made available in this room at the use (0: none)
  int next;                // a straight move to this frame, or 0 for the segment below
  int lockFrame, releaseFrame;
  const char* needs;       // what the target shows it wants, said to a tap that brings nothing
};

// A pick-up between two stages: on its frame it shows, and taking it moves on.
struct MidReward {
  int frame = 0;  // 0: none
  const char* child = "";
  int item = 0;
  const char* flag = "";
  int next = 0;
};

// A step a segment takes on one of its frames, besides the input lock.
struct FrameStep {
  enum Kind {
    ItemBack,           // `item` goes back to the front of the inventory list
    ItemBackUnlessAll,  // the same, unless every flag of `flags` is set: then it leaves for good
    Relayout,           // the strip laid out again from the list (funloop)
  };
  int frame;
  Kind kind;
  int item = 0;
  std::vector<const char*> flags;
};

struct PickUp {
  const char* child;
  int item;
  const char* flag;
};

struct SetPieceSpec {
  const char* name;        // instance name, and the symbol setpiece_<name>
  std::vector<Stage> stages;
  MidReward midReward;
  std::vector<FrameStep> steps;
  int endFrame;
  std::vector<PickUp> pickUps;  // on "end"
  int retires;                  // spot retired once every pick-up is taken (0: none)
  const char* endSets;          // flag set each time "end" is entered (nullptr: none)
};

const std::vector<SetPieceSpec>& setPieces();
const SetPieceSpec* setPieceNamed(const std::string& name);

}  // namespace game::puzzles
