#pragma once
#include "base/Object.h"

namespace lang {

class Dimension : public Object {
 public:
  static const char* className() { return "Dimension"; }

  Dimension() = default;
  Dimension(int w, int h) : width(w), height(h) {}
  // A copy is a new object: only the sizes travel, never the monitor or the count.
  Dimension(const Dimension& o) : Object(), width(o.width), height(o.height) {}
  Dimension& operator=(const Dimension& o) {
    width = o.width;
    height = o.height;
    return *this;
  }

  bool instanceOf(const char* name) const override;

  int width = 0;
  int height = 0;
};

}  // namespace lang
