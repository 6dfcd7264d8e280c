// The runtime's per-tick costs on a room-sized tree: about 1,000 objects, 100 playing clips,
// 50 running tweens and 50 timers.
#include <benchmark/benchmark.h>

#include "runtime/runtime.h"

namespace {
using namespace rt;

ChildSpec placed(const std::string& name, const std::string& symbol, double x, double y, int last = 1) {
  ChildSpec c;
  c.name = name;
  c.symbol = symbol;
  c.lastFrame = last;
  c.x = x;
  c.y = y;
  return c;
}

// root > 10 groups > (10 spinning clips > 8 pieces each, and 9 pieces): 1,001 objects.
std::unique_ptr<Runtime> roomTree() {
  SymbolLibrary lib;
  ArtSpec box;
  box.box = {0, 0, 8, 8};
  Symbol piece;
  piece.name = "piece";
  piece.art = {{lib.addArt(box)}};
  lib.add(piece);

  Symbol spin;
  spin.name = "spin";
  spin.frames = 12;
  for (int f = 0; f < spin.frames; ++f) spin.art.push_back({lib.addArt(box)});
  for (int i = 0; i < 8; ++i) spin.children.push_back(placed("p" + std::to_string(i), "piece", i * 2, 4, 12));
  lib.add(spin);

  Symbol group;
  group.name = "group";
  for (int i = 0; i < 10; ++i) group.children.push_back(placed("s" + std::to_string(i), "spin", i * 9, 0));
  for (int i = 0; i < 9; ++i) group.children.push_back(placed("g" + std::to_string(i), "piece", i * 9, 20));
  lib.add(group);

  Symbol main;
  main.name = "main";
  for (int i = 0; i < 10; ++i) main.children.push_back(placed("room" + std::to_string(i), "group", 10 + (i % 5) * 150, 40 + (i / 5) * 200));
  lib.add(main);

  auto runtime = std::make_unique<Runtime>(std::move(lib), BehaviourRegistry{});
  Clip& root = runtime->start("main");
  int tweens = 0;
  for (auto& g : root.children()) {
    for (auto& c : g->children()) {
      if (tweens < 50 && c->asClip()) {
        // Long enough that they run for the whole benchmark.
        runtime->tweens().to(*c, 1e9, TweenTo{}.pos(c->x + 100, c->y + 100).fade(0.5), Ease::Linear);
        ++tweens;
      }
    }
  }
  for (int i = 0; i < 50; ++i) runtime->setInterval(500 + i * 10, [] {});
  return runtime;
}

size_t countObjects(const DisplayObject& o) {
  size_t n = 1;
  for (auto& c : o.children()) n += countObjects(*c);
  return n;
}

void BM_Tick(benchmark::State& state) {
  auto runtime = roomTree();
  for (auto _ : state) runtime->tick();
  state.counters["objects"] = static_cast<double>(countObjects(*runtime->root()));
  state.counters["tweens"] = static_cast<double>(runtime->tweens().count());
  state.counters["timers"] = static_cast<double>(runtime->timers().count());
}
BENCHMARK(BM_Tick);

// Two ticks: one with and one without the timeline frame, so the frame's full cost shows.
void BM_TickPairWithTimelineFrame(benchmark::State& state) {
  auto runtime = roomTree();
  for (auto _ : state) {
    runtime->tick();
    runtime->tick();
  }
}
BENCHMARK(BM_TickPairWithTimelineFrame);

void BM_HitTestMiss(benchmark::State& state) {
  auto runtime = roomTree();
  // Between the rooms: every object is looked at and none is hit.
  for (auto _ : state) benchmark::DoNotOptimize(runtime->hitTest(795, 470));
}
BENCHMARK(BM_HitTestMiss);

void BM_HitTestOnAPiece(benchmark::State& state) {
  auto runtime = roomTree();
  for (auto _ : state) benchmark::DoNotOptimize(runtime->hitTest(12, 62));
}
BENCHMARK(BM_HitTestOnAPiece);

// The floor for any walk of the whole tree: visit every object and read one field.
double sumX(const DisplayObject& o) {
  double s = o.x;
  for (auto& c : o.children()) s += sumX(*c);
  return s;
}
void BM_WalkTree(benchmark::State& state) {
  auto runtime = roomTree();
  for (auto _ : state) benchmark::DoNotOptimize(sumX(runtime->stage()));
}
BENCHMARK(BM_WalkTree);

void BM_BuildRenderList(benchmark::State& state) {
  auto runtime = roomTree();
  RenderList list;
  for (auto _ : state) {
    runtime->buildRenderList(list);
    benchmark::DoNotOptimize(list.commands.data());
  }
  state.counters["commands"] = static_cast<double>(list.commands.size());
}
BENCHMARK(BM_BuildRenderList);

}  // namespace

BENCHMARK_MAIN();
