// A display object as a button: the pointer shows it can be pressed, it stays out of the keyboard's
// focus order, and one handler answers one kind of event. Every screen, hotspot and puzzle of the
// game arms its buttons this way.
#pragma once

#include <functional>

#include "runtime/display_object.h"

namespace rt {

// The button look, out of keyboard focus, and `handler` as the only listener of `type`; nothing for
// a missing object.
void armButton(DisplayObject* object, EventType type, std::function<void()> handler);
// The same for a handler that reads the event (its target, its stage point).
void armButton(DisplayObject* object, EventType type, Listener handler);
// The listeners of `type` taken away, and the button look with them.
void disarmButton(DisplayObject* object, EventType type);

}  // namespace rt
