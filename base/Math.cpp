/*
 * Draws fractions from the runtime's generator, seeded lazily per thread, and negates ints without
 * overflow.
 */
#include "base/Math.h"

#include <climits>

#include "platform/Clock.h"
#include "platform/RuntimeRandom.h"

namespace lang {

double Math::random() {
  thread_local bool seeded = false;
  if (!seeded) {
    plat::srand(plat::tickCount());
    seeded = true;
  }
  // The largest step is 32767 / 32768, so 1.0 is not reached.
  return plat::rand() / 32768.0;
}

int Math::abs(int x) { return (x < 0 && x != INT_MIN) ? -x : x; }

}  // namespace lang
