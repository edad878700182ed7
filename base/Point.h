#pragma once
#include "base/Object.h"

namespace lang {

class Point : public Object {
 public:
  static const char* className() { return "Point"; }

  Point() = default;
  Point(int px, int py) : x(px), y(py) {}
  // A copy is a new object: only the coordinates travel, never the monitor or the count.
  Point(const Point& o) : Object(), x(o.x), y(o.y) {}
  Point& operator=(const Point& o) {
    x = o.x;
    y = o.y;
    return *this;
  }

  bool instanceOf(const char* name) const override;

  int x = 0;
  int y = 0;
};

}  // namespace lang
