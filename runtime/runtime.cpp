// The runtime: stage and root, the virtual clock and the tick, input and hit testing, the queue of
// outside-service events, and the trace.
#include "runtime/runtime.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <iostream>
#include <stdexcept>
#include <typeinfo>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace rt {

Runtime::Runtime(SymbolLibrary library, BehaviourRegistry behaviours)
    : Runtime(std::make_shared<const SymbolLibrary>(std::move(library)), std::move(behaviours)) {}

Runtime::Runtime(std::shared_ptr<const SymbolLibrary> library, BehaviourRegistry behaviours)
    : library_(std::move(library)), behaviours_(std::move(behaviours)),
      stage_(std::make_shared<DisplayObject>(this, "stage")) {}

Runtime::~Runtime() {
  // Callbacks may hold objects; drop them before the tree, and the tree before the library.
  timers_.clear();
  tweens_.clear();
  {
    std::lock_guard lock(queueMutex_);
    queue_.clear();
  }
  started_.reset();
  root_.reset();
  stage_->removeAllChildren();
}

std::shared_ptr<Clip> Runtime::create(const std::string& symbolName) {
  const Symbol* symbol = library_->find(symbolName);
  if (!symbol) throw std::out_of_range("unknown symbol '" + symbolName + "'");
  if (!symbol->behaviour.empty()) {
    const Behaviour* behaviour = behaviours_.find(symbol->behaviour);
    if (behaviour && behaviour->create) {
      if (auto clip = behaviour->create(*this, *symbol)) return clip;
      trace("behaviour '" + symbol->behaviour + "' made no clip for symbol '" + symbolName + "'");
    } else {
      trace("symbol '" + symbolName + "' (" + symbol->file + "): unknown behaviour '" + symbol->behaviour +
            "', built as a plain clip");
    }
  }
  return std::make_shared<Clip>(*this, *symbol);
}

Clip& Runtime::start(const std::string& symbol) {
  auto root = create(symbol);
  if (root_) stage_->removeChild(root_.get());
  root_ = root;
  root_->name = "root";
  stage_->addChild(root_);
  root_->enter();
  changed_ = true;
  // A script of the entry may have started another root, or shut the stage down: hand back the
  // root that stands now, and hold it so the caller's reference stays good.
  started_ = root_ ? root_ : root;
  return *started_;
}

void Runtime::shutdown() {
  timers_.clear();
  tweens_.clear();
  {
    std::lock_guard lock(queueMutex_);
    std::erase_if(queue_, [](const Queued& q) { return std::holds_alternative<Input>(q); });
  }
  started_.reset();
  pressed_.reset();
  auto old = std::move(root_);
  root_.reset();
  stage_->removeAllChildren();
  changed_ = true;
}

// ---------------------------------------------------------------------------------------------
// Clock and tick

void Runtime::advance(double ms) {
  if (!(ms > 0)) return;
  clock_ += ms;
  if (inTick_) return;  // asked from inside a tick: the ticks catch up when it returns
  // Tick k runs at k * 1000/60 ms; computed from k, not summed, so the times never drift.
  while (static_cast<double>(ticks_ + 1) * kTickMs <= clock_ + 1e-6) tick();
}

void Runtime::tick() {
  if (inTick_) return;
  inTick_ = true;
  ++ticks_;
  now_ = static_cast<double>(ticks_) * kTickMs;
  if (clock_ < now_) clock_ = now_;

  // 1. Input and outside-service events, each in full, in the order they came. What a handler
  //    queues waits for the next tick, so one tick always ends.
  {
    std::lock_guard lock(queueMutex_);
    queueNow_.swap(queue_);
  }
  if (!queueNow_.empty()) changed_ = true;
  while (!queueNow_.empty()) {
    Queued next = std::move(queueNow_.front());
    queueNow_.pop_front();
    if (auto* in = std::get_if<Input>(&next)) dispatchInput(*in);
    else if (auto& event = std::get<std::function<void()>>(next)) event();
  }

  // 2. Timers, by due time and then creation.
  if (timers_.fireDue(now_) > 0) changed_ = true;

  // 3. Tweens, after timers so that a tween a timer starts moves on this very tick.
  tweens_.step(kTickMs);

  // 4. Timelines run at half the tick rate: 30 frames a second. Per-frame listeners come after
  //    the timelines so that they see the frame the player is about to see.
  if (ticks_ % 2 == 0) {
    advanceTimelines();
    runEnterFrame();
  }
  inTick_ = false;
}

