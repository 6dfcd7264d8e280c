// Window events read from a file and handed to SDL's queue at given times of the game's clock, so
// the real window can be driven without a hand on it (the replay test, the idle benchmark). One
// event a line, `#` starts a comment:
//
//   MS down X Y      the left mouse button pressed at window point X Y
//   MS move X Y      the mouse moved there
//   MS up X Y        the button released there
//   MS key NAME      a key pressed (SDL's key name: escape, left, ...)
//   MS focus on|off  the window gained or lost the focus
//   MS quit          the window closed
//
// MS is virtual milliseconds: the event is queued on the first pass whose clock reached it.
#pragma once
#include <SDL.h>

#include <cstddef>
#include <string>
#include <vector>

#include "runtime/runtime.h"

namespace platform {

class ScriptedInput {
 public:
  // A file of timed events longer than this is refused: hours of input are a few megabytes.
  static constexpr std::size_t kMaxInputBytes = 16u * 1024 * 1024;
  // False (and a message naming the line) for a file that cannot be read whole or is not text (a
  // FIFO, a device, a folder), is longer than kMaxInputBytes, or has a line of another form.
  bool load(const std::string& path, std::string* error);
  // Queues every event whose time has come.
  void feed(const rt::Runtime& runtime);
  bool done() const { return next_ >= events_.size(); }

 private:
  struct Timed {
    double ms;
    SDL_Event event;
  };
  std::vector<Timed> events_;
  std::size_t next_ = 0;
};

}  // namespace platform
