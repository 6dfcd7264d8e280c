/*
 * Plays random input on the game until an invariant breaks or the asked number of events is done.
 * Each event is written as a script line and run through runLine, as a script's own lines are, and
 * after each one the state of the game is checked. Events are grouped in episodes: each starts
 * with a copy of the saved game and a launch line, so that copy and the episode's lines make up
 * the replay written on a fault. The choices come from one seeded generator, so adding, dropping
 * or reordering a draw changes what a seed plays.
 */
#include "app/script/monkey.h"

#include <cstdlib>
#include <deque>
#include <fstream>
#include <ostream>
#include <random>
#include <set>
#include <sstream>
#include <vector>

#include "app/script/runner.h"
#include "app/script/script.h"
#include "inventory/item_table.h"
#include "platform/local_ads.h"
#include "runtime/services/overlay.h"
#include "shell/ads.h"
#include "state/my_var.h"

namespace fs = std::filesystem;

namespace script {

namespace {

constexpr double kLongestLockMs = 5000;

bool startsWithNumber(std::string_view name, std::string_view prefix) {
  // At least one digit must follow the prefix and nothing else may: with "open", the name "open14"
  // passes, while "open" and "open1a" do not.
  if (name.rfind(prefix, 0) != 0 || name.size() == prefix.size()) return false;
  for (char c : name.substr(prefix.size()))
    if (c < '0' || c > '9') return false;
  return true;
}

bool endsWith(std::string_view s, std::string_view end) {
  // The sizes are compared first because the subtraction is unsigned and would wrap round for a
  // name shorter than the ending.
  return s.size() >= end.size() && s.substr(s.size() - end.size()) == end;
}

// Flags that only ever turn true during a game.
bool isProgressFlag(std::string_view name) {
  return endsWith(name, "_taken") || endsWith(name, "_hitted") || startsWithNumber(name, "open") ||
         startsWithNumber(name, "puzzlesolved");
}

bool onStageRect(const rt::Rect& r) {
  // The comparisons are strict, so a rectangle that only meets the edge is off: x = -40 with w =
  // 40 ends at 0 and fails, w = 41 passes.
  return r.x < rt::kStageWidth && r.x + r.w > 0 && r.y < rt::kStageHeight && r.y + r.h > 0;
}

// The centres of everything a player could take for a control: buttons and objects that listen
// for a press or a tap, shown and within the stage.
void collectTouchables(const rt::DisplayObject& o, std::vector<rt::Point>& out) {
  // A hidden object hides its whole subtree, so its children are not searched either.
  if (!o.visible) return;
  const bool listens = o.buttonMode || o.hasListener(rt::EventType::Press) || o.hasListener(rt::EventType::Tap);
  // An object with mouseEnabled off is left out alone; its children are still searched unless
  // mouseChildren is off too.
  if (listens && o.mouseEnabled) {
    const rt::Rect b = o.stageBounds();
    const rt::Point c{b.x + b.w / 2, b.y + b.h / 2};
    if (!b.empty() && c.x >= 0 && c.x < rt::kStageWidth && c.y >= 0 && c.y < rt::kStageHeight) out.push_back(c);
  }
  if (!o.mouseChildren) return;
  for (const auto& child : o.children()) collectTouchables(*child, out);
}

class Monkey {
 public:
  Monkey(const MonkeyOptions& options, std::ostream* log) : options_(options), log_(log), random_(options.seed) {}

