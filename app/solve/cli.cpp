// escape-solve's command line.
#include <cstdlib>
#include <fstream>
#include <vector>
#include <ostream>

#include "app/solve/soak.h"
#include "app/solve/solver.h"
#include "app/solve/walkthrough_page.h"

namespace solve {

namespace {

constexpr const char* kUsage =
    "usage: escape-solve [--hint] [--data-dir DIR] [--script FILE] [--budget N] [--verbose]\n"
    "       escape-solve --soak N [--seed S] [--out DIR]\n"
    "       escape-solve --walkthrough DIR --template FILE [--budget N]\n";

// Accepts a whole decimal number above 0. The end pointer must reach the closing null, so "12x" is
// refused, and an empty word parses to 0 and fails the last test. `out` is written even when the
// result is false, so callers must look at the result first.
bool number(const std::string& text, long& out) {
  char* end = nullptr;
  out = std::strtol(text.c_str(), &end, 10);
  return end && *end == '\0' && out > 0;
}

}  // namespace

// Parses the whole command line before doing any work, then picks one mode: the walkthrough page
// comes before a soak, and a soak before a plain solve. A plain solve returns 0 when solved, 1
// when there is no way to the end page, 2 when the game cannot start or the script cannot be
// written, and 3 when the search gave up. A bad command line also returns 2.
int solveMain(int argc, char** argv, std::ostream& out, std::ostream& err) {
  SolveOptions options;
  SoakOptions soak;
  bool hintOnly = false, soaking = false;
  std::string scriptFile;
  WalkthroughOptions page;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    // Takes the next word and moves `i` past it, so the loop does not read the value as an option;
    // null when the line ends first.
    auto value = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
    long n = 0;
    if (a == "--hint") hintOnly = true;
    else if (a == "--verbose") options.log = &err;
    else if (a == "-h" || a == "--help") {
      out << kUsage;
      return 0;
    } else if (a == "--data-dir" || a == "--script" || a == "--out" || a == "--walkthrough" || a == "--template") {
      const char* v = value();
      if (!v) {
        err << "escape-solve: " << a << " needs a value\n" << kUsage;
        return 2;
      }
      if (a == "--data-dir") options.dataDir = v;
      else if (a == "--script") scriptFile = v;
      else if (a == "--walkthrough") page.out = v;
      else if (a == "--template") page.pageTemplate = v;
      else soak.out = v;
    } else if (a == "--budget" || a == "--soak" || a == "--seed") {
      const char* v = value();
      if (!v || !number(v, n)) {
        err << "escape-solve: " << a << " needs a whole number above 0\n" << kUsage;
        return 2;
      }
      if (a == "--budget") options.budget = n;
      else if (a == "--soak") soak.states = n, soaking = true;
      else soak.seed = static_cast<unsigned long>(n);
    } else {
      err << "escape-solve: unknown argument " << a << "\n" << kUsage;
      return 2;
    }
  }
  if (!page.out.empty() || !page.pageTemplate.empty()) {
    if (page.out.empty() || page.pageTemplate.empty()) {
      err << "escape-solve: --walkthrough and --template go together\n" << kUsage;
      return 2;
    }
    // Copied after the loop, so --budget counts whether it stands before or after --walkthrough.
    page.budget = options.budget;
    return writeWalkthrough(page, out, err);
  }
  if (soaking) {
    soak.budget = options.budget;
    return runSoak(soak, out, err);
  }

  const SolveResult result = solveGame(options);
  switch (result.outcome) {
    case SolveResult::Outcome::CannotStart:
      err << "escape-solve: the game cannot start: " << result.message << "\n";
      return 2;
    case SolveResult::Outcome::NoWay:
      err << "escape-solve: no way to the end page: " << result.message << " (" << result.states
          << " states searched)\n";
      return 1;
    case SolveResult::Outcome::GaveUp:
      err << "escape-solve: gave up: " << result.message << "\n";
      return 3;
    case SolveResult::Outcome::Solved:
      break;
  }
  if (hintOnly) {
    // The hint is the first step marked as progress, so steps before it that only lead there are
    // passed over. This returns before the script is written.
    for (const Step& step : result.steps)
      if (step.progress) {
        out << hint(step) << "\n";
        return 0;
      }
    out << "The game is already at its end page.\n";
    return 0;
  }
  // These pointers point into `result.steps`, which is const and outlives them.
  std::vector<const Step*> shown;
  for (const Step& step : result.steps)
    if (step.shown) shown.push_back(&step);
  out << (result.continued ? "from the saved game" : "from a new game") << ", " << shown.size() << " steps:\n";
  for (const Step* step : shown) out << describe(*step) << "\n";
  out << "the end page (" << result.trials << " actions tried, " << result.states << " states, "
      << result.restores << " returns to a saved state)\n";
  if (!scriptFile.empty()) {
    std::ofstream file(scriptFile);
    // A file that did not open leaves the stream failed, so this one test covers opening as well
    // as writing.
    if (!(file << solutionScript(result))) {
      err << "escape-solve: cannot write " << scriptFile << "\n";
      return 2;
    }
  }
  return 0;
}

}  // namespace solve
