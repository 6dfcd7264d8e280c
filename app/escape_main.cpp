// escape: the game in a window.
//
// Opens the window first (so a machine with no display is told so at once), then builds the
// game's services, loads the scenes, starts the game and runs the frame loop until the window is
// closed or the game ends the application.
#include <cstdio>
#include <exception>
#include <map>
#include <string>
#include <vector>

#include "platform/browser_sdl.h"
#include "platform/late_host.h"
#include "platform/local_ads.h"
#include "platform/local_rating.h"
#include "platform/network_ifaddrs.h"
#include "platform/sdl_application.h"
#include "platform/sdl_audio.h"
#include "platform/sdl_frontend.h"
#include "platform/service_host.h"
#include "platform/store_sqlite.h"
#include "runtime/runtime.h"
#include "runtime/scene_loader.h"
#include "runtime/services/services.h"
#include "shell/game.h"


namespace {

const char* kUsage =
    "Usage: escape [--help] [--version] [--self-test]\n"
    "The Kestrel Tower: explore the eight rooms of an old tower and find the way out.\n"
    "\n"
    "  --help       show this help and exit\n"
    "  --version    show the game's version and exit\n"
    "  --self-test  open the window, play the intro on a fixed clock and exit 0 once the title\n"
    "               page shows (1 if it does not), printing the data folders in use\n"
    "\n"
    "F11 toggles fullscreen. The saved game lives in the per-user data folder;\n"
    "ESCAPE_DATA_DIR points it elsewhere.\n";

// The intro waits 4 s and plays 250 frames: 30 s of game time is ample for the title page.
constexpr double kSelfTestStepMs = 1000.0 / 30;
constexpr int kSelfTestFrames = 30 * 30;

}  // namespace

int main(int argc, char** argv) {
  bool selfTest = false;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--help" || arg == "-h") {
      std::fputs(kUsage, stdout);
      return 0;
    }
    if (arg == "--version") {
      std::printf("The Kestrel Tower %s\n", ESCAPE_VERSION);
      return 0;
    }
    if (arg == "--self-test") {
      selfTest = true;
      continue;
    }
    std::fprintf(stderr, "escape: unknown option '%s'\n%s", arg.c_str(), kUsage);
    return 2;
  }
  auto trace = [](const std::string& line) { std::fprintf(stderr, "%s\n", line.c_str()); };

  platform::SdlApplication app;
  platform::IfaddrsNetwork network(trace);
  platform::NetworkWatcher watcher(network, app);
  platform::FrontendOptions options;
  options.title = "The Kestrel Tower";
  options.app = &app;
  options.sdlApp = &app;
  options.trace = trace;
  options.sources = platform::ArtSources::defaults();
  if (selfTest) {
    options.fixedStepMs = kSelfTestStepMs;
    options.maxFrames = kSelfTestFrames;
    options.vsync = false;
  }
  options.everyFrame = [&watcher] { watcher.poll(); };
  options.endOnSignals = true;  // a system shutdown or kill saves the game like a window close
  platform::SdlFrontend frontend(options);
  std::string error;
  if (!frontend.open(&error)) {
    std::fprintf(stderr, "escape: no display available; use escape-script for headless runs\n");
    return platform::kExitNoDisplay;
  }

  try {
    platform::SdlAudio audio(trace);
    platform::SdlBrowser browser(trace);
    platform::SqliteStoreFactory stores(platform::SqliteStoreFactory::dataDir(), trace);
    platform::LateHost host;
    platform::LocalAds ads(host, platform::AdSettings{}, trace, &browser);
    platform::LocalRating rating(host, stores.open("rating"), browser, &network, trace);
    frontend.addOverlay(&ads);
    frontend.addOverlay(&rating);  // the rating dialog stands above an advert

    rt::Services services;
    services.stores = &stores;
    services.network = &network;
    services.browser = &browser;
    services.ads = &ads;
    services.rating = &rating;
    services.audio = &audio;
    services.app = &app;
    game::Game game(services);
    std::unique_ptr<rt::Runtime> built = game.buildRuntime(options.sources.scenes);
    rt::Runtime& runtime = *built;
    runtime.setTraceSink(trace);
    host.attach(runtime);
    struct Detach {
      platform::LateHost& host;
      ~Detach() { host.detach(); }  // before the runtime goes: the services' timers go with it
    } detach{host};
    game.start(runtime);
    const int code = frontend.run(runtime, [&] {
      game.shutdown();
      stores.flushAll();
    });
    if (!selfTest) return code;
    const std::string screen = runtime.root() ? runtime.root()->currentLabel() : std::string();
    std::printf("scenes: %s\nicons: %s\nfonts: %s\nscreen: %s\n", options.sources.scenes.string().c_str(),
                options.sources.icons.string().c_str(), options.sources.fonts.string().c_str(), screen.c_str());
    game.shutdown();
    stores.flushAll();
    return screen == "playpage" ? 0 : 1;
  } catch (const rt::SceneError& e) {
    std::fprintf(stderr, "escape: %s\n", e.what());
    return 1;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "escape: %s\n", e.what());
    return 1;
  }
}
