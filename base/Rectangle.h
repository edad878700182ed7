#pragma once
#include "base/Object.h"

namespace lang {

// Covers x <= px < x + width, y <= py < y + height; a width or height of 0 or
// less is empty. Edges are computed in 64 bits, so rectangles near the int
// limits never overflow.
class Rectangle : public Object {
 public:
  static const char* className() { return "Rectangle"; }

  Rectangle() = default;
  Rectangle(int px, int py, int w, int h) : x(px), y(py), width(w), height(h) {}
  // A copy is a new object: only the four fields travel, never the monitor or the count.
  Rectangle(const Rectangle& o) : Object(), x(o.x), y(o.y), width(o.width), height(o.height) {}
  Rectangle& operator=(const Rectangle& o) {
    setBounds(o.x, o.y, o.width, o.height);
    return *this;
  }

  void setBounds(int px, int py, int w, int h) {
    x = px;
    y = py;
    width = w;
    height = h;
  }
  bool isEmpty() const { return width <= 0 || height <= 0; }
  bool contains(int px, int py) const;
  void translate(int dx, int dy);
  // Smallest rectangle holding both. An empty rectangle is not skipped: start a union from a real one.
  void add(const Rectangle& r);
  // The common part; all four fields become 0 when nothing is shared.
  void intersect(const Rectangle& r);
  // Whether both are non-empty and share at least one point.
  bool intersects(const Rectangle& r) const;

  int hashCode() const override;
  bool equals(Object* other) const override;
  bool instanceOf(const char* name) const override;

  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
};

}  // namespace lang