void Runtime::advanceTimelines() {
  if (!root_) return;
  // Snapshot first, root first and depth first: a script may rebuild any part of the tree. Clips
  // removed during the pass are skipped; clips made during it wait for the next frame. A clip the
  // pass's scripts destroy is noted as it goes, so the snapshot holds plain pointers.
  std::vector<Clip*> clips;
  clips.swap(clipPass_);
  clips.clear();
  auto walk = [&clips](auto& self, const DisplayObject& o) -> void {
    if (o.isClip_) clips.push_back(static_cast<Clip*>(const_cast<DisplayObject*>(&o)));
    for (const auto& c : o.children_) self(self, *c);
  };
  walk(walk, *root_);
  std::vector<const DisplayObject*> destroyed;
  destroyed.swap(destroyedInPass_);
  destroyed.clear();
  std::vector<const DisplayObject*>* const outer = detail::destroyedInPass;
  detail::destroyedInPass = &destroyed;
  struct Restore {
    std::vector<const DisplayObject*>* outer;
    ~Restore() { detail::destroyedInPass = outer; }
  } restore{outer};
  // A clip sent to a frame or entered during this tick, by input, a timer, a tween's completion
  // or a script of this pass, shows that frame first: its frame 1 when it was just made.
  size_t sorted = 0;  // `destroyed` is kept sorted for the look-ups
  for (Clip* clip : clips) {
    if (destroyed.size() != sorted) {
      std::sort(destroyed.begin(), destroyed.end());
      sorted = destroyed.size();
    }
    // An address in `destroyed` may since hold an object made during the pass: skipped too.
    if (sorted && std::binary_search(destroyed.begin(), destroyed.end(), clip)) continue;
    // Most clips stand still: that is known before the walk up to the stage.
    if (!clip->advances() || clip->movedInTick_ == ticks_ || !clip->onStage()) continue;
    // Held while it advances: its own script may remove it.
    const std::shared_ptr<DisplayObject> keep = clip->shared_from_this();
    clip->advance();
  }
  clips.clear();
  destroyed.clear();
  if (clips.capacity() > clipPass_.capacity()) clipPass_.swap(clips);
  if (destroyed.capacity() > destroyedInPass_.capacity()) destroyedInPass_.swap(destroyed);
}

bool Runtime::beginEntry(const Clip& clip, int from, int to) {
  if (entryRefused_) return false;
  if (entryDepth_ >= kMaxEntryDepth) {
    entryRefused_ = true;
    trace("clip '" + clip.name + "' (" + clip.symbol().name + "): frame entries nest deeper than " +
          std::to_string(kMaxEntryDepth) + " (from frame " + std::to_string(from) + " to frame " + std::to_string(to) +
          "): a cycle of gotos; entries stop until the first one returns");
    return false;
  }
  ++entryDepth_;
  return true;
}

void Runtime::endEntry() {
  if (--entryDepth_ == 0) entryRefused_ = false;
}

void Runtime::runEnterFrame() {
  if (!enterFrameHeard_) return;
  pass_.clear();
  auto walk = [this](auto& self, const std::shared_ptr<DisplayObject>& o) -> void {
    if (!o->listeners_.empty() && o->hasListener(EventType::EnterFrame)) pass_.push_back(o);
    for (const auto& c : o->children_) self(self, c);
  };
  walk(walk, stage_);
  if (pass_.empty()) return;
  changed_ = true;
  // Index loop: a listener may start another pass of its own through dispatch; the list is ours.
  std::vector<std::weak_ptr<DisplayObject>> listeners;
  listeners.swap(pass_);
  for (auto& w : listeners) {
    auto o = w.lock();
    if (!o || !o->onStage()) continue;
    Event e;
    e.type = EventType::EnterFrame;
    e.target = o;
    o->dispatch(e);
  }
  listeners.clear();
  if (pass_.capacity() < listeners.capacity()) pass_.swap(listeners);
}

