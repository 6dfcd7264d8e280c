// What must hold between any two events of a game, whatever the player does: checked by
// escape-monkey after every event and by scripts with `expect invariants` (so a monkey's replay
// finds the same fault again).
//
//  - no item twice in the inventory, and every held item's pick-up flag set;
//  - a progress flag, once true in a game, never false again in that game (a new game starts the
//    progress afresh; an application that ends with its game finished or its final door opening
//    keeps the record saved before, so continue may return to less progress then);
//  - the input lock never on for more than 5 s of game time after the intro, but for the connection
//    popup, which holds it as long as it stands;
//  - nothing a touch hits lies off the stage.
#pragma once
#include <set>
#include <string>
#include <string_view>

#include "app/script/script.h"

namespace script {

// Flags that only ever turn true during a game: NAME_taken, NAME_hitted, openN, puzzlesolvedN.
bool isProgressFlag(std::string_view name);

class Invariants {
 public:
  static constexpr double kLongestLockMs = 5000;

  // What failed, in words, or empty when every invariant held. Takes the context's touches.
  std::string check(Context& ctx);

  // The progress flags this game has reached so far; a check that finds one false fails.
  const std::set<std::string>& reached() const { return reached_; }
  void reach(const std::string& flag) { reached_.insert(flag); }

 private:
  std::set<std::string> reached_;
  double lockedSince_ = -1;
  long launch_ = 0;        // the launch the last check saw
  bool finishing_ = false; // at the last check the game was finished or its final door opening
};

}  // namespace script
