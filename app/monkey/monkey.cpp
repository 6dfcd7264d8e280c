/*
 * Plays the headless game with random script lines drawn from one seed and checks the invariants
 * after each. The run is cut into episodes, each starting from the saved game the last one left,
 * with a checkpoint copied before its launch. The next line is chosen from what the stage and the
 * overlays show at that moment, recorded, and then played. At the first fault the checkpoint and
 * the recorded lines become a replay, which is played once to see whether it meets the same fault.
 */
#include "app/monkey/monkey.h"

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <ostream>
#include <random>
#include <sstream>
#include <string_view>
#include <vector>

#include "app/script/invariants.h"
#include "app/script/runner.h"
#include "app/script/script.h"
#include "platform/local_ads.h"
#include "runtime/services/overlay.h"
#include "shell/ads.h"
#include "state/my_var.h"

namespace fs = std::filesystem;

namespace script {

namespace {

// What the monkey does, and how often (parts of the sum of all weights).
enum class Kind { Control, ArrowOrMenu, Onward, Anywhere, Hold, Drag, Wait, Background, NetworkOff, Key, Relaunch };
struct Weighted {
  Kind kind;
  int weight;
};
// The weights add up to 100, so each is a percentage of the rolls made here. The events really
// played differ, because nextEvent() answers some situations before rolling and swaps kinds that
// have no target.
constexpr Weighted kMix[] = {
    {Kind::Control, 38}, {Kind::ArrowOrMenu, 12}, {Kind::Onward, 6},     {Kind::Anywhere, 6},
    {Kind::Hold, 4},     {Kind::Drag, 8},         {Kind::Wait, 18},      {Kind::Background, 3},
    {Kind::NetworkOff, 2}, {Kind::Key, 2},        {Kind::Relaunch, 1},
};

// The arrows, the menus' buttons and the screens' own buttons, touched more often than the rest.
constexpr std::string_view kArrowsAndMenus[] = {
    "Right_btn", "Left_btn", "Down_btn", "menubtn", "menubtn1", "closebtn", "hm_btn",   "more_btn",
    "bg_snd",    "walk_btn", "watch_vid", "okBtn",  "Up_Arr",
};

// The way on into play, best first: continue, start play, a new game. A player mostly plays on.
constexpr std::string_view kOnward[] = {"loadbtn", "next_btn", "play_btn"};

// A lower rank is the better way on: "loadbtn" gives 0 and "play_btn" gives 2. A name outside the
// list gives -1.
int onwardRank(const std::string& name) {
  for (size_t i = 0; i < std::size(kOnward); ++i)
    if (kOnward[i] == name) return static_cast<int>(i);
  return -1;
}

bool isArrowOrMenu(const std::string& name) {
  for (std::string_view n : kArrowsAndMenus)
    if (n == name) return true;
  return false;
}

// The name points into the display object itself, so a Touchable is good only until the next line
// is played and the stage may change.
struct Touchable {
  rt::Point centre;
  bool arrowOrMenu;
  int onward;  // rank in kOnward, or -1
  const std::string* name;
};

// The object counts as within itself. A null start gives false, so a point where nothing was hit
// matches no control.
bool within(const rt::DisplayObject* o, const rt::DisplayObject& ancestor) {
  for (; o; o = o->parent())
    if (o == &ancestor) return true;
  return false;
}

// Everything a player could take for a control: buttons and objects that listen for a press or a
// tap, shown, with their centre on the stage and not covered there (by a menu, a dialog).
void collectTouchables(const rt::Runtime& runtime, const rt::DisplayObject& o, std::vector<Touchable>& out) {
  // A hidden object hides its whole subtree, so the walk stops here.
  if (!o.visible) return;
  const bool listens = o.buttonMode || o.hasListener(rt::EventType::Press) || o.hasListener(rt::EventType::Tap);
  if (listens && o.mouseEnabled) {
    const rt::Rect b = o.stageBounds();
    const rt::Point c{b.x + b.w / 2, b.y + b.h / 2};
    // The centre is where the touch will go, so it must lie on the stage and the hit test there
    // must find this object or something inside it. A button whose centre is under a menu is left
    // out even if its edge shows.
    if (!b.empty() && c.x >= 0 && c.x < rt::kStageWidth && c.y >= 0 && c.y < rt::kStageHeight &&
        within(runtime.hitTest(c.x, c.y), o))
      out.push_back({c, isArrowOrMenu(o.name), onwardRank(o.name), &o.name});
  }
  // mouseEnabled above rules out the object alone; mouseChildren rules out everything below it.
  if (!o.mouseChildren) return;
  for (const auto& child : o.children()) collectTouchables(runtime, *child, out);
}

class Monkey {
 public:
  Monkey(const MonkeyOptions& options, std::ostream* log) : options_(options), log_(log), random_(options.seed) {
    for (const Weighted& w : kMix) totalWeight_ += w.weight;
  }