// ---------------------------------------------------------------------------------------------
// Input

void Runtime::pointerDown(double x, double y) {
  std::lock_guard lock(queueMutex_);
  queue_.emplace_back(Input{Input::Down, x, y});
}
void Runtime::pointerMove(double x, double y) {
  std::lock_guard lock(queueMutex_);
  queue_.emplace_back(Input{Input::Move, x, y});
}
void Runtime::pointerUp(double x, double y) {
  std::lock_guard lock(queueMutex_);
  queue_.emplace_back(Input{Input::Up, x, y});
}

void Runtime::post(std::function<void()> event) {
  std::lock_guard lock(queueMutex_);
  queue_.emplace_back(std::move(event));
}

bool Runtime::inputLocked() const { return root_ && !root_->mouseEnabled && !root_->mouseChildren; }

namespace {
// The point in the object's own units, from its parent's; false when the object has no inside.
// (Coordinates go as plain doubles: this runs for every object of the tree on each hit test.)
[[gnu::noinline]] bool toLocalTransformed(const DisplayObject& o, double px, double py, double& lx, double& ly) {
  if (o.rotation == 0) {
    if (o.scaleX == 1 && o.scaleY == 1) {
      lx = px - o.x;
      ly = py - o.y;
      return true;
    }
    if (o.scaleX == 0 || o.scaleY == 0) return false;
    lx = (px - o.x) / o.scaleX;
    ly = (py - o.y) / o.scaleY;
    return true;
  }
  const Point p = o.localTransform().inverted().apply({px, py});
  lx = p.x;
  ly = p.y;
  return std::isfinite(lx) && std::isfinite(ly);
}

// Nearly every object is neither scaled nor rotated: one test of the bits for all three (a
// rotation of -0 or any other case takes the full path, which gives the same answer).
inline std::uint64_t bitsOf(double v) {
  std::uint64_t bits;
  std::memcpy(&bits, &v, sizeof bits);  // std::bit_cast, which not every standard library has yet
  return bits;
}

inline bool plain(const DisplayObject& o) {
  const std::uint64_t one = bitsOf(1.0);
  return (bitsOf(o.rotation) | (bitsOf(o.scaleX) ^ one) | (bitsOf(o.scaleY) ^ one)) == 0;
}

inline bool toLocal(const DisplayObject& o, double px, double py, double& lx, double& ly) {
  if (plain(o)) [[likely]] {
    lx = px - o.x;
    ly = py - o.y;
    return true;
  }
  return toLocalTransformed(o, px, py, lx, ly);
}

}  // namespace

// The hit test's walk. It runs for every object of the tree on each pointer event and each frame
// the cursor is drawn, so the common cases are read straight from the objects: a plain clip's own
// shape needs no virtual call. Nothing is cached from placement: x, y, scale, rotation, visible
// and the hit shape are public and may change at any time, so each walk reads them afresh.
struct HitWalk {
  enum Kind : std::uint8_t { Unknown = 0, Asks, PlainClip, PlainObject };

  // The class of an object never changes: found out once. Any other class may override hitsOwn.
  [[gnu::noinline]] static bool learnKind(const DisplayObject& o, double lx, double ly) {
    const std::type_info& type = typeid(o);
    const Kind kind = type == typeid(Clip) ? PlainClip : type == typeid(DisplayObject) ? PlainObject : Asks;
    o.hitKind_ = static_cast<std::uint8_t>((o.hitKind_ & DisplayObject::kHasChildren) | kind);
    return own(o, lx, ly);
  }

