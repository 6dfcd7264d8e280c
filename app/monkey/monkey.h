// escape-monkey: seeded random play against the real game, headless, with the game's invariants
// (app/script/invariants.h) checked after every event. Each event is a line of escape-script, so a
// failure is written out as a script that plays the same events again and checks the same
// invariants after each.
#pragma once
#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <set>
#include <string>

namespace script {

// The longest run a command line may ask for: some hours of events at a few thousand a second.
inline constexpr long kMostEvents = 10'000'000;

struct MonkeyOptions {
  std::uint64_t seed = 1;
  long events = 1000;
  // Where a failure's replay goes: FOLDER/replay.escape and, in FOLDER/store, the saved game the
  // replay starts from. Empty: "monkey-failure" in the working folder.
  std::filesystem::path failureFolder;
  // A new episode (quit, then launch on the same store) every this many events, so that a replay
  // needs only the events since the episode began.
  long episode = 200;
  // A folder holding a saved game to start from (it is copied, never written); empty: none.
  std::filesystem::path startFrom;
};

// What the run reached, to tell how much of the game it saw.
struct MonkeyStats {
  long eventsInPlay = 0;       // events after which a room or the end page showed
  long newGames = 0;           // instructions pages entered
  long endPages = 0;           // end pages entered
  long relaunches = 0;         // the application started again (by the monkey or after it ended itself)
  size_t mostHeld = 0;         // most items in the inventory at once
  std::set<std::string> flags; // progress flags seen true
};

struct MonkeyOutcome {
  bool ok = true;
  long event = 0;           // the event after which an invariant failed (1-based)
  std::string what;         // which invariant, and what was seen
  std::filesystem::path replay;
  bool replayed = false;    // playing the replay met the same fault
  MonkeyStats stats;
};

MonkeyOutcome runMonkey(const MonkeyOptions& options, std::ostream* log = nullptr);

// escape-monkey --seed S --events N [--out FOLDER] [--from DIR] [--log]: 0 when every invariant
// held, 1 when one failed, 2 for a bad command line.
int monkeyMain(int argc, char** argv, std::ostream& out, std::ostream& err);

}  // namespace script
