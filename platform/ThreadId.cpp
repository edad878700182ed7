#include "platform/ThreadId.h"

#include <atomic>

namespace plat {
namespace {
std::atomic<uint32_t> gNextThreadId{1};
}

uint32_t currentThreadId() {
  // Handed out on first use instead of derived from the kernel's id, so an id is never
  // reused while the process runs (a monitor owner must not be mistaken for a newcomer).
  thread_local uint32_t id = 0;
  if (id == 0) {
    do {
      id = gNextThreadId.fetch_add(1, std::memory_order_relaxed);
    } while (id == 0);
  }
  return id;
}

}  // namespace plat