  // Plays until the events run out or the first fault, then cleans up its work folder. A fault is
  // returned in the outcome, not thrown.
  MonkeyOutcome run() {
    MonkeyOutcome outcome;
    // The random_device suffix keeps two runs of the same seed in separate folders. It draws
    // nothing from random_, so the play still depends on the seed.
    work_ = fs::temp_directory_path() / ("escape-monkey-" + std::to_string(options_.seed) + "-" +
                                         std::to_string(std::random_device{}()));
    fs::create_directories(work_ / "data");
    if (!options_.startFrom.empty()) fs::copy(options_.startFrom, work_ / "data", fs::copy_options::recursive);
    ctx_ = std::make_unique<Context>();
    ctx_->dataDir = work_ / "data";
    ctx_->file = "escape-monkey";
    std::string what;
    long event = 0;
    try {
      // Inside the try, so a game that fails at its first launch is reported too, as event 0.
      beginEpisode(true);
      for (event = 1; event <= options_.events; ++event) {
        // With an episode length of 100, new episodes begin just before events 101, 201 and so on;
        // event 1 belongs to the one begun above.
        if (event > 1 && (event - 1) % options_.episode == 0) beginEpisode(false);
        const std::string line = nextEvent();
        // Recorded before it is played, so that a line which stops the game is still the last one
        // in the replay.
        episodeLines_.push_back(line);
        if (log_) *log_ << event << " (screen " << screen() << "): " << line << '\n';
        play(line);
        what = ctx_->state<Invariants>().check(*ctx_);
        if (!what.empty()) break;
        count(line);
      }
    } catch (const std::exception& e) {
      // replays() recognises a stop by the start of this text, so the two must change together.
      what = std::string("the game stopped: ") + e.what();
    }
    // The game goes before a replay plays: the game's state is one per process.
    ctx_.reset();
    if (!what.empty()) {
      outcome.ok = false;
      outcome.event = event;
      outcome.what = what;
      // The replay is copied from the checkpoint in the work folder, so it has to be written
      // before that folder is removed below.
      outcome.replay = writeReplay(event, what);
      outcome.replayed = replays(outcome.replay, what);
    }
    outcome.stats = stats_;
    std::error_code ec;
    fs::remove_all(work_, ec);
    return outcome;
  }

 private:
  // Each episode starts the application anew on the saved game of the one before, and remembers
  // that saved game and the progress reached so far, so a replay needs only this episode's lines.
  void beginEpisode(bool first) {
    // The running game quits before the data folder is copied, so the checkpoint holds what it
    // left behind.
    if (!first) runLine(*ctx_, "quit");
    std::error_code ec;
    fs::remove_all(work_ / "checkpoint", ec);
    fs::copy(work_ / "data", work_ / "checkpoint", fs::copy_options::recursive, ec);
    // The number of the episode's first event, for the replay's heading: 1, then 101, then 201
    // with episodes of 100.
    episodeStart_ = first ? 1 : episodeStart_ + options_.episode;
    const std::set<std::string>& reached = ctx_->state<Invariants>().reached();
    // Taken before the launch, so it holds only the progress of earlier episodes; writeReplay()
    // puts it at the head of the script.
    baseline_.assign(reached.begin(), reached.end());
    episodeLines_.clear();
    // One launch in four is on ARM. The choice comes from the seeded generator, so it repeats with
    // the seed, and the line stays at the front of episodeLines_ for the replay.
    episodeLines_.push_back(std::string("launch store=keep ads=ready arch=") + (pick(4) == 0 ? "ARM" : "x86"));
    if (log_) *log_ << "episode from event " << episodeStart_ << ": " << episodeLines_.back() << '\n';
    runLine(*ctx_, episodeLines_.back());
    deactivated_ = offline_ = false;
  }

