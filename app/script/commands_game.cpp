// escape-script's commands for the whole game: launch, relaunch and quit; setting and checking the
// game's state; the scripted network, adverts, browser and sound; screenshots.
#include <algorithm>
#include <cmath>
#include <iomanip>
#include <optional>
#include <set>
#include <sstream>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/launch/house_services.h"
#include "app/launch/launcher.h"
#include "app/script/runner.h"
#include "app/script/commands.h"
#include "app/script/script.h"
#include "platform/disk_files.h"
#include "platform/local_ads.h"
#include "platform/local_rating.h"
#include "platform/replay_recorder.h"
#include "platform/browser_sdl.h"
#include "platform/sdl_screenshot.h"
#include "platform/user_folders.h"
#include "settings/settings.h"
#include "platform/store_sqlite.h"
#include "rooms/room_table.h"
#include "runtime/scene_loader.h"
#include "shell/ads.h"
#include "shell/ads_fields.h"
#include "shell/game.h"
#include "shell/keyboard.h"
#include "state/my_var.h"

namespace {

using script::Args;
using script::Context;
using script::ScriptError;

// The defaults here are what a bare launch gets. parseLaunch starts from them each time, so
// nothing carries over from an earlier launch, while relaunch copies the last set and changes the
// store choice alone.
struct LaunchOptions {
  std::string arch = "x86";
  bool online = true;
  std::string ads = "ready";
  bool rating = true;
  bool freshStore = true;
  // Being optional keeps "not given" apart from a list that was given but is empty.
  std::optional<std::vector<rt::NetworkInterface>> interfaces;  // instead of network=: the exact list
};

// One running game inside a script file, made by `launch`.
struct GameRun {
  LaunchOptions options;
  // Made anew by startGame. The house gets a raw pointer to it, so endGame resets the house first.
  std::unique_ptr<platform::SqliteStoreFactory> stores;
  rt::ScriptedApplication app;
  rt::ScriptedNetwork network;
  rt::RecordingBrowser browser;
  rt::RecordingAudio audio;
  std::unique_ptr<launch::HouseServices> house;
  std::unique_ptr<game::Game> game;
  game::KeyboardLayer keyboard;
  bool running = false;
  // endGame leaves this alone, so the count runs on through quit and relaunch.
  long launches = 0;  // starts of the application in this file
  // The scenes as the first launch read them: a relaunch from the same folder starts from them.
  std::optional<launch::Scenes> scenes;
  platform::DiskFiles files;
  ~GameRun() {
    if (house) house->detach();  // the runtime is gone before us: the services' timers with it
  }
};

// The scenes: $ESCAPE_SCENES, the source tree's when run from it, else the data folder the game in a
// window would read.
std::filesystem::path scenesToPlay() {
  // The error_code form of is_directory makes a missing or unreadable folder count as false
  // instead of throwing.
  const std::filesystem::path here = platform::scenesFolder();
  std::error_code ec;
  if (std::filesystem::is_directory(here, ec)) return here;
  return platform::ArtSources::defaults().scenes;
}

// Each word is split at its first '=', so ads=slow gives key ads and value slow, and a further '='
// would stay in the value. A repeated option overwrites the earlier one. A word without '=' or
// with an unknown key throws, and the half-filled options are lost with it.
LaunchOptions parseLaunch(const Args& a) {
  LaunchOptions o;
  for (const std::string& w : a.words) {
    auto eq = w.find('=');
    if (eq == std::string::npos) throw ScriptError("launch: expected NAME=VALUE, got '" + w + "'");
    std::string key = w.substr(0, eq), value = w.substr(eq + 1);
    auto onOff = [&](bool& out) {
      if (value != "on" && value != "off") throw ScriptError("launch: " + key + "= takes on or off");
      out = value == "on";
    };
    if (key == "arch") {
      if (value != "ARM" && value != "x86") throw ScriptError("launch: arch= takes ARM or x86");
      o.arch = value;
    } else if (key == "network") onOff(o.online);
    else if (key == "interfaces") {
      std::vector<rt::NetworkInterface> list;
      if (!platform::parseInterfaces(value, list))
        throw ScriptError("launch: interfaces= takes none or NAME:up|down,... (eth0:up,wlan0:down)");
      o.interfaces = list;
    }
    else if (key == "rating") onOff(o.rating);
    else if (key == "ads") {
      if (value != "ready" && value != "slow" && value != "none" && value != "fail" && value != "standard")
        throw ScriptError("launch: ads= takes ready, slow, none, fail or standard");
      o.ads = value;
    } else if (key == "store") {
      if (value != "fresh" && value != "keep") throw ScriptError("launch: store= takes fresh or keep");
      o.freshStore = value == "fresh";
    } else throw ScriptError("launch: unknown option '" + key + "'");
  }
  return o;
}

// Ends the game in an order that matters: the game writes while its services still exist, then the
// timers let go of the runtime, then the objects are destroyed, then the context drops its
// pointers to them. With no game running it does nothing, so launch can call it unconditionally.
// The options, the launch count and the scenes stay for the next start.
void endGame(Context& ctx, GameRun& run) {
  if (!run.running) return;
  // As a window close would: the application hears that it ends, the game writes what it holds.
  run.app.emit(rt::AppEvent::Exiting);
  if (run.game) run.game->shutdown();
  // Comes after shutdown, so that what the game wrote there is flushed too, and before the factory
  // is reset.
  if (run.stores) run.stores->flushAll();
  // The services' timers live in the runtime, so they have to be detached before ctx.runtime is
  // reset below.
  if (run.house) run.house->detach();
  run.keyboard.attach(nullptr);
  ctx.keyboard = nullptr;
  ctx.runtime.reset();
  run.game.reset();
  run.house.reset();
  run.stores.reset();
  // From here the context's handles to the services, overlays and devices are emptied, since the
  // house they came from is gone.
  ctx.services = {};
  ctx.overlays.clear();
  ctx.network = nullptr;
  ctx.browser = nullptr;
  ctx.audio = nullptr;
  run.running = false;
  ctx.gameRunning = false;
}

// Builds the devices, the store and the services from run.options, starts the game through
// launch::start, then hands the game to run and the runtime to ctx. It expects endGame to have run
// before, as it replaces the stores and the house without shutting a game down.
void startGame(Context& ctx, GameRun& run) {
  auto trace = [](const std::string&) {};  // developer lines stay out of the scripts' output
  // A fresh object drops what the last start left behind, such as closeAsked, which
  // applicationExited would otherwise still report.
  run.app = rt::ScriptedApplication{};
  run.app.arch = run.options.arch;
  // A script plays the desktop game: its Quit asks the application to end as a window close does,
  // which `expect closed true` sees and `relaunch` or `quit` then carries out.
  run.app.closable = true;
  run.audio = rt::RecordingAudio{};  // a new process plays nothing until the game starts a sound
  run.network.setOnline(run.options.online);
  // Assigned after setOnline, so an exact list from interfaces= has the last word over network=.
  if (run.options.interfaces) run.network.list = *run.options.interfaces;
  run.stores = std::make_unique<platform::SqliteStoreFactory>(ctx.dataDir, trace);
  // Cleared before launch::start, so the game finds no record when it loads. With store=keep the
  // record in ctx.dataDir is left for it to read.
  if (run.options.freshStore) {
    rt::Store& store = run.stores->open(game::MyVar::kStoreName);
    store.clear();
  }
  run.browser.pages = platform::SdlBrowser::defaultPagesFolder();
  // The services get pointers to members of run and to the store factory, so these must outlive
  // the house.
  run.house = std::make_unique<launch::HouseServices>(
      launch::PlatformServices{run.stores.get(), &run.network, &run.browser, &run.audio, &run.app, &run.files},
      launch::HouseOptions{platform::AdSettings::preset(run.options.ads), run.options.rating, trace});
  // This pointer and the next point into the house and hold until endGame resets it.
  platform::LocalAds* ads = &run.house->ads();
  platform::LocalRating* rating = &run.house->rating();
  ctx.services = run.house->services();
  ctx.network = &run.network;
  ctx.browser = &run.browser;
  ctx.audio = &run.audio;
  ctx.overlays = {rating, ads};  // the rating dialog stands above an advert

  const std::filesystem::path folder = scenesToPlay();
  // The scenes are read again only when the folder differs from the one they came from, for
  // instance after ESCAPE_SCENES has changed.
  if (!run.scenes || run.scenes->folder() != folder) run.scenes.emplace(folder);
  launch::Steps steps;
  // Attaches the services and the keyboard to the new runtime before the game starts. It captures
  // locals by reference, so it may only be called while this function is still running.
  steps.beforeStart = [&](game::Game&, rt::Runtime& runtime) {
    runtime.setTraceSink(trace);
    run.house->attach(runtime);
    run.keyboard.attach(&runtime, {rating, ads});
    ctx.keyboard = [&run](const std::string& name) { run.keyboard.key(name); };
    // Set inside the hook, before launch::start has returned, which is why the catch block below
    // has to take it back.
    run.running = true;
    // Not undone when the start fails later on, so a start that got as far as this hook counts.
    ++run.launches;
    ctx.gameRunning = true;
  };
  launch::Launched launched;
  try {
    launched = launch::start(ctx.services, *run.scenes, steps);
  } catch (...) {
    // Nothing of the start is left: nothing may point into it.
    run.house->detach();
    run.keyboard.attach(nullptr);
    ctx.keyboard = nullptr;
    run.running = false;
    ctx.gameRunning = false;
    // Rethrowing inside the handler sorts the error by type: a scene that cannot be loaded becomes
    // a ScriptError with the command's name in front, and other exceptions go on unchanged.
    try {
      throw;
    } catch (const launch::SceneLoadError& e) {
      throw ScriptError(std::string("launch: ") + e.what());
    }
  }
  // Ownership is split: run keeps the game and ctx keeps the runtime, which endGame resets one
  // after the other.
  run.game = std::move(launched.game);
  ctx.runtime = std::move(launched.runtime);
  // Sent once run and ctx hold the game and its runtime, so that the handlers and the tick after
  // it find both in place.
  run.app.emit(rt::AppEvent::Invoke);
  ctx.tick();
}

// The gate for commands that need a game. It throws NothingRunning, a type of its own, so a caller
// can tell "no game" from a badly written command.
GameRun& running(Context& ctx) {
  GameRun& run = ctx.state<GameRun>();
  if (!run.running) throw script::NothingRunning("no game is running: 'launch' first");
  return run;
}

}  // namespace

