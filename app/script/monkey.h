// escape-monkey: seeded random play against the real game, headless, with the game's invariants
// checked after every event. Each event is a line of escape-script, so a failure is written out as
// a script that plays the same events again.
#pragma once
#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <string>

namespace script {

struct MonkeyOptions {
  std::uint64_t seed = 1;
  long events = 1000;
  // Where a failure's replay goes: FOLDER/replay.escape and, in FOLDER/store, the saved game the
  // replay starts from. Empty: "monkey-failure" in the working folder.
  std::filesystem::path failureFolder;
  // A new episode (quit, then launch on the same store) every this many events, so that a replay
  // needs only the events since the episode began.
  long episode = 200;
};

struct MonkeyOutcome {
  bool ok = true;
  long event = 0;           // the event after which an invariant failed (1-based)
  std::string what;         // which invariant, and what was seen
  std::filesystem::path replay;
};

MonkeyOutcome runMonkey(const MonkeyOptions& options, std::ostream* log = nullptr);

// escape-monkey --seed S --events N [--out FOLDER]: 0 when every invariant held, 1 when one failed,
// 2 for a bad command line.
int monkeyMain(int argc, char** argv, std::ostream& out, std::ostream& err);

}  // namespace script
