// The store's two costs the player can feel: opening it at start-up and saving the game.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include <unistd.h>

#include "platform/store_sqlite.h"

namespace {

// A save record like the game's: 210 keys, mostly flags, some counters, texts and lists.
void writeRecord(rt::Store& store, int generation) {
  for (int i = 0; i < 210; ++i) {
    const std::string key = "field_" + std::to_string(i);
    switch (i % 7) {
      case 0: store.set(key, rt::StoreList{"", std::int32_t{1}, std::int32_t{generation % 8}}); break;
      case 1: store.set(key, std::int32_t{generation}); break;
      case 2: store.set(key, std::to_string(100 + generation % 60).substr(1)); break;  // "00".."59"
      case 3: store.set(key, 300.0 - generation % 300); break;
      default: store.set(key, (i + generation) % 2 == 0); break;
    }
  }
}

struct BenchDir {
  std::filesystem::path path;
  BenchDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "escape-bench-XXXXXX").string();
    path = mkdtemp(pattern.data());
  }
  ~BenchDir() { std::filesystem::remove_all(path); }
};

void BM_FlushSaveRecord(benchmark::State& state) {
  BenchDir dir;
  platform::SqliteStore store(dir.path / "kestrel06.db", {});
  int generation = 0;
  writeRecord(store, generation);
  store.flush();
  for (auto _ : state) {
    state.PauseTiming();
    writeRecord(store, ++generation);  // every key changed, as a save after play writes them all
    state.ResumeTiming();
    if (!store.flush()) state.SkipWithError("flush failed");
  }
}
BENCHMARK(BM_FlushSaveRecord)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_OpenStoreAtStartUp(benchmark::State& state) {
  BenchDir dir;
  const auto file = dir.path / "kestrel06.db";
  {
    platform::SqliteStore store(file, {});
    writeRecord(store, 1);
  }
  for (auto _ : state) {
    platform::SqliteStore store(file, {});
    benchmark::DoNotOptimize(store.size());
  }
}
BENCHMARK(BM_OpenStoreAtStartUp)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
