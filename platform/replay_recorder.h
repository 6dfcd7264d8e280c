// A game as it is played, written as a scenario script that plays it again: the launch line with
// the options the window ran with, the saves it started from, then every input and outside event
// at the tick the game handled it, with the virtual time between them as waits. escape-script runs
// the file to the same end state, so a player's report of a fault can be this file.
//
// Timing: the game handles what the window hands it between two ticks in the next tick. An event
// handed over after tick T is written after a wait that ends half a tick past T, so the replay's
// clock stands between the same two ticks, far from either whatever the rounding of the waits.
#pragma once
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "platform/pointer_router.h"
#include "runtime/runtime.h"
#include "runtime/services/network.h"

namespace platform {

class ReplayRecorder {
 public:
  // Opens (and truncates) the file; ok() says whether that worked.
  explicit ReplayRecorder(const std::string& path);
  bool ok() const { return static_cast<bool>(out_); }

  // The first lines: comments and what must stand before the launch, then the launch line. Called
  // after the first tick (the launch's own).
  void begin(const std::vector<std::string>& before, const std::string& launch);
  void pointer(const rt::Runtime& runtime, PointerRouter::Kind kind, rt::Point p);
  // An outside event as a line of script ("event activate", "event key \"escape\"").
  void event(const rt::Runtime& runtime, const std::string& line);
  // The time up to the last tick the game ran, and a closing comment.
  void end(const rt::Runtime& runtime);

 private:
  void waitUntilTick(std::uint64_t tick);
  void line(const std::string& text);
  std::ofstream out_;
  double clock_ = rt::kTickMs;  // the replay's clock as its waits leave it: launch runs one tick
  bool ended_ = false;
};

// A number in the shortest form that reads back as the same double.
std::string exactNumber(double v);
// Network interfaces as a launch option and an event write them: "eth0:up,wlan0:down", or
// "none" for no interface at all. parseInterfaces gives false for text of another form.
std::string formatInterfaces(const std::vector<rt::NetworkInterface>& list);
bool parseInterfaces(const std::string& text, std::vector<rt::NetworkInterface>& out);
// A word of script in quotes, with quotes and backslashes inside escaped.
std::string quotedWord(const std::string& text);

}  // namespace platform
