/*
 * Checks that a thread's id is nonzero, repeats within the thread and differs from those of eight
 * others.
 */
#include <gtest/gtest.h>

#include <set>
#include <thread>
#include <vector>

#include "platform/ThreadId.h"

TEST(ThreadId, NonZeroStableAndDistinctPerThread) {
  const uint32_t mine = plat::currentThreadId();
  EXPECT_NE(mine, 0u);
  EXPECT_EQ(plat::currentThreadId(), mine);
  std::vector<uint32_t> ids(8);
  std::vector<std::thread> threads;
  for (size_t i = 0; i < ids.size(); ++i)
    threads.emplace_back([&ids, i] { ids[i] = plat::currentThreadId(); });
  for (auto& t : threads) t.join();
  std::set<uint32_t> distinct(ids.begin(), ids.end());
  distinct.insert(mine);
  // A thread may end before the next starts, so even ended threads' ids must stay unused.
  EXPECT_EQ(distinct.size(), ids.size() + 1);
  EXPECT_EQ(distinct.count(0u), 0u);
}
