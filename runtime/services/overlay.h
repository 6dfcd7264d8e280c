// Overlays that outside services draw above the stage (house adverts, the rating dialog).
// They are drawn after the stage in stage units and, while they take touches, get the pointer
// before the stage does.
#pragma once
#include <string>
#include <vector>

#include "runtime/geometry.h"
#include "runtime/symbol.h"

namespace rt {

struct OverlayItem {
  enum class Kind { Box, Text, Icon };
  Kind kind = Kind::Box;
  Rect rect;                       // stage units
  Color color{255, 255, 255, 255}; // box fill, text colour, icon colour
  double radius = 0;               // Box: corner radius
  std::string text;                // Text: the text; Icon: the icon's name in the icon set
  double fontSize = 18;
  TextAlign align = TextAlign::Center;
  bool bold = false;
  bool operator==(const OverlayItem&) const = default;  // the same item draws the same picture
};

class Overlay {
 public:
  virtual ~Overlay() = default;
  virtual bool showing() const = 0;
  virtual void items(std::vector<OverlayItem>& out) const = 0;  // back to front
  virtual bool takesTouches() const = 0;  // a full-screen overlay keeps touches from the stage
  virtual bool pointerDown(Point stage) = 0;  // true if the overlay used the touch
};

}  // namespace rt