  // Gives 0 when there is no runtime or its root is not the game's main clip, so it can be called
  // at any point for the log.
  int screen() const {
    auto* ads = ctx_->runtime ? dynamic_cast<game::Ads*>(ctx_->runtime->root()) : nullptr;
    return ads ? ads->currentFrame() : 0;
  }

  // A number from 0 to n - 1; n must be above zero. The engine's output is fixed by the C++
  // standard and the remainder is plain arithmetic, so a seed gives the same picks with any
  // standard library. Adding or removing a call shifts every later pick of a seed.
  int pick(int n) { return static_cast<int>(random_() % static_cast<std::uint64_t>(n)); }
  // Both ends are included: between(200, 3000) is 200 plus a pick from 0 to 2800.
  int between(int lo, int hi) { return lo + pick(hi - lo + 1); }

  // Walks the table, taking off each weight it passes. A roll of 40 is past Control's 38, leaving
  // 2, which is under ArrowOrMenu's 12. The roll is below the total, so the last return is never
  // reached.
  Kind pickKind() {
    int roll = pick(totalWeight_);
    for (const Weighted& w : kMix) {
      if (roll < w.weight) return w.kind;
      roll -= w.weight;
    }
    return Kind::Wait;
  }

  const rt::Overlay* touchingOverlay() const {
    // The one a pointer-down goes to (Context::pointerDown).
    for (const rt::Overlay* o : ctx_->overlays)
      if (o && o->showing() && o->takesTouches()) return o;
    return nullptr;
  }

  bool fullScreenAdvert() const {
    for (rt::Overlay* o : ctx_->overlays)
      if (auto* ads = dynamic_cast<platform::LocalAds*>(o); ads && (ads->showingInterstitial() || ads->showingRewarded()))
        return true;
    return false;
  }

  // Fractions are cut off, so a centre of 120.5 is touched at 120.
  static std::string at(rt::Point p) { return std::to_string(int(p.x)) + ' ' + std::to_string(int(p.y)); }
  // The braces fix the order of the two draws, x before y, which a function call's arguments would
  // not.
  rt::Point anywhere() { return {double(pick(int(rt::kStageWidth))), double(pick(int(rt::kStageHeight)))}; }

