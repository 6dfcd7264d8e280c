// escape-solve's search of the real game, headless: the wall time from a new game to a solution,
// what a player's `escape-solve` or `--hint` waits (target: under 10 s).
#include <benchmark/benchmark.h>

#include <algorithm>

#include "app/solve/solver.h"

namespace {

void BM_SolveNewGame(benchmark::State& state) {
  long steps = 0, trials = 0;
  for (auto _ : state) {
    const solve::SolveResult r = solve::solveGame({});
    if (r.outcome != solve::SolveResult::Outcome::Solved) {
      state.SkipWithError(("no solution: " + r.message).c_str());
      return;
    }
    steps = std::count_if(r.steps.begin(), r.steps.end(), [](const solve::Step& s) { return s.shown; });
    trials = r.trials;
  }
  state.counters["steps"] = static_cast<double>(steps);
  state.counters["actions_tried"] = static_cast<double>(trials);
}
BENCHMARK(BM_SolveNewGame)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
