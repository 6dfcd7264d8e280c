// Input and per-frame events of the display tree.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>

namespace rt {

class DisplayObject;

enum class EventType {
  Press,       // pointer down on the object (bubbles)
  Tap,         // pointer down and up on the same object (bubbles)
  Release,     // pointer up over the object (bubbles)
  Move,        // pointer moved over the object (bubbles)
  StageRelease,// pointer up anywhere; heard by listeners on the stage only
  StagePress,  // pointer down anywhere, before the press reaches an object; stage listeners only
  StageMove,   // pointer moved anywhere; heard by listeners on the stage only
  EnterFrame,  // every timeline frame (every second tick), for any object in the tree
};

struct Event {
  EventType type{};
  std::weak_ptr<DisplayObject> target;         // the object that was hit (stage events: the stage)
  std::weak_ptr<DisplayObject> currentTarget;  // the object whose listener runs now
  double stageX = 0, stageY = 0;               // pointer position in stage units
  bool propagationStopped = false;
  void stopPropagation() { propagationStopped = true; }
};

using Listener = std::function<void(Event&)>;
using ListenerId = std::uint64_t;

}  // namespace rt
