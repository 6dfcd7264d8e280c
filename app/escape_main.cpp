// escape: the game in a window.
//
// Opens the window first (so a machine with no display is told so at once), then builds the
// game's services, starts the game (app/launch) and runs the frame loop until the window is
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

#include "app/launch/house_services.h"
#include "app/launch/launcher.h"
#include "app/script/runner.h"
#include "platform/browser_sdl.h"
#include "platform/disk_files.h"
#include "platform/network_ifaddrs.h"
#include "platform/replay_recorder.h"
#include "platform/scripted_input.h"
#include "platform/sdl_application.h"
#include "platform/sdl_audio.h"
#include "platform/sdl_frontend.h"
#include "platform/store_sqlite.h"
#include "platform/trace_log.h"
#include "platform/user_folders.h"
#include "runtime/runtime.h"
#include "runtime/scene_loader.h"
#include "runtime/services/services.h"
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

// What the command line asked for.
struct CommandLine {
  bool selfTest = false, verbose = false;
  std::string recordPath, dumpPath, inputPath;
  double fixedStepMs = 0;
  int width = 800, height = 480;
};

// Reads the options into `line`: -1 to play on, else the exit code (0 after --help or --version).
int parseCommandLine(int argc, char** argv, const std::string& program, CommandLine& line) {
  // A bad command line gets one line and the way to the help, not the whole help.
  auto badOption = [&program](const std::string& what) {
    std::fprintf(stderr, "%s: %s (%s --help lists the options)\n", program.c_str(), what.c_str(), program.c_str());
    return 2;
  };
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--record" || arg == "--dump-at-exit" || arg == "--input" || arg == "--fixed-step" || arg == "--size") {
      if (i + 1 >= argc) return badOption(arg + " needs a value");
      const std::string value = argv[++i];
      if (arg == "--record") line.recordPath = value;
      else if (arg == "--dump-at-exit") line.dumpPath = value;
      else if (arg == "--input") line.inputPath = value;
      else if (arg == "--size") {
        int& width = line.width;
        int& height = line.height;
        if (!parseSize(value, width, height) || width < 80 || height < 48 || width > 16384 || height > 16384) {
          return badOption("--size takes WxH, 80x48 to 16384x16384, not '" + value + "'");
        }
      } else {
        char* end = nullptr;
        line.fixedStepMs = std::strtod(value.c_str(), &end);
        if (!end || *end || !(line.fixedStepMs > 0 && line.fixedStepMs <= 1000)) {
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
      line.verbose = true;
      continue;
    }
    if (arg == "--self-test") {
      line.selfTest = true;
      continue;
    }
    return badOption("unknown option '" + arg + "'");
  }
  return -1;
}

// The window and what lives beside it for the whole run: the log, the application, the network
// watcher, the keyboard layer, the timed input and the recording.
class Window {
 public:
  Window(const std::string& program, const CommandLine& line)
      : program_(program),
        line_(line),
        log_(logFile(), line.verbose),
        trace_([this](const std::string& text) { log_.line(text); }),
        interfaces_(trace_),
        watcher_(interfaces_, app_),
        network_(watcher_) {}

  // Reads the timed input and opens the recording: 0, or the exit code of the failure.
  int prepare() {
    if (!line_.inputPath.empty()) {
      std::string error;
      if (!input_.load(line_.inputPath, &error)) {
        std::fprintf(stderr, "escape: %s\n", error.c_str());
        return 2;
      }
    }
    if (!line_.recordPath.empty()) {
      recorder_ = std::make_unique<platform::ReplayRecorder>(line_.recordPath);
      if (!recorder_->ok()) {
        std::fprintf(stderr, "escape: cannot write the recording %s\n", line_.recordPath.c_str());
        return 2;
      }
    }
    options_.title = "The Kestrel Tower";
    options_.windowClass = platform::kGameFolder;  // as the desktop entry's StartupWMClass
    options_.width = line_.width;
    options_.height = line_.height;
    options_.app = &app_;
    options_.sdlApp = &app_;
    options_.trace = trace_;
    options_.sources = platform::ArtSources::defaults();
    if (const std::string missing = options_.sources.missing(); !missing.empty()) {
      std::fprintf(stderr, "%s: the game's data is missing (%s); reinstall the game or point ESCAPE_DATA at it\n",
                   program_.c_str(), missing.c_str());
      return 1;
    }
    options_.windowIcon = options_.sources.windowIcon;
    if (line_.selfTest) {
      options_.fixedStepMs = kSelfTestStepMs;
      options_.maxFrames = kSelfTestFrames;
      options_.vsync = false;
    }
    if (line_.fixedStepMs > 0) {
      options_.fixedStepMs = line_.fixedStepMs;
      options_.vsync = false;
    }
    keyboard_.setHoverLook(true);
    options_.onKey = [this](const std::string& name) { keyboard_.key(name); };
    options_.everyFrame = [this] {
      if (live_) input_.feed(*live_);
      if (watcher_.poll() && recorder_ && live_)
        recorder_->event(*live_, "event network " + platform::formatInterfaces(watcher_.seen()));
    };
    options_.recorder = recorder_.get();
    options_.beforeEnd = [this](rt::Runtime& runtime) {
      if (recorder_) recorder_->end(runtime);
      if (!line_.dumpPath.empty() && !writeDump(runtime, line_.dumpPath))
        std::fprintf(stderr, "escape: cannot write the dump %s\n", line_.dumpPath.c_str());
    };
    options_.endOnSignals = true;  // a system shutdown or kill saves the game like a window close
    return 0;
  }

