/*
 * Answers type queries by class name, deferring other names to Object.
 */
#include "base/InputStream.h"

namespace lang {

bool InputStream::instanceOf(const char* name) const {
  return classNameIs(name, className()) || Object::instanceOf(name);
}

}  // namespace lang
