// escape: the game in a window.
//
// Opens the window first (so a machine with no display is told so at once), then builds the
// game's services, loads the scenes, starts the game and runs the frame loop until the window is
// closed or the game ends the application.
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/script/runner.h"
#include "composition/subsystems.h"
#include "platform/browser_sdl.h"
#include "platform/disk_files.h"
#include "platform/late_host.h"
#include "platform/local_ads.h"
#include "platform/local_rating.h"
#include "platform/network_ifaddrs.h"
#include "platform/replay_recorder.h"
#include "platform/scripted_input.h"
#include "platform/sdl_application.h"
#include "platform/sdl_audio.h"
#include "platform/sdl_frontend.h"
#include "platform/service_host.h"
#include "platform/store_sqlite.h"
#include "platform/trace_log.h"
#include "platform/user_folders.h"
#include "runtime/runtime.h"
#include "runtime/scene_loader.h"
#include "runtime/services/services.h"
#include "settings/settings.h"
#include "shell/game.h"
#include "shell/keyboard.h"
#include "state/my_var.h"


namespace {

// The usage text; %s is the program's name as it was started.
const char* kUsage =
    "Usage: %s [--help] [--version] [--verbose] [--self-test] [--record FILE]\n"
    "              [--dump-at-exit FILE] [--input FILE] [--fixed-step MS] [--size WxH]\n"
    "The Kestrel Tower: explore the eight rooms of an old tower and find the way out.\n"
    "\n"
    "  --help               show this help and exit\n"
    "  --version            show the game's version and exit\n"
    "  --verbose            print the developers' trace lines on the terminal too\n"
    "  --self-test          open the window, play the intro on a fixed clock and exit 0 once\n"
    "                       the title page shows (1 if it does not), printing the data folders\n"
    "                       in use\n"
    "  --record FILE        write the game as it is played as a scenario script that\n"
    "                       escape-script replays to the same end state\n"
    "  --dump-at-exit FILE  write the state the game ended in, as escape-script's dump\n"
    "  --input FILE         play the timed window events of FILE (MS down|move|up X Y,\n"
    "                       MS key NAME, MS focus on|off, MS quit), for tests and measurements\n"
    "  --fixed-step MS      move the game's clock MS a pass instead of the wall clock's time\n"
    "  --size WxH           the window's size at start, in screen points (800x480)\n"
    "\n"
    "Keys: F11 fullscreen, Escape the menu, Left and Right the room arrows, Tab and Enter\n"
    "to move between and press the buttons.\n"
    "Folders: the saved game in ~/.local/share/kestrel-tower/ ($ESCAPE_DATA_DIR elsewhere);\n"
    "pictures and the log (escape.log) in ~/.cache/kestrel-tower/; the game's own data in\n"
    "share/kestrel-tower beside its program's folder ($ESCAPE_DATA elsewhere).\n";

// The intro waits 4 s and plays 250 frames: 30 s of game time is ample for the title page.
constexpr double kSelfTestStepMs = 1000.0 / 30;
constexpr int kSelfTestFrames = 30 * 30;

// A recording starts with the saved games the window found, so that the replay starts where the
// player did (its launch line says what else the window runs with).
std::vector<std::string> savedLines(platform::SqliteStoreFactory& stores, const char* name) {
  std::vector<std::string> out;
  rt::Store& store = stores.open(name);
  for (const std::string& key : store.keys())
    if (auto v = store.get(key))
      out.push_back("saved " + std::string(name) + " " + platform::quotedWord(key) + " " +
                    platform::quotedWord(rt::encodeStoreValue(*v)));
  return out;
}

// "WxH" in plain digits; a number too long for an int is refused before it is converted.
bool parseSize(const std::string& text, int& width, int& height) {
  const size_t x = text.find('x');
  if (x == std::string::npos) return false;
  auto whole = [](const std::string& digits, int& out) {
    if (digits.empty() || digits.size() > 6 || digits.find_first_not_of("0123456789") != std::string::npos) return false;
    out = std::stoi(digits);
    return true;
  };
  return whole(text.substr(0, x), width) && whole(text.substr(x + 1), height);
}

bool writeDump(rt::Runtime& runtime, const std::string& path) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << script::dumpJson(script::DumpView{&runtime, true}).dump(2) << "\n";
  return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
  const std::string program = argc > 0 ? std::filesystem::path(argv[0]).filename().string() : "escape";
  // A bad command line gets one line and the way to the help, not the whole help.
  auto badOption = [&program](const std::string& what) {
    std::fprintf(stderr, "%s: %s (%s --help lists the options)\n", program.c_str(), what.c_str(), program.c_str());
    return 2;
  };
  bool selfTest = false, verbose = false;
  std::string recordPath, dumpPath, inputPath;
  double fixedStepMs = 0;
  int width = 800, height = 480;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--record" || arg == "--dump-at-exit" || arg == "--input" || arg == "--fixed-step" || arg == "--size") {
      if (i + 1 >= argc) return badOption(arg + " needs a value");
      const std::string value = argv[++i];
      if (arg == "--record") recordPath = value;
      else if (arg == "--dump-at-exit") dumpPath = value;
      else if (arg == "--input") inputPath = value;
      else if (arg == "--size") {
        if (!parseSize(value, width, height) || width < 80 || height < 48 || width > 16384 || height > 16384) {
          return badOption("--size takes WxH, 80x48 to 16384x16384, not '" + value + "'");
        }
      } else {
        char* end = nullptr;
        fixedStepMs = std::strtod(value.c_str(), &end);
        if (!end || *end || !(fixedStepMs > 0 && fixedStepMs <= 1000)) {
          return badOption("--fixed-step takes 0 to 1000 ms, not '" + value + "'");
        }
      }
      continue;
    }
    if (arg == "--help" || arg == "-h") {
      std::printf(kUsage, program.c_str());
      return 0;
    }
    if (arg == "--version") {
      std::printf("The Kestrel Tower %s\n", ESCAPE_VERSION);
      return 0;
    }
    if (arg == "--verbose") {
      verbose = true;
      continue;
    }
    if (arg == "--self-test") {
      selfTest = true;
      continue;
    }
    return badOption("unknown option '" + arg + "'");
  }
  platform::ScriptedInput input;
  if (!inputPath.empty()) {
    std::string error;
    if (!input.load(inputPath, &error)) {
      std::fprintf(stderr, "escape: %s\n", error.c_str());
      return 2;
    }
  }
  std::unique_ptr<platform::ReplayRecorder> recorder;
  if (!recordPath.empty()) {
    recorder = std::make_unique<platform::ReplayRecorder>(recordPath);
    if (!recorder->ok()) {
      std::fprintf(stderr, "escape: cannot write the recording %s\n", recordPath.c_str());
      return 2;
    }
  }
  // Developer lines go to the log in the cache folder; the terminal hears them with --verbose.
  const std::filesystem::path cache = platform::userCacheFolder();
  platform::TraceLog log(cache.empty() ? cache : cache / "escape.log", verbose);
  auto trace = [&log](const std::string& line) { log.line(line); };

  platform::SdlApplication app;
  platform::IfaddrsNetwork interfaces(trace);
  platform::NetworkWatcher watcher(interfaces, app);
  platform::WatchedNetwork network(watcher);  // what the game reads: the list it heard of last
  platform::FrontendOptions options;
  options.title = "The Kestrel Tower";
  options.windowClass = platform::kGameFolder;  // as the desktop entry's StartupWMClass
  options.width = width;
  options.height = height;
  options.app = &app;
  options.sdlApp = &app;
  options.trace = trace;
  options.sources = platform::ArtSources::defaults();
  if (const std::string missing = options.sources.missing(); !missing.empty()) {
    std::fprintf(stderr, "%s: the game's data is missing (%s); reinstall the game or point ESCAPE_DATA at it\n",
                 program.c_str(), missing.c_str());
    return 1;
  }
  options.windowIcon = options.sources.windowIcon;
  if (selfTest) {
    options.fixedStepMs = kSelfTestStepMs;
    options.maxFrames = kSelfTestFrames;
    options.vsync = false;
  }
  if (fixedStepMs > 0) {
    options.fixedStepMs = fixedStepMs;
    options.vsync = false;
  }
  rt::Runtime* live = nullptr;  // the game's runtime, once built
  game::KeyboardLayer keyboard;  // Escape, the arrows, Tab and Enter over the pointer
  keyboard.setHoverLook(true);
  options.onKey = [&keyboard](const std::string& name) { keyboard.key(name); };
  options.everyFrame = [&watcher, &input, &recorder, &live] {
    if (live) input.feed(*live);
    if (watcher.poll() && recorder && live)
      recorder->event(*live, "event network " + platform::formatInterfaces(watcher.seen()));
  };
  options.recorder = recorder.get();
  options.beforeEnd = [&recorder, &dumpPath](rt::Runtime& runtime) {
    if (recorder) recorder->end(runtime);
    if (!dumpPath.empty() && !writeDump(runtime, dumpPath))
      std::fprintf(stderr, "escape: cannot write the dump %s\n", dumpPath.c_str());
  };
  options.endOnSignals = true;  // a system shutdown or kill saves the game like a window close
  platform::SdlFrontend frontend(options);
  std::string error;
  if (!frontend.open(&error)) {
    std::fprintf(stderr, "escape: no display available; use escape-script for headless runs\n");
    return platform::kExitNoDisplay;
  }

  try {
    platform::SdlAudio audio(trace);
    platform::SdlBrowser browser(trace, platform::SdlBrowser::defaultPagesFolder());
    platform::SqliteStoreFactory stores(platform::SqliteStoreFactory::dataDir(std::nullopt, trace), trace);
    platform::LateHost host;
    platform::LocalAds ads(host, platform::AdSettings{}, trace, &browser);
    platform::LocalRating rating(host, stores.open("rating"), browser, &network, trace, game::settings::ratingsPage);
    frontend.addOverlay(&ads);
    frontend.addOverlay(&rating);  // the rating dialog stands above an advert
    frontend.addOverlay(&keyboard);  // the focus ring and the hover look, above everything

    rt::Services services;
    services.stores = &stores;
    services.network = &network;
    services.browser = &browser;
    services.ads = &ads;
    services.rating = &rating;
    services.audio = &audio;
    services.app = &app;
    platform::DiskFiles files;
    services.files = &files;
    game::Game game(services, game::installSubsystems);
    std::unique_ptr<rt::Runtime> built = game.buildRuntime(options.sources.scenes);
    rt::Runtime& runtime = *built;
    runtime.setTraceSink(trace);
    host.attach(runtime);
    keyboard.attach(&runtime, {&ads, &rating});
    struct DetachKeys {
      game::KeyboardLayer& keyboard;
      ~DetachKeys() { keyboard.attach(nullptr); }  // the runtime goes first
    } detachKeys{keyboard};
    struct Detach {
      platform::LateHost& host;
      ~Detach() { host.detach(); }  // before the runtime goes: the services' timers go with it
    } detach{host};
    game.start(runtime);
    live = &runtime;
    if (recorder) {
      std::vector<std::string> before = {
          "# The Kestrel Tower " ESCAPE_VERSION ", recorded in its window: escape-script replays it.",
      };
      for (const char* name : {game::MyVar::kStoreName, "rating"})
        for (std::string& l : savedLines(stores, name)) before.push_back(std::move(l));
      const bool saved = stores.open(game::MyVar::kStoreName).size() > 0;
      recorder->begin(before, "launch arch=" + app.cpuArchitecture() + " ads=standard rating=on interfaces=" +
                                  platform::formatInterfaces(watcher.seen()) + (saved ? " store=keep" : ""));
    }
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
