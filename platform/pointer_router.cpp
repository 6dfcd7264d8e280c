/*
 * Walks the overlays from the top down on a press and gives the stage only what none of them
 * keeps; captured_ carries that decision from the press to its release.
 */
#include "platform/pointer_router.h"

namespace platform {

bool PointerRouter::route(rt::Runtime& runtime, const std::vector<rt::Overlay*>& overlays, Kind kind, rt::Point p) {
  switch (kind) {
    case Kind::Down:
      for (auto it = overlays.rbegin(); it != overlays.rend(); ++it) {
        rt::Overlay* o = *it;
        if (!o || !o->showing()) continue;
        const bool used = o->pointerDown(p);
        // An overlay that neither uses the press nor takes touches lets it fall through to the
        // next one below.
        if (used || o->takesTouches()) {
          captured_ = true;
          return true;
        }
      }
      runtime.pointerDown(p.x, p.y);
      return false;
    case Kind::Move:
      if (!captured_) runtime.pointerMove(p.x, p.y);
      return false;
    case Kind::Up:
      if (captured_) {
        captured_ = false;
        return false;
      }
      runtime.pointerUp(p.x, p.y);
      return false;
  }
  return false;
}

}  // namespace platform