  // Opens the window first (so a machine with no display is told so at once), then starts the
  // game and runs the frame loop: the exit code.
  int play() {
    platform::SdlFrontend frontend(options_);
    std::string error;
    if (!frontend.open(&error)) {
      std::fprintf(stderr, "escape: no display available; use escape-script for headless runs\n");
      return platform::kExitNoDisplay;
    }
    try {
      return playIn(frontend);
    } catch (const std::exception& e) {  // rt::SceneError among them
      std::fprintf(stderr, "escape: %s\n", e.what());
      return 1;
    }
  }

 private:
  // Developer lines go to the log in the cache folder; the terminal hears them with --verbose.
  static std::filesystem::path logFile() {
    const std::filesystem::path cache = platform::userCacheFolder();
    return cache.empty() ? cache : cache / "escape.log";
  }

  int playIn(platform::SdlFrontend& frontend) {
    platform::SdlAudio audio(trace_);
    platform::SdlBrowser browser(trace_, platform::SdlBrowser::defaultPagesFolder());
    platform::SqliteStoreFactory stores(platform::SqliteStoreFactory::dataDir(std::nullopt, trace_), trace_);
    platform::DiskFiles files;
    launch::HouseServices house({&stores, &network_, &browser, &audio, &app_, &files}, {platform::AdSettings{}, true, trace_});
    frontend.addOverlay(&house.ads());
    frontend.addOverlay(&house.rating());  // the rating dialog stands above an advert
    frontend.addOverlay(&keyboard_);  // the focus ring and the hover look, above everything

    launch::Scenes scenes(options_.sources.scenes);
    launch::Steps steps;
    steps.beforeStart = [&](game::Game&, rt::Runtime& runtime) {
      runtime.setTraceSink(trace_);
      house.attach(runtime);
      keyboard_.attach(&runtime, {&house.ads(), &house.rating()});
    };
    launch::Launched launched = launch::start(house.services(), scenes, steps);
    struct Detach {
      Window& window;
      launch::HouseServices& house;
      ~Detach() {  // before the runtime goes: the services' timers and the keys go with it
        house.detach();
        window.keyboard_.attach(nullptr);
        window.live_ = nullptr;
      }
    } detach{*this, house};
    game::Game& game = *launched.game;
    rt::Runtime& runtime = *launched.runtime;
    live_ = &runtime;
    if (recorder_) {
      std::vector<std::string> before = {
          "# The Kestrel Tower " ESCAPE_VERSION ", recorded in its window: escape-script replays it.",
      };
      for (const char* name : {game::MyVar::kStoreName, "rating"})
        for (std::string& l : savedLines(stores, name)) before.push_back(std::move(l));
      const bool saved = stores.open(game::MyVar::kStoreName).size() > 0;
      recorder_->begin(before, "launch arch=" + app_.cpuArchitecture() + " ads=standard rating=on interfaces=" +
                                   platform::formatInterfaces(watcher_.seen()) + (saved ? " store=keep" : ""));
    }
    const int code = frontend.run(runtime, [&] {
      game.shutdown();
      stores.flushAll();
    });
    if (!line_.selfTest) return code;
    const std::string screen = runtime.root() ? runtime.root()->currentLabel() : std::string();
    std::printf("scenes: %s\nicons: %s\nfonts: %s\nscreen: %s\n", options_.sources.scenes.string().c_str(),
                options_.sources.icons.string().c_str(), options_.sources.fonts.string().c_str(), screen.c_str());
    game.shutdown();
    stores.flushAll();
    return screen == "playpage" ? 0 : 1;
  }

  std::string program_;
  CommandLine line_;
  platform::TraceLog log_;
  rt::TraceSink trace_;
  platform::SdlApplication app_;
  platform::IfaddrsNetwork interfaces_;
  platform::NetworkWatcher watcher_;
  platform::WatchedNetwork network_;  // what the game reads: the list it heard of last
  platform::ScriptedInput input_;
  std::unique_ptr<platform::ReplayRecorder> recorder_;
  game::KeyboardLayer keyboard_;  // Escape, the arrows, Tab and Enter over the pointer
  rt::Runtime* live_ = nullptr;   // the game's runtime, while it plays
  platform::FrontendOptions options_;
};

}  // namespace

int main(int argc, char** argv) {
  const std::string program = argc > 0 ? std::filesystem::path(argv[0]).filename().string() : "escape";
  CommandLine line;
  if (const int code = parseCommandLine(argc, argv, program, line); code >= 0) return code;
  Window window(program, line);
  if (const int code = window.prepare(); code != 0) return code;
  return window.play();
}
