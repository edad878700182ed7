/*
 * Compares boxed ints by value; the cast goes by class name, so null or another type is unequal.
 */
#include "base/Integer.h"

namespace lang {

bool Integer::equals(Object* other) const {
  const Integer* i = cast<Integer>(other);
  return i != nullptr && i->value == value;
}

bool Integer::instanceOf(const char* name) const {
  return classNameIs(name, className()) || Object::instanceOf(name);
}

}  // namespace lang
