/*
 * Matches a name against Event first, then its base class.
 */
#include "base/Event.h"

namespace lang {

bool Event::instanceOf(const char* name) const {
  return classNameIs(name, className()) || Object::instanceOf(name);
}

}  // namespace lang
