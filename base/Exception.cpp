/*
 * Gives an exception's message as its text and answers its class-name test.
 */
#include "base/Exception.h"

namespace lang {

String Exception::toString() const { return message; }

bool Exception::instanceOf(const char* name) const {
  return classNameIs(name, className()) || Object::instanceOf(name);
}

}  // namespace lang
