// The whole game played headless through the scenario runner, from a new game to the end page:
//  - WholeGame: tests/scenarios/game_whole.escape as it stands (about 4.5 minutes of game time,
//    the touches following each other as fast as the animations allow);
//  - WholeGameAtAPlayersPace: the same touches with a pause before every milestone, so that the
//    game runs about 20 minutes as a player's would (target: at most 1 s of CPU time);
//  - RoomLeftAlone: a new game started and ten minutes in the hall with nothing touched, the
//    cost of a player thinking.
// Every run must end with every expectation held; a failing script stops the benchmark.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "app/script/runner.h"

namespace {

const std::filesystem::path kScript =
    std::filesystem::path(ESCAPE_SOURCE_DIR) / "tests" / "scenarios" / "game_whole.escape";

std::string readScript() {
  std::ifstream in(kScript);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The pause before each milestone (a comment line after a blank one), and the end page's figures,
// which the pauses change, left unchecked.
std::string atAPlayersPace(const std::string& script, int pauseMs) {
  std::istringstream in(script);
  std::string out, line, previous = "x";
  while (std::getline(in, line)) {
    if (line.rfind("expect root.total_txt.text", 0) == 0 || line.rfind("expect @played_txt.text", 0) == 0) continue;
    if (previous.empty() && line.rfind("# ", 0) == 0) out += "wait " + std::to_string(pauseMs) + "\n";
    out += line + "\n";
    previous = line;
  }
  return out;
}

void runText(benchmark::State& state, const std::string& text) {
  for (auto _ : state) {
    script::Outcome outcome = script::runScript(text, kScript);
    if (outcome.code != 0) {
      state.SkipWithError(outcome.message.c_str());
      break;
    }
  }
}

void WholeGame(benchmark::State& state) { runText(state, readScript()); }

// 20 milestones of 45 s each: 15 minutes of pauses on top of the 4.6 minutes played.
void WholeGameAtAPlayersPace(benchmark::State& state) { runText(state, atAPlayersPace(readScript(), 45000)); }

void RoomLeftAlone(benchmark::State& state) {
  runText(state,
          "launch ads=none rating=off\nwait 13000\npress @play_btn\ntap @next_btn\nexpect room main\n"
          "wait 600000\nexpect room main\n");
}

BENCHMARK(WholeGame)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();
BENCHMARK(WholeGameAtAPlayersPace)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();
BENCHMARK(RoomLeftAlone)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

}  // namespace

BENCHMARK_MAIN();
