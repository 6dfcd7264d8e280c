// The runtime: the stage and its root clip, the virtual clock and the tick, input, timers, tweens
// and the queue of outside-service events. No SDL, no OS calls: the same inputs at the same times
// give the same run.
//
// One tick every 1000/60 ms of virtual time, in this order:
//  1. queued input and outside-service events, in the order they arrived, each dispatched in full
//     (a handler sees the tree as the previous one left it);
//  2. due timers, in order of due time, then of creation;
//  3. tweens; their completions are called in order;
//  4. on every second tick (30 timeline frames a second): playing timelines advance one frame,
//     root first, depth first, then the per-frame listeners run; a clip moved or entered earlier
//     in the tick stays on the frame it was sent to, so that frame is drawn;
//  5. the frontend renders if something changed (it asks `changed()`).
//
// Frame entries (see Clip) run synchronously and may nest: a script's goto enters its frame before
// it returns. They nest at most kMaxEntryDepth deep; an entry past that is refused with one trace
// line naming the clip and the frames, and so is every further entry until the outermost returns,
// so a cycle of gotos ends instead of overflowing the stack.
//
// Tweens and timers whose object is gone: a tween whose object is destroyed before it ends moves
// nothing more, but it still ends at its time and its completion runs then, once, so code that
// unlocks input there always runs (a completion must not count on the object; hold a Ref). A tween
// that is cancelled, or whose properties a newer tween took over, ends without its completion.
// Timers belong to no object: they fire until cancelled, and their callbacks hold Refs.
#pragma once
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <variant>
#include <vector>

#include "runtime/display_object.h"
#include "runtime/render_list.h"
#include "runtime/symbol.h"
#include "runtime/timers.h"
#include "runtime/tweens.h"

namespace rt {

inline constexpr double kStageWidth = 800;
inline constexpr double kStageHeight = 480;
inline constexpr double kTickMs = 1000.0 / 60.0;
// How deep synchronous frame entries may nest. A chain of a few thousand gotos (each frame's script
// sending its clip on) still runs; a cycle stops here.
inline constexpr int kMaxEntryDepth = 4000;

// The diagnostic trace: developer lines, never shown to the player.
using TraceSink = std::function<void(const std::string&)>;

class Runtime {
 public:
  Runtime(SymbolLibrary library, BehaviourRegistry behaviours);
  // On scenes shared with other runtimes of the process (a game started again on scenes it read
  // before): nothing in a runtime changes its library.
  Runtime(std::shared_ptr<const SymbolLibrary> library, BehaviourRegistry behaviours);
  ~Runtime();
  Runtime(const Runtime&) = delete;
  Runtime& operator=(const Runtime&) = delete;

  const SymbolLibrary& library() const { return *library_; }
  const std::shared_ptr<const SymbolLibrary>& sharedLibrary() const { return library_; }
  const BehaviourRegistry& behaviours() const { return behaviours_; }

  // The stage: parent of the root; stage listeners hear StageRelease and StageMove.
  DisplayObject& stage() { return *stage_; }
  Clip* root() const { return root_.get(); }
  // Builds an instance of a symbol (its behaviour class if it names one), playhead on frame 1, not
  // entered. Throws std::out_of_range for an unknown symbol.
  std::shared_ptr<Clip> create(const std::string& symbol);
  // Builds the root from `symbol`, puts it on the stage and enters its frame 1. Returns the root
  // that stands on the stage once that entry is done (a script of the entry may have started
  // another one); the runtime keeps it alive at least until the next start() or shutdown().
  Clip& start(const std::string& symbol);
  // Removes the root and everything below it; timers and tweens are dropped.
  void shutdown();

  // Clock.
  double now() const { return now_; }                 // virtual ms
  double clock() const { return clock_; }             // virtual ms fed by advance() so far
  std::uint64_t ticks() const { return ticks_; }
  void advance(double ms);                            // runs every tick whose time has come
  void tick();                                        // exactly one tick

  // Input, in stage units, queued for the next tick.
  void pointerDown(double x, double y);
  void pointerMove(double x, double y);
  void pointerUp(double x, double y);
  Point pointer() const { return pointer_; }
  // The topmost object under the point that can be hit, or nullptr (the stage itself is never hit).
  DisplayObject* hitTest(double x, double y) const;
  // The input lock: the root's mouseEnabled and mouseChildren off. Stage listeners still hear.
  bool inputLocked() const;