// Counts a requested close as an exit, because a scripted application that is closable merely
// records the request. It is false after quit, when no game is running.
bool script::applicationExited(Context& ctx) {
  const GameRun& run = ctx.state<GameRun>();
  return run.running && (run.app.exited || run.app.closeAsked);
}

// Works without a running game, since it reads the count and skips the running() check.
long script::launches(Context& ctx) { return ctx.state<GameRun>().launches; }

namespace {

// running() comes first, so a script without a game hears that instead of a complaint about the
// root.
game::Ads& shell(Context& ctx) {
  running(ctx);
  auto* ads = dynamic_cast<game::Ads*>(ctx.rt().root());
  if (!ads) throw ScriptError("the root is not the game's shell");
  return *ads;
}

// ---- Values as scripts write them: true, 12, 1.5, text, "quoted text", [a, b] ----

std::string show(const game::List& list) {
  // Gives a list one fixed spelling, with numbers bare, text in quotes and ", " between them, such
  // as [3, "a"]. sameValue relies on that to compare lists as strings.
  std::string out = "[";
  for (size_t i = 0; i < list.size(); ++i) {
    if (i) out += ", ";
    if (const int* n = std::get_if<int>(&list[i])) out += std::to_string(*n);
    else out += "\"" + std::get<std::string>(list[i]) + "\"";
  }
  return out + "]";
}

// The casts to unsigned char are needed because std::isspace is undefined for negative char
// values, which bytes above 127 can be.
std::string trim(std::string s) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.erase(s.begin());
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.pop_back();
  return s;
}

