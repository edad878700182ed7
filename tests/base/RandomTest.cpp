#include <gtest/gtest.h>

#include <climits>
#include <set>
#include <thread>
#include <vector>

#include "base/Math.h"
#include "base/Random.h"
#include "base/Ref.h"
#include "platform/Debug.h"
#include "platform/RuntimeRandom.h"

using lang::Random;

namespace {

std::vector<uint32_t> raw(Random& r, int n) {
  std::vector<uint32_t> v;
  for (int i = 0; i < n; ++i) v.push_back(r.nextInt());
  return v;
}

std::vector<uint32_t> seeded(int seed, int n) {
  auto r = lang::make<Random>();
  r->setSeed(seed);
  return raw(*r, n);
}

}  // namespace

// Pinned outputs: any change to the seeding, the mix, the rotations or the batch
// order changes them, and with them every deal of every game.
TEST(Random, PinnedOutputsOfSeedOne) {
  const std::vector<uint32_t> out = seeded(1, 257);
  EXPECT_EQ(out[0], 0x5fb2d504u);
  EXPECT_EQ(out[1], 0x43c41b41u);
  EXPECT_EQ(out[2], 0x6456df26u);
  EXPECT_EQ(out[3], 0x8a56c9e8u);
  EXPECT_EQ(out[256], 0x62105663u);  // first output of the second batch
}

TEST(Random, OutputsDependOnTheSeedAloneNotOnHistoryOrThread) {
  const std::vector<uint32_t> fresh = seeded(4242, 600);
  auto r = lang::make<Random>();  // seeded from the clock first, then used
  raw(*r, 1000);
  plat::srand(7);  // the caller's own runtime state must not matter either
  r->setSeed(4242);
  EXPECT_EQ(raw(*r, 600), fresh);

  std::vector<uint32_t> onOtherThread;
  std::thread([&] {
    for (int i = 0; i < 50; ++i) plat::rand();
    onOtherThread = seeded(4242, 600);
  }).join();
  EXPECT_EQ(onOtherThread, fresh);
  EXPECT_NE(seeded(4243, 600), fresh);
}

TEST(Random, BoundedDrawsStayInRangeAndRedrawAboveTheBound) {
  auto r = lang::make<Random>();
  auto shadow = lang::make<Random>();
  r->setSeed(99);
  shadow->setSeed(99);
  for (int i = 0; i < 2000; ++i) {
    // 51 takes the top six bits of an output; 52..63 are drawn again.
    uint32_t expected;
    do expected = shadow->nextInt() >> 26;
    while (expected > 51);
    ASSERT_EQ(r->nextInt(51), static_cast<int>(expected)) << i;
  }
}

TEST(Random, SmallBounds) {
  auto r = lang::make<Random>();
  auto shadow = lang::make<Random>();
  r->setSeed(5);
  shadow->setSeed(5);
  EXPECT_EQ(r->nextInt(0), 0);  // draws nothing
  EXPECT_EQ(r->nextInt(), shadow->nextInt());
  bool seen[2] = {false, false};
  for (int i = 0; i < 200; ++i) {
    const int v = r->nextInt(1);
    ASSERT_TRUE(v == 0 || v == 1);
    seen[v] = true;
  }
  EXPECT_TRUE(seen[0] && seen[1]);
  for (int i = 0; i < 200; ++i) {
    const int v = r->nextInt(0x7FFFFFFF);
    ASSERT_GE(v, 0);
  }
}

TEST(Random, NegativeBoundFailsTheCheckAndDrawsNothing) {
  auto r = lang::make<Random>();
  auto shadow = lang::make<Random>();
  r->setSeed(8);
  shadow->setSeed(8);
  plat::AssertRecorder asserts;
  EXPECT_EQ(r->nextInt(-3), 0);
  EXPECT_EQ(asserts.expressions(), std::vector<std::string>{"nMax >= 0"});
  EXPECT_EQ(r->nextInt(), shadow->nextInt());
}

TEST(Random, SharedGeneratorKeepsHandingOutItsSequence) {
  // Four threads drain one generator across many refills. Only the refill is
  // locked, so the split between threads is arbitrary, but every value must be
  // an output of the seed's sequence and nearly all of it must be handed out.
  constexpr int kPerThread = 5000;
  auto r = lang::make<Random>();
  r->setSeed(31337);
  std::vector<std::vector<uint32_t>> got(4);
  std::vector<std::thread> threads;
  for (auto& g : got) threads.emplace_back([&r, &g] { g = raw(*r, kPerThread); });
  for (auto& t : threads) t.join();
  const std::vector<uint32_t> sequence = seeded(31337, 4 * kPerThread + 256);
  const std::set<uint32_t> known(sequence.begin(), sequence.end());
  std::set<uint32_t> distinct;
  for (const auto& g : got) {
    for (uint32_t v : g) {
      ASSERT_TRUE(known.count(v)) << std::hex << v;
      distinct.insert(v);
    }
  }
  EXPECT_GE(distinct.size(), static_cast<size_t>(4 * kPerThread - 256));
}

TEST(Random, TypeTest) {
  auto r = lang::make<Random>();
  EXPECT_TRUE(r->instanceOf("random"));
  EXPECT_TRUE(r->instanceOf("Object"));
  EXPECT_FALSE(r->instanceOf("String"));
}

TEST(Math, RandomStaysBelowOne) {
  double largest = 0;
  for (int i = 0; i < 100000; ++i) {
    const double v = lang::Math::random();
    ASSERT_GE(v, 0.0);
    ASSERT_LT(v, 1.0);
    if (v > largest) largest = v;
  }
  EXPECT_LE(largest, 32767.0 / 32768.0);
}

TEST(Math, Abs) {
  struct Case {
    int x;
    int expected;
  };
  const Case kCases[] = {
      {0, 0}, {5, 5}, {-5, 5}, {INT_MAX, INT_MAX}, {-INT_MAX, INT_MAX}, {INT_MIN, INT_MIN}};
  for (const Case& c : kCases) EXPECT_EQ(lang::Math::abs(c.x), c.expected) << c.x;
}
