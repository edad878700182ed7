/*
 * Wraps two glibc heap calls that are left out under other C libraries, while the atomic count of
 * give-backs advances everywhere.
 */
#include "platform/FreeMemory.h"

#include <atomic>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace plat {
namespace {
std::atomic<int> gGiveBacks{0};
}

void giveBackFreeMemory() {
  gGiveBacks.fetch_add(1, std::memory_order_relaxed);
#if defined(__GLIBC__)
  malloc_trim(0);
#endif
}

int freeMemoryGiveBacks() { return gGiveBacks.load(std::memory_order_relaxed); }

void shareHeapArenas() {
#if defined(__GLIBC__)
  mallopt(M_ARENA_MAX, 2);
#endif
}

}  // namespace plat