// Reads [ 1, "a" ] by cutting the brackets, splitting 1, "a" at the comma and trimming the parts,
// which gives the number 1 and the text a. The split takes no notice of quotes, so a quoted
// element cannot hold a comma. Text without quotes is refused unless it is a whole int.
game::List parseList(const std::string& text) {
  std::string t = trim(text);
  if (t.size() < 2 || t.front() != '[' || t.back() != ']') throw ScriptError("a list is written [a, b]: " + text);
  t = trim(t.substr(1, t.size() - 2));
  game::List out;
  // Handles [] and [ ], which are valid empty lists.
  if (t.empty()) return out;
  std::stringstream in(t);
  std::string part;
  while (std::getline(in, part, ',')) {
    part = trim(part);
    if (part.size() >= 2 && part.front() == '"' && part.back() == '"') out.emplace_back(part.substr(1, part.size() - 2));
    else {
      try {
        size_t used = 0;
        int n = std::stoi(part, &used);
        // std::stoi stops at the first character it cannot use: 12x gives 12 with used at 2 of 3.
        // The throw lands in the catch below, as stoi's own overflow error does, so both give the
        // same message.
        if (used != part.size()) throw std::invalid_argument(part);
        out.emplace_back(n);
      } catch (const std::exception&) {
        throw ScriptError("not a list element: " + part);
      }
    }
  }
  return out;
}

// Joins the words from index from with single spaces, so that a value written with spaces, such as
// [1, 2], reaches the parser in one piece.
std::string rest(const Args& a, size_t from) {
  std::string out;
  for (size_t i = from; i < a.size(); ++i) out += (i > from ? " " : "") + a.words[i];
  return out;
}

