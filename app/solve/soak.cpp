#include "app/solve/soak.h"

#include <algorithm>
#include <chrono>
#include <fstream>
#include <ostream>
#include <random>
#include <sstream>

#include "app/script/runner.h"
#include "app/solve/places.h"
#include "app/solve/session.h"
#include "app/solve/solver.h"

namespace solve {

namespace fs = std::filesystem;

namespace {

// Random play from a new game, as a player who tries things: walks to a place at random and tries
// what is there in a random order, wrong items on wrong targets included, until something
// happens; now and then touches anywhere or closes and restarts the application. It stops after
// `progress` changes of the game's progress, so the states lie all along the game.
std::vector<std::string> randomPlay(const fs::path& folder, std::mt19937_64& random, long progress) {
  std::vector<std::string> lines;
  Session session(folder, random() % 2 ? "ARM" : "x86");
  if (!session.enter()) throw std::runtime_error("the game did not start");
  lines = session.startLines();
  World world(session);
  world.load();
  auto pick = [&](size_t n) { return static_cast<size_t>(random() % n); };
  long made = 0;
  for (long round = 0; made < progress && round < 20 * progress + 100 && !session.atEnd(); ++round) {
    session.beginTrial();
    const std::string before = session.progressKey();
    const size_t roll = pick(100);
    if (roll < 2) {
      // The application closed and started again, the game continued if it offers to.
      if (!session.relaunch()) break;
    } else if (roll < 4) {
      // To the background and back, or a key: on ARM both save.
      session.run(roll == 2 ? "deactivate" : "key back");
      if (roll == 2) session.run("activate");
      session.settle();
    } else if (roll < 12) {
      std::ostringstream touch;
      touch << "touch " << pick(800) << ' ' << pick(480);
      session.run(touch.str());
      session.settle();
    } else {
      std::vector<const Place*> open;
      for (const Place& p : world.places())
        if (world.available(p)) open.push_back(&p);
      const Place& place = *open[pick(open.size())];
      if (world.go(place)) {
        session.settle();
        // What is there to try changes as things open: looked at again before each try.
        for (int t = 0; t < 40 && session.progressKey() == before && !session.atEnd(); ++t) {
          std::vector<Step> trials = world.trials(place);
          if (trials.empty()) break;
          world.perform(place, trials[pick(trials.size())]);
        }
      }
    }
    if (session.progressKey() != before) ++made;
    lines.insert(lines.end(), session.trial().begin(), session.trial().end());
  }
  // The application ends as a window close ends it: the game writes its record.
  script::runLine(session.context(), "quit");
  lines.push_back("quit");
  return lines;
}

}  // namespace

int runSoak(const SoakOptions& options, std::ostream& out, std::ostream& err) {
  std::error_code ec;
  fs::create_directories(options.out, ec);
  long solved = 0, locked = 0, gaveUp = 0, ended = 0, fewest = 1L << 30, most = 0, stepsTotal = 0;
  double slowest = 0, total = 0;
  for (long i = 0; i < options.states; ++i) {
    std::mt19937_64 random(options.seed * 1000003ULL + static_cast<unsigned long>(i));
    const fs::path folder = fs::temp_directory_path() / ("escape-soak-" + std::to_string(options.seed) + "-" +
                                                        std::to_string(i) + "-" + std::to_string(random() % 100000));
    fs::remove_all(folder, ec);
    fs::create_directories(folder);
    const long actions = static_cast<long>(random() % 280);
    std::vector<std::string> play;
    try {
      play = randomPlay(folder, random, actions);
    } catch (const std::exception& e) {
      err << "state " << i << ": random play stopped: " << e.what() << "\n";
      ++gaveUp;
      fs::remove_all(folder, ec);
      continue;
    }
    SolveOptions solveOptions;
    solveOptions.dataDir = folder;
    solveOptions.budget = options.budget;
    const auto begin = std::chrono::steady_clock::now();
    const SolveResult result = solveGame(solveOptions);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
    total += seconds;
    slowest = std::max(slowest, seconds);
    std::string verdict;
    switch (result.outcome) {
      case SolveResult::Outcome::Solved: {
        ++solved;
        if (!result.continued) ++ended;
        const long steps = std::count_if(result.steps.begin(), result.steps.end(), [](const Step& s) { return s.shown; });
        verdict = "solved in " + std::to_string(steps) + " steps";
        fewest = std::min(fewest, steps);
        most = std::max(most, steps);
        stepsTotal += steps;
        for (const Step& step : result.steps)
          if (step.progress) {
            verdict += " (next: " + hint(step) + ")";
            break;
          }
        break;
      }
      case SolveResult::Outcome::NoWay: ++locked; verdict = "SOFT-LOCK: " + result.message; break;
      default: ++gaveUp; verdict = "undecided: " + result.message; break;
    }
    out << "state " << i << " (" << actions << " changes of progress by random play): " << verdict << ", " << seconds
        << " s" << std::endl;
    if (result.outcome != SolveResult::Outcome::Solved) {
      const fs::path keep = options.out / ("state-" + std::to_string(i));
      fs::remove_all(keep, ec);
      fs::create_directories(keep);
      fs::copy(folder, keep / "store", fs::copy_options::recursive, ec);
      std::ofstream script(keep / "play.escape");
      script << "# The random play that reached this state, from a new game.\n"
             << "# Solve it again: escape-solve --data-dir store\n";
      for (const std::string& line : play) script << line << "\n";
      out << "  kept in " << keep.string() << "\n";
    }
    fs::remove_all(folder, ec);
  }
  out << "escape-solve --soak: " << options.states << " states, " << solved << " solved (" << ended
      << " of them new games: the random play had ended or never entered one), " << locked << " soft-locks, "
      << gaveUp << " undecided; steps left to the end " << (solved ? fewest : 0) << " to " << most << ", "
      << (solved ? stepsTotal / solved : 0) << " on average; " << (options.states ? total / double(options.states) : 0) << " s a state on average, "
      << slowest << " s the slowest\n";
  if (locked) return 1;
  return gaveUp ? 3 : 0;
}

}  // namespace solve
