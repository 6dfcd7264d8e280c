// The contrast of two colours as the art direction measures it (relative luminance, 3:1 and up
// for a picture against what lies behind it).
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "runtime/geometry.h"

namespace scene_art {

inline double luminance(rt::Color c) {
  auto channel = [](std::uint8_t v) {
    const double s = v / 255.0;
    return s <= 0.03928 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * channel(c.r) + 0.7152 * channel(c.g) + 0.0722 * channel(c.b);
}

inline double contrast(rt::Color a, rt::Color b) {
  const double la = luminance(a), lb = luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

}  // namespace scene_art
