// A termination signal mid-game: the game in its window, on the real frame loop and the SQLite
// store, is ended with SIGTERM by another process and its progress is found saved.
//
// The game runs in a child process: this test program started again with only the child's case
// selected and the store's folder in the environment.
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "app/launch/launcher.h"
#include "platform/disk_files.h"
#include "platform/sdl_application.h"
#include "platform/sdl_frontend.h"
#include "platform/store_sqlite.h"
#include "platform/user_folders.h"
#include "runtime/runtime.h"
#include "runtime/services/services.h"
#include "shell/ads.h"
#include "shell/game.h"
#include "state/my_var.h"
#include "tests/services/temp_dir.h"

extern char** environ;

namespace {

constexpr const char* kChildFolder = "ESCAPE_END_SIGNAL_CHILD";
constexpr double kIntroMs = 4000 + 250 * 1000.0 / 30 + 100;

void pressAt(rt::Runtime& runtime, const std::string& name) {
  rt::DisplayObject* o = runtime.root()->child(name);
  ASSERT_NE(o, nullptr) << name;
  rt::Rect b = o->stageBounds();
  runtime.pointerDown(b.x + b.w / 2, b.y + b.h / 2);
  runtime.tick();
  runtime.pointerUp(b.x + b.w / 2, b.y + b.h / 2);
  runtime.tick();
}

// The child: into play, a room to the right, a few seconds on the clock, then the window's loop
// until something ends it.
TEST(EndSignalChild, PlaysInItsWindowUntilEnded) {
  const char* folder = std::getenv(kChildFolder);
  if (!folder) GTEST_SKIP() << "runs only as the child of the termination signal test";
  auto quiet = [](const std::string&) {};
  platform::SdlApplication app;
  rt::ScriptedNetwork network;
  rt::RecordingBrowser browser;
  rt::RecordingAudio audio;
  platform::SqliteStoreFactory stores(folder, quiet);
  platform::DiskFiles files;
  const rt::Services services{
      .stores = &stores, .network = &network, .browser = &browser, .audio = &audio, .app = &app, .files = &files};

  platform::FrontendOptions options;
  options.app = &app;
  options.sdlApp = &app;
  options.trace = quiet;
  options.vsync = false;
  options.endOnSignals = true;
  options.sources.scenes = platform::scenesFolder();
  platform::SdlFrontend frontend(options);
  ASSERT_TRUE(frontend.open());

  launch::Scenes scenes(options.sources.scenes);
  launch::Launched launched = launch::start(services, scenes);
  game::Game& game = *launched.game;
  rt::Runtime* runtime = launched.runtime.get();
  runtime->advance(kIntroMs);
  pressAt(*runtime, "play_btn");
  pressAt(*runtime, "next_btn");
  runtime->advance(5000);
  pressAt(*runtime, "Right_btn");
  ASSERT_EQ(runtime->root()->currentLabel(), "f1");
  ASSERT_GE(dynamic_cast<game::Ads&>(*runtime->root()).timerunss, 5);

  std::ofstream(std::filesystem::path(folder) / "playing") << "playing\n";
  const int code = frontend.run(*runtime, [&] {
    game.shutdown();
    stores.flushAll();
  });
  std::ofstream(std::filesystem::path(folder) / "ended") << code << "\n";
}

bool waitFor(const std::function<bool()>& done, std::chrono::seconds limit) {
  const auto until = std::chrono::steady_clock::now() + limit;
  while (std::chrono::steady_clock::now() < until) {
    if (done()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return done();
}

TEST(EndSignal, SigtermMidGameLeavesTheGameSaved) {
  if (std::getenv(kChildFolder)) GTEST_SKIP() << "the child runs only its own case";
  TempDir folder;
  std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
  std::string filter = "--gtest_filter=EndSignalChild.*";
  std::string marker = std::string(kChildFolder) + "=" + folder.path().string();
  std::vector<char*> argv{self.data(), filter.data(), nullptr};
  std::vector<char*> env;
  for (char** e = environ; *e; ++e) env.push_back(*e);
  env.push_back(marker.data());
  env.push_back(nullptr);
  pid_t child = 0;
  ASSERT_EQ(posix_spawn(&child, self.c_str(), nullptr, nullptr, argv.data(), env.data()), 0);

  int status = 0;
  bool exited = false;
  auto reaped = [&] {
    if (!exited && waitpid(child, &status, WNOHANG) == child) exited = true;
    return exited;
  };
  const bool playing =
      waitFor([&] { return reaped() || std::filesystem::exists(folder / "playing"); }, std::chrono::seconds(60));
  ASSERT_TRUE(playing && !exited) << "the child never reached play (exit status " << status << ")";

  kill(child, SIGTERM);
  if (!waitFor(reaped, std::chrono::seconds(30))) {
    kill(child, SIGKILL);
    waitpid(child, &status, 0);
    FAIL() << "the game did not end on SIGTERM";
  }
  ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_TRUE(std::filesystem::exists(folder / "ended")) << "the window's loop returned";

  // The next start of the game finds the room, the clock and the score of the game it was in.
  platform::SqliteStoreFactory stores(folder.path(), [](const std::string&) {});
  rt::Store& store = stores.open(game::MyVar::kStoreName);
  auto lastFrame = store.get("lastFrame");
  auto seconds = store.get("timerunss");
  auto score = store.get("score");
  ASSERT_TRUE(lastFrame && seconds && score) << "the record was not written";
  ASSERT_TRUE(lastFrame->asInt() && seconds->asInt() && score->asInt());
  EXPECT_EQ(*lastFrame->asInt(), 5);
  EXPECT_GE(*seconds->asInt(), 5);
  EXPECT_EQ(*score->asInt(), 7 * *seconds->asInt());
}

}  // namespace
