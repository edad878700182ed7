#pragma once
#include "base/Object.h"

namespace lang {

// A boxed int; card values live in Vectors as Integers. value is read directly.
class Integer : public Object {
 public:
  explicit Integer(int v) : value(v) {}

  int hashCode() const override { return value; }
  // True for another Integer of the same value.
  bool equals(Object* other) const override;
  bool instanceOf(const char* className) const override;
  static const char* className() { return "Integer"; }

  int value;
};

}  // namespace lang
