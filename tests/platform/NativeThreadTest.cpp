/*
 * Checks starting detached threads, the hook that makes starts fail, and sleeping. Detached
 * threads cannot be joined, so the tests learn of their work through a counting latch or an atomic
 * counter passed as the argument.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>

#include "platform/NativeThread.h"

namespace {

struct Latch {
  std::mutex m;
  std::condition_variable cv;
  int count = 0;
  void arrive() {
    std::lock_guard<std::mutex> lock(m);
    ++count;
    // Notifying under the lock keeps the waiter from returning, and a latch on its stack from
    // being destroyed, before the call is done.
    cv.notify_all();
  }
  bool waitFor(int n) {
    std::unique_lock<std::mutex> lock(m);
    // The count is checked before sleeping, so arrivals that came earlier are not missed; after
    // ten seconds the wait gives up and returns false.
    return cv.wait_for(lock, std::chrono::seconds(10), [&] { return count >= n; });
  }
};

}  // namespace

TEST(NativeThread, RunsTheProcedureWithItsArgument) {
  Latch latch;
  for (int i = 0; i < 8; ++i) {
    ASSERT_TRUE(plat::startDetachedThread([](void* p) { static_cast<Latch*>(p)->arrive(); }, &latch));
  }
  EXPECT_TRUE(latch.waitFor(8));
}

TEST(NativeThread, RefusedStartNeverRunsTheProcedure) {
  std::atomic<int> runs{0};
  plat::failThreadStartsForTests(true);
  const bool started =
      plat::startDetachedThread([](void* p) { ++*static_cast<std::atomic<int>*>(p); }, &runs);
  // The hook is global, so it is switched off before the checks and later tests can start threads
  // again.
  plat::failThreadStartsForTests(false);
  EXPECT_FALSE(started);
  // Gives a thread started by mistake time to show up in the counter.
  plat::sleepMilliseconds(20);
  EXPECT_EQ(runs.load(), 0);
}

TEST(NativeThread, SleepSuspendsAtLeastTheTimeAsked) {
  const auto before = std::chrono::steady_clock::now();
  plat::sleepMilliseconds(30);
  EXPECT_GE(std::chrono::steady_clock::now() - before, std::chrono::milliseconds(30));
  plat::sleepMilliseconds(0);  // only yields
  plat::sleepMilliseconds(-5);
}
