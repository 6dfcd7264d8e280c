// Idle cost: the processor time the game's window takes over 10 s of wall time on a screen where
// nothing moves, beside a minimal SDL2 program that opens the same window, presents once and waits
// for events (target: at most 1.5 times its figure, and under 2 % of one core).
//  - title: the real `escape` on a new game, the advert at the intro's end closed, measured once
//    the kestrel above the tower has come to rest;
//  - room: the same, on into the first room, measured while the play clock counts;
// each at 800 x 480 and 1280 x 800.
// The game is the `escape` beside this program (ESCAPE_GAME names another, to compare builds); it
// is driven by its --input file of timed window events and keeps its saves in a fresh folder.
// Run it under a virtual display, as the figures in the notes were taken:
//   xvfb-run -s '-screen 0 1920x1080x24' build/release/bench_idle
// (or with SDL_VIDEODRIVER=dummy, which draws into memory and shows nothing).
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "bench/bare_sdl.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

constexpr double kMeasureSeconds = 10;

// Processor time the process has used so far, in seconds: the scheduler's nanoseconds on a
// processor (all its threads), finer than the tick counts of /proc/PID/stat.
double cpuSeconds(pid_t pid) {
  double total = 0;
  std::error_code ec;
  for (const auto& task : fs::directory_iterator("/proc/" + std::to_string(pid) + "/task", ec)) {
    std::ifstream in(task.path() / "schedstat");
    double ns = 0;
    if (in >> ns) total += ns / 1e9;
  }
  return ec ? -1 : total;
}

fs::path besideSelf(const char* name) {
  std::error_code ec;
  return fs::read_symlink("/proc/self/exe", ec).parent_path() / name;
}

// Starts argv, waits `settle` seconds, measures kMeasureSeconds, ends it. Processor share of one
// core, or a negative number when the child did not stay up.
double measure(std::vector<std::string> args, double settle, const std::vector<std::string>& env = {}) {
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
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  const int rc = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) return -1;
  std::this_thread::sleep_for(std::chrono::duration<double>(settle));
  const double before = cpuSeconds(pid);
  const auto start = std::chrono::steady_clock::now();
  std::this_thread::sleep_for(std::chrono::duration<double>(kMeasureSeconds));
  const double after = cpuSeconds(pid);
  const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  int status = 0;
  const bool alive = waitpid(pid, &status, WNOHANG) == 0;
  kill(pid, SIGTERM);
  waitpid(pid, &status, 0);
  if (!alive || before < 0 || after < 0) return -1;
  return (after - before) / wall;
}

// Past the advert that closes the intro; `room` goes on into the first room. Stage points, scaled
// to the window.
std::string gameInput(bool room, int width, int height) {
  struct At {
    double ms, x, y;
  };
  std::vector<At> touches = {{12800, 656, 67}};
  if (room) touches.insert(touches.end(), {{13500, 580, 268}, {14500, 588, 368}});
  std::ostringstream text;
  text << "500 focus on\n";
  for (const At& t : touches) {
    const int x = static_cast<int>(t.x * width / 800), y = static_cast<int>(t.y * height / 480);
    text << t.ms << " down " << x << " " << y << "\n" << t.ms + 100 << " up " << x << " " << y << "\n";
  }
  return text.str();
}

void idle(benchmark::State& state, const char* what) {
  const int width = static_cast<int>(state.range(0)), height = static_cast<int>(state.range(1));
  const std::string size = std::to_string(width) + "x" + std::to_string(height);
  const fs::path folder = fs::temp_directory_path() / ("kestrel-idle-" + std::to_string(getpid()));
  double share = 0;
  for (auto _ : state) {
    if (std::strcmp(what, "minimal") == 0) {
      share = measure({besideSelf("bench_idle").string(), "--child=minimal", size}, 2);
    } else {
      const bool room = std::strcmp(what, "room") == 0;
      std::error_code ec;
      fs::remove_all(folder, ec);
      fs::create_directories(folder / "data", ec);
      const fs::path input = folder / "input.txt";
      std::ofstream(input) << gameInput(room, width, height);
      const char* own = std::getenv("ESCAPE_GAME");
      const std::string game = own && *own ? own : besideSelf("escape").string();
      // The title page shows at 12.3 s and its kestrel rests three 3-s loops later; the room is
      // entered at 14.6 s.
      share = measure({game, "--size", size, "--input", input.string()}, room ? 17 : 23,
                      {"ESCAPE_DATA_DIR=" + (folder / "data").string()});
      fs::remove_all(folder, ec);
    }
    if (share < 0) {
      state.SkipWithError("the child did not stay up (no display?)");
      break;
    }
    state.SetIterationTime(kMeasureSeconds);
  }
  state.counters["cpu_percent"] = share * 100;
}

void BM_Idle_MinimalSdl(benchmark::State& state) { idle(state, "minimal"); }
void BM_Idle_TitlePage(benchmark::State& state) { idle(state, "title"); }
void BM_Idle_Room(benchmark::State& state) { idle(state, "room"); }
BENCHMARK(BM_Idle_MinimalSdl)->Args({800, 480})->Args({1280, 800})->UseManualTime()->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(BM_Idle_TitlePage)->Args({800, 480})->Args({1280, 800})->UseManualTime()->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(BM_Idle_Room)->Args({800, 480})->Args({1280, 800})->UseManualTime()->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

int main(int argc, char** argv) {
  if (const int code = bench::runIfBareChild(argc, argv); code >= 0) return code;
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