  MonkeyOutcome run() {
    MonkeyOutcome outcome;
    // The random device, not random_, keeps runs of the same seed in separate folders; a draw from
    // random_ here would shift every later choice.
    work_ = fs::temp_directory_path() / ("escape-monkey-" + std::to_string(options_.seed) + "-" +
                                         std::to_string(std::random_device{}()));
    fs::create_directories(work_ / "data");
    ctx_.dataDir = work_ / "data";
    ctx_.file = "escape-monkey";
    std::string what;
    // Stays 0 while the first launch runs, so a fault reported at event 0 means the game did not
    // start.
    long event = 0;
    try {
      beginEpisode(true);
      for (event = 1; event <= options_.events; ++event) {
        // With episodes of 100 events, new ones begin before events 101, 201 and so on; event 1
        // belongs to the episode begun above.
        if (event > 1 && (event - 1) % options_.episode == 0) beginEpisode(false);
        const std::string line = nextEvent();
        // Recorded before it is played, so that a line which makes the game throw is in the replay
        // too.
        episodeLines_.push_back(line);
        what = play(line);
        if (what.empty()) what = checkInvariants();
        if (!what.empty()) break;
      }
    } catch (const std::exception& e) {
      what = std::string("the game stopped: ") + e.what();
    }
    if (!what.empty()) {
      outcome.ok = false;
      outcome.event = event;
      outcome.what = what;
      // Must come before work_ is removed below, since the replay's store is copied from the
      // checkpoint in it.
      outcome.replay = writeReplay();
    }
    ctx_.runtime.reset();
    std::error_code ec;
    fs::remove_all(work_, ec);
    return outcome;
  }

 private:
  // Each episode starts the application anew on the saved game of the one before, and remembers
  // that saved game, so a replay needs only this episode's lines.
  void beginEpisode(bool first) {
    // Quitting comes before the copy, so whatever the game writes as it ends is in the checkpoint
    // as well.
    if (!first) runLine(ctx_, "quit");
    std::error_code ec;
    fs::remove_all(work_ / "checkpoint", ec);
    fs::copy(work_ / "data", work_ / "checkpoint", fs::copy_options::recursive, ec);
    arch_ = random_() % 4 == 0 ? "ARM" : "x86";
    episodeLines_.clear();
    // The launch line opens the recorded lines, so the replay starts the game with the same arch
    // on the kept store.
    episodeLines_.push_back(std::string("launch store=keep ads=ready arch=") + arch_);
    runLine(ctx_, episodeLines_.back());
    deactivated_ = false;
    offline_ = false;
    // A lock seen in the episode before must not count towards this one's limit.
    lockedSince_ = -1;
  }

  // Gives 0 to n - 1, and n must be above 0. A plain remainder is used because the standard fixes
  // the engine's output but not that of its distributions, which may differ between libraries.
  int pick(int n) { return static_cast<int>(random_() % static_cast<std::uint64_t>(n)); }
  // Both ends are included: between(50, 800) is 50 + pick(751), so 50 to 800.
  int between(int lo, int hi) { return lo + pick(hi - lo + 1); }

  bool overlayTakesTouches() const {
    for (rt::Overlay* o : ctx_.overlays)
      if (o && o->showing() && o->takesTouches()) return true;
    return false;
  }

  bool fullScreenAdvert() const {
    for (rt::Overlay* o : ctx_.overlays)
      if (auto* ads = dynamic_cast<platform::LocalAds*>(o); ads && (ads->showingInterstitial() || ads->showingRewarded()))
        return true;
    return false;
  }

