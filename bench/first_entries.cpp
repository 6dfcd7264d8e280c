// First entries: the longest frame the window draws as each screen opens for the first time after
// the title page (target: none over 33 ms at 1280 x 800), and the resident memory in a room
// (target: at most 1.3 times a minimal SDL2 program's at the same window size).
//
// The real `escape` beside this program (ESCAPE_GAME names another) plays a new game from its
// --input file of timed touches: the advert closed, the title page's Play, the instructions' Start
// (the hall's first entry), a close-up of the hall opened and closed, then the right arrow seven
// times, each room left to rest about 3 s as a player looks around. Each run starts with no saved
// game and an empty raster folder: the first run of the game on a machine, the worst case. Frame
// times come from the game's own slow-frame lines (ESCAPE_SLOW_FRAME_MS=0 asks for every frame);
// VmRSS is read in the last room. The minimal program opens the same window, presents once and
// waits for events.
//
// Run it under a virtual display with software GL, five repetitions, medians reported:
//   Xvfb :77 -screen 0 1280x800x24 &  DISPLAY=:77 build/release/bench_first_entries
// The machine is shared with other builds: compare medians, not single runs.
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "bench/bare_sdl.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

// A touch on the stage (800 x 480 points, scaled to the window) at a time of the game's clock, and
// what it opens.
struct Touch {
  double ms, x, y;
  const char* opens;  // empty: not measured
};

const std::vector<Touch>& touches() {
  static const std::vector<Touch> list = [] {
    std::vector<Touch> t = {
        {12800, 656, 67, ""},                // the advert over the end of the intro closed
        {13500, 580, 268, "instructions"},   // Play
        {14500, 588, 368, "hall"},           // Start: the hall's first entry
        {17500, 690, 110, "closeup"},        // the painting in the hall
        {19500, 440, 385, ""},               // its close-up closed
    };
    for (int i = 0; i < 7; ++i) t.push_back({21000.0 + 3000.0 * i, 770, 240, "room"});
    return t;
  }();
  return list;
}
constexpr double kEndMs = 21000 + 3000 * 7;  // the last room has rested 3 s
constexpr double kWallSlackSeconds = 4;      // start-up and the clock's clamped stalls

std::string inputFor(int width, int height) {
  std::ostringstream text;
  text << "500 focus on\n";
  for (const Touch& t : touches()) {
    const int x = static_cast<int>(t.x * width / 800), y = static_cast<int>(t.y * height / 480);
    text << t.ms << " down " << x << " " << y << "\n" << t.ms + 100 << " up " << x << " " << y << "\n";
  }
  return text.str();
}

long residentKb(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(in, line))
    if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
  return -1;
}

fs::path besideSelf(const char* name) {
  std::error_code ec;
  return fs::read_symlink("/proc/self/exe", ec).parent_path() / name;
}

// Starts argv with stderr into `errFile`, waits `seconds`, reads its VmRSS, ends it. -1: it did not
// stay up.
long runFor(std::vector<std::string> args, double seconds, const std::vector<std::string>& env,
            const fs::path& errFile) {
  std::vector<std::string> envText;
  for (char** e = environ; *e; ++e) envText.emplace_back(*e);
  for (const std::string& e : env) envText.push_back(e);
  std::vector<char*> argv, envp;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  for (std::string& e : envText) envp.push_back(e.data());
  envp.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  const int rc = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) return -1;
  std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
  const long kb = residentKb(pid);
  int status = 0;
  const bool alive = waitpid(pid, &status, WNOHANG) == 0;
  kill(pid, SIGTERM);
  waitpid(pid, &status, 0);
  return alive ? kb : -1;
}

