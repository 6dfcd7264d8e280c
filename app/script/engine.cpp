// The scenario runner's engine: the command table, the line splitter, the context's helpers and
// the run of a file (every line's command is looked up before the first one runs, so a typo on the
// last line is reported before a long run).
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <random>
#include <set>
#include <sstream>

#include <nlohmann/json.hpp>

#include "app/script/commands.h"
#include "app/script/runner.h"
#include "platform/text_file.h"
#include "runtime/scene_loader.h"

namespace script {
namespace {

namespace fs = std::filesystem;

struct Command {
  std::string usage;
  CommandFn run;
};

std::map<std::string, Command>& commandTable() {
  static std::map<std::string, Command> commands;
  return commands;
}

std::vector<std::function<void(const DumpView&, nlohmann::json&)>>& sectionList() {
  static std::vector<std::function<void(const DumpView&, nlohmann::json&)>> sections;
  return sections;
}

// The built-in commands and dump sections go in first, so that one a program adds later takes
// the place of a built-in one of the same name.
void addBuiltIns() {
  static bool added = false;
  if (added) return;
  added = true;
  addBuiltInCommands();
}

std::map<std::string, Command>& table() {
  addBuiltIns();
  return commandTable();
}

std::vector<std::function<void(const DumpView&, nlohmann::json&)>>& dumpSections() {
  addBuiltIns();
  return sectionList();
}

// The game's commands: known by name, so a script that uses one before the game's commands are
// built in gets a clear refusal instead of "unknown command".
const std::set<std::string> kGameCommands = {
    "launch", "relaunch", "quit", "select", "give", "set", "goto", "open", "network", "ad", "activate",
    "deactivate", "screenshot", "expect var", "expect inventory", "expect store", "expect music",
    "expect sound", "expect url", "expect ad", "expect popup"};

// The command a line names, and how many of its words make the name.
const Command* lookup(const std::vector<std::string>& words, size_t& nameWords) {
  auto& t = table();
  if (words.size() >= 2) {
    std::string two = words[0] + " " + words[1];
    if (auto it = t.find(two); it != t.end()) { nameWords = 2; return &it->second; }
    if (kGameCommands.count(two) && !t.count(two))
      throw ScriptError("'" + two + "' needs the game, which is not built in yet");
  }
  if (auto it = t.find(words[0]); it != t.end()) { nameWords = 1; return &it->second; }
  if (kGameCommands.count(words[0])) throw ScriptError("'" + words[0] + "' needs the game, which is not built in yet");
  throw ScriptError("unknown command '" + words[0] + "'");
}

fs::path freshTempDir() {
  std::random_device seed;
  std::mt19937_64 gen(seed());
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::ostringstream name;
    name << "escape-script-" << std::hex << gen();
    fs::path dir = fs::temp_directory_path() / name.str();
    std::error_code ec;
    if (fs::create_directory(dir, ec)) return dir;
  }
  throw ScriptError("cannot make a temporary folder for the store");
}

std::string formatNumber(double v) {
  std::ostringstream s;
  s << v;
  return s.str();
}

}  // namespace

// ---- Registration ----

void addCommand(const std::string& name, const std::string& usage, CommandFn run) {
  table()[name] = Command{usage, std::move(run)};
}

void addDumpSection(std::function<void(const DumpView&, nlohmann::json&)> section) {
  dumpSections().push_back(std::move(section));
}

// The JSON of `dump`: every registered section in turn.
nlohmann::json dumpJson(const DumpView& view) {
  nlohmann::json j = nlohmann::json::object();
  for (auto& section : dumpSections()) section(view, j);
  return j;
}

nlohmann::json dumpJson(Context& ctx) { return dumpJson(DumpView{ctx.runtime.get(), ctx.gameRunning}); }

// ---- Args ----

const std::string& Args::at(size_t i) const {
  if (i >= words.size()) {
    auto it = table().find(command);
    throw ScriptError("'" + command + "' is missing an argument" +
                      (it != table().end() ? " (usage: " + it->second.usage + ")" : std::string()));
  }
  return words[i];
}

double Args::number(size_t i) const {
  const std::string& w = at(i);
  size_t used = 0;
  double v = 0;
  try {
    v = std::stod(w, &used);
  } catch (const std::exception&) {
    used = 0;
  }
  if (used != w.size() || !std::isfinite(v)) throw ScriptError("'" + command + "': '" + w + "' is not a number");
  return v;
}

int Args::integer(size_t i) const {
  double v = number(i);
  if (v != std::floor(v) || std::fabs(v) > 2147483647.0)
    throw ScriptError("'" + command + "': '" + at(i) + "' is not a whole number");
  return static_cast<int>(v);
}

bool Args::boolean(size_t i) const {
  const std::string& w = at(i);
  if (w == "true") return true;
  if (w == "false") return false;
  throw ScriptError("'" + command + "': '" + w + "' is not true or false");
}

void Args::expectCount(size_t min, size_t max) const {
  if (words.size() >= min && words.size() <= max) return;
  auto it = table().find(command);
  throw ScriptError("'" + command + "' takes " +
                    (min == max ? std::to_string(min) : std::to_string(min) + " to " + std::to_string(max)) +
                    " arguments, not " + std::to_string(words.size()) +
                    (it != table().end() ? " (usage: " + it->second.usage + ")" : std::string()));
}