// Takes the two exact words alone; on, 1 or True are refused.
bool parseBool(const std::string& w) {
  if (w == "true") return true;
  if (w == "false") return false;
  throw ScriptError("expected true or false, got '" + w + "'");
}

// The whole word must be used up: for 1.5s std::stod stops at 3 of 4 characters, and control falls
// through to the same throw as for text that is no number. stod also reads inf and nan, so
// setField has to refuse those itself.
double parseNumber(const std::string& w) {
  try {
    size_t used = 0;
    double d = std::stod(w, &used);
    if (used == w.size()) return d;
  } catch (const std::exception&) {
  }
  throw ScriptError("expected a number, got '" + w + "'");
}

// A field of MyVar or of the shell by NAME, "MyVar.NAME" or "Ads.NAME", with the check its value
// must pass in the save record (Unsaved for a switch of the running program).
struct FieldTarget {
  std::string name;
  // findField fills either var or shell and leaves the other as monostate. That lets showField and
  // setField visit both and act on one.
  game::FieldRef var;
  game::AdsFieldRef shell;
  game::FieldCheck check = game::check::Unsaved;
};

// Resolves a name to a pointer to the live field. A bare name is looked up in MyVar first and in
// the shell second, so MyVar wins if both have it, and a prefix limits the search to one side.
FieldTarget findField(Context& ctx, const std::string& written) {
  std::string name = written;
  bool varOnly = false, shellOnly = false;
  // rfind with position 0 tests for a prefix without searching further. The 6 and 4 are the
  // lengths of "MyVar." and "Ads.".
  if (name.rfind("MyVar.", 0) == 0) name = name.substr(6), varOnly = true;
  else if (name.rfind("Ads.", 0) == 0) name = name.substr(4), shellOnly = true;
  FieldTarget t;
  if (!shellOnly) t.var = game::MyVar::field(name);
  // shell(ctx) throws without a running game, so it is called just for names that MyVar has not
  // settled.
  if (!varOnly && std::holds_alternative<std::monostate>(t.var)) t.shell = game::adsField(shell(ctx), name);
  if (std::holds_alternative<std::monostate>(t.var) && std::holds_alternative<std::monostate>(t.shell))
    throw ScriptError("no field named '" + written + "'");
  t.name = written;
  if (!std::holds_alternative<std::monostate>(t.var)) {
    for (const game::FieldInfo& f : game::MyVar::fields())
      if (f.name == name) t.check = f.check;
  } else {
    // A shell field that is not in the save record finds no match here and keeps Unsaved.
    for (const game::RecordField& f : game::adsRecord(shell(ctx)))
      if (f.key == name) t.check = f.check;
  }
  return t;
}

// A value the game's own field could not hold is refused, as the save record would refuse it:
// a countdown of 1e300 seconds or a clock at the largest int overflows the moment it counts on.
void checkRange(const FieldTarget& t, double value, const std::string& written) {
  // Both bounds are allowed values. Checks of a kind other than Range let the value through.
  const game::FieldCheck& c = t.check;
  auto number = [](double v) {
    std::ostringstream s;
    // With the stream's default of six digits a bound such as 2147483647 would read 2.14748e+09 in
    // the message.
    s << std::setprecision(15) << v;
    return s.str();
  };
  if (c.kind == game::FieldCheck::Kind::Range && !(value >= c.lo && value <= c.hi))
    throw ScriptError("'" + t.name + "' holds " + number(c.lo) + " to " + number(c.hi) + ", not " + written);
}

// Turns the live value into the text that expect var compares and dump prints. An object reference
// shows as its object's name, or none when it points nowhere.
std::string showField(const FieldTarget& t) {
  std::string out;
  auto visit = [&](auto p) {
    using P = decltype(p);
    if constexpr (std::is_same_v<P, std::monostate>) return;
    else if constexpr (std::is_same_v<P, bool*>) out = *p ? "true" : "false";
    else if constexpr (std::is_same_v<P, int*>) out = std::to_string(*p);
    else if constexpr (std::is_same_v<P, double*>) {
      // The stream's default precision applies, so 1.23456789 shows as 1.23457.
      std::ostringstream s;
      s << *p;
      out = s.str();
    } else if constexpr (std::is_same_v<P, std::string*>) out = "\"" + *p + "\"";
    else if constexpr (std::is_same_v<P, game::List*>) out = show(*p);
    else if constexpr (std::is_same_v<P, game::ObjectRef*>) out = p->get() ? p->get()->name : "none";
  };
  std::visit(visit, t.var);
  std::visit(visit, t.shell);
  return out;
}

