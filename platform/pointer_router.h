// The one pointer of the game between the overlays and the stage, as the window routes it: the
// topmost overlay that shows gets a press first, and one that uses it or takes touches keeps the
// press, its moves and its release from the stage. The scenario runner's replay routes the same.
#pragma once
#include <vector>

#include "runtime/runtime.h"
#include "runtime/services/overlay.h"

namespace platform {

class PointerRouter {
 public:
  enum class Kind { Down, Move, Up };
  // `overlays` bottom first, as drawn. True when an overlay took the press (it is drawn anew).
  bool route(rt::Runtime& runtime, const std::vector<rt::Overlay*>& overlays, Kind kind, rt::Point p);
  bool captured() const { return captured_; }

 private:
  bool captured_ = false;  // the press went to an overlay: its moves and release do too
};

}  // namespace platform
