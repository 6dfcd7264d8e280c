// The display tree: placement, names and paths, the property bag, listeners, geometry, and the
// timeline of clips with the frame-entry rule, and text fields.
#include "runtime/display_object.h"

#include <algorithm>
#include <charconv>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <locale>
#include <optional>
#include <sstream>

#include "runtime/runtime.h"

namespace rt {

// ---------------------------------------------------------------------------------------------
// DisplayObject

DisplayObject::DisplayObject(Runtime* runtime, std::string objectName)
    : name(std::move(objectName)), runtime_(runtime) {}


std::vector<const DisplayObject*>* detail::destroyedInPass = nullptr;

DisplayObject::~DisplayObject() {
  if (detail::destroyedInPass) detail::destroyedInPass->push_back(this);
  // Someone may still hold a child: it must not point back at a parent that is gone.
  for (auto& c : children_) c->parent_ = nullptr;
}

void DisplayObject::markChanged() const {
  if (runtime_) runtime_->markChanged();
}

const PropValue* DisplayObject::prop(const std::string& key) const {
  auto it = props_.find(key);
  return it == props_.end() ? nullptr : &it->second;
}

namespace {

// A whole text that is one number in the "C" form, as std::from_chars reads it; not every standard
// library has the floating-point std::from_chars and std::to_chars yet.
std::optional<double> parseNumber(const std::string& s) {
  if (s.empty() || std::isspace(static_cast<unsigned char>(s[0])) || s[0] == '+') return std::nullopt;
  std::istringstream in(s);
  in.imbue(std::locale::classic());
  double out = 0;
  in >> out;
  if (in.fail() || in.peek() != std::char_traits<char>::eof()) return std::nullopt;
  return out;
}

// The shortest text that reads back as the same number.
std::string shortestText(double d) {
  char buf[40];
  for (int digits = 1; digits <= 17; ++digits) {
    std::snprintf(buf, sizeof buf, "%.*g", digits, d);
    if (std::strtod(buf, nullptr) == d) break;
  }
  return buf;
}

}  // namespace

int DisplayObject::propInt(const std::string& key, int fallback) const {
  const PropValue* v = prop(key);
  if (!v) return fallback;
  if (auto* b = std::get_if<bool>(v)) return *b ? 1 : 0;
  if (auto* i = std::get_if<int>(v)) return *i;
  if (auto* d = std::get_if<double>(v)) {
    // Beyond the range of an int the nearest end is the answer; not a number is no answer.
    if (std::isnan(*d)) return fallback;
    if (*d >= static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
    if (*d <= static_cast<double>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
    return static_cast<int>(*d);
  }
  if (auto* s = std::get_if<std::string>(v)) {
    int out = 0;
    auto [end, ec] = std::from_chars(s->data(), s->data() + s->size(), out);
    return ec == std::errc() && end == s->data() + s->size() ? out : fallback;
  }
  return fallback;
}

double DisplayObject::propNumber(const std::string& key, double fallback) const {
  const PropValue* v = prop(key);
  if (!v) return fallback;
  if (auto* b = std::get_if<bool>(v)) return *b ? 1 : 0;
  if (auto* i = std::get_if<int>(v)) return *i;
  if (auto* d = std::get_if<double>(v)) return *d;
  if (auto* s = std::get_if<std::string>(v)) {
    return parseNumber(*s).value_or(fallback);
  }
  return fallback;
}

std::string DisplayObject::propText(const std::string& key) const {
  const PropValue* v = prop(key);
  if (!v) return {};
  if (auto* s = std::get_if<std::string>(v)) return *s;
  if (auto* b = std::get_if<bool>(v)) return *b ? "true" : "false";
  if (auto* i = std::get_if<int>(v)) return std::to_string(*i);
  if (auto* d = std::get_if<double>(v)) {
    // Whole numbers read without a fraction, as the scene data writes them.
    if (std::isfinite(*d) && *d == std::floor(*d) && std::fabs(*d) < 1e15)
      return std::to_string(static_cast<long long>(*d));
    return shortestText(*d);
  }
  return {};
}

DisplayObject* DisplayObject::childAt(int index) const {
  if (index < 0 || index >= numChildren()) return nullptr;
  return children_[static_cast<size_t>(index)].get();
}

int DisplayObject::childIndex(const DisplayObject* c) const {
  for (size_t i = 0; i < children_.size(); ++i)
    if (children_[i].get() == c) return static_cast<int>(i);
  return -1;
}

void DisplayObject::setChildIndex(DisplayObject* c, int index) {
  const int from = childIndex(c);
  if (from < 0) return;
  const int to = std::clamp(index, 0, numChildren() - 1);
  if (from == to) return;
  auto held = children_[static_cast<size_t>(from)];
  children_.erase(children_.begin() + from);
  children_.insert(children_.begin() + to, std::move(held));
  markChanged();
}

void DisplayObject::addChild(std::shared_ptr<DisplayObject> c) { attach(std::move(c), numChildren()); }

void DisplayObject::addChildAt(std::shared_ptr<DisplayObject> c, int index) { attach(std::move(c), index); }

void DisplayObject::attach(std::shared_ptr<DisplayObject> c, int index) {
  if (!c) return;
  // Refuse a cycle: an object cannot hold itself or one of its ancestors.
  for (const DisplayObject* p = this; p; p = p->parent_) {
    if (p == c.get()) {
      if (runtime_) runtime_->trace("addChild: '" + c->name + "' cannot be placed inside itself");
      return;
    }
  }
  if (c->parent_) {
    DisplayObject* old = c->parent_;
    const int at = old->childIndex(c.get());
    if (old == this && at >= 0 && at < index) --index;  // the slot it leaves shifts the rest
    if (at >= 0) old->children_.erase(old->children_.begin() + at);
    old->noteChildren();
    old->markChanged();
  }
  if (!c->runtime_) c->runtime_ = runtime_;
  index = std::clamp(index, 0, numChildren());
  c->parent_ = this;
  children_.insert(children_.begin() + index, std::move(c));
  noteChildren();
  markChanged();
}

void DisplayObject::removeChild(DisplayObject* c) {
  const int at = childIndex(c);
  if (at < 0) return;
  // Keep it alive until it is unlinked: the caller may be running inside it.
  auto held = children_[static_cast<size_t>(at)];
  children_.erase(children_.begin() + at);
  noteChildren();
  held->parent_ = nullptr;
  markChanged();
}

void DisplayObject::removeAllChildren() {
  if (children_.empty()) return;
  auto gone = std::move(children_);
  children_.clear();
  noteChildren();
  for (auto& c : gone) c->parent_ = nullptr;
  markChanged();
}

DisplayObject* DisplayObject::child(std::string_view childName) const {
  for (auto& c : children_)
    if (c->name == childName) return c.get();
  return nullptr;
}

DisplayObject* DisplayObject::find(std::string_view path) {
  DisplayObject* at = this;
  while (at && !path.empty()) {
    const size_t dot = path.find('.');
    at = at->child(path.substr(0, dot));
    path = dot == std::string_view::npos ? std::string_view{} : path.substr(dot + 1);
  }
  return at;
}

DisplayObject* DisplayObject::findDeep(std::string_view wanted) {
  if (name == wanted) return this;
  for (auto& c : children_)
    if (DisplayObject* hit = c->findDeep(wanted)) return hit;
  return nullptr;
}

Clip* DisplayObject::asClip() { return isClip_ ? static_cast<Clip*>(this) : nullptr; }

TextField* DisplayObject::asTextField() { return dynamic_cast<TextField*>(this); }

bool DisplayObject::onStage() const {
  if (!runtime_) return false;
  const DisplayObject* top = this;
  while (top->parent_) top = top->parent_;
  return top == &runtime_->stage();
}

ListenerId DisplayObject::on(EventType type, Listener listener) {
  const ListenerId id = nextListener_++;
  if (type == EventType::EnterFrame && runtime_) runtime_->heardEnterFrame();
  listeners_[type].push_back({id, std::make_shared<Listener>(std::move(listener))});
  return id;
}

void DisplayObject::off(EventType type, ListenerId id) {
  auto it = listeners_.find(type);
  if (it == listeners_.end()) return;
  std::erase_if(it->second, [id](const Slot& s) { return s.id == id; });
  if (it->second.empty()) listeners_.erase(it);
}

void DisplayObject::offAll(EventType type) { listeners_.erase(type); }

bool DisplayObject::hasListener(EventType type) const {
  auto it = listeners_.find(type);
  return it != listeners_.end() && !it->second.empty();
}

void DisplayObject::dispatch(Event& event) {
  auto it = listeners_.find(event.type);
  if (it == listeners_.end() || it->second.empty()) return;
  // A listener may remove this object or change the listener list: hold both as they were.
  auto self = weak_from_this().lock();
  event.currentTarget = weak_from_this();
  if (event.target.expired()) event.target = weak_from_this();
  if (it->second.size() == 1) {
    auto fn = it->second.front().fn;
    (*fn)(event);
    return;
  }
  std::vector<std::shared_ptr<Listener>> snapshot;
  snapshot.reserve(it->second.size());
  for (auto& s : it->second) snapshot.push_back(s.fn);
  for (auto& fn : snapshot) (*fn)(event);
}

Affine DisplayObject::localTransform() const {
  return Affine::fromPlacement(x, y, scaleX, scaleY, rotation);
}

Affine DisplayObject::globalTransform() const {
  Affine m = localTransform();
  for (const DisplayObject* p = parent_; p; p = p->parent_) m = p->localTransform() * m;
  return m;
}

Rect DisplayObject::localBounds() const {
  Rect r = ownBounds();
  for (auto& c : children_) {
    if (!c->visible) continue;
    const Rect cb = c->localBounds();
    if (!cb.empty()) r = r.united(c->localTransform().mapRect(cb));
  }
  return r;
}

Rect DisplayObject::stageBounds() const {
  const Rect r = localBounds();
  if (r.empty()) {
    const Point p = localToGlobal({r.x, r.y});
    return {p.x, p.y, 0, 0};
  }
  return globalTransform().mapRect(r);
}

bool DisplayObject::hitsOwn(Point local) const {
  if (hitShape) return hitShape->contains(local);
  return ownBounds().contains(local);
}

// ---------------------------------------------------------------------------------------------
// Clip

Clip::Clip(Runtime& runtime, const Symbol& symbol)
    : DisplayObject(&runtime, {}), symbol_(&symbol) {
  isClip_ = true;
  playing_ = symbol.autoplay && symbol.frames > 1;
  specChildren_.resize(symbol.children.size());
  // The children of frame 1 exist from the start, so that the parent's script for the frame this
  // clip appears on can reach them before this clip is entered.
  std::vector<std::weak_ptr<DisplayObject>> created;
  syncChildren(0, 1, created);
  applyMotion(1);
  measureArt();
}

void Clip::measureArt() {
  const auto& art = currentArt();
  artCount_ = art.size();
  artBounds_ = {};
  for (ArtId id : art) artBounds_ = artBounds_.united(runtime_->library().art(id).box);
  // Symbols never change once the library is built, so their hit shape can be read once per frame.
  const Rect& hit = symbol_->hitShape ? *symbol_->hitShape : artBounds_;
  hitLeft_ = hit.x;
  hitTop_ = hit.y;
  hitRight_ = hit.x + hit.w;
  hitBottom_ = hit.y + hit.h;
  ownHitExact_ = symbol_->hitShape || artCount_ <= 1;
}

Clip::~Clip() = default;

std::string Clip::currentLabel() const {
  std::string best;
  int bestFrame = 0;
  for (const auto& [label, f] : symbol_->labels) {
    if (f <= frame_ && f > bestFrame) {
      best = label;
      bestFrame = f;
    }
  }
  return best;
}

namespace {
int clampFrame(const Clip& clip, int frame) {
  const int last = std::max(1, clip.totalFrames());
  if (frame >= 1 && frame <= last) return frame;
  if (Runtime* rt = clip.runtime())
    rt->trace("clip '" + clip.name + "' (" + clip.symbol().name + "): no frame " + std::to_string(frame) +
              ", has " + std::to_string(last));
  return std::clamp(frame, 1, last);
}
}  // namespace

void Clip::gotoAndStop(int frame) {
  playing_ = false;
  moveTo(clampFrame(*this, frame));
}

void Clip::gotoAndPlay(int frame) {
  playing_ = true;
  moveTo(clampFrame(*this, frame));
}

void Clip::gotoAndStop(const std::string& label) {
  const int f = symbol_->frameOf(label);
  if (f == 0) {
    if (runtime_) runtime_->trace("clip '" + name + "' (" + symbol_->name + "): no label '" + label + "'");
    return;
  }
  gotoAndStop(f);
}

void Clip::gotoAndPlay(const std::string& label) {
  const int f = symbol_->frameOf(label);
  if (f == 0) {
    if (runtime_) runtime_->trace("clip '" + name + "' (" + symbol_->name + "): no label '" + label + "'");
    return;
  }
  gotoAndPlay(f);
}

void Clip::nextFrame() {
  playing_ = false;
  moveTo(frame_ >= totalFrames() ? 1 : frame_ + 1);
}

void Clip::prevFrame() {
  playing_ = false;
  moveTo(std::max(1, frame_ - 1));
}

void Clip::addFrameScript(int frame, std::function<void()> script) {
  if (script) scripts_[frame] = std::move(script);
  else scripts_.erase(frame);
}

void Clip::enter() {
  if (entered_) return;
  moveTo(1);
}

void Clip::advance() {
  // A clip added by hand and never entered is entered now, rather than never.
  if (!entered_) {
    enter();
    return;
  }
  if (!playing_ || totalFrames() <= 1) return;
  moveTo(frame_ >= totalFrames() ? 1 : frame_ + 1);
}

void Clip::moveTo(int frame) {
  if (entered_ && frame == frame_) return;
  const int old = entered_ ? frame_ : 1;
  if (!runtime_->beginEntry(*this, old, frame)) return;
  // A script may remove this clip from its parent; keep it alive until the entry is done.
  auto self = weak_from_this().lock();
  const bool first = !entered_;
  const std::uint64_t entry = ++entries_;
  const bool wasOnStage = onStage();
  if (const std::uint64_t tick = runtime_->movingTick()) movedInTick_ = tick;
  entered_ = true;
  frame_ = frame;
  measureArt();
  markChanged();

  // 1. Children: the frame-1 children were built with the clip, so the first entry keeps them.
  std::vector<std::weak_ptr<DisplayObject>> created;
  if (first) {
    if (frame != 1) syncChildren(old, frame, created);
  } else {
    syncChildren(old, frame, created);
  }
  applyMotion(frame);

  // 2. The frame's own script. It may replace itself, so it runs from a copy.
  if (auto it = scripts_.find(frame); it != scripts_.end()) {
    auto script = it->second;
    script();
  }

  // 3. The new children, in child order, each by the same rule.
  enterNew(entry, wasOnStage);
  runtime_->endEntry();
}

bool Clip::entryGoesOn(std::uint64_t entry, bool wasOnStage) const {
  return entry == entries_ && (!wasOnStage || onStage());
}

void Clip::enterNew(std::uint64_t entry, bool wasOnStage) {
  if (!unentered_ || !entryGoesOn(entry, wasOnStage)) return;
  // The placed children not entered yet: this entry's new ones, and any an older entry of this
  // clip built and left to it. Child order as it stands now: a script may have moved them.
  std::vector<std::pair<int, std::shared_ptr<DisplayObject>>> order;
  for (auto& w : specChildren_) {
    auto c = w.lock();
    if (!c || c->parent_ != this || !c->isClip_ || static_cast<Clip*>(c.get())->entered_) continue;
    order.emplace_back(childIndex(c.get()), std::move(c));
  }
  std::stable_sort(order.begin(), order.end(), [](auto& l, auto& r) { return l.first < r.first; });
  for (auto& [index, c] : order) {
    if (!entryGoesOn(entry, wasOnStage)) return;  // the rest wait for the newer entry, or for none
    auto* clip = static_cast<Clip*>(c.get());
    if (c->parent_ == this && !clip->entered_) clip->enter();
  }
  if (entryGoesOn(entry, wasOnStage)) unentered_ = false;
}

void Clip::syncChildren(int oldFrame, int frame, std::vector<std::weak_ptr<DisplayObject>>& created) {
  const auto& placements = symbol_->children;
  auto present = [&](size_t i) -> DisplayObject* {
    auto c = specChildren_[i].lock();
    return c && c->parent_ == this ? c.get() : nullptr;
  };
  // Leaving their span first, so that the new ones find their neighbours by what stays.
  for (size_t i = 0; i < placements.size(); ++i) {
    if (placements[i].spans(frame)) continue;
    if (DisplayObject* c = present(i)) removeChild(c);
    specChildren_[i].reset();
  }
  for (size_t i = 0; i < placements.size(); ++i) {
    const ChildSpec& placed = placements[i];
    // A child whose span holds both frames stays as it is, even if code took it away meanwhile.
    if (!placed.spans(frame) || (oldFrame > 0 && placed.spans(oldFrame))) continue;
    if (present(i)) continue;
    auto fresh = build(placed);
    if (!fresh) continue;
    // Scene order among the placed children: below the next one present, else above the previous one,
    // else at the bottom, under anything code has added.
    int at = -1;
    for (size_t j = i + 1; j < placements.size() && at < 0; ++j)
      if (DisplayObject* c = present(j)) at = childIndex(c);
    for (size_t j = i; j-- > 0 && at < 0;)
      if (DisplayObject* c = present(j)) at = childIndex(c) + 1;
    if (at < 0) at = 0;
    addChildAt(fresh, at);
    specChildren_[i] = fresh;
    created.push_back(fresh);
    unentered_ = true;
  }
}

std::shared_ptr<DisplayObject> Clip::build(const ChildSpec& placed) {
  std::shared_ptr<DisplayObject> c;
  if (placed.textField) {
    c = std::make_shared<TextField>(runtime_, *placed.textField, placed.name);
  } else {
    if (!runtime_->library().find(placed.symbol)) {
      runtime_->trace("symbol '" + symbol_->name + "': child '" + placed.name + "' names unknown symbol '" +
                      placed.symbol + "'");
      return nullptr;
    }
    // A behaviour's constructor that throws leaves the child out; the trace says what it threw.
    try {
      c = runtime_->create(placed.symbol);
    } catch (const std::exception& e) {
      runtime_->trace("symbol '" + symbol_->name + "': child '" + placed.name + "' (symbol '" + placed.symbol +
                      "') could not be built: " + e.what());
      return nullptr;
    }
  }
  c->name = placed.name;
  c->x = placed.x;
  c->y = placed.y;
  c->scaleX = placed.scaleX;
  c->scaleY = placed.scaleY;
  c->rotation = placed.rotation;
  c->alpha = placed.alpha;
  c->visible = placed.visible;
  c->mouseEnabled = placed.mouseEnabled;
  return c;
}

void Clip::applyMotion(int frame) {
  const auto& placements = symbol_->children;
  for (size_t i = 0; i < placements.size(); ++i) {
    const ChildSpec& placed = placements[i];
    if (placed.motion.empty()) continue;
    auto c = specChildren_[i].lock();
    if (!c || c->parent_ != this) continue;
    // Each property runs between the keyframes that give it; before the first one it holds the
    // placement of the child, after the last one the last value.
    auto value = [&](double base, std::optional<double> Keyframe::*field) {
      int prevFrame = placed.firstFrame;
      double prevValue = base;
      for (const Keyframe& k : placed.motion) {
        if (!(k.*field)) continue;
        if (k.frame <= frame) {
          prevFrame = k.frame;
          prevValue = *(k.*field);
        } else {
          if (k.frame <= prevFrame) return prevValue;
          const double t = double(frame - prevFrame) / double(k.frame - prevFrame);
          return prevValue + (*(k.*field) - prevValue) * t;
        }
      }
      return prevValue;
    };
    c->x = value(placed.x, &Keyframe::x);
    c->y = value(placed.y, &Keyframe::y);
    c->scaleX = value(placed.scaleX, &Keyframe::scaleX);
    c->scaleY = value(placed.scaleY, &Keyframe::scaleY);
    c->rotation = value(placed.rotation, &Keyframe::rotation);
    c->alpha = value(placed.alpha, &Keyframe::alpha);
  }
}

const std::vector<ArtId>& Clip::currentArt() const {
  static const std::vector<ArtId> none;
  const size_t f = static_cast<size_t>(frame_ - 1);
  return f < symbol_->art.size() ? symbol_->art[f] : none;
}

Rect Clip::ownBounds() const { return artBounds_; }

bool Clip::hitsOwn(Point local) const {
  if (hitShape) return hitShape->contains(local);
  if (!(local.x >= hitLeft_ && local.x < hitRight_ && local.y >= hitTop_ && local.y < hitBottom_)) return false;
  if (ownHitExact_) return true;
  for (ArtId id : currentArt())
    if (runtime_->library().art(id).box.contains(local)) return true;
  return false;
}

// ---------------------------------------------------------------------------------------------
// TextField

TextField::TextField(Runtime* runtime, const TextFieldSpec& placed, std::string fieldName)
    : DisplayObject(runtime, std::move(fieldName)), style(placed), text_(placed.text) {}

void TextField::setText(std::string text) {
  if (text == text_) return;
  text_ = std::move(text);
  markChanged();
}

}  // namespace rt
