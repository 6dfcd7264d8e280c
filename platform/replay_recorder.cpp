/*
 * Turns tick numbers into waits and writes each input or event as a line of script behind them.
 * pointer(), event() and end() all go through waitUntilTick(), which moves clock_ on by the wait
 * it wrote, so the next gap is measured from there. Once end() has run, these three write nothing
 * more.
 */
#include "platform/replay_recorder.h"

#include <charconv>
#include <cmath>
#include <sstream>

namespace platform {

std::string exactNumber(double v) {
  // The shortest form of a double takes at most 24 characters, so the buffer cannot run out and
  // the result's error code needs no check.
  char buffer[64];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, v);
  return std::string(buffer, result.ptr);
}

std::string formatInterfaces(const std::vector<rt::NetworkInterface>& list) {
  if (list.empty()) return "none";
  std::string out;
  for (const rt::NetworkInterface& i : list) out += (out.empty() ? "" : ",") + i.name + (i.active ? ":up" : ":down");
  return out;
}

bool parseInterfaces(const std::string& text, std::vector<rt::NetworkInterface>& out) {
  out.clear();
  if (text == "none") return true;
  std::stringstream in(text);
  std::string part;
  while (std::getline(in, part, ',')) {
    // The last colon splits, so a name may hold colons itself: "eth0:1:up" is the interface
    // eth0:1, up.
    const auto colon = part.rfind(':');
    if (colon == std::string::npos || colon == 0) return false;
    const std::string state = part.substr(colon + 1);
    if (state != "up" && state != "down") return false;
    out.push_back({part.substr(0, colon), state == "up"});
  }
  return !out.empty();
}

std::string quotedWord(const std::string& text) {
  std::string out = "\"";
  for (char c : text) {
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  return out + "\"";
}

ReplayRecorder::ReplayRecorder(const std::string& path) : out_(path, std::ios::binary | std::ios::trunc) {}

void ReplayRecorder::line(const std::string& text) {
  // Flushed line by line: a game that crashes still leaves the file that leads to the crash.
  out_ << text << '\n';
  out_.flush();
}

void ReplayRecorder::begin(const std::vector<std::string>& before, const std::string& launch) {
  for (const std::string& l : before) line(l);
  line(launch);
}

void ReplayRecorder::waitUntilTick(std::uint64_t tick) {
  const double target = (static_cast<double>(tick) + 0.5) * rt::kTickMs;
  // Waits are rounded to a thousandth of a millisecond. For tick 3 with clock_ at one tick, the
  // target is 3.5 ticks and the wait 2.5; a second event at tick 3 finds a gap that rounds to 0
  // and gets no wait. As clock_ takes the rounded value, rounding errors do not add up over a long
  // game.
  const double ms = std::round((target - clock_) * 1000) / 1000;
  if (!(ms > 0)) return;  // the same gap between two ticks as the line before
  const std::string text = exactNumber(ms);
  clock_ += std::stod(text);  // what the replay's clock will add
  line("wait " + text);
}

void ReplayRecorder::pointer(const rt::Runtime& runtime, PointerRouter::Kind kind, rt::Point p) {
  if (ended_) return;
  waitUntilTick(runtime.ticks());
  const char* name = kind == PointerRouter::Kind::Down ? "down" : kind == PointerRouter::Kind::Move ? "move" : "up";
  line(std::string("input ") + name + " " + exactNumber(p.x) + " " + exactNumber(p.y));
}

void ReplayRecorder::event(const rt::Runtime& runtime, const std::string& text) {
  if (ended_) return;
  waitUntilTick(runtime.ticks());
  line(text);
}

void ReplayRecorder::end(const rt::Runtime& runtime) {
  if (ended_) return;
  ended_ = true;
  waitUntilTick(runtime.ticks());
  line("# the game ended here, after tick " + std::to_string(runtime.ticks()));
}

}  // namespace platform
