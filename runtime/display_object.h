// The display tree: objects with placement and look, clips with timelines, text fields.
//
// Ownership: a parent owns its children through shared_ptr. Code that keeps an object beyond one
// call holds a Ref (a weak reference that reads empty once the object is gone), never a raw pointer.
#pragma once
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "runtime/event.h"
#include "runtime/geometry.h"
#include "runtime/symbol.h"

namespace rt {

class Runtime;
class Clip;
class TextField;

// Dynamic property of a clip (`num`, `ind`, `id`, `dx`, ...).
using PropValue = std::variant<std::monostate, bool, int, double, std::string>;

class DisplayObject : public std::enable_shared_from_this<DisplayObject> {
 public:
  explicit DisplayObject(Runtime* runtime = nullptr, std::string name = {});
  virtual ~DisplayObject();
  DisplayObject(const DisplayObject&) = delete;
  DisplayObject& operator=(const DisplayObject&) = delete;

  // Placement and look. Setting them marks the runtime's picture as changed. (What a hit test and
  // the render list read comes first and together: they visit every object of the tree.)
  double x = 0, y = 0, scaleX = 1, scaleY = 1, rotation = 0, alpha = 1;
  bool visible = true;
  bool mouseEnabled = true;   // false: this object itself is never hit
  bool mouseChildren = true;  // false: the subtree is hit as this object
  bool buttonMode = false;    // hand cursor over it
  bool tabEnabled = true;     // keyboard focus order
 private:
  bool isClip_ = false;  // set by Clip: the tick tells clips apart without a dynamic_cast
  // For the hit test: the low bits say whether it may read the own shape directly instead of
  // calling hitsOwn, worked out from the object's class on its first hit test (a class that may
  // override hitsOwn is always asked); kHasChildren is kept by every change of the child list.
  mutable std::uint8_t hitKind_ = 0;
  static constexpr std::uint8_t kHasChildren = 4;
  void noteChildren() { hitKind_ = static_cast<std::uint8_t>((hitKind_ & 3) | (children_.empty() ? 0 : kHasChildren)); }
 protected:
  // Clips: the symbol's hit shape if it has one, else artBounds_, as edges (x + w and y + h
  // worked out once: the same sums Rect::contains makes). Next to the flags: a hit test reads both.
  double hitLeft_ = 0, hitTop_ = 0, hitRight_ = 0, hitBottom_ = 0;
  bool ownHitExact_ = true;  // false: several pieces of art, each box is tested within the edges
 public:
  std::optional<Rect> hitShape;
 private:
  std::vector<std::shared_ptr<DisplayObject>> children_;
 protected:
  Rect artBounds_;        // clips: bounds of the current frame's art, so most hit tests end here
  size_t artCount_ = 0;   // clips: pieces of art on the current frame
 public:
  std::string name;
  std::optional<Glow> glow;   // the glow filter; reset() removes every filter
  void setScale(double s) { scaleX = scaleY = s; }

  // Property bag.
  void setProp(const std::string& key, PropValue value) { props_[key] = std::move(value); }
  const PropValue* prop(const std::string& key) const;
  // bool/int/double read as int: a double is cut toward zero and clamped to the int range
  // (infinities too); not a number, or text that is no whole number of int size, reads `fallback`.
  int propInt(const std::string& key, int fallback = 0) const;
  double propNumber(const std::string& key, double fallback = 0) const;
  std::string propText(const std::string& key) const;
  bool hasProp(const std::string& key) const { return props_.count(key) != 0; }

  // Tree.
  DisplayObject* parent() const { return parent_; }
  const std::vector<std::shared_ptr<DisplayObject>>& children() const { return children_; }
  int numChildren() const { return static_cast<int>(children_.size()); }
  DisplayObject* childAt(int index) const;
  int childIndex(const DisplayObject* child) const;  // -1 if not a child
  void setChildIndex(DisplayObject* child, int index);  // clamps index to the valid range
  void addChild(std::shared_ptr<DisplayObject> child);
  void addChildAt(std::shared_ptr<DisplayObject> child, int index);
  void removeChild(DisplayObject* child);
  void removeAllChildren();
  DisplayObject* child(std::string_view name) const;  // first direct child with that name
  DisplayObject* find(std::string_view dottedPath);   // "a.b.c" below this object
  DisplayObject* findDeep(std::string_view name);      // depth-first, this object first
  template <class T> T* childAs(std::string_view name) const { return dynamic_cast<T*>(child(name)); }
  template <class T> T* findAs(std::string_view path) { return dynamic_cast<T*>(find(path)); }
  Clip* asClip();
  TextField* asTextField();
  bool onStage() const;  // attached (through its ancestors) to the runtime's stage
  Runtime* runtime() const { return runtime_; }

  // Events. Listeners added or removed while an event is dispatched take effect for the next one.
  ListenerId on(EventType type, Listener listener);
  void off(EventType type, ListenerId id);
  void offAll(EventType type);
  bool hasListener(EventType type) const;
  void dispatch(Event& event);  // runs this object's listeners of event.type (no bubbling)

  // Geometry.
  Affine localTransform() const;
  Affine globalTransform() const;  // up to the stage
  Point localToGlobal(Point p) const { return globalTransform().apply(p); }
  Point globalToLocal(Point p) const { return globalTransform().inverted().apply(p); }
  virtual Rect ownBounds() const { return {}; }  // own art, local units
  Rect localBounds() const;                       // own art and visible children, local units
  Rect stageBounds() const;                       // localBounds mapped to the stage
  bool hitTestObject(const DisplayObject& other) const { return stageBounds().intersects(other.stageBounds()); }
  // Does the point (local units) fall on this object's own hit shape (the hit shape, or its own art)?
  virtual bool hitsOwn(Point local) const;

