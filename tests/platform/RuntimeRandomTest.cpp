/*
 * Checks the per-thread generator behind plat::rand and plat::srand: the exact numbers a seed
 * gives, their range, and that one thread's seeding and draws stay out of another's. The expected
 * numbers are fixed or worked out here from the formula, so a changed constant or shift shows up.
 */
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "platform/RuntimeRandom.h"

namespace {

std::vector<int> draw(int n) {
  std::vector<int> v;
  for (int i = 0; i < n; ++i) v.push_back(plat::rand());
  return v;
}

}  // namespace

TEST(RuntimeRandom, UnseededThreadStartsFromOne) {
  // Run on a fresh thread so that no other test's seeding shows through.
  std::vector<int> got;
  // The join ends before got is read, so the comparison never races with the draw.
  std::thread([&] { got = draw(5); }).join();
  EXPECT_EQ(got, (std::vector<int>{41, 18467, 6334, 26500, 19169}));
}

TEST(RuntimeRandom, StepIsTheLinearCongruence) {
  struct Case {
    uint32_t seed;
    int first;
  };
  // state * 214013 + 2531011, bits 16..30
  const Case kCases[] = {
      {0, (2531011u >> 16) & 0x7FFF},
      {1, 41},
      {0xFFFFFFFFu, static_cast<int>(((0xFFFFFFFFu * 214013u + 2531011u) >> 16) & 0x7FFF)},
      {12345, static_cast<int>(((12345u * 214013u + 2531011u) >> 16) & 0x7FFF)},
  };
  // By hand for seed 1: 1 * 214013 + 2531011 = 2745024, and 2745024 >> 16 is 41.
  for (const Case& c : kCases) {
    plat::srand(c.seed);
    EXPECT_EQ(plat::rand(), c.first) << c.seed;
  }
}

TEST(RuntimeRandom, ValuesStayInRangeAndReseedingRepeats) {
  plat::srand(777);
  const std::vector<int> a = draw(1000);
  for (int v : a) {
    EXPECT_GE(v, 0);
    EXPECT_LE(v, plat::kRandMax);
  }
  plat::srand(777);
  EXPECT_EQ(draw(1000), a);
}

TEST(RuntimeRandom, EachThreadHasItsOwnState) {
  plat::srand(99);
  const int mainFirst = plat::rand();
  std::vector<int> other;
  std::thread([&] {
    plat::srand(99);
    other = draw(1);
    for (int i = 0; i < 100; ++i) plat::rand();  // must not disturb the main thread
  }).join();
  EXPECT_EQ(other.front(), mainFirst);
  plat::srand(99);
  EXPECT_EQ(plat::rand(), mainFirst);
}
