// escape-monkey's speed: random events a second against the headless game, each with the game's
// invariants checked after it, as `escape-monkey --seed S --events N` plays them (launches and
// relaunches, episodes on a kept save, the saved game's writes included). The event mix is the
// monkey's own, so the figure is for its mix, not for one kind of event.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <filesystem>

#include "app/monkey/monkey.h"

namespace {

void BM_MonkeyEvents(benchmark::State& state) {
  script::MonkeyOptions options;
  options.events = state.range(0);
  options.failureFolder = std::filesystem::temp_directory_path() / "bench-monkey-failure";
  std::uint64_t seed = 1;
  long events = 0;
  for (auto _ : state) {
    options.seed = seed++;
    const script::MonkeyOutcome outcome = script::runMonkey(options);
    if (!outcome.ok) {
      state.SkipWithError(("an invariant failed: " + outcome.what).c_str());
      break;
    }
    events += options.events;
  }
  state.counters["events_per_s"] = benchmark::Counter(static_cast<double>(events), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_MonkeyEvents)->Arg(2000)->Arg(20000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
