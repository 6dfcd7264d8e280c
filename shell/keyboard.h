// The keyboard of a desktop player, laid over the game's one pointer: it presses what a touch would
// press, so every rule of the game holds as it does for a touch (the input lock, a hidden arrow, a
// menu's backdrop over the room). The buttons themselves stay out of the runtime's keyboard focus
// order; this layer keeps its own.
//
//   Escape      closes the topmost of an overlay page, the in-game or title menu; else opens the
//               screen's menu
//   Left, Right press the room arrows
//   Tab         moves the focus ring through what can be touched on the screen (Shift+Tab back),
//               in reading order; Enter or Space presses the focused one
//
// As an overlay it draws the focus ring and, under a mouse, the hover look of the button beneath
// the pointer. The ring hides once the pointer is used again.
#pragma once
#include <string>
#include <vector>

#include "runtime/display_object.h"
#include "runtime/runtime.h"
#include "runtime/services/overlay.h"

namespace game {

class KeyboardLayer : public rt::Overlay {
 public:
  // The runtime of the game being played; null when none. Overlays in `covers` that take touches
  // (a full-screen advert, the rating dialog) keep the keys from the stage, as they keep touches.
  void attach(rt::Runtime* runtime, std::vector<rt::Overlay*> covers = {});
  // A key-down by name: "escape", "left" or "arrowleft", "right" or "arrowright", "tab",
  // "shift+tab", "return", "enter", "keypad enter", "space" or " ". false for any other key, and
  // when the key found nothing to press.
  bool key(const std::string& name);
  // The look of the button under a hovering pointer (a mouse; a touch screen has none).
  void setHoverLook(bool on) { hoverLook_ = on; }

  // What can be touched on the screen now, in reading order: button-like objects shown on the
  // stage whose centre a touch would reach.
  std::vector<rt::DisplayObject*> touchables() const;
  rt::DisplayObject* focused() const;  // null when the ring is not shown

  bool showing() const override;
  void items(std::vector<rt::OverlayItem>& out) const override;
  bool takesTouches() const override { return false; }
  bool pointerDown(rt::Point) override { return false; }

 private:
  bool covered() const;
  bool press(rt::DisplayObject* o);  // a touch at its centre, when that would reach it
  bool escape();
  bool moveFocus(int step);

  rt::Runtime* runtime_ = nullptr;
  std::vector<rt::Overlay*> covers_;
  rt::Ref<rt::DisplayObject> focus_;
  rt::Point pointerAtKey_{-1, -1};
  bool hoverLook_ = false;
};

}  // namespace game
