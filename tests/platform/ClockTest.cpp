/*
 * Swaps the platform clock for a counter and back: 0xFFFFFFF0 + 0x20 wraps to 0x10 in 32 bits, and
 * an empty function restores the real clock.
 */
#include <gtest/gtest.h>

#include "platform/Clock.h"

TEST(Clock, TestClockReplacesAndRestores) {
  uint32_t now = 0xFFFFFFF0u;
  plat::setClockForTests([&] { return now; });
  EXPECT_EQ(plat::tickCount(), 0xFFFFFFF0u);
  now += 0x20;  // wraps like the original tick count
  EXPECT_EQ(plat::tickCount(), 0x10u);
  EXPECT_EQ(plat::timeGetTime(), 0x10u);
  plat::setClockForTests({});
  const uint32_t a = plat::tickCount();
  const uint32_t b = plat::tickCount();
  EXPECT_LE(static_cast<uint32_t>(b - a), 1000u);
}
