/*
 * Writes the failed check out before asking, so its text is already there while the question
 * waits.
 */
#include "base/Assert.h"

#include "platform/Debug.h"

namespace lang {

void assertFailed(const char* expression) {
  plat::debugOutput("ASSERT FAILED");
  plat::debugOutput(expression);
  if (plat::askAssert(expression) == plat::AssertAnswer::Cancel) plat::debugBreak();
}

}  // namespace lang
