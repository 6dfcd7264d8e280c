// The kestrel hanging in the wind above the tower, on the title and end pages: its bob and tilt
// play a few times and then it rests, so a page left alone goes still and costs nothing to show.
#pragma once
#include "runtime/display_object.h"
#include "runtime/symbol.h"

namespace game {

class Hover : public rt::Clip {
 public:
  // Loops of the timeline before it rests on its last frame (the pose of its first).
  static constexpr int kLoops = 3;
  Hover(rt::Runtime& runtime, const rt::Symbol& symbol);

 private:
  int loops_ = 0;
};

void installHover(rt::BehaviourRegistry& registry);

}  // namespace game