  // The same answer as o.hitsOwn({lx, ly}).
  static bool own(const DisplayObject& o, double lx, double ly) {
    switch (o.hitKind_ & 3) {
      case PlainClip:
        if (o.hitShape) return o.hitShape->contains({lx, ly});
        if (!(lx >= o.hitLeft_ && lx < o.hitRight_ && ly >= o.hitTop_ && ly < o.hitBottom_)) return false;
        return o.ownHitExact_ || o.hitsOwn({lx, ly});
      case PlainObject:
        return o.hitShape && o.hitShape->contains({lx, ly});  // it has no art of its own
      case Asks:
        return o.hitsOwn({lx, ly});
      default:
        return learnKind(o, lx, ly);
    }
  }

  // Is the point, from the parent's units, within the edges of an unscaled, unrotated clip's own
  // shape? Both axes at once where the processor can; the same sums and comparisons either way.
  static bool insideEdges(const DisplayObject& c, double px, double py) {
#if defined(__SSE2__)
    const __m128d p = _mm_sub_pd(_mm_set_pd(py, px), _mm_set_pd(c.y, c.x));
    const __m128d low = _mm_set_pd(c.hitTop_, c.hitLeft_), high = _mm_set_pd(c.hitBottom_, c.hitRight_);
    return _mm_movemask_pd(_mm_and_pd(_mm_cmpge_pd(p, low), _mm_cmplt_pd(p, high))) == 3;
#else
    const double cx = px - c.x, cy = py - c.y;
    return cx >= c.hitLeft_ && cx < c.hitRight_ && cy >= c.hitTop_ && cy < c.hitBottom_;
#endif
  }

  // Any visible part of the subtree under the point (in `o`'s own units)?
  static bool subtree(const DisplayObject& o, double lx, double ly) {
    if (own(o, lx, ly)) return true;
    for (const auto& p : o.children_) {
      const DisplayObject& c = *p;
      double cx, cy;
      if (!c.visible || !toLocal(c, lx, ly, cx, cy)) continue;
      if (subtree(c, cx, cy)) return true;
    }
    return false;
  }

  // The topmost object hit in `o`'s subtree, `o` itself included (the point in `o`'s own units).
  static DisplayObject* in(DisplayObject& o, double lx, double ly) {
    if (!o.mouseChildren) {
      // The whole subtree counts as this object, and only if it takes the pointer itself.
      if (!o.mouseEnabled) return nullptr;
      return subtree(o, lx, ly) ? &o : nullptr;
    }
    const auto* const first = o.children_.data();
    for (const auto* k = first + o.children_.size(); k != first;) {
      DisplayObject& c = **--k;
      // Most of the tree is a plain clip's art with nothing below it, neither moved by scale or
      // rotation nor given a hit shape: all of that in one test, and its box in another.
      // (A plain clip's kind with no children bit set.)
      if (c.hitKind_ == PlainClip && c.visible && c.mouseEnabled && !c.hitShape && plain(c)) [[likely]] {
        if (insideEdges(c, lx, ly)) {
          const double cx = lx - c.x, cy = ly - c.y;
          if (c.ownHitExact_ || c.hitsOwn({cx, cy})) return &c;
        }
        continue;
      }
      if (!c.visible) continue;
      double cx, cy;
      if (!toLocal(c, lx, ly, cx, cy)) continue;
      if (!(c.hitKind_ & DisplayObject::kHasChildren)) {
        // Whatever its mouseChildren says, art with nothing below it is hit as itself.
        if (c.mouseEnabled && own(c, cx, cy)) return &c;
        continue;
      }
      if (DisplayObject* hit = in(c, cx, cy)) return hit;
    }
    if (o.mouseEnabled && own(o, lx, ly)) return &o;
    return nullptr;
  }
};

DisplayObject* Runtime::hitTest(double x, double y) const {
  if (!root_ || !stage_->visible) return nullptr;
  double lx, ly;
  if (!toLocal(*stage_, x, y, lx, ly)) return nullptr;
  const auto& kids = stage_->children();
  for (size_t i = kids.size(); i-- > 0;) {
    DisplayObject& c = *kids[i];
    double cx, cy;
    if (!c.visible || !toLocal(c, lx, ly, cx, cy)) continue;
    if (DisplayObject* hit = HitWalk::in(c, cx, cy)) return hit;
  }
  return nullptr;
}

