/*
 * Turns display objects into buttons and back by setting their look and replacing their listeners.
 */
#include "runtime/button.h"

namespace rt {

void armButton(DisplayObject* object, EventType type, std::function<void()> handler) {
  armButton(object, type, Listener{[handler = std::move(handler)](Event&) { handler(); }});
}

void armButton(DisplayObject* object, EventType type, Listener handler) {
  if (!object) return;
  object->buttonMode = true;
  object->tabEnabled = false;
  // Without this, arming an object twice for one type would run both handlers.
  object->offAll(type);
  object->on(type, std::move(handler));
}

void disarmButton(DisplayObject* object, EventType type) {
  if (!object) return;
  object->offAll(type);
  object->buttonMode = false;
}

}  // namespace rt
