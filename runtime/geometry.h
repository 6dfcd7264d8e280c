// Plain 2D value types shared by the display tree, the render list and the frontends.
#pragma once
#include <cstdint>
#include <string>

namespace rt {

struct Point {
  double x = 0, y = 0;
};

struct Rect {
  double x = 0, y = 0, w = 0, h = 0;
  bool empty() const { return w <= 0 || h <= 0; }
  bool contains(Point p) const { return p.x >= x && p.x < x + w && p.y >= y && p.y < y + h; }
  bool intersects(const Rect& o) const {
    return !empty() && !o.empty() && x < o.x + o.w && o.x < x + w && y < o.y + o.h && o.y < y + h;
  }
  Rect united(const Rect& o) const;  // bounding box of both; an empty side is ignored
  bool operator==(const Rect&) const = default;
};

// 2D affine transform: [a c tx; b d ty].
struct Affine {
  double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
  static Affine fromPlacement(double x, double y, double scaleX, double scaleY, double rotationDeg);
  Affine operator*(const Affine& rhs) const;  // this applied after rhs
  Point apply(Point p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
  Affine inverted() const;
  Rect mapRect(const Rect& r) const;  // bounding box of the mapped corners
  bool operator==(const Affine&) const = default;
};

// RGBA colour, 8 bits a channel.
struct Color {
  std::uint8_t r = 0, g = 0, b = 0, a = 255;
  static Color fromHex(const std::string& text, bool* ok = nullptr);  // "#rrggbb" or "#rrggbbaa"
  std::string hex() const;                                             // "#rrggbb" (+"aa" when a != 255)
  bool operator==(const Color&) const = default;
};

// The glow filter: the object's picture enlarged and tinted behind it.
struct Glow {
  Color color{255, 230, 120, 255};
  double blur = 8;       // stage units the glow reaches beyond the picture
  double strength = 1;   // opacity multiplier of the glow layer, 0..1
  bool operator==(const Glow&) const = default;
};

}  // namespace rt
