// Interval and one-shot timers on the virtual clock.
#include "runtime/timers.h"

#include <algorithm>
#include <limits>

namespace rt {

namespace {
// Tick times are sums of 1000/60: allow for the rounding so that a 100 ms timer fires on tick 6.
constexpr double kSlackMs = 1e-6;
}  // namespace

TimerId Timers::add(double due, double period, bool repeat, std::function<void()> fn) {
  const TimerId id = next_++;
  entries_.push_back({id, due, period, std::move(fn), false, repeat});
  return id;
}

TimerId Timers::setTimeout(double now, double ms, std::function<void()> fn) {
  return add(now + std::max(0.0, ms), 0, false, std::move(fn));
}

TimerId Timers::setInterval(double now, double ms, std::function<void()> fn) {
  const double period = std::max(0.0, ms);
  return add(now + period, period, true, std::move(fn));
}

Timers::Entry* Timers::entry(TimerId id) {
  auto it = std::lower_bound(entries_.begin(), entries_.end(), id,
                             [](const Entry& e, TimerId key) { return e.id < key; });
  return it != entries_.end() && it->id == id ? &*it : nullptr;
}

const Timers::Entry* Timers::entry(TimerId id) const { return const_cast<Timers*>(this)->entry(id); }

void Timers::cancel(TimerId id) {
  if (Entry* e = entry(id); e && !e->cancelled) {
    e->cancelled = true;
    dirty_ = true;
    if (!firing_) sweep();
  }
}

bool Timers::active(TimerId id) const {
  const Entry* e = entry(id);
  return e && !e->cancelled;
}

size_t Timers::count() const {
  return static_cast<size_t>(std::count_if(entries_.begin(), entries_.end(), [](const Entry& e) { return !e.cancelled; }));
}

void Timers::clear() {
  for (Entry& e : entries_) e.cancelled = true;
  dirty_ = true;
  if (!firing_) sweep();
}

void Timers::sweep() {
  if (!dirty_) return;
  // Entries are only destroyed here, never while a callback of theirs may be running.
  std::erase_if(entries_, [](const Entry& e) { return e.cancelled; });
  dirty_ = false;
}

double Timers::nextDue() const {
  double next = std::numeric_limits<double>::infinity();
  for (const Entry& e : entries_)
    if (!e.cancelled) next = std::min(next, e.due);
  return next;
}

size_t Timers::fireDue(double now) {
  if (firing_) return 0;  // a callback that drives the clock itself gets no nested firing
  due_.clear();
  for (size_t i = 0; i < entries_.size(); ++i)
    if (!entries_[i].cancelled && entries_[i].due <= now + kSlackMs) due_.push_back(i);
  if (due_.empty()) return 0;
  // Due time first, then creation (ids grow with creation, and so do indices).
  std::stable_sort(due_.begin(), due_.end(), [this](size_t l, size_t r) { return entries_[l].due < entries_[r].due; });
  firing_ = true;
  size_t fired = 0;
  // Indices stay valid: entries are only appended while firing, and removed by sweep() after.
  for (size_t i : due_) {
    Entry& e = entries_[i];
    if (e.cancelled) continue;  // cancelled by an earlier callback of this call
    if (e.repeat) {
      // Once per call at most; a late interval keeps its rhythm instead of drifting.
      e.due += e.period;
      if (e.due <= now + kSlackMs) e.due = now + std::max(e.period, kSlackMs * 2);
    } else {
      e.cancelled = true;
      dirty_ = true;
    }
    ++fired;
    if (e.fn) e.fn();
  }
  firing_ = false;
  sweep();
  return fired;
}

}  // namespace rt
