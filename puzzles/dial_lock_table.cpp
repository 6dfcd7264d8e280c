#include "puzzles/dial_lock_table.h"

namespace game::puzzles {

const std::vector<DialLockSpec>& dialLocks() {
  static const std::vector<DialLockSpec> locks = {
      // The pillow's strongbox in the bedroom: opens once the five-piece picture is whole.
      {"dial5", 5, {10, 6, 8, 5, 2}, {"open9"}, "puzzlesolved2", 4, 4, {}, {}, "mc",
       1, 2, 3, 5, 6, 44, "tools6_taken", 3},
      // The workshop's crate: its chain is cut first, and it opens once the toolbox is emptied.
      {"dial6", 6, {8, 12, 7, 6, 11, 12}, {"open10"}, "puzzlesolved3", 7, 2, {},
       {49, "cutter_hitted", 2, 7, "A heavy chain is wrapped round the crate."}, "mc1",
       8, 9, 10, 13, 14, 50, "angle_taken", 4},
      // The star chart's lock: opens once the four offerings lie in the telescope's bowl.
      {"dial4", 4, {2, 4, 3, 5}, {"furit1_hitted", "furit2_hitted", "furit3_hitted", "furit4_hitted"},
       "puzzlesolved4", 8, 1, {59, 61, 62, 67}, {}, "mc", 1, 2, 3, 9, 10, 68, "blade_taken", 4},
      // The study's book safe: opens once the clue note has been read.
      {"dial5b", 5, {1, 7, 2, 3, 4}, {"open13"}, "puzzlesolved5", 0, 0, {71}, {}, "mc",
       1, 2, 3, 8, 9, 72, "gold_taken", 3},
  };
  return locks;
}

const DialLockSpec* dialLockNamed(const std::string& name) {
  for (const DialLockSpec& lock : dialLocks())
    if (name == lock.name) return &lock;
  return nullptr;
}

}  // namespace game::puzzles
