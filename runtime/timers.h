// Interval and one-shot timers on the virtual clock.
#pragma once
#include <cstdint>
#include <functional>
#include <vector>

namespace rt {

using TimerId = std::uint64_t;  // 0 is never a timer

class Timers {
 public:
  TimerId setTimeout(double now, double ms, std::function<void()> fn);
  TimerId setInterval(double now, double ms, std::function<void()> fn);
  void cancel(TimerId id);        // harmless for a fired one-shot or an unknown id
  bool active(TimerId id) const;
  size_t count() const;
  // Fires every timer due at or before `now`, in order of due time, then of creation. A timer made
  // while firing is not fired in the same call; a timer cancelled while firing does not fire.
  void fireDue(double now);

 private:
  struct Entry {
    TimerId id;
    double due;
    double period;  // 0 for a one-shot
    std::function<void()> fn;
    bool cancelled = false;
  };
  std::vector<Entry> entries_;
  TimerId next_ = 1;
};

}  // namespace rt