// The game's slow-frame lines: "frame: 12.3 ms at 14561 ms of play, ...".
std::vector<std::pair<double, double>> frameTimes(const fs::path& errFile) {
  std::vector<std::pair<double, double>> out;  // clock ms, frame ms
  std::ifstream in(errFile);
  std::string line;
  while (std::getline(in, line)) {
    const size_t at = line.find("frame: ");
    if (at == std::string::npos) continue;
    double ms = 0, clock = 0;
    if (std::sscanf(line.c_str() + at, "frame: %lf ms at %lf ms of play", &ms, &clock) == 2) out.emplace_back(clock, ms);
  }
  return out;
}

void BM_FirstEntries(benchmark::State& state) {
  const int width = static_cast<int>(state.range(0)), height = static_cast<int>(state.range(1));
  const fs::path folder = fs::temp_directory_path() / ("kestrel-entries-" + std::to_string(getpid()));
  std::map<std::string, double> worst;
  long kb = 0;
  for (auto _ : state) {
    std::error_code ec;
    fs::remove_all(folder, ec);
    fs::create_directories(folder / "data", ec);
    fs::create_directories(folder / "rasters", ec);
    std::ofstream(folder / "input.txt") << inputFor(width, height);
    const char* own = std::getenv("ESCAPE_GAME");
    const std::string game = own && *own ? own : besideSelf("escape").string();
    const std::string size = std::to_string(width) + "x" + std::to_string(height);
    kb = runFor({game, "--size", size, "--input", (folder / "input.txt").string(), "--verbose"},
                kEndMs / 1000 + kWallSlackSeconds,
                {"ESCAPE_DATA_DIR=" + (folder / "data").string(), "ESCAPE_RASTERS=" + (folder / "rasters").string(),
                 "ESCAPE_SLOW_FRAME_MS=0"},
                folder / "err.txt");
    const auto frames = frameTimes(folder / "err.txt");
    fs::remove_all(folder, ec);
    if (kb < 0 || frames.empty()) {
      state.SkipWithError("the game did not stay up or drew nothing (no display?)");
      break;
    }
    // Each frame counts for the screen opened by the last touch before it.
    worst.clear();
    const auto& list = touches();
    for (auto [clock, ms] : frames) {
      const Touch* by = nullptr;
      for (const Touch& t : list)
        if (t.ms <= clock) by = &t;
      if (!by || !*by->opens) continue;
      worst[by->opens] = std::max(worst[by->opens], ms);
      worst["after_title"] = std::max(worst["after_title"], ms);
    }
    state.SetIterationTime(kEndMs / 1000);
  }
  for (const auto& [what, ms] : worst) state.counters["worst_" + what + "_ms"] = ms;
  state.counters["VmRSS_room_MB"] = static_cast<double>(kb) / 1024.0;
}

void BM_MinimalSdlResident(benchmark::State& state) {
  const int width = static_cast<int>(state.range(0)), height = static_cast<int>(state.range(1));
  const fs::path err = fs::temp_directory_path() / ("kestrel-minimal-" + std::to_string(getpid()) + ".txt");
  long kb = 0;
  for (auto _ : state) {
    kb = runFor({besideSelf("bench_first_entries").string(), "--child=minimal",
                 std::to_string(width) + "x" + std::to_string(height)},
                3, {}, err);
    if (kb < 0) {
      state.SkipWithError("the minimal program did not stay up (no display?)");
      break;
    }
    state.SetIterationTime(3);
  }
  std::error_code ec;
  fs::remove(err, ec);
  state.counters["VmRSS_MB"] = static_cast<double>(kb) / 1024.0;
}

BENCHMARK(BM_MinimalSdlResident)->Args({800, 480})->Args({1280, 800})->UseManualTime()->Iterations(1)
    ->Repetitions(5)->ReportAggregatesOnly(true)->Unit(benchmark::kSecond);
BENCHMARK(BM_FirstEntries)->Args({800, 480})->Args({1280, 800})->UseManualTime()->Iterations(1)
    ->Repetitions(5)->ReportAggregatesOnly(true)->Unit(benchmark::kSecond);

}  // namespace

int main(int argc, char** argv) {
  if (const int code = bench::runIfBareChild(argc, argv); code >= 0) return code;
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
