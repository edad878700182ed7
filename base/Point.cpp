/*
 * Type test for coordinate pairs, falling back to Object's name.
 */
#include "base/Point.h"

namespace lang {

bool Point::instanceOf(const char* name) const {
  return classNameIs(name, className()) || Object::instanceOf(name);
}

}  // namespace lang
