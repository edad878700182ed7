/*
 * Type test shared by the byte sinks; other names go to Object.
 */
#include "base/OutputStream.h"

namespace lang {

bool OutputStream::instanceOf(const char* name) const {
  return classNameIs(name, className()) || Object::instanceOf(name);
}

}  // namespace lang