// Takes off one pair of quotes. The length test keeps a lone quote mark from being taken for both
// ends of a pair.
std::string unquote(const std::string& w) {
  return w.size() >= 2 && w.front() == '"' && w.back() == '"' ? w.substr(1, w.size() - 2) : w;
}

// An inventory of items 1 to kItemCount, or a spot list of "" and then the room's spots, each at most once.
void checkList(const FieldTarget& t, const game::List& list, const std::string& written) {
  using Kind = game::FieldCheck::Kind;
  // Fields of the other kinds have no rule for lists here and pass.
  const Kind kind = t.check.kind;
  if (kind != Kind::ItemList && kind != Kind::SpotList) return;
  const bool spots = kind == Kind::SpotList;
  const int highest = spots ? static_cast<int>(t.check.hi) : game::kItemCount;
  // The test for an empty list comes first, because the later ones read list[0].
  if (spots && (list.empty() || game::itemNumber(list[0], -1) != -1 || !std::get<std::string>(list[0]).empty()))
    throw ScriptError("'" + t.name + "' starts with the placeholder \"\", not as " + written);
  std::set<int> seen;
  // A spot list skips its placeholder at index 0. With highest at 3, ["", 1, 3] passes, ["", 4] is
  // out of range, and ["", 2, 2] fails because the second insert of 2 reports a duplicate. An
  // empty inventory passes, since the loop never runs.
  for (size_t i = spots ? 1 : 0; i < list.size(); ++i) {
    const int n = game::itemNumber(list[i], 0);
    if (n < 1 || n > highest || !seen.insert(n).second)
      throw ScriptError("'" + t.name + "' holds numbers 1 to " + std::to_string(highest) + ", each once, not " + written);
  }
}

// A room's label where a room is named, the clock's digits where the clock's text is kept.
void checkText(const FieldTarget& t, const std::string& text, const std::string& written) {
  using Kind = game::FieldCheck::Kind;
  // Empty text passes for both kinds below; it stands for no room or no clock text.
  const game::FieldCheck& c = t.check;
  if (c.kind == Kind::RoomLabel && !text.empty() &&
      !game::rooms::roomByLabel(text))
    throw ScriptError("'" + t.name + "' holds \"\" or a room's label (main, f1 to f7), not " + written);
  if (c.kind == Kind::Digits && !text.empty()) {
    // For Digits, lo and width bound the length while hi bounds the worth. With lo 2, width 2 and
    // hi 59, "07" passes, "7" is too short and "75" is worth too much. std::stod is reached last,
    // when the text is known to be digits of an allowed length.
    const bool digits = text.find_first_not_of("0123456789") == std::string::npos;
    if (!digits || text.size() < static_cast<size_t>(c.lo) || text.size() > static_cast<size_t>(c.width) ||
        std::stod(text) > c.hi)
      throw ScriptError("'" + t.name + "' holds \"\" or " +
                        (static_cast<int>(c.lo) == c.width ? std::to_string(c.width)
                                                           : std::to_string(static_cast<int>(c.lo)) + " to " + std::to_string(c.width)) +
                        " digits worth at most " + std::to_string(static_cast<long>(c.hi)) + ", not " + written);
  }
}

// The value is parsed and checked before the field is written, so a refused one leaves the field
// as it was. Nothing ticks here: the running game meets the new value when it next reads the
// field.
void setField(const FieldTarget& t, const std::string& value) {
  auto visit = [&](auto p) {
    using P = decltype(p);
    if constexpr (std::is_same_v<P, std::monostate>) return;
    else if constexpr (std::is_same_v<P, bool*>) *p = parseBool(value);
    else if constexpr (std::is_same_v<P, int*>) {
      // Read as a double so that a number too large for int is refused here and never converted.
      // 3.0 and 1e3 count as whole, 2.5 does not, and the magnitude limit also shuts out inf and
      // -2147483648.
      double d = parseNumber(value);
      if (!(d == std::floor(d) && std::fabs(d) <= 2147483647.0))
        throw ScriptError("expected a whole number, got '" + value + "'");
      checkRange(t, d, value);
      // A fixed field may be set to the value it already holds, which does nothing.
      if (t.check.kind == game::FieldCheck::Kind::Fixed && static_cast<int>(d) != *p)
        throw ScriptError("'" + t.name + "' never changes in a game: it holds " + std::to_string(*p) + ", not " + value);
      *p = static_cast<int>(d);
    } else if constexpr (std::is_same_v<P, double*>) {
      double d = parseNumber(value);
      // checkRange lets fields without a range through, so inf and nan must be stopped before it.
      if (!std::isfinite(d)) throw ScriptError("expected a number, got '" + value + "'");
      checkRange(t, d, value);
      *p = d;
    }
    else if constexpr (std::is_same_v<P, std::string*>) {
      // The check sees the text without quotes, while the error message repeats the value as the
      // script wrote it.
      const std::string text = unquote(value);
      checkText(t, text, value);
      *p = text;
    }
    else if constexpr (std::is_same_v<P, game::List*>) {
      game::List list = parseList(value);
      checkList(t, list, value);
      *p = std::move(list);
    }
    else if constexpr (std::is_same_v<P, game::ObjectRef*>) throw ScriptError("an object reference cannot be set");
  };
  std::visit(visit, t.var);
  std::visit(visit, t.shell);
}

