/*
 * Turns key names into touches at the centres of buttons and draws a ring around the focused or
 * hovered one. A key press goes through the runtime's own hit test and pointer calls, so a button
 * that is hidden, off the stage or covered cannot be pressed. The focus lasts only while the
 * pointer stays where the last key left it, so each key action that sets the focus also records
 * the pointer's position.
 */
#include "shell/keyboard.h"

#include <algorithm>
#include <cmath>

#include "runtime/geometry.h"

namespace game {

namespace {

constexpr double kRowUnits = 24;  // centres this close in height read as one row

rt::Point centre(const rt::Rect& r) { return {r.x + r.w / 2, r.y + r.h / 2}; }

bool onScreen(rt::Point p) { return p.x >= 0 && p.y >= 0 && p.x < rt::kStageWidth && p.y < rt::kStageHeight; }

// An ancestor that is invisible or fully transparent hides everything below it, so the whole chain
// up to the root is checked.
bool shownOnStage(const rt::DisplayObject& o) {
  if (!o.onStage()) return false;
  for (const rt::DisplayObject* a = &o; a; a = a->parent())
    if (!a->visible || a->alpha <= 0) return false;
  return true;
}

// A hit test may return a part nested inside the button, so a hit on a descendant counts as a hit
// on the button; a null hit never does.
bool within(const rt::DisplayObject* hit, const rt::DisplayObject& o) {
  for (; hit; hit = hit->parent())
    if (hit == &o) return true;
  return false;
}

// The first object of that name, depth first.
rt::DisplayObject* named(rt::DisplayObject& from, const std::string& name) {
  for (const auto& c : from.children()) {
    if (c->name == name) return c.get();
    if (rt::DisplayObject* found = named(*c, name)) return found;
  }
  return nullptr;
}

// A menu or page slid down onto the stage, with the menu it stands on: each is shown at y 0 and
// hidden above the stage (its pages hang above it too, so its bounds say nothing).
bool slidDown(const rt::DisplayObject* o) {
  // The root's own y is left out of the test. The limit is half a stage height, so a menu still
  // sliding counts as down once it is past halfway.
  if (!o || !shownOnStage(*o)) return false;
  for (const rt::DisplayObject* a = o; a && a->parent(); a = a->parent())
    if (a->y < -rt::kStageHeight / 2) return false;
  return true;
}

// Four boxes laid outside the rectangle. The top and bottom ones cover the corners and the sides
// do not, so a translucent colour is never painted twice. For a 100 by 40 rectangle and width 3,
// the top is 106 by 3 and each side 3 by 40.
void ring(std::vector<rt::OverlayItem>& out, const rt::Rect& r, double width, rt::Color color) {
  auto box = [&](double x, double y, double w, double h) {
    rt::OverlayItem item;
    item.rect = {x, y, w, h};
    item.color = color;
    out.push_back(item);
  };
  box(r.x - width, r.y - width, r.w + 2 * width, width);
  box(r.x - width, r.y + r.h, r.w + 2 * width, width);
  box(r.x - width, r.y, width, r.h);
  box(r.x + r.w, r.y, width, r.h);
}

rt::Rect grown(const rt::Rect& r, double by) { return {r.x - by, r.y - by, r.w + 2 * by, r.h + 2 * by}; }

}  // namespace

// The covers are kept as plain pointers, so they must live as long as they are attached here. The
// old focus is dropped because it belongs to the previous runtime's stage.
void KeyboardLayer::attach(rt::Runtime* runtime, std::vector<rt::Overlay*> covers) {
  runtime_ = runtime;
  covers_ = std::move(covers);
  focus_.reset();
}

bool KeyboardLayer::covered() const {
  return std::any_of(covers_.begin(), covers_.end(), [](rt::Overlay* o) { return o && o->showing() && o->takesTouches(); });
}

std::vector<rt::DisplayObject*> KeyboardLayer::touchables() const {
  std::vector<rt::DisplayObject*> found;
  if (!runtime_ || !runtime_->root()) return found;
  std::vector<rt::DisplayObject*> todo = {runtime_->root()};
  while (!todo.empty()) {
    rt::DisplayObject* o = todo.back();
    todo.pop_back();
    // Skips the whole subtree, since nothing under an invisible object can be touched.
    if (!o->visible) continue;
    if (o->buttonMode && shownOnStage(*o)) {
      const rt::Point c = centre(o->stageBounds());
      if (onScreen(c) && within(runtime_->hitTest(c.x, c.y), *o)) found.push_back(o);
    }
    for (const auto& child : o->children()) todo.push_back(child.get());
  }
  std::sort(found.begin(), found.end(), [](rt::DisplayObject* a, rt::DisplayObject* b) {
    const rt::Point ca = centre(a->stageBounds()), cb = centre(b->stageBounds());
    // Rows are fixed bands of 24 units: centres at y 30 and 47 both fall in band 1 and are ordered
    // by x, while y 50 is in band 2. Comparing the distance between two centres instead would not
    // give the consistent order that std::sort requires.
    const double ra = std::floor(ca.y / kRowUnits), rb = std::floor(cb.y / kRowUnits);
    return ra != rb ? ra < rb : ca.x < cb.x;
  });
  return found;
}

// Returns null without clearing the focus when the pointer has moved, so callers must take null as
// "no ring", not as "nothing remembered".
rt::DisplayObject* KeyboardLayer::focused() const {
  rt::DisplayObject* o = focus_.get();
  if (!o || !runtime_ || !shownOnStage(*o)) return nullptr;
  const rt::Point p = runtime_->pointer();
  if (p.x != pointerAtKey_.x || p.y != pointerAtKey_.y) return nullptr;  // the pointer took over
  return o;
}

bool KeyboardLayer::press(rt::DisplayObject* o) {
  if (!o || !runtime_ || !shownOnStage(*o)) return false;
  const rt::Point c = centre(o->stageBounds());
  if (!onScreen(c) || !within(runtime_->hitTest(c.x, c.y), *o)) return false;
  runtime_->pointerDown(c.x, c.y);
  runtime_->pointerUp(c.x, c.y);
  // Records the spot of the touch just made, so that focused() does not mistake it for the player
  // using the pointer.
  pointerAtKey_ = c;
  return true;
}

// Needs a runtime with a root, which key() has checked. Once an open page or menu is found, the
// result of pressing its close button is final: if that button is missing or out of reach, the
// answer is false and no menu is opened instead.
bool KeyboardLayer::escape() {
  rt::DisplayObject* root = runtime_->root();
  // The topmost first: a page over a menu, then the menu itself.
  for (const char* page : {"creditsbg", "insbg"}) {
    for (const char* menu : {"menubg1", "menubg"}) {
      rt::DisplayObject* m = root->child(menu);
      rt::DisplayObject* p = m ? m->child(page) : nullptr;
      if (slidDown(p)) {
        rt::DisplayObject* close = named(*p, page == std::string("creditsbg") ? "creditsclose" : "insclose");
        return press(close ? close->child("mc") : nullptr);
      }
    }
  }
  for (const char* menu : {"menubg", "menubg1"}) {
    rt::DisplayObject* m = root->child(menu);
    if (slidDown(m)) return press(m->child("closebtn"));
  }
  // Both openers are tried, and press() refuses the one that cannot be touched on the current
  // screen.
  for (const char* opener : {"menubtn", "menubtn1"})
    if (press(root->child(opener))) return true;
  return false;
}

bool KeyboardLayer::moveFocus(int step) {
  const std::vector<rt::DisplayObject*> list = touchables();
  if (list.empty()) {
    focus_.reset();
    return false;
  }
  auto at = std::find(list.begin(), list.end(), focused());
  const long n = static_cast<long>(list.size());
  // With no visible focus, Tab starts at the first button and Shift+Tab at the last. Adding n
  // keeps the remainder from going negative: in a list of 5, stepping back from index 0 gives (0 -
  // 1 + 5) % 5 = 4.
  long next = at == list.end() ? (step > 0 ? 0 : n - 1) : ((at - list.begin()) + step + n) % n;
  focus_.reset(list[static_cast<size_t>(next)]);
  pointerAtKey_ = runtime_->pointer();
  runtime_->markChanged();
  return true;
}

bool KeyboardLayer::key(const std::string& name) {
  if (!runtime_ || !runtime_->root() || covered()) return false;
  rt::DisplayObject* root = runtime_->root();
  if (name == "escape") return escape();
  if (name == "left" || name == "arrowleft") return press(root->child("Left_btn"));
  if (name == "right" || name == "arrowright") return press(root->child("Right_btn"));
  if (name == "tab") return moveFocus(1);
  if (name == "shift+tab") return moveFocus(-1);
  if (name == "return" || name == "enter" || name == "keypad enter" || name == "space" || name == " ") {
    rt::DisplayObject* o = focused();
    if (!press(o)) return false;
    focus_.reset(o);  // the ring stays on what was pressed, while it is still there
    return true;
  }
  return false;
}

// True whenever a game is attached, even if items() then has nothing to draw.
bool KeyboardLayer::showing() const { return runtime_ && runtime_->root(); }

void KeyboardLayer::items(std::vector<rt::OverlayItem>& out) const {
  if (!showing()) return;
  if (rt::DisplayObject* o = focused()) {
    // The accent ring runs from 3 to 6 units outside the button's bounds and the dark one from 6
    // to 9, so they touch without overlapping.
    const rt::Rect r = grown(o->stageBounds(), 3);
    ring(out, grown(r, 3), 3, {20, 26, 43, 255});   // a dark edge, so the ring reads on light art too
    ring(out, r, 3, {255, 196, 107, 255});          // the game's accent
    return;
  }
  if (!hoverLook_ || covered()) return;
  // The hovered object may be a part of a button, so the nearest button-like ancestor gets the
  // look.
  for (rt::DisplayObject* o = runtime_->hovered(); o; o = o->parent())
    if (o->buttonMode) {
      ring(out, grown(o->stageBounds(), 2), 2, {255, 255, 255, 150});
      return;
    }
}

}  // namespace game
