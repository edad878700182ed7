#include <gtest/gtest.h>

#include <thread>

#include "platform/PeriodicTimer.h"

// Only the event's logic is pinned; the period's accuracy is the system's.
TEST(PeriodicTimer, TheEventIsAutoReset) {
  plat::PeriodicTimer timer(1000000);  // never fires within the test
  ASSERT_TRUE(timer.running());
  EXPECT_FALSE(timer.wait(0));
  timer.signal();
  EXPECT_TRUE(timer.wait(0));
  EXPECT_FALSE(timer.wait(0)) << "reset by the wait that saw it";
  timer.signal();
  timer.signal();
  EXPECT_TRUE(timer.wait(10));
  EXPECT_FALSE(timer.wait(1)) << "two signals before a wait are one";
}

TEST(PeriodicTimer, ASignalFromAnotherThreadEndsAWait) {
  plat::PeriodicTimer timer(1000000);
  std::thread other([&timer] { timer.signal(); });
  EXPECT_TRUE(timer.wait(60000));
  other.join();
}

TEST(PeriodicTimer, TheTimerSetsTheEventEveryPeriod) {
  plat::PeriodicTimer timer(1);
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(timer.wait(60000)) << "signal " << i;
}

TEST(PeriodicTimer, DestroyingItStopsTheTimerThread) {
  for (int i = 0; i < 20; ++i) plat::PeriodicTimer timer(1);  // each joins its thread
}