// Is `expected`, as written in a script, the value shown as `seen`?
bool sameValue(const FieldTarget& t, const std::string& expected, const std::string& seen) {
  // Parsing and showing the expected list again evens out its spacing, so [1,2] matches a field
  // shown as [1, 2].
  if (std::holds_alternative<game::List*>(t.var)) return show(parseList(expected)) == seen;
  // The quotes are optional in a script: abc and "abc" both match the shown "abc".
  if (std::holds_alternative<std::string*>(t.shell) || std::holds_alternative<game::Text*>(t.var))
    return "\"" + unquote(expected) + "\"" == seen;
  // Compared as numbers, so 1.50 matches 1.5.
  if (std::holds_alternative<double*>(t.shell)) return parseNumber(expected) == parseNumber(seen);
  // What is left must match as written: true and false, whole numbers, or an object's name.
  return expected == seen;
}

// Tries the types in turn, with int ahead of the general number. What is none of the first four is
// a list, whose elements go through this same function, so nested lists show as well.
std::string showStore(const rt::StoreValue& v) {
  if (auto b = v.asBool()) return *b ? "true" : "false";
  if (auto i = v.asInt()) return std::to_string(*i);
  if (auto d = v.asNumber()) {
    std::ostringstream s;
    s << *d;
    return s.str();
  }
  if (auto t = v.asText()) return "\"" + *t + "\"";
  std::string out = "[";
  const rt::StoreList& l = *v.asList();
  for (size_t i = 0; i < l.size(); ++i) out += (i ? ", " : "") + showStore(l[i]);
  return out + "]";
}

// The store pointer is a static of MyVar, so it is looked at after running() has made sure that
// there is a game.
rt::Store& gameStore(Context& ctx) {
  running(ctx);
  if (!game::MyVar::so) throw ScriptError("the game has no store");
  return *game::MyVar::so;
}

// The reference points into the house and ends with the game, so commands fetch it afresh and do
// not keep it.
platform::LocalAds& adverts(Context& ctx) {
  GameRun& run = running(ctx);
  return run.house->ads();
}