  // Writes the next line without playing it. The checks run from the most pressing situation to
  // the ordinary mix, and each leaves some chance of falling through, except for an application
  // that has exited, which can only be relaunched. The flags change here, as the line is written,
  // because play() follows at once.
  std::string nextEvent() {
    // What a player does when the application is gone, in the background or offline.
    if (applicationExited(*ctx_)) return "relaunch  # the game ended the application";
    // Three times in ten the play goes on in the background, so events that arrive while
    // deactivated are tried too.
    if (deactivated_ && pick(10) < 7) {
      deactivated_ = false;
      return "activate";
    }
    if (offline_ && pick(10) < 3) {
      offline_ = false;
      return "network on";
    }
    // While such an advert shows, an event that gets this far is "ad reward" one time in six and
    // "ad close" one in three; the other half goes on to the touches below.
    if (fullScreenAdvert() && pick(2) == 0) return pick(3) == 0 ? "ad reward" : "ad close";
    // A dialog above the stage (the rating prompt, a house advert) has the touches: its boxes.
    if (const rt::Overlay* overlay = touchingOverlay(); overlay && pick(4) != 0) {
      std::vector<rt::OverlayItem> items;
      overlay->items(items);
      std::vector<rt::Point> boxes;
      for (const rt::OverlayItem& item : items)
        if (item.kind == rt::OverlayItem::Kind::Box && !item.rect.empty())
          boxes.push_back({item.rect.x + item.rect.w / 2, item.rect.y + item.rect.h / 2});
      // An overlay without boxes falls through to the stage, as does one event in four above,
      // which tries touches beside the dialog's boxes.
      if (!boxes.empty()) return "touch " + at(boxes[static_cast<size_t>(pick(static_cast<int>(boxes.size())))]);
    }

    std::vector<Touchable> targets, controls;
    if (ctx_->runtime && ctx_->runtime->root()) collectTouchables(*ctx_->runtime, ctx_->runtime->stage(), targets);
    const Touchable* onward = nullptr;
    for (const Touchable& t : targets) {
      if (t.arrowOrMenu) controls.push_back(t);
      // Keeps the best rank seen; on a tie the first found stays. The pointer stays valid because
      // targets is not changed after this loop.
      if (t.onward >= 0 && (!onward || t.onward < onward->onward)) onward = &t;
    }
    auto choose = [this](const std::vector<Touchable>& from) -> const Touchable& {
      return from[static_cast<size_t>(pick(static_cast<int>(from.size())))];
    };
    Kind kind = pickKind();
    // Where nothing can be touched (the intro, an animation under the lock) a player waits.
    if ((kind == Kind::Control || kind == Kind::Hold) && targets.empty()) kind = Kind::Wait;
    // This swap comes after the one above and checks targets again itself, so a Control chosen
    // here has something to touch.
    if (kind == Kind::ArrowOrMenu && controls.empty()) kind = targets.empty() ? Kind::Wait : Kind::Control;
    if (kind == Kind::Onward && !onward) kind = Kind::Wait;
    switch (kind) {
      case Kind::Control: {
        const Touchable& t = choose(targets);
        return "touch " + at(t.centre) + "  # " + *t.name;
      }
      case Kind::ArrowOrMenu: {
        const Touchable& t = choose(controls);
        return "touch " + at(t.centre) + "  # " + *t.name;
      }
      case Kind::Onward: return "touch " + at(onward->centre) + "  # " + *onward->name;
      case Kind::Anywhere: return "touch " + at(anywhere());
      case Kind::Hold: {
        const Touchable& t = choose(targets);
        return "hold " + at(t.centre) + ' ' + std::to_string(between(200, 3000)) + "  # " + *t.name;
      }
      case Kind::Drag: {
        // From a control (an inventory item onto a target, a puzzle piece) or from anywhere.
        const rt::Point from = !targets.empty() && pick(3) != 0 ? choose(targets).centre : anywhere();
        const rt::Point to = !targets.empty() && pick(2) == 0 ? choose(targets).centre : anywhere();
        return "swipe " + at(from) + ' ' + at(to) + ' ' + std::to_string(between(50, 800));
      }
      // One wait in five is long, 2 to 8 seconds, which gives slower animations and timers room to
      // run.
      case Kind::Wait: return "wait " + std::to_string(pick(5) == 0 ? between(2000, 8000) : between(50, 1500));
      case Kind::Background: deactivated_ = true; return "deactivate";
      case Kind::NetworkOff: offline_ = true; return "network off";
      case Kind::Key: return pick(2) ? "key back" : "key escape";
      case Kind::Relaunch: return "relaunch";
    }
    return "wait 100";
  }

  // Both kinds of script error are rethrown with the line that caused them, so run() reports them
  // as a stop like any other exception.
  void play(const std::string& line) {
    try {
      runLine(*ctx_, line);
    } catch (const ScriptError& e) {
      throw std::runtime_error(std::string("the monkey wrote a bad line '") + line + "': " + e.what());
    } catch (const Failure& e) {
      throw std::runtime_error(std::string("the monkey's line '") + line + "' could not be played: " + e.what());
    }
    // Compared by its start, since the relaunch after an exit carries a remark behind it. A new
    // application starts active and online, so the flags are cleared for both forms.
    if (line.rfind("relaunch", 0) == 0) {
      deactivated_ = offline_ = false;
      ++stats_.relaunches;
    }
  }