  std::string nextEvent() {
    std::ostringstream line;
    // While deactivated, seven events in ten bring the game back; the rest fall through, so it
    // also gets input in that state.
    if (deactivated_ && pick(10) < 7) {
      deactivated_ = false;
      return "activate";
    }
    if (offline_ && pick(10) < 3) {
      offline_ = false;
      return "network on";
    }
    // With a full-screen advert up, one event in six asks for the reward, one in three closes it,
    // and half go on to the ordinary choices.
    if (fullScreenAdvert() && pick(2) == 0) return pick(3) == 0 ? "ad reward" : "ad close";
    std::vector<rt::Point> targets;
    if (ctx_.runtime && ctx_.runtime->root()) collectTouchables(ctx_.runtime->stage(), targets);
    // The roll is cut into bands: 0 to 49 touch a target, 50 to 59 a random point, 60 to 69 swipe,
    // 70 to 87 wait, and the rarer events share 88 to 99. Without targets, 0 to 49 also touch a
    // random point.
    const int roll = pick(100);
    if (roll < 50 && !targets.empty()) {
      const rt::Point p = targets[static_cast<size_t>(pick(static_cast<int>(targets.size())))];
      line << "touch " << int(p.x) << ' ' << int(p.y);
    } else if (roll < 60) {
      line << "touch " << pick(800) << ' ' << pick(480);
    } else if (roll < 70) {
      // The random start is drawn even when a target then replaces it.
      rt::Point from{double(pick(800)), double(pick(480))};
      if (!targets.empty()) from = targets[static_cast<size_t>(pick(static_cast<int>(targets.size())))];
      line << "swipe " << int(from.x) << ' ' << int(from.y) << ' ' << pick(800) << ' ' << pick(480) << ' '
           << between(50, 800);
    } else if (roll < 88) {
      line << "wait " << between(50, 4000);
    } else if (roll < 92) {
      deactivated_ = true;
      line << "deactivate";
    } else if (roll < 95) {
      offline_ = true;
      line << "network off";
    } else if (roll < 98) {
      line << "key " << (pick(2) ? "back" : "escape");
    } else {
      deactivated_ = offline_ = false;
      line << "relaunch";
    }
    return line.str();
  }

  // Plays one line; a touch is first checked against what it would hit.
  std::string play(const std::string& line) {
    // The hit test has to run before the line, because the touch itself may move or remove the
    // object. It is skipped when an overlay would take the touch before the stage.
    if (line.rfind("touch ", 0) == 0 && !overlayTakesTouches()) {
      std::istringstream in(line.substr(6));
      double x = 0, y = 0;
      in >> x >> y;
      if (rt::DisplayObject* hit = ctx_.runtime->hitTest(x, y); hit && !onStageRect(hit->stageBounds()))
        return "a touch at (" + std::to_string(int(x)) + ", " + std::to_string(int(y)) + ") hit '" + hit->name +
               "', which lies off the stage";
    }
    try {
      runLine(ctx_, line);
    } catch (const ScriptError& e) {
      // Rethrown so that run() catches it like an exception from the game and still writes a
      // replay.
      throw std::runtime_error(std::string("the monkey wrote a bad line '") + line + "': " + e.what());
    } catch (const Failure& e) {
      throw std::runtime_error(std::string("the monkey's line '") + line + "' could not be played: " + e.what());
    }
    if (line == "relaunch") offline_ = deactivated_ = false;
    return {};
  }

  std::string checkInvariants() {
    auto* ads = ctx_.runtime ? dynamic_cast<game::Ads*>(ctx_.runtime->root()) : nullptr;
    if (!ads) return "the game's root is gone";
    const int frame = ads->currentFrame();
    // A new game starts its progress afresh.
    if (frame == game::Ads::kInstructionsFrame) reached_.clear();
    const bool inPlay = game::Ads::isRoomFrame(frame) || frame == game::Ads::kEndFrame;
    // No item twice, and every held item was picked up.
    std::set<int> held;
    for (const game::ListItem& entry : game::MyVar::array) {
      const int n = game::itemNumber(entry, -1);
      if (!held.insert(n).second) return "item " + std::to_string(n) + " twice in the inventory";
      const inv::Item* item = inv::itemByNumber(n);
      if (!item) return "item " + std::to_string(n) + " in the inventory is no item";
      const bool* flag = game::MyVar::flag(item->flag);
      // A flag name that finds no field counts as not picked up. Outside play the flags are not
      // compared.
      if (inPlay && (!flag || !*flag)) return "item " + std::to_string(n) + " held without " + std::string(item->flag);
    }
    // Progress never goes back within a game (after a relaunch it comes back with continue).
    if (inPlay) {
      for (const game::FieldInfo& f : game::MyVar::fields()) {
        bool* const* b = std::get_if<bool*>(&f.ref);
        if (!b || !isProgressFlag(f.name)) continue;
        // A flag is remembered once seen true. If open3 is true after event 40 and false after
        // event 41, the second check reports it.
        if (**b) reached_.insert(f.name);
        else if (reached_.count(f.name)) return std::string("the flag ") + f.name + " went back to false";
      }
    }
    // The input lock never outlasts an animation.
    const bool popup = game::MyVar::monVal;
    if (game::Ads::isRoomFrame(frame) && ctx_.runtime->inputLocked() && !popup) {
      // Time runs from the first check that saw the lock, on the game's clock. Seen at 12000 ms,
      // it still passes at 17000 and fails at 17001.
      if (lockedSince_ < 0) lockedSince_ = ctx_.runtime->now();
      if (ctx_.runtime->now() - lockedSince_ > kLongestLockMs) return "the input lock has been on for over 5 s";
    } else {
      lockedSince_ = -1;
    }
    return {};
  }

