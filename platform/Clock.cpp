/*
 * Supplies a wrapping 32-bit millisecond counter and a UTC text stamp. Both tick functions ask the
 * replaceable test clock first and fall back to the monotonic clock, while the stamp reads the
 * wall clock.
 */
#include "platform/Clock.h"

#include <ctime>
#include <mutex>

namespace plat {
namespace {

std::mutex gClockMutex;
std::function<uint32_t()> gTestClock;

uint32_t monotonicMilliseconds() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  const uint64_t ms = static_cast<uint64_t>(ts.tv_sec) * 1000u + static_cast<uint64_t>(ts.tv_nsec) / 1000000u;
  return static_cast<uint32_t>(ms);  // wraps every 49.7 days, like the original tick count
}

}  // namespace

uint32_t tickCount() {
  {
    // The replacement runs under this lock, so it must not call tickCount or setClockForTests: the
    // mutex is not recursive.
    std::lock_guard<std::mutex> lock(gClockMutex);
    if (gTestClock) return gTestClock();
  }
  return monotonicMilliseconds();
}

uint32_t timeGetTime() { return tickCount(); }

std::string utcStamp() {
  const time_t now = time(nullptr);
  tm parts{};
  gmtime_r(&now, &parts);
  char text[32];
  strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &parts);
  return text;
}

void setClockForTests(std::function<uint32_t()> clock) {
  std::lock_guard<std::mutex> lock(gClockMutex);
  gTestClock = std::move(clock);
}

}  // namespace plat