  // Restore placement to defaults is not offered: clips are rebuilt from their symbol instead.

 protected:
  void markChanged() const;
  Runtime* runtime_ = nullptr;
  friend class Clip;
  friend class Runtime;
  friend struct HitWalk;

 private:
  void attach(std::shared_ptr<DisplayObject> child, int index);
  DisplayObject* parent_ = nullptr;
  std::map<std::string, PropValue> props_;
  // Shared so that a dispatch can hold on to the listeners it started with, whatever they do.
  struct Slot { ListenerId id; std::shared_ptr<Listener> fn; };
  std::map<EventType, std::vector<Slot>> listeners_;
  ListenerId nextListener_ = 1;
};

// A clip: a display object with a timeline of numbered, optionally labelled frames, built from a
// symbol. Frame entry (the rule everything relies on), when the clip moves to frame f:
//  1. its children become those whose span holds f: a child whose span holds both the old and the
//     new frame stays as it is; the others are removed; new ones are built fresh from their symbol,
//     playhead on frame 1, not yet entered;
//  2. the clip's own script for f runs;
//  3. each new child still attached and not yet entered is entered by the same rule.
// A goto inside a script runs at once; a goto to the frame already shown does nothing.
// An entry stops entering children once its clip has left the stage (it was on it when the entry
// began) or once a newer entry of the clip has begun (the newer one enters what is still new), so
// the scripts of a tree that was taken away never act on the live one. Entries nest at most
// kMaxEntryDepth deep (runtime.h). A clip moved or entered during a tick is not advanced by that
// tick's timeline pass, so the frame it was sent to (frame 1 of a new clip) is drawn first.
// While a runtime advances its timelines, the objects destroyed meanwhile are noted here: the
// clips of its pass are then known to be alive without holding each one. Display objects live
// on the game's one thread.
namespace detail {
extern std::vector<const DisplayObject*>* destroyedInPass;
}

class Clip : public DisplayObject {
 public:
  Clip(Runtime& runtime, const Symbol& symbol);
  ~Clip() override;

  const Symbol& symbol() const { return *symbol_; }
  int currentFrame() const { return frame_; }
  int totalFrames() const { return symbol_->frames; }
  std::string currentLabel() const;  // label of the current frame or the nearest labelled frame before it, "" if none
  bool isPlaying() const { return playing_; }
  bool entered() const { return entered_; }

  void stop() { playing_ = false; }
  void play() { playing_ = true; }
  void gotoAndStop(int frame);
  void gotoAndStop(const std::string& label);
  void gotoAndPlay(int frame);
  void gotoAndPlay(const std::string& label);
  void nextFrame();  // stops, wraps past the last frame to frame 1
  void prevFrame();  // stops, stays on frame 1

  // The script of a frame (one per frame; a later call replaces the earlier one).
  void addFrameScript(int frame, std::function<void()> script);

  // Enters frame 1 if the clip has not been entered yet. The runtime calls it for the root and for
  // new children; code that adds a clip by hand calls it after adding.
  void enter();
  // Advances one frame if playing (called by the runtime once per timeline frame).
  void advance();
  // Whether advance() would do anything: a stopped clip, or one of a single frame, stays.
  bool advances() const { return !entered_ || (playing_ && totalFrames() > 1); }

  Rect ownBounds() const override;
  bool hitsOwn(Point local) const override;
  const std::vector<ArtId>& currentArt() const;

 private:
  void moveTo(int frame);
  void syncChildren(int oldFrame, int frame, std::vector<std::weak_ptr<DisplayObject>>& created);
  void applyMotion(int frame);
  std::shared_ptr<DisplayObject> build(const ChildSpec& placed);
  void enterNew(std::uint64_t entry, bool wasOnStage);
  bool entryGoesOn(std::uint64_t entry, bool wasOnStage) const;
  void measureArt();
  friend class Runtime;
  const Symbol* symbol_;
  int frame_ = 1;
  bool entered_ = false;
  bool playing_ = false;
  std::uint64_t entries_ = 0;       // entries begun, so an entry knows when a newer one took over
  std::uint64_t movedInTick_ = 0;   // the tick in which it last moved or was entered (0: none)
  bool unentered_ = false;          // placed children may wait to be entered (most frames make none)
  std::map<int, std::function<void()>> scripts_;
  std::vector<std::weak_ptr<DisplayObject>> specChildren_;  // index = child placed index
};

// A text field drawn with the embedded font.
class TextField : public DisplayObject {
 public:
  TextField(Runtime* runtime, const TextFieldSpec& placed, std::string name = {});
  const std::string& text() const { return text_; }
  void setText(std::string text);
  TextFieldSpec style;  // box, size, colour, alignment, wrapping
  Rect ownBounds() const override { return style.box; }

 private:
  std::string text_;
};

// A weak reference to a display object that reads empty once the object is gone.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(T* object) { reset(object); }  // NOLINT: implicit on purpose, assign from a raw pointer
  void reset(T* object = nullptr) {
    if (object) ptr_ = std::dynamic_pointer_cast<T>(object->shared_from_this());
    else ptr_.reset();
  }
  T* get() const { return ptr_.lock().get(); }  // the tree keeps it alive; read within one call
  T* operator->() const { return get(); }
  explicit operator bool() const { return !ptr_.expired(); }
  bool operator==(const T* other) const { return get() == other; }

 private:
  std::weak_ptr<T> ptr_;
};

// `object` as a clip; nullptr for a missing object or one of another kind.
inline Clip* asClip(DisplayObject* object) { return object ? object->asClip() : nullptr; }
inline Clip* asClip(const std::shared_ptr<DisplayObject>& object) { return asClip(object.get()); }

}  // namespace rt
