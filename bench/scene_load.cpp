// Start-up cost of the scene data: every scene file of the game, and a generated set of a hundred
// symbols with art, children, labels and motion, each loaded and checked as the game does; and one
// very long list of art, whose loading must stay linear.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/disk_files.h"
#include "runtime/scene_loader.h"

namespace {

namespace fs = std::filesystem;

// Every behaviour the files name, so the game's own classes need not be linked in here.
rt::BehaviourRegistry behavioursNamedIn(const fs::path& folder) {
  rt::SymbolLibrary scan;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    if (entry.path().extension() != ".json") continue;
    std::ifstream in(entry.path());
    std::ostringstream text;
    text << in.rdbuf();
    rt::loadSceneText(scan, text.str(), entry.path().string());
  }
  rt::BehaviourRegistry reg;
  for (const auto& [name, s] : scan.symbols())
    if (!s.behaviour.empty()) reg.add(s.behaviour, rt::Behaviour{});
  return reg;
}

void BM_GameScenes(benchmark::State& state) {
  fs::path folder = fs::path(ESCAPE_SOURCE_DIR) / "scenes";
  rt::BehaviourRegistry reg = behavioursNamedIn(folder);
  size_t symbols = 0;
  for (auto _ : state) {
    rt::SymbolLibrary lib = platform::loadScenes(folder, reg);
    symbols = lib.symbols().size();
    benchmark::DoNotOptimize(lib);
  }
  state.counters["symbols"] = static_cast<double>(symbols);
}
BENCHMARK(BM_GameScenes)->Unit(benchmark::kMillisecond);

// Ten files of ten room-sized symbols: 8 frames, labels, 12 art pieces, 10 children with motion.
fs::path generatedScenes() {
  fs::path dir = fs::temp_directory_path() / "scene_load_bench";
  fs::remove_all(dir);
  fs::create_directories(dir / "art");
  std::ofstream(dir / "art/pic.svg") << "<svg xmlns='http://www.w3.org/2000/svg' width='10' height='10'/>";
  for (int f = 0; f < 10; ++f) {
    std::ostringstream o;
    o << "// generated\n{\"symbols\": {\n";
    for (int s = 0; s < 10; ++s) {
      int id = f * 10 + s;
      o << (s ? ",\n" : "") << "\"sym" << id << "\": {\"frames\": 8, \"labels\": {\"s1\": 2, \"s2\": 4, \"end\": 8},"
        << " \"autoplay\": false, \"art\": [";
      for (int a = 0; a < 12; ++a) {
        o << (a ? "," : "");
        switch (a % 4) {
          case 0: o << R"({"rect": [0, 0, 100, 80], "fill": "#6b4a2b", "to": "#4a2f18", "radius": 6, "stroke": "#000000"})"; break;
          case 1: o << R"({"ellipse": [10, 10, 30, 30], "fill": "#d9b45a80", "frames": [2, 5]})"; break;
          case 2: o << R"({"icon": "wooden-door", "box": [0, 0, 60, 60], "fill": "#c89b5e"})"; break;
          default: o << R"({"svg": "art/pic.svg", "box": [0, 0, 10, 10], "frames": [6, 8]})"; break;
        }
      }
      o << "], \"children\": [";
      for (int c = 0; c < 10; ++c) {
        o << (c ? "," : "") << "{\"name\": \"c" << c << "\", ";
        if (id > 0 && c < 3) o << "\"symbol\": \"sym" << id - 1 << "\"";
        else o << R"("art": [{"rect": [0, 0, 20, 20], "fill": "#888888"}])";
        o << ", \"x\": " << c * 10 << ", \"y\": 5, \"frames\": [1, 8], "
          << R"("motion": [{"frame": 1, "y": 0}, {"frame": 8, "y": -40, "alpha": 0.5}]})";
      }
      o << "]}";
    }
    o << "\n}}\n";
    std::ofstream(dir / (std::to_string(f).insert(0, 1, 'f').append(".json"))) << o.str();
  }
  return dir;
}

void BM_HundredSymbols(benchmark::State& state) {
  fs::path dir = generatedScenes();
  rt::BehaviourRegistry reg;
  size_t symbols = 0;
  for (auto _ : state) {
    rt::SymbolLibrary lib = platform::loadScenes(dir, reg);
    symbols = lib.symbols().size();
    benchmark::DoNotOptimize(lib);
  }
  state.counters["symbols"] = static_cast<double>(symbols);
  fs::remove_all(dir);
}
BENCHMARK(BM_HundredSymbols)->Unit(benchmark::kMillisecond);

// One symbol with a single list of N art pieces: the time must grow with N, not with its square.
void BM_LongArtList(benchmark::State& state) {
  const int pieces = static_cast<int>(state.range(0));
  std::string text = R"({"symbols": {"long": {"art": [)";
  text.reserve(text.size() + size_t(pieces) * 48);
  for (int i = 0; i < pieces; ++i) text += std::string(i ? "," : "") + R"({"rect": [0, 0, 10, 10], "fill": "#888888"})";
  text += "]}}}";
  for (auto _ : state) {
    rt::SymbolLibrary lib;
    rt::loadSceneText(lib, text, "long.json");
    benchmark::DoNotOptimize(lib);
  }
  state.SetComplexityN(pieces);
  state.counters["MB"] = static_cast<double>(text.size()) / (1 << 20);
}
BENCHMARK(BM_LongArtList)->Arg(50000)->Arg(100000)->Arg(500000)->Complexity()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
