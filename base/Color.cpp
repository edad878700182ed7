/*
 * Defines the shared colours and equality by value, alpha included; null or an object that is not
 * a Color compares unequal.
 */
#include "base/Color.h"

namespace lang {

const Color Color::black(0, 0, 0);
const Color Color::white(255, 255, 255);
const Color Color::yellow(255, 255, 0);

bool Color::equals(Object* other) const {
  if (!other || !other->instanceOf(className())) return false;
  return static_cast<const Color*>(other)->value == value;
}

bool Color::instanceOf(const char* name) const {
  return classNameIs(name, className()) || Object::instanceOf(name);
}

}  // namespace lang
