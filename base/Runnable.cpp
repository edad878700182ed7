/*
 * Matches only its own name; ObjectRunnable combines this with its Base's test.
 */
#include "base/Runnable.h"

namespace lang {

bool Runnable::instanceOf(const char* name) const { return classNameIs(name, className()); }

}  // namespace lang
