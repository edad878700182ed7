/*
 * Plain value types for pixel geometry; the rectangle operations return new values and treat right
 * and bottom as exclusive edges.
 */
#pragma once
#include <algorithm>

namespace plat {

// A rectangle of pixels: covers x <= px < x + w, y <= py < y + h.
struct IntRect {
  int x = 0, y = 0, w = 0, h = 0;

  int right() const { return x + w; }
  int bottom() const { return y + h; }
  bool empty() const { return w <= 0 || h <= 0; }
  bool contains(int px, int py) const { return px >= x && py >= y && px < x + w && py < y + h; }
  IntRect intersected(const IntRect& o) const {
    const int l = std::max(x, o.x), t = std::max(y, o.y);
    const int r = std::min(right(), o.right()), b = std::min(bottom(), o.bottom());
    // Rectangles that only touch share no pixel, so the result is the all-zero rectangle, wherever
    // they lie.
    if (r <= l || b <= t) return {};
    return {l, t, r - l, b - t};
  }
  IntRect united(const IntRect& o) const {
    // An empty rectangle adds nothing; otherwise its position would stretch the result. If both
    // are empty, o is returned.
    if (empty()) return o;
    if (o.empty()) return *this;
    const int l = std::min(x, o.x), t = std::min(y, o.y);
    return {l, t, std::max(right(), o.right()) - l, std::max(bottom(), o.bottom()) - t};
  }
  IntRect translated(int dx, int dy) const { return {x + dx, y + dy, w, h}; }
  bool operator==(const IntRect&) const = default;
};

struct IntPoint {
  int x = 0, y = 0;
  bool operator==(const IntPoint&) const = default;
};

}  // namespace plat