DisplayObject* Runtime::hovered() const { return hitTest(pointer_.x, pointer_.y); }

void Runtime::bubble(DisplayObject* target, EventType type, double x, double y) {
  if (!target) return;
  // The path and the target are fixed before the first listener runs, and held for the whole
  // dispatch: a listener may rebuild the tree, and everyone on the path still hears the event
  // with `target` the object that was hit.
  std::vector<std::shared_ptr<DisplayObject>> path;
  for (DisplayObject* o = target; o && o != stage_.get(); o = o->parent()) path.push_back(o->shared_from_this());
  Event e;
  e.type = type;
  e.target = path.front();
  e.stageX = x;
  e.stageY = y;
  for (auto& o : path) {
    o->dispatch(e);
    if (e.propagationStopped) break;
  }
}

void Runtime::dispatchStage(EventType type, double x, double y) {
  Event e;
  e.type = type;
  e.target = stage_;
  e.stageX = x;
  e.stageY = y;
  stage_->dispatch(e);
}

void Runtime::dispatchInput(const Input& in) {
  pointer_ = {in.x, in.y};
  switch (in.kind) {
    case Input::Down: {
      // The stage hears every press first, so that it sees the input lock as the touch found it.
      dispatchStage(EventType::StagePress, in.x, in.y);
      DisplayObject* target = hitTest(in.x, in.y);
      pressed_ = target ? target->weak_from_this() : std::weak_ptr<DisplayObject>{};
      bubble(target, EventType::Press, in.x, in.y);
      break;
    }
    case Input::Move: {
      bubble(hitTest(in.x, in.y), EventType::Move, in.x, in.y);
      dispatchStage(EventType::StageMove, in.x, in.y);
      break;
    }
    case Input::Up: {
      DisplayObject* target = hitTest(in.x, in.y);
      std::weak_ptr<DisplayObject> up = target ? target->weak_from_this() : std::weak_ptr<DisplayObject>{};
      auto pressed = pressed_.lock();
      pressed_.reset();
      const bool tap = target && pressed.get() == target;
      bubble(target, EventType::Release, in.x, in.y);
      // The stage hears every release, locked or not: a drag must always end.
      dispatchStage(EventType::StageRelease, in.x, in.y);
      if (tap) {
        if (auto t = up.lock(); t && t->onStage()) bubble(t.get(), EventType::Tap, in.x, in.y);
      }
      break;
    }
  }
}

bool Runtime::animating() const {
  auto walk = [](auto& self, const DisplayObject& o) -> bool {
    if (o.isClip_) {
      const auto& clip = static_cast<const Clip&>(o);
      if (!clip.entered_ || (clip.playing_ && clip.totalFrames() > 1)) return true;
    }
    if (!o.listeners_.empty() && o.hasListener(EventType::EnterFrame)) return true;
    for (const auto& c : o.children_)
      if (self(self, *c)) return true;
    return false;
  };
  return walk(walk, *stage_);
}

double Runtime::nextWake() {
  const std::uint64_t next = ticks_ + 1;
  {
    std::lock_guard lock(queueMutex_);
    if (!queue_.empty()) return static_cast<double>(next) * kTickMs;
  }
  if (tweens_.count() > 0) return static_cast<double>(next) * kTickMs;
  // Timelines and per-frame listeners run on the even ticks.
  if (animating()) return static_cast<double>(next + next % 2) * kTickMs;
  const double due = timers_.nextDue();
  if (!std::isfinite(due)) return due;
  // The first tick whose time reaches the due time (with the timers' slack for summed tick times).
  const double tick = std::max(static_cast<double>(next), std::ceil((due - 1e-6) / kTickMs));
  return tick * kTickMs;
}

void Runtime::buildRenderList(RenderList& out) {
  out.build(*stage_, *library_);
  changed_ = false;
}

void Runtime::trace(const std::string& line) const {
  if (trace_) trace_(line);
  else std::cerr << line << '\n';
}

}  // namespace rt
