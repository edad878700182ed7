/*
 * Seeds and steps a separate generator state per thread.
 */
#include "platform/RuntimeRandom.h"

namespace plat {
namespace {

thread_local uint32_t tState = 1;

}  // namespace

void srand(uint32_t seed) { tState = seed; }

int rand() {
  tState = tState * 214013u + 2531011u;
  // State 1 steps to 2745024, which gives 41.
  return static_cast<int>((tState >> 16) & 0x7FFFu);
}

}  // namespace plat
