// Rectangles, affine transforms and colours of the display tree.
#include "runtime/geometry.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace rt {

// A rectangle with no width or height adds nothing, so an empty one at 0,0 cannot stretch the
// result toward the origin. When both are empty, this one comes back unchanged.
Rect Rect::united(const Rect& o) const {
  if (o.empty()) return *this;
  if (empty()) return o;
  const double left = std::min(x, o.x), top = std::min(y, o.y);
  const double right = std::max(x + w, o.x + o.w), bottom = std::max(y + h, o.y + o.h);
  return {left, top, right - left, bottom - top};
}

Affine Affine::fromPlacement(double x, double y, double scaleX, double scaleY, double rotationDeg) {
  // Most objects are not rotated: skip the trigonometry for them, it is the costly part.
  if (rotationDeg == 0) return {scaleX, 0, 0, scaleY, x, y};
  const double rad = rotationDeg * std::numbers::pi / 180.0;
  const double cs = std::cos(rad), sn = std::sin(rad);
  // Scale acts first, then rotation, then the move to x, y. At 90 degrees with scaleX 2 the local
  // point (1, 0) lands at about (0, 2) from x, y.
  return {cs * scaleX, sn * scaleX, -sn * scaleY, cs * scaleY, x, y};
}

// The order matters: in parent * local, a point goes through local first.
Affine Affine::operator*(const Affine& r) const {
  return {a * r.a + c * r.b,        b * r.a + d * r.b,        a * r.c + c * r.d,
          b * r.c + d * r.d,        a * r.tx + c * r.ty + tx, b * r.tx + d * r.ty + ty};
}

Affine Affine::inverted() const {
  const double det = a * d - b * c;
  if (det == 0 || !std::isfinite(det)) {
    // A zero-scale object has no inside: every mapped point is NaN, so nothing falls in any box.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    return {0, 0, 0, 0, nan, nan};
  }
  const double ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
  // The offset is the inverse linear part applied to (-tx, -ty), so the point (tx, ty) maps back
  // to (0, 0).
  return {ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty)};
}

// All four corners are needed, since rotation or a negative scale can make any of them the
// leftmost or topmost. A 10 by 20 box at the origin turned 90 degrees becomes about {-20, 0, 20,
// 10}.
Rect Affine::mapRect(const Rect& r) const {
  const Point p[4] = {apply({r.x, r.y}), apply({r.x + r.w, r.y}), apply({r.x, r.y + r.h}),
                      apply({r.x + r.w, r.y + r.h})};
  double left = p[0].x, right = p[0].x, top = p[0].y, bottom = p[0].y;
  for (const Point& q : p) {
    left = std::min(left, q.x);
    right = std::max(right, q.x);
    top = std::min(top, q.y);
    bottom = std::max(bottom, q.y);
  }
  return {left, top, right - left, bottom - top};
}

namespace {
int hexDigit(char ch) {
  if (ch >= '0' && ch <= '9') return ch - '0';
  if (ch >= 'a' && ch <= 'f') return ch - 'a' + 10;
  if (ch >= 'A' && ch <= 'F') return ch - 'A' + 10;
  return -1;
}
}  // namespace

// Malformed text gives the default opaque black, so only `ok` tells it from a real black.
Color Color::fromHex(const std::string& text, bool* ok) {
  Color out;
  if (ok) *ok = false;
  std::string_view s = text;
  if (!s.empty() && s.front() == '#') s.remove_prefix(1);
  if (s.size() != 6 && s.size() != 8) return out;
  std::uint8_t channel[4] = {0, 0, 0, 255};
  for (size_t i = 0; i < s.size(); i += 2) {
    const int hi = hexDigit(s[i]), lo = hexDigit(s[i + 1]);
    if (hi < 0 || lo < 0) return out;
    // Two digits make one channel: "1f" is 1 * 16 + 15 = 31. Without an alpha pair channel[3]
    // stays 255.
    channel[i / 2] = static_cast<std::uint8_t>(hi * 16 + lo);
  }
  out = {channel[0], channel[1], channel[2], channel[3]};
  if (ok) *ok = true;
  return out;
}

std::string Color::hex() const {
  static constexpr char digits[] = "0123456789abcdef";
  std::string out = "#";
  auto put = [&](std::uint8_t v) {
    out += digits[v >> 4];
    out += digits[v & 15];
  };
  put(r);
  put(g);
  put(b);
  // Leaving out an opaque alpha loses nothing, as fromHex fills in 255 again.
  if (a != 255) put(a);
  return out;
}

}  // namespace rt
