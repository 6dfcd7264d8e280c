// Start-up benchmarks, each run in child processes beside a minimal SDL2 program that opens the
// same window and presents once:
//  - time from launching the process to its first presented frame (target: at most 1.3 times the
//    minimal program's);
//  - resident memory at that point, VmRSS (target: at most 1.5 times the minimal program's).
// The frontend child starts as the game does: window, sound, application, the real scenes, the
// root on its intro, and one pass of the frame loop. Art is rasterised as the first frame needs it.
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>

#include "bench/bench_scenes.h"
#include "platform/sdl_application.h"
#include "platform/sdl_audio.h"
#include "platform/sdl_frontend.h"

extern char** environ;

namespace {

long residentKb() {
  std::ifstream in("/proc/self/status");
  std::string line;
  while (std::getline(in, line))
    if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
  return -1;
}

int minimalChild() {
  if (SDL_Init(SDL_INIT_VIDEO) != 0) return 2;
  SDL_Window* w = SDL_CreateWindow("Escape", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 800, 480,
                                   SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!w) return 2;
  SDL_Renderer* r = SDL_CreateRenderer(w, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
  if (!r) r = SDL_CreateRenderer(w, -1, 0);
  if (!r) return 2;
  SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
  SDL_RenderClear(r);
  SDL_RenderPresent(r);
  std::printf("%ld\n", residentKb());
  std::fflush(stdout);
  _exit(0);  // the figure is taken; tearing down is not part of start-up
}

int frontendChild() {
  platform::SdlApplication app;
  platform::FrontendOptions options;
  options.app = &app;
  options.sdlApp = &app;
  options.maxFrames = 1;
  options.idleWaitMs = 0;
  options.trace = [](const std::string&) {};
  platform::SdlFrontend frontend(options);
  if (!frontend.open()) return 2;
  platform::SdlAudio audio([](const std::string&) {});
  auto runtime = benchscenes::load();
  runtime->start("Ads");
  frontend.run(*runtime, {});
  if (frontend.framesDrawn() != 1) return 3;
  std::printf("%ld\n", residentKb());
  std::fflush(stdout);
  _exit(0);
}

// Launches this program as a child in `mode`; the time until it reports, and its resident memory.
bool launch(const char* mode, double* seconds, long* kb) {
  int fds[2];
  if (pipe(fds) != 0) return false;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, fds[0]);
  std::string arg = std::string("--child=") + mode;
  char self[] = "/proc/self/exe";
  char* argv[] = {self, arg.data(), nullptr};
  const auto start = std::chrono::steady_clock::now();
  pid_t pid = 0;
  const int rc = posix_spawn(&pid, self, &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  close(fds[1]);
  if (rc != 0) {
    close(fds[0]);
    return false;
  }
  char buf[64] = {};
  ssize_t n = read(fds[0], buf, sizeof buf - 1);
  const auto end = std::chrono::steady_clock::now();
  close(fds[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  if (n <= 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return false;
  *seconds = std::chrono::duration<double>(end - start).count();
  *kb = std::strtol(buf, nullptr, 10);
  return true;
}

void startup(benchmark::State& state, const char* mode) {
  double rss = 0;
  int runs = 0;
  for (auto _ : state) {
    double s = 0;
    long kb = 0;
    if (!launch(mode, &s, &kb)) {
      state.SkipWithError("the child could not open a window (no display?)");
      break;
    }
    state.SetIterationTime(s);
    rss += static_cast<double>(kb);
    ++runs;
  }
  if (runs) state.counters["VmRSS_kB"] = rss / runs;
}

void BM_Startup_MinimalSdl(benchmark::State& state) { startup(state, "minimal"); }
void BM_Startup_Frontend(benchmark::State& state) { startup(state, "frontend"); }
BENCHMARK(BM_Startup_MinimalSdl)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Startup_Frontend)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1 && std::strcmp(argv[1], "--child=minimal") == 0) return minimalChild();
  if (argc > 1 && std::strcmp(argv[1], "--child=frontend") == 0) return frontendChild();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