  fs::path writeReplay() {
    fs::path folder = options_.failureFolder.empty() ? fs::path("monkey-failure") : options_.failureFolder;
    std::error_code ec;
    // Everything already in the folder is deleted, whatever it is; the copy below does not
    // overwrite existing files.
    fs::remove_all(folder, ec);
    fs::create_directories(folder);
    // The checkpoint is copied rather than the data folder, because the recorded lines start from
    // the store as it was when the episode began.
    fs::copy(work_ / "checkpoint", folder / "store", fs::copy_options::recursive, ec);
    std::ofstream out(folder / "replay.escape");
    out << "# escape-monkey --seed " << options_.seed << ": the events of the episode that failed.\n"
        << "# Play it on a copy of the saved game beside it:\n"
        << "#   cp -r store /tmp/monkey-store && escape-script --data-dir /tmp/monkey-store replay.escape\n";
    for (const std::string& l : episodeLines_) out << l << '\n';
    return folder / "replay.escape";
  }

  MonkeyOptions options_;
  std::ostream* log_;
  std::mt19937_64 random_;
  Context ctx_;
  fs::path work_;
  std::string arch_;
  std::vector<std::string> episodeLines_;
  // Outlives episodes, as the store does, and is emptied only when a check finds the instructions
  // page.
  std::set<std::string> reached_;
  bool deactivated_ = false, offline_ = false;
  double lockedSince_ = -1;
};

}  // namespace

MonkeyOutcome runMonkey(const MonkeyOptions& options, std::ostream* log) { return Monkey(options, log).run(); }

int monkeyMain(int argc, char** argv, std::ostream& out, std::ostream& err) {
  MonkeyOptions options;
  const char* usage = "usage: escape-monkey --seed S --events N [--out FOLDER]\n";
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    // Every option takes a value, so a last argument standing alone gets the usage text.
    if (i + 1 >= argc) {
      err << usage;
      return 2;
    }
    const std::string value = argv[++i];
    char* end = nullptr;
    if (arg == "--seed") {
      options.seed = std::strtoull(value.c_str(), &end, 10);
    } else if (arg == "--events") {
      options.events = std::strtol(value.c_str(), &end, 10);
      // A null end marks a refused argument, as it does for an unknown option, which leaves it
      // unset. A number with a tail, such as "12x", is refused because end stops at the x.
      if (options.events < 1) end = nullptr;
    } else if (arg == "--out") {
      options.failureFolder = value;
      continue;
    }
    if (!end || *end != '\0') {
      err << usage;
      return 2;
    }
  }
  const MonkeyOutcome o = runMonkey(options, &out);
  if (o.ok) {
    out << "escape-monkey: seed " << options.seed << ", " << options.events << " events, every invariant held\n";
    return 0;
  }
  err << "escape-monkey: seed " << options.seed << ", event " << o.event << ": " << o.what << "\n"
      << "escape-monkey: replay written to " << o.replay.string() << "\n";
  // The exit code is 0 when all events passed, 1 for a fault found and 2 for wrong arguments.
  return 1;
}

}  // namespace script
