#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>

#include "engine/FramePacer.h"

using lang::FramePacer;

namespace {

// Runs passes that each take `cost` ms of the clock (tick plus paint) and wait as told;
// returns the paint pattern: 'P' painted, '-' skipped.
std::string run(uint32_t start, int passes, int cost, int period, bool skipping) {
  FramePacer pacer(start);
  uint32_t now = start;
  std::string pattern;
  for (int i = 0; i < passes; ++i) {
    now += static_cast<uint32_t>(cost);
    const FramePacer::Step step = pacer.next(now, period, skipping);
    pattern += step.paint ? 'P' : '-';
    if (step.waitMs > 0) now += static_cast<uint32_t>(step.waitMs);
  }
  return pattern;
}

}  // namespace

TEST(FramePacer, OnTimeFramesAreAllPaintedAndWaitForTheirSlot) {
  FramePacer pacer(1000);
  const FramePacer::Step first = pacer.next(1010, 40, true);
  EXPECT_TRUE(first.paint);
  EXPECT_EQ(first.waitMs, 30) << "frame 1 is due at 1040";
  const FramePacer::Step second = pacer.next(1080, 40, true);
  EXPECT_TRUE(second.paint);
  EXPECT_EQ(second.waitMs, 0) << "exactly due: no wait";
  EXPECT_EQ(run(0, 50, 10, 40, true), std::string(50, 'P'));
}

TEST(FramePacer, SlowPassesSkipPaintsButNeverThreeInARow) {
  // 45 ms a pass against 40 ms frames: the lag grows 5 ms a frame.
  const std::string pattern = run(0, 200, 45, 40, true);
  EXPECT_EQ(pattern.substr(0, 8), "PPPPPPP-") << "frame 8 is the first 40 ms late";
  // Restarts keep the lag bounded, so the thread keeps painting most frames.
  EXPECT_GT(std::count(pattern.begin(), pattern.end(), 'P'), 100);
  EXPECT_EQ(pattern.find("---"), std::string::npos);
  EXPECT_EQ(run(0, 200, 45, 40, false), std::string(200, 'P')) << "skipping off";
}

TEST(FramePacer, TheExactScheduleOfALaggingThread) {
  struct Case {
    const char* name;
    uint32_t now;  // clock after the tick of frame n (n = row + 1), period 40
    bool paint;
    int waitMs;
  };
  // From base 0: frame n is due at 40 n.
  const Case kCases[] = {
      {"on time", 30, true, 10},
      {"39 ms late still paints", 119, true, 0},
      {"40 ms late skips", 160, false, 0},
      {"then skips again", 200, false, 0},
      {"a third skip is refused", 250, true, 0},
      {"skips again after a paint", 300, false, 0},
      // Frame 7 due at 280; 170 late: skipped and the schedule restarts from 450.
      {"a skip more than 100 ms late restarts", 450, false, 0},
      {"frame 8 is due 40 ms after the restart", 460, true, 30},
  };
  FramePacer pacer(0);
  for (const Case& c : kCases) {
    const FramePacer::Step step = pacer.next(c.now, 40, true);
    EXPECT_EQ(step.paint, c.paint) << c.name;
    EXPECT_EQ(step.waitMs, c.waitMs) << c.name;
  }
}

TEST(FramePacer, AWrappingClockKeepsTheSchedule) {
  const uint32_t start = 0xFFFFFFFFu - 50;
  EXPECT_EQ(run(start, 100, 10, 40, true), std::string(100, 'P'));
  FramePacer pacer(start);
  EXPECT_EQ(pacer.next(start + 10, 40, true).waitMs, 30) << "across the wrap";
}
