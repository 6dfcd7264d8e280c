// The four dial locks of the tower, one row each: what the dials must show, what must be true
// before the lock gives way, what solving it takes away, and what it hands out. One class,
// DialLock, plays every row; the frames named here are those of the lock's scene symbol.
#pragma once
#include <string>
#include <vector>

namespace game::puzzles {

// The six-dial lock's shackle must first be cut: an item used on `mc` of frame 1, whose segment
// runs into the outer view.
struct ItemStage {
  int item = 0;             // 0: the lock has no item stage
  const char* flag = "";    // set by the use
  int lockFrame = 0;        // raises the input lock
  int releaseFrame = 0;     // lifts it and plays on into the outer view
  const char* needs = "";   // what the target shows it wants, said to a tap that brings nothing
};

struct DialLockSpec {
  const char* name;                      // the instance name in the scenes, and its symbol lock_<name>
  int dials;                             // d1..d<dials>
  std::vector<int> targets;              // the face (frame) each dial must show, d1 first
  std::vector<const char*> preconditions;// all must be true for the dials to open the lock
  const char* solvedFlag;
  int spotList = 0, spotRemoved = 0;     // MArr<spotList> loses spotRemoved on solving (0: none)
  std::vector<int> itemsTaken;           // leave the inventory on solving, in this order
  ItemStage itemStage;
  const char* outerTap;                  // tap area of the outer view: mc, or mc1 after an item stage
  int outerFrame, dialFrame;             // the outer view and the dial view
  int solvedFrame, releaseFrame, endFrame;  // the solved animation: lock, release, "end"
  int reward;                            // item of pt1
  const char* rewardFlag;
  int rewardRetires;                     // spot of this controller retired by taking the reward
};

const std::vector<DialLockSpec>& dialLocks();
const DialLockSpec* dialLockNamed(const std::string& name);

}  // namespace game::puzzles
