/*
 * Matches a name against Dimension first, then against its base class.
 */
#include "base/Dimension.h"

namespace lang {

bool Dimension::instanceOf(const char* name) const {
  return classNameIs(name, className()) || Object::instanceOf(name);
}

}  // namespace lang