  // Outside-service events: queued from any thread, run on the game's thread in step 1 of a tick,
  // in one queue with the input, in the order they arrived.
  void post(std::function<void()> event);

  Timers& timers() { return timers_; }
  TimerId setTimeout(double ms, std::function<void()> fn) { return timers_.setTimeout(now_, ms, std::move(fn)); }
  TimerId setInterval(double ms, std::function<void()> fn) { return timers_.setInterval(now_, ms, std::move(fn)); }
  void clearTimer(TimerId id) { timers_.cancel(id); }
  Tweens& tweens() { return tweens_; }

  // Rendering.
  bool changed() const { return changed_; }
  void markChanged() { changed_ = true; }
  // An object of this runtime listens for EnterFrame (DisplayObject::on tells).
  void heardEnterFrame() { enterFrameHeard_ = true; }
  void buildRenderList(RenderList& out);  // also clears `changed`
  DisplayObject* hovered() const;         // topmost hit object under the pointer, for the cursor
  // When the next tick that can change anything is due, in virtual ms: the next tick while input
  // or events wait or tweens run, the next timeline tick while a clip plays or a per-frame
  // listener listens, else the tick of the earliest timer; +infinity when nothing is pending. A
  // frontend may sleep until then (or until outside input arrives) instead of ticking in vain.
  double nextWake();

  // Trace.
  void setTraceSink(TraceSink sink) { trace_ = std::move(sink); }
  void trace(const std::string& line) const;

  // Per-frame listeners are kept by the objects (EventType::EnterFrame); the runtime walks the tree.

 private:
  friend class Clip;
  // The tick running now (counted from 1), or 0 outside one. Clips note the tick in which they
  // last moved: that tick's timeline pass leaves them where they were sent, since the frame has
  // not been drawn yet (input, timers and tweens run before the pass, and the frame is drawn after).
  std::uint64_t movingTick() const { return inTick_ ? ticks_ : 0; }
  struct Input { enum Kind { Down, Move, Up } kind; double x, y; };
  using Queued = std::variant<Input, std::function<void()>>;
  // Frame entry depth: Clip asks before each entry and tells when it is done.
  bool beginEntry(const Clip& clip, int from, int to);
  void endEntry();
  void dispatchInput(const Input& in);
  void bubble(DisplayObject* target, EventType type, double x, double y);
  void advanceTimelines();
  void runEnterFrame();
  void dispatchStage(EventType type, double x, double y);
  bool animating() const;  // a clip on the stage plays or waits to be entered, or a per-frame listener

  std::shared_ptr<const SymbolLibrary> library_;
  BehaviourRegistry behaviours_;
  std::shared_ptr<DisplayObject> stage_;
  std::shared_ptr<Clip> root_;
  double now_ = 0;    // time of the last tick
  double clock_ = 0;  // time fed by advance(); ticks catch up with it
  std::uint64_t ticks_ = 0;
  bool inTick_ = false;
  // Reused by every timeline pass so that the tick does not allocate.
  std::vector<std::weak_ptr<DisplayObject>> pass_;
  std::vector<Clip*> clipPass_;                    // the clips of the timelines' pass
  std::vector<const DisplayObject*> destroyedInPass_;  // what went during it
  // Input and outside-service events in the order they arrived, and the batch this tick runs.
  std::mutex queueMutex_;
  std::deque<Queued> queue_;
  std::deque<Queued> queueNow_;
  std::shared_ptr<Clip> started_;  // what start() returned, kept alive for its caller
  int entryDepth_ = 0;
  bool entryRefused_ = false;  // the depth was passed: every entry is refused until the outermost returns
  std::weak_ptr<DisplayObject> pressed_;  // object that took the last down, for Tap
  Point pointer_{};
  Timers timers_;
  Tweens tweens_;
  bool changed_ = true;
  // Whether any object of this runtime has listened for EnterFrame: until one does, a tick need
  // not look through the tree for such listeners.
  bool enterFrameHeard_ = false;
  TraceSink trace_;
};

}  // namespace rt
