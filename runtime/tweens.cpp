// Tweens of position, scale and alpha, and their easings.
#include "runtime/tweens.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "runtime/display_object.h"
#include "runtime/runtime.h"

namespace rt {

double ease(Ease e, double t) {
  t = std::clamp(t, 0.0, 1.0);
  switch (e) {
    case Ease::Linear:
      return t;
    case Ease::QuadOut:
      return t * (2 - t);
    case Ease::SineIn:
      return 1 - std::cos(t * std::numbers::pi / 2);
    case Ease::BounceOut: {
      // Four parabolas of falling height: the ball lands at 1/2.75 and bounces three times.
      constexpr double n = 7.5625, d = 2.75;
      if (t < 1 / d) return n * t * t;
      if (t < 2 / d) {
        t -= 1.5 / d;
        return n * t * t + 0.75;
      }
      if (t < 2.5 / d) {
        t -= 2.25 / d;
        return n * t * t + 0.9375;
      }
      t -= 2.625 / d;
      return n * t * t + 0.984375;
    }
  }
  return t;
}

namespace {
enum Which { X, Y, ScaleX, ScaleY, Alpha };

double& field(DisplayObject& o, int which) {
  switch (which) {
    case X: return o.x;
    case Y: return o.y;
    case ScaleX: return o.scaleX;
    case ScaleY: return o.scaleY;
    default: return o.alpha;
  }
}
}  // namespace

TweenId Tweens::to(DisplayObject& object, double seconds, TweenTo target, Ease e,
                   std::function<void()> onComplete) {
  Entry entry{next_++, object.weak_from_this(), &object, std::max(0.0, seconds) * 1000.0, 0, e, {}, std::move(onComplete)};
  const std::optional<double> wanted[5] = {target.x, target.y, target.scaleX, target.scaleY, target.alpha};
  for (int w = 0; w < 5; ++w)
    if (wanted[w]) entry.props.push_back({w, field(object, w), *wanted[w]});

  // The newer tween takes its properties over from any older one of the same object; an older one
  // left with nothing to do ends without its completion.
  for (Entry& old : entries_) {
    if (old.dead || old.raw != &object || old.object.expired()) continue;
    if (std::erase_if(old.props, [&](const Prop& p) { return wanted[p.which].has_value(); }) && old.props.empty())
      old.dead = true;
  }
  entries_.push_back(std::move(entry));
  return entries_.back().id;
}

Tweens::Entry* Tweens::entry(TweenId id) {
  auto it = std::lower_bound(entries_.begin(), entries_.end(), id,
                             [](const Entry& e, TweenId key) { return e.id < key; });
  return it != entries_.end() && it->id == id ? &*it : nullptr;
}

const Tweens::Entry* Tweens::entry(TweenId id) const { return const_cast<Tweens*>(this)->entry(id); }

void Tweens::cancel(TweenId id) {
  if (Entry* e = entry(id)) e->dead = true;
  if (!stepping_) sweep();
}

void Tweens::cancelAllOf(const DisplayObject& object) {
  for (Entry& e : entries_)
    if (e.raw == &object) e.dead = true;
  if (!stepping_) sweep();
}

void Tweens::clear() {
  for (Entry& e : entries_) e.dead = true;
  if (!stepping_) sweep();
}

bool Tweens::running(TweenId id) const {
  const Entry* e = entry(id);
  return e && !e->dead;
}

size_t Tweens::count() const {
  return static_cast<size_t>(
      std::count_if(entries_.begin(), entries_.end(), [](const Entry& e) { return !e.dead; }));
}

void Tweens::sweep() {
  // Entries are only destroyed here, never while a completion of theirs may be running.
  std::erase_if(entries_, [](const Entry& e) { return e.dead; });
}

void Tweens::step(double ms) {
  if (stepping_) return;
  stepping_ = true;
  // Tweens started by a completion during this step are appended past `n` and wait for the next.
  const size_t n = entries_.size();
  for (size_t i = 0; i < n; ++i) {
    Entry& e = entries_[i];
    if (e.dead) continue;
    // An object that is gone moves no more, but its tween still ends on time and completes: the
    // completion is often what unlocks the input.
    auto object = e.object.lock();
    e.fresh = false;
    e.elapsed += ms;
    const bool done = e.elapsed >= e.duration;
    const double k = done ? 1.0 : ease(e.ease, e.elapsed / e.duration);
    if (object) {
      for (const Prop& p : e.props) field(*object, p.which) = done ? p.to : p.from + (p.to - p.from) * k;
      if (Runtime* rt = object->runtime()) rt->markChanged();
    }
    if (done) {
      e.dead = true;
      auto completion = std::move(e.onComplete);
      e.onComplete = nullptr;
      if (completion) completion();
    }
  }
  stepping_ = false;
  sweep();
}

}  // namespace rt
