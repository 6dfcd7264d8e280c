// escape-solve --soak N: the solver run from N states reached by random play, each a saved game
// the random player leaves behind. A state from which the end page cannot be reached is a
// soft-lock: its saved game is kept in the output folder with the random play that made it.
#pragma once
#include <filesystem>
#include <iosfwd>

namespace solve {

struct SoakOptions {
  long states = 1000;
  unsigned long seed = 1;
  long budget = 200000;
  std::filesystem::path out = "solve-soak";
};

// 0 when every state reached the end page, 1 when a soft-lock was found, 3 when some search gave up.
int runSoak(const SoakOptions& options, std::ostream& out, std::ostream& err);

}  // namespace solve