  // What the run has seen, after an event that kept every invariant.
  void count(const std::string&) {
    auto* ads = dynamic_cast<game::Ads*>(ctx_->runtime->root());
    const int frame = ads ? ads->currentFrame() : 0;
    // Pages are counted when the frame changes, so an end page that stays for twenty events counts
    // once.
    if (frame != lastFrame_) {
      if (frame == game::Ads::kInstructionsFrame) ++stats_.newGames;
      if (frame == game::Ads::kEndFrame) ++stats_.endPages;
      lastFrame_ = frame;
    }
    if (game::Ads::isRoomFrame(frame) || frame == game::Ads::kEndFrame) ++stats_.eventsInPlay;
    stats_.mostHeld = std::max(stats_.mostHeld, game::MyVar::array.size());
    const std::set<std::string>& reached = ctx_->state<Invariants>().reached();
    // The set is copied only when its size has changed, which spares the work on most events.
    // Inserting into stats_.flags keeps what was reached before.
    if (reached.size() != lastReached_) {
      stats_.flags.insert(reached.begin(), reached.end());
      lastReached_ = reached.size();
    }
  }

  // Writes the replay script with its starting saved game beside it and returns the script's path.
  // Everything the folder held before is deleted, so it should be a folder used for nothing else.
  fs::path writeReplay(long event, const std::string& what) {
    fs::path folder = options_.failureFolder.empty() ? fs::path("monkey-failure") : options_.failureFolder;
    std::error_code ec;
    fs::remove_all(folder, ec);
    fs::create_directories(folder);
    fs::copy(work_ / "checkpoint", folder / "store", fs::copy_options::recursive, ec);
    std::ofstream out(folder / "replay.escape");
    out << "# escape-monkey --seed " << options_.seed << ", event " << event << ": " << what << "\n"
        << "# Events " << episodeStart_ << " to " << event << ", the episode that failed, on a copy of the saved game\n"
        << "# it started from (store/ beside this file):\n"
        << "#   cp -r store /tmp/monkey-store && escape-script --data-dir /tmp/monkey-store replay.escape\n";
    if (!baseline_.empty()) {
      out << "progress reached";
      for (const std::string& flag : baseline_) out << ' ' << flag;
      out << '\n';
    }
    out << episodeLines_.front() << '\n';
    // The launch line went out alone above; each event after it is followed by a check, as in
    // run(), so the replay fails at the same event and not only at its end.
    for (size_t i = 1; i < episodeLines_.size(); ++i) out << episodeLines_[i] << "\nexpect invariants\n";
    return folder / "replay.escape";
  }

  // Plays the replay on a copy of its saved game: does it meet the same fault?
  bool replays(const fs::path& replay, const std::string& what) {
    const fs::path store = work_ / "replay-store";
    std::error_code ec;
    fs::remove_all(store, ec);
    // The replay plays on a copy because playing changes the saved game, and the store beside the
    // script must stay as the episode found it.
    fs::copy(replay.parent_path() / "store", store, fs::copy_options::recursive, ec);
    fs::create_directories(store, ec);
    std::ostringstream dumps;
    RunOptions run;
    run.dataDir = store;
    run.out = &dumps;
    const Outcome o = runScriptFile(replay, run);
    // A stop may be worded differently in a replay, so any failing exit code counts. A broken
    // invariant must end with code 1 and the same text.
    if (what.rfind("the game stopped", 0) == 0) return o.code != 0;
    return o.code == 1 && o.message.find(what) != std::string::npos;
  }

