// Interval and one-shot timers on the virtual clock.
#pragma once
#include <cstdint>
#include <deque>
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
  // Returns how many timers fired.
  size_t fireDue(double now);
  // The earliest due time of a live timer; +infinity when there is none.
  double nextDue() const;
  void clear();  // cancels every timer (safe inside a timer's callback)

 private:
  struct Entry {
    TimerId id;
    double due;
    double period;  // 0 for a one-shot
    std::function<void()> fn;
    bool cancelled = false;
    bool repeat = false;
  };
  TimerId add(double due, double period, bool repeat, std::function<void()> fn);
  Entry* entry(TimerId id);
  const Entry* entry(TimerId id) const;
  void sweep();
  // A deque: callbacks add timers while another one runs, and that must not move the running one.
  std::deque<Entry> entries_;  // by id, so by creation
  std::vector<size_t> due_;    // reused by fireDue
  TimerId next_ = 1;
  bool firing_ = false;
  bool dirty_ = false;
};

}  // namespace rt