// The handlers keep no state of their own; they share the GameRun held by ctx.state. A badly
// written command throws ScriptError, while an expectation that does not hold goes to ctx.fail.
void registerGameCommands() {
  using script::addCommand;

  addCommand("launch",
             "launch [arch=ARM|x86] [network=on|off] [interfaces=none|NAME:up|down,...] "
             "[ads=ready|slow|none|fail|standard] [rating=on|off] [store=fresh|keep]",
             [](Context& ctx, const Args& a) {
               GameRun& run = ctx.state<GameRun>();
               // The old game ends before the new options are read, so a bad option leaves no game
               // running.
               endGame(ctx, run);
               run.options = parseLaunch(a);
               startGame(ctx, run);
             });
  // Starts again with the options of the last launch, including its network setting and
  // interfaces. Unlike launch, it needs a game that is running.
  addCommand("relaunch", "relaunch", [](Context& ctx, const Args& a) {
    a.expectCount(0, 0);
    GameRun& run = running(ctx);
    LaunchOptions options = run.options;
    endGame(ctx, run);
    run.options = options;
    run.options.freshStore = false;  // the same store, as the next start of the application finds it
    startGame(ctx, run);
  });
  addCommand("quit", "quit", [](Context& ctx, const Args& a) {
    a.expectCount(0, 0);
    endGame(ctx, running(ctx));
  });

  addCommand("set", "set NAME VALUE", [](Context& ctx, const Args& a) {
    if (a.size() < 2) throw ScriptError("usage: set NAME VALUE");
    setField(findField(ctx, a.at(0)), rest(a, 1));
  });
  addCommand("expect var", "expect var NAME VALUE", [](Context& ctx, const Args& a) {
    if (a.size() < 2) throw ScriptError("usage: expect var NAME VALUE");
    FieldTarget t = findField(ctx, a.at(0));
    std::string want = rest(a, 1), seen = showField(t);
    if (!sameValue(t, want, seen)) ctx.fail(a.at(0) + " = " + want, seen);
  });
  addCommand("expect closed", "expect closed true|false", [](Context& ctx, const Args& a) {
    a.expectCount(1, 1);
    const bool asked = running(ctx).app.closeAsked;
    if (asked != (a.at(0) == "true")) ctx.fail("closed " + a.at(0), asked ? "asked to close" : "not asked to close");
  });
  addCommand("expect store", "expect store KEY VALUE | expect store empty | expect store nonempty",
             [](Context& ctx, const Args& a) {
               // gameStore needs a running game, so what a game left in the store is looked at
               // after a relaunch or a launch with store=keep.
               rt::Store& store = gameStore(ctx);
               // empty and nonempty are keywords just when they stand alone; followed by a value
               // they are read as keys.
               if (a.size() == 1 && a.at(0) == "empty") {
                 if (store.size() != 0) ctx.fail("an empty store", std::to_string(store.keys().size()) + " keys");
                 return;
               }
               if (a.size() == 1 && a.at(0) == "nonempty") {
                 if (store.size() == 0) ctx.fail("a store holding a record", "an empty store");
                 return;
               }
               if (a.size() < 2) throw ScriptError("usage: expect store KEY VALUE | empty | nonempty");
               auto v = store.get(a.at(0));
               std::string want = rest(a, 1);
               // The lines below read *v, so this relies on ctx.fail leaving the command by
               // throwing.
               if (!v) ctx.fail(a.at(0) + " = " + want, "no such key");
               std::string seen = showStore(*v);
               // Text matches with or without its quotes. If this fails, a list is tried in its
               // even spelling, then a number by its worth.
               bool same = seen == want || seen == "\"" + unquote(want) + "\"";
               if (!same && v->asList()) {
                 try {
                   // Text that is no list is simply a mismatch here, so the parser's error is
                   // swallowed and ctx.fail reports the difference.
                   same = show(parseList(want)) == seen;
                 } catch (const ScriptError&) {
                 }
               }
               // Uses the stored number and not its six shown digits: for 1.23456789 the script
               // may write 1.23457, which matched as text above, or the full number, which matches
               // here.
               if (!same && v->asNumber()) same = parseNumber(want) == *v->asNumber();
               if (!same) ctx.fail(a.at(0) + " = " + want, seen);
             });
  addCommand("expect music", "expect music on|off", [](Context& ctx, const Args& a) {
    a.expectCount(1, 1);
    GameRun& run = running(ctx);
    bool want = a.at(0) == "on";
    if (a.at(0) != "on" && a.at(0) != "off") throw ScriptError("usage: expect music on|off");
    bool playing = !run.audio.music.empty();
    if (playing != want) ctx.fail("music " + a.at(0), playing ? "music playing" : "no music");
  });
  addCommand("expect sound", "expect sound NAME", [](Context& ctx, const Args& a) {
    a.expectCount(1, 1);
    GameRun& run = running(ctx);
    // Looks at the last effect alone, so a sound that another has followed no longer matches.
    if (run.audio.lastEffect != a.at(0))
      ctx.fail("last effect " + a.at(0), run.audio.lastEffect.empty() ? "no effect" : run.audio.lastEffect);
  });

  addCommand("network", "network on|off", [](Context& ctx, const Args& a) {
    a.expectCount(1, 1);
    if (a.at(0) != "on" && a.at(0) != "off") throw ScriptError("usage: network on|off");
    GameRun& run = running(ctx);
    // The state changes before the event goes out, so a handler that asks the network sees the new
    // one. run.options is untouched, so relaunch goes back to the setting given to launch.
    run.network.setOnline(a.at(0) == "on");
    run.app.emit(rt::AppEvent::NetworkChange);
    ctx.tick();
  });
  addCommand("activate", "activate", [](Context& ctx, const Args& a) {
    a.expectCount(0, 0);
    GameRun& run = running(ctx);
    run.app.emit(rt::AppEvent::Activate);
    run.app.emit(rt::AppEvent::StageActivate);
    ctx.tick();
  });
  addCommand("deactivate", "deactivate", [](Context& ctx, const Args& a) {
    a.expectCount(0, 0);
    running(ctx).app.emit(rt::AppEvent::Deactivate);
    ctx.tick();
  });
  addCommand("ad", "ad close | ad reward", [](Context& ctx, const Args& a) {
    a.expectCount(1, 1);
    if (a.at(0) != "close" && a.at(0) != "reward") throw ScriptError("usage: ad close | ad reward");
    // The argument says whether the player earned the reward. A false result means that no
    // full-screen advert was there to close.
    if (!adverts(ctx).closeFullScreen(a.at(0) == "reward")) ctx.fail("a full-screen advert to close", "none showing");
    ctx.tick();
  });
  addCommand("expect ad", "expect ad banner smart|standard|none | interstitial shown|none | rewarded shown|none",
             [](Context& ctx, const Args& a) {
               a.expectCount(2, 2);
               platform::LocalAds& ads = adverts(ctx);
               const std::string& what = a.at(0);
               const std::string& want = a.at(1);
               std::string seen;
               if (what == "banner") {
                 auto b = ads.showingBanner();
                 seen = !b ? "none" : *b == rt::BannerKind::Smart ? "smart" : "standard";
               } else if (what == "interstitial") {
                 seen = ads.showingInterstitial() ? "shown" : "none";
               } else if (what == "rewarded") {
                 seen = ads.showingRewarded() ? "shown" : "none";
               } else {
                 throw ScriptError("expect ad: banner, interstitial or rewarded");
               }
               // The wanted word is not checked against the known ones, so a misspelt one fails as
               // a mismatch.
               if (seen != want) ctx.fail(what + " " + want, what + " " + seen);
             });
  addCommand("expect url", "expect url TEXT | expect url none", [](Context& ctx, const Args& a) {
    a.expectCount(1, 1);
    GameRun& run = running(ctx);
    if (a.at(0) == "none") {
      // startGame replaces the application and the audio but not the browser, so addresses opened
      // before a relaunch still count.
      if (!run.browser.opened.empty()) ctx.fail("no address opened", run.browser.opened.back());
      return;
    }
    std::string last = run.browser.opened.empty() ? "" : run.browser.opened.back();
    // Any part of the last address is enough to match; earlier addresses are not searched.
    if (last.find(a.at(0)) == std::string::npos) ctx.fail("an address with " + a.at(0), last.empty() ? "none opened" : last);
  });
  addCommand("expect popup", "expect popup shown|hidden", [](Context& ctx, const Args& a) {
    a.expectCount(1, 1);
    if (a.at(0) != "shown" && a.at(0) != "hidden") throw ScriptError("usage: expect popup shown|hidden");
    game::Ads& ads = shell(ctx);
    rt::DisplayObject* popUp = ads.child("popUp");
    // Shown means that the pop-up exists, is visible and overlaps the stage. One parked outside
    // the stage counts as hidden even with visible set.
    bool shown = popUp && popUp->visible && popUp->stageBounds().intersects({0, 0, rt::kStageWidth, rt::kStageHeight});
    if (shown != (a.at(0) == "shown")) ctx.fail("popup " + a.at(0), shown ? "popup shown" : "popup hidden");
  });
  addCommand("screenshot", "screenshot FILE.png", [](Context& ctx, const Args& a) {
    a.expectCount(1, 1);
    std::vector<rt::Overlay*> overlays;
    // Reads the state without running(), so a screenshot does not need a launched game; the
    // overlays are added when there is one.
    GameRun& run = ctx.state<GameRun>();
    if (run.running) overlays = {&run.house->ads(), &run.house->rating(), &run.keyboard};
    platform::ArtSources sources = platform::ArtSources::defaults();
    // Uses the same scenes folder as startGame, so that the picture and the game agree.
    sources.scenes = scenesToPlay();
    std::string error;
    if (!platform::saveScreenshot(ctx.rt(), overlays, a.at(0), 800, 480, sources, &error))
      throw ScriptError("screenshot: " + error);
  });

  // Adds the game's fields to dump. Their values go through showField, so numbers and booleans
  // appear as JSON strings, unlike the shell's frame and label, which are stored directly.
  script::addDumpSection([](const script::DumpView& view, nlohmann::json& out) {
    // Without a game the section is left out altogether, and with a root that is not the shell it
    // holds MyVar alone.
    if (!view.game || !view.runtime) return;
    nlohmann::json& var = out["MyVar"];
    for (const game::FieldInfo& f : game::MyVar::fields()) var[f.name] = showField({f.name, f.ref, {}});
    auto* ads = dynamic_cast<game::Ads*>(view.runtime->root());
    if (!ads) return;
    nlohmann::json& shellFields = out["Ads"];
    for (const game::AdsField& f : game::adsFields(*ads)) shellFields[f.name] = showField({f.name, {}, f.ref});
    shellFields["frame"] = ads->currentFrame();
    shellFields["label"] = ads->currentLabel();
  });
}

}  // namespace

// The registration sits in the unnamed namespace, so this is the name that addBuiltInCommands can
// link to.
void script::addGameCommands() { registerGameCommands(); }
