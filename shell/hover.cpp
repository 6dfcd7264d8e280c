/*
 * Plays the clip's timeline three times and then leaves it at rest: a script on the last frame
 * counts arrivals and stops the clip on the third.
 */
#include "shell/hover.h"

#include <memory>

namespace game {

Hover::Hover(rt::Runtime& runtime, const rt::Symbol& symbol) : rt::Clip(runtime, symbol) {
  addFrameScript(totalFrames(), [this] {
    if (++loops_ >= kLoops) stop();
  });
}

void installHover(rt::BehaviourRegistry& registry) {
  registry.add("Hover", {[](rt::Runtime& runtime, const rt::Symbol& symbol) -> std::shared_ptr<rt::Clip> {
                           return std::make_shared<Hover>(runtime, symbol);
                         },
                         {}});
}

}  // namespace game
