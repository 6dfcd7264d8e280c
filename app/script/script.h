// The scenario runner's command API: what a file of script commands needs.
//
// A file of commands (app/script/commands_<subject>.cpp) adds its commands in one function,
// named in app/script/commands.h, which the engine calls before the first command is used:
//
//   void script::addGameCommands() {
//     script::addCommand("launch", "launch [arch=ARM|x86] ...", [](script::Context& ctx, const script::Args& a) {
//       ...
//     });
//   }
//
// A command's name is one word ("wait") or two ("expect var"): the runner tries the first two words
// of a line before the first one. A command fails an expectation with `ctx.fail(...)` (exit code 1,
// "FILE:LINE: expected ... but saw ...") and refuses a bad line with `throw ScriptError(...)` (exit
// code 2). Waiting only ever moves the virtual clock.
#pragma once
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <ostream>
#include <stdexcept>
#include <string>
#include <typeindex>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "runtime/runtime.h"
#include "runtime/services/overlay.h"
#include "runtime/services/services.h"

namespace script {

// A line the runner cannot run: unknown command, bad arguments, nothing to run it on. Exit code 2.
class ScriptError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A line that needs a running game or scene before one was started: the runner says where the
// first start is, so a script of many lines before its `launch` is told about all of them.
class NothingRunning : public ScriptError {
 public:
  using ScriptError::ScriptError;
};

// An expectation that did not hold; the message reads "expected ... but saw ...". Exit code 1.
class Failure : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The words of a line after the command's name; quoted words ("a b") arrive without their quotes.
struct Args {
  std::string command;
  std::vector<std::string> words;
  size_t size() const { return words.size(); }
  bool empty() const { return words.empty(); }
  const std::string& at(size_t i) const;  // ScriptError if missing
  double number(size_t i) const;          // ScriptError if not a number
  int integer(size_t i) const;            // ScriptError if not a whole number
  bool boolean(size_t i) const;           // "true" or "false", else ScriptError
  // ScriptError unless there are between `min` and `max` words; `usage` is shown.
  void expectCount(size_t min, size_t max) const;
};

// One script file's run: the runtime under test, the scripted services and the state that the
// command sets keep. A fresh Context is made for every file.
struct Context {
  Context();
  ~Context();  // ends the runtime first, then the command sets' states
  Context(const Context&) = delete;
  Context& operator=(const Context&) = delete;

  // The runtime under test; null until `scene` or `launch` builds it (and rebuildable by them).
  std::unique_ptr<rt::Runtime> runtime;
  // The scripted services, null until a command sets them up; `services` is the bundle for the game.
  rt::Services services;
  rt::ScriptedNetwork* network = nullptr;
  rt::RecordingBrowser* browser = nullptr;
  rt::RecordingAudio* audio = nullptr;
  // Overlays drawn above the stage, topmost last; a full-screen one takes pointer-downs first.
  std::vector<rt::Overlay*> overlays;

  std::filesystem::path dataDir;     // the store's folder for this file (a fresh temporary one by default)
  std::filesystem::path file;        // the script being run, as named on the command line
  int line = 0;                      // the line being run
  std::ostream* out = nullptr;       // where `dump` without a file writes
  // What the latest pointer-downs on the stage hit (at most kTouchesKept, oldest first), for checks
  // of what a player could touch; whoever checks them clears the list.
  struct Touched {
    std::string name;
    rt::Rect bounds;  // on the stage, when it was hit
    rt::Point at;
  };
  static constexpr size_t kTouchesKept = 16;
  std::vector<Touched> touched;
  bool gameRunning = false;          // `launch` started the game and it has not quit
  // The keyboard layer of the running game: a key-down goes to it after the application heard it.
  std::function<void(const std::string&)> keyboard;
  rt::BehaviourRegistry sceneBehaviours;  // the classes a `scene` may name (tests add their own)

  // State of a command set, made on first use and kept until the file ends: `ctx.state<GameRun>()`.
  template <class T> T& state() {
    auto& slot = states_[std::type_index(typeid(T))];
    if (!slot) slot = std::shared_ptr<void>(new T(), [](void* p) { delete static_cast<T*>(p); });
    return *static_cast<T*>(slot.get());
  }

  // The runtime, or ScriptError when nothing is running yet.
  rt::Runtime& rt();
  // PATH: "root", "root.a.b", "@name" (first object of that name, depth first, in the live tree) or
  // "@name.a.b". `find` gives nullptr for a missing object; `resolve` fails the expectation.
  rt::DisplayObject* find(const std::string& path);
  rt::DisplayObject& resolve(const std::string& path);
  // Where a player would touch the object: the centre of its stage bounds. Fails when the object
  // is not on the stage or lies outside it (a hidden menu at y -700).
  rt::Point touchPoint(const std::string& path);
  // Real input through the runtime's input path, each followed by one tick so it is dispatched.
  void pointerDown(rt::Point p);
  void pointerMove(rt::Point p);
  void pointerUp(rt::Point p);
  void press(const std::string& path) { pointerDown(touchPoint(path)); }
  void release(const std::string& path) { pointerUp(touchPoint(path)); }
  void tap(const std::string& path);
  void wait(double ms);   // advances the virtual clock
  void tick();            // one tick of 1/60 s
  // A file named by the script: relative to the script's folder if it exists there, else to the
  // working folder.
  std::filesystem::path locate(const std::string& name) const;
  // Stops the file with "expected <expected> but saw <saw>".
  [[noreturn]] void fail(const std::string& expected, const std::string& saw) const;

 private:
  std::map<std::type_index, std::shared_ptr<void>> states_;
};

using CommandFn = std::function<void(Context&, const Args&)>;

// What `dump` shows: the runtime (null when none runs) and whether the game runs in it. The window
// program dumps its own runtime through the same sections.
struct DumpView {
  rt::Runtime* runtime = nullptr;
  bool game = false;
};

// Registers a command; a later registration of the same name replaces the earlier one.
void addCommand(const std::string& name, const std::string& usage, CommandFn run);
// Adds a section to `dump`'s JSON (the game adds its fields, flags and lists).
void addDumpSection(std::function<void(const DumpView&, nlohmann::json&)> section);

}  // namespace script