  MonkeyOptions options_;
  std::ostream* log_;
  std::mt19937_64 random_;
  int totalWeight_ = 0;
  // Reset by run() before the replay is tried, so nothing after that point may use it.
  std::unique_ptr<Context> ctx_;
  fs::path work_;
  long episodeStart_ = 1;
  std::vector<std::string> episodeLines_;
  // Progress reached before the current episode, which its own lines cannot account for.
  std::vector<std::string> baseline_;
  bool deactivated_ = false, offline_ = false;
  MonkeyStats stats_;
  // These two carry over from one episode to the next, so a new episode alone adds nothing to the
  // counts.
  int lastFrame_ = 0;
  size_t lastReached_ = 0;
};

}  // namespace

MonkeyOutcome runMonkey(const MonkeyOptions& options, std::ostream* log) { return Monkey(options, log).run(); }

// Returns 0 when every invariant held, 1 for a fault found and 2 for a bad command line. Options
// left out keep the defaults of MonkeyOptions.
int monkeyMain(int argc, char** argv, std::ostream& out, std::ostream& err) {
  MonkeyOptions options;
  bool logEvents = false;
  const char* usage = "usage: escape-monkey --seed S --events N [--out FOLDER] [--from DIR] [--log]\n";
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--log") {
      logEvents = true;
      continue;
    }
    // Every option but --log takes a value, so a lone last word ends here, known or not.
    if (i + 1 >= argc) {
      err << usage;
      return 2;
    }
    const std::string value = argv[++i];
    char* end = nullptr;
    // Plain decimal digits only: strtoull would take "-1" as the largest seed, and either function
    // gives its largest value for one beyond range.
    const bool digits = !value.empty() && value.size() <= 20 && value.find_first_not_of("0123456789") == std::string::npos;
    // strtoull sets errno on failure but does not clear it on success, so an old ERANGE would
    // refuse a good number.
    errno = 0;
    if (arg == "--seed") {
      options.seed = std::strtoull(value.c_str(), &end, 10);
      // The largest seed has 20 digits, but so does 99999999999999999999: the length check lets
      // that through and ERANGE refuses it.
      if (!digits || errno == ERANGE) {
        err << "escape-monkey: --seed takes a whole number from 0 to 18446744073709551615, not '" << value << "'\n";
        return 2;
      }
    } else if (arg == "--events") {
      const unsigned long long events = std::strtoull(value.c_str(), &end, 10);
      if (!digits || errno == ERANGE || events < 1 || events > static_cast<unsigned long long>(kMostEvents)) {
        err << "escape-monkey: --events takes a whole number from 1 to " << kMostEvents << ", not '" << value << "'\n";
        return 2;
      }
      options.events = static_cast<long>(events);
    } else if (arg == "--out") {
      options.failureFolder = value;
      // Folder options skip the number check at the end of the loop, which would refuse them.
      continue;
    } else if (arg == "--from") {
      std::error_code ec;
      if (!fs::is_directory(value, ec)) {
        err << "escape-monkey: --from " << value << ": no such folder\n";
        return 2;
      }
      options.startFrom = value;
      continue;
    }
    // An unknown option has parsed nothing, so end is still null and the usage is shown.
    if (!end || end == value.c_str() || *end != '\0') {
      err << usage;
      return 2;
    }
  }
  const MonkeyOutcome o = runMonkey(options, logEvents ? &out : nullptr);
  const MonkeyStats& s = o.stats;
  if (o.ok) {
    out << "escape-monkey: seed " << options.seed << ", " << options.events << " events, every invariant held\n"
        << "escape-monkey: " << s.eventsInPlay << " events in play, " << s.newGames << " new games, " << s.endPages
        << " end pages, " << s.relaunches << " relaunches, " << s.flags.size() << " progress flags reached, at most "
        << s.mostHeld << " items held\n";
    return 0;
  }
  err << "escape-monkey: seed " << options.seed << ", event " << o.event << ": " << o.what << "\n"
      << "escape-monkey: replay written to " << o.replay.string()
      << (o.replayed ? " (it meets the same fault)" : " (playing it did NOT meet the same fault)") << "\n";
  return 1;
}

}  // namespace script
