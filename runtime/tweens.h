// Tweens of position, scale and alpha, stepped once a tick.
#pragma once
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace rt {

class DisplayObject;

enum class Ease { QuadOut, BounceOut, SineIn, Linear };
double ease(Ease e, double t);  // t in 0..1

struct TweenTo {
  std::optional<double> x, y, scaleX, scaleY, alpha;
  TweenTo& pos(double px, double py) { x = px; y = py; return *this; }
  TweenTo& scale(double s) { scaleX = scaleY = s; return *this; }
  TweenTo& fade(double a) { alpha = a; return *this; }
  // A curve path whose only point is its end: a straight line to (px, py).
  TweenTo& path(double px, double py) { return pos(px, py); }
};

using TweenId = std::uint64_t;

class Tweens {
 public:
  // A new tween of a property that another tween of the same object is running takes that property
  // over; the old tween goes on with its other properties, and ends when it has none left (its
  // completion is not called).
  TweenId to(DisplayObject& object, double seconds, TweenTo target, Ease e = Ease::QuadOut,
             std::function<void()> onComplete = {});
  void cancel(TweenId id);                 // no completion
  void cancelAllOf(const DisplayObject& object);
  bool running(TweenId id) const;         // not yet ended (also when its object is gone)
  size_t count() const;
  // Steps every tween by `ms`; a finished tween sets its end values, then its completion runs.
  // Tweens made during the step start on the next one. A tween whose object is gone moves nothing
  // but still ends at its time, and its completion runs then, once (it must not count on the
  // object: hold a Ref); only cancel() and a takeover end a tween without its completion.
  void step(double ms);
  void clear();  // drops every tween, no completions (safe inside a completion)

 private:
  struct Prop { int which; double from, to; };
  struct Entry {
    TweenId id;
    std::weak_ptr<DisplayObject> object;
    const DisplayObject* raw;  // identity only, never dereferenced
    double duration, elapsed = 0;
    Ease ease;
    std::vector<Prop> props;
    std::function<void()> onComplete;
    bool fresh = true, dead = false;
  };
  Entry* entry(TweenId id);
  const Entry* entry(TweenId id) const;
  void sweep();
  // A deque: completions start tweens while the step runs, and that must not move the others.
  std::deque<Entry> entries_;  // by id, so by creation
  TweenId next_ = 1;
  bool stepping_ = false;
};

}  // namespace rt
