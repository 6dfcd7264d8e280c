// Labels in the overlays of the local services (house adverts, the rating dialog). The painters
// lay a text out from the top of its box, so a label meant to sit in the middle of a button is
// given a box one line high, centred in the button.
#pragma once
#include "runtime/geometry.h"

namespace platform {

// A line of the game's font (DejaVu Sans) is about 1.17 of its size high.
inline constexpr double kLineHeightPerSize = 1.17;

inline rt::Rect centredLineBox(const rt::Rect& r, double fontSize) {
  const double line = fontSize * kLineHeightPerSize;
  return {r.x, r.y + (r.h - line) / 2, r.w, line};
}

}  // namespace platform