// ---- Context ----

Context::Context() { addTestSceneBehaviours(sceneBehaviours); }

Context::~Context() {
  // The clips may call back into a command set's state (the game) while they go: they go first.
  runtime.reset();
  states_.clear();
}

rt::Runtime& Context::rt() {
  if (!runtime) throw NothingRunning("nothing is running yet: start a scene or launch the game first");
  return *runtime;
}

rt::DisplayObject* Context::find(const std::string& path) {
  rt::Runtime& r = rt();
  rt::Clip* root = r.root();
  if (!root) return nullptr;
  if (path == "root") return root;
  if (path.rfind("root.", 0) == 0) return root->find(std::string_view(path).substr(5));
  if (path.size() > 1 && path[0] == '@') {
    size_t dot = path.find('.');
    std::string name = path.substr(1, dot == std::string::npos ? std::string::npos : dot - 1);
    if (name.empty()) throw ScriptError("'" + path + "' names no object after '@'");
    rt::DisplayObject* found = root->findDeep(name);
    if (!found || dot == std::string::npos) return found;
    return found->find(std::string_view(path).substr(dot + 1));
  }
  throw ScriptError("'" + path + "' is not a path: start it with root or @name");
}

rt::DisplayObject& Context::resolve(const std::string& path) {
  rt::DisplayObject* o = find(path);
  if (!o) fail(path + " to exist", "no such object");
  return *o;
}

rt::Point Context::touchPoint(const std::string& path) {
  rt::DisplayObject& o = resolve(path);
  if (!o.onStage()) fail(path + " on the stage", "it is not attached to the stage");
  rt::Rect b = o.stageBounds();
  rt::Point c = b.empty() ? o.localToGlobal({0, 0}) : rt::Point{b.x + b.w / 2, b.y + b.h / 2};
  if (!(c.x >= 0 && c.x < rt::kStageWidth && c.y >= 0 && c.y < rt::kStageHeight))
    fail(path + " within the stage to touch it",
         "its centre at (" + formatNumber(c.x) + ", " + formatNumber(c.y) + "), outside the stage");
  return c;
}

void Context::pointerDown(rt::Point p) {
  // A full-screen overlay (an advert, the rating dialog) takes the touch before the stage, as in
  // the window.
  for (rt::Overlay* o : overlays) {
    if (o && o->showing() && o->takesTouches()) {
      o->pointerDown(p);
      tick();
      return;
    }
  }
  rt::Runtime& r = rt();
  // The input of this tick is dispatched before anything else moves, so this is what the down hits.
  if (rt::DisplayObject* hit = r.hitTest(p.x, p.y)) {
    if (touched.size() >= kTouchesKept) touched.erase(touched.begin());
    touched.push_back({hit->name, hit->stageBounds(), p});
  }
  r.pointerDown(p.x, p.y);
  tick();
}

void Context::pointerMove(rt::Point p) {
  rt().pointerMove(p.x, p.y);
  tick();
}

void Context::pointerUp(rt::Point p) {
  rt().pointerUp(p.x, p.y);
  tick();
}

void Context::tap(const std::string& path) {
  rt::Point p = touchPoint(path);
  pointerDown(p);
  pointerUp(p);
}

void Context::wait(double ms) { rt().advance(ms); }

void Context::tick() { rt().tick(); }

fs::path Context::locate(const std::string& name) const {
  fs::path p(name);
  if (p.is_absolute()) return p;
  fs::path beside = file.parent_path() / p;
  std::error_code ec;
  if (!file.empty() && fs::exists(beside, ec)) return beside;
  return p;
}

void Context::fail(const std::string& expected, const std::string& saw) const {
  throw Failure("expected " + expected + " but saw " + saw);
}

// ---- Lines and files ----

std::vector<std::string> splitLine(const std::string& line) {
  std::vector<std::string> words;
  size_t i = 0, n = line.size();
  while (i < n) {
    char c = line[i];
    if (c == ' ' || c == '\t' || c == '\r') { ++i; continue; }
    if (c == '#') break;
    std::string word;
    if (c == '"') {
      ++i;
      bool closed = false;
      while (i < n) {
        char q = line[i++];
        if (q == '"') { closed = true; break; }
        if (q == '\\' && i < n) q = line[i++];
        word += q;
      }
      if (!closed) throw ScriptError("a quoted text is not closed");
    } else {
      while (i < n && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') word += line[i++];
    }
    words.push_back(std::move(word));
  }
  return words;
}

Outcome runScript(const std::string& text, const fs::path& file, const RunOptions& options) {
  struct Line {
    int number;
    std::vector<std::string> words;
    const Command* command;
    size_t nameWords;
  };
  std::vector<Line> lines;
  std::istringstream in(text);
  std::string raw;
  for (int number = 1; std::getline(in, raw); ++number) {
    try {
      Line l{number, splitLine(raw), nullptr, 0};
      if (l.words.empty()) continue;
      l.command = lookup(l.words, l.nameWords);
      lines.push_back(std::move(l));
    } catch (const ScriptError& e) {
      return {2, file.string() + ":" + std::to_string(number) + ": " + e.what()};
    }
  }

  // A line that needs a running game before the file starts one: name every such line, not only
  // the first, by saying where the first start stands.
  auto tooEarly = [](const std::vector<Line>& all, int failed) -> std::string {
    int firstLine = 0;
    for (const Line& l : all) {
      const std::string& name = l.words[0];
      if (name == "launch" || name == "scene") {
        if (l.number < failed) return {};  // it ran, and the script itself has ended the game since
        const int last = l.number - 1;
        const std::string span = firstLine == last ? "line " + std::to_string(last) + " comes"
                                                    : "lines " + std::to_string(firstLine) + " to " + std::to_string(last) + " come";
        return " (the first '" + name + "' is on line " + std::to_string(l.number) + ": " + span + " before it)";
      }
      if (!firstLine) firstLine = l.number;
    }
    return {};  // the message says already that the file must start something
  };

  bool ownDir = options.dataDir.empty();
  fs::path tempDir;
  Outcome outcome;
  {
    Context ctx;
    ctx.file = file;
    ctx.out = options.out ? options.out : &std::cout;
    try {
      if (ownDir) tempDir = freshTempDir();
      ctx.dataDir = ownDir ? tempDir : options.dataDir;
    } catch (const ScriptError& e) {
      return {2, file.string() + ": " + e.what()};
    }
    auto where = [&] { return file.string() + ":" + std::to_string(ctx.line) + ": "; };
    try {
      if (options.prepare) options.prepare(ctx);
      for (const Line& l : lines) {
        ctx.line = l.number;
        Args args;
        args.command = l.words[0] + (l.nameWords == 2 ? " " + l.words[1] : std::string());
        args.words.assign(l.words.begin() + static_cast<long>(l.nameWords), l.words.end());
        l.command->run(ctx, args);
      }
    } catch (const Failure& e) {
      outcome = {1, where() + e.what()};
    } catch (const NothingRunning& e) {
      outcome = {2, where() + e.what() + tooEarly(lines, ctx.line)};
    } catch (const ScriptError& e) {
      outcome = {2, where() + e.what()};
    } catch (const rt::SceneError& e) {
      outcome = {2, where() + e.what()};
    } catch (const std::exception& e) {
      // The game itself threw: that is a fault of the game, not of the script.
      outcome = {1, where() + "expected the game to run on but saw it stop: " + e.what()};
    }
  }
  if (!tempDir.empty()) {
    std::error_code ec;
    fs::remove_all(tempDir, ec);
  }
  return outcome;
}

void runLine(Context& ctx, const std::string& line) {
  std::vector<std::string> words = splitLine(line);
  if (words.empty()) return;
  size_t nameWords = 0;
  const Command* command = lookup(words, nameWords);
  Args args;
  args.command = words[0] + (nameWords == 2 ? " " + words[1] : std::string());
  args.words.assign(words.begin() + static_cast<long>(nameWords), words.end());
  command->run(ctx, args);
}

Outcome runScriptFile(const fs::path& file, const RunOptions& options) {
  std::error_code ec;
  if (fs::is_directory(file, ec)) return {2, file.string() + ": is a folder, not a script"};
  std::string text, error;
  if (!platform::readBoundedFile(file, kMaxScriptBytes, platform::FileContent::Text, text, &error)) return {2, error};
  return runScript(text, file, options);
}

int runMain(int argc, char** argv, std::ostream& err) {
  RunOptions options;
  std::vector<fs::path> files;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--data-dir") {
      if (i + 1 >= argc) {
        err << "escape-script: --data-dir needs a folder\n";
        return 2;
      }
      options.dataDir = argv[++i];
    } else if (a == "-h" || a == "--help") {
      err << "usage: escape-script [--data-dir DIR] FILE...\n";
      return 0;
    } else if (a.rfind("--", 0) == 0) {
      err << "escape-script: unknown option " << a << "\n";
      return 2;
    } else {
      files.emplace_back(a);
    }
  }
  if (files.empty()) {
    err << "usage: escape-script [--data-dir DIR] FILE...\n";
    return 2;
  }
  // Pictures rasterised for screenshots are kept in a temporary folder of this run, never in the
  // player's cache (unless ESCAPE_RASTERS names a folder already).
  fs::path rasters;
  if (const char* own = std::getenv("ESCAPE_RASTERS"); !own || !*own) {
    try {
      rasters = freshTempDir();
      ::setenv("ESCAPE_RASTERS", rasters.c_str(), 1);
    } catch (const ScriptError&) {
      rasters.clear();
    }
  }
  int worst = 0;
  for (const fs::path& f : files) {
    Outcome o = runScriptFile(f, options);
    if (o.code != 0) err << o.message << "\n";
    worst = std::max(worst, o.code);
  }
  if (!rasters.empty()) {
    ::unsetenv("ESCAPE_RASTERS");
    std::error_code ec;
    fs::remove_all(rasters, ec);
  }
  return worst;
}

}  // namespace script
