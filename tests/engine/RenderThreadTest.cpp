#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

#include "CanvasTestKit.h"
#include "base/Exception.h"
#include "engine/RenderThread.h"
#include "platform/Clock.h"

using canvaskit::TestCanvas;
using lang::make;
using lang::Ref;

namespace {

// The clock moves only when the canvas ticks, by the time a pass takes: the render thread
// paces itself against it without any real time passing between passes.
class RenderThreadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    plat::setClockForTests([this] { return now.load(); });
  }
  void TearDown() override { plat::setClockForTests(nullptr); }

  // Runs the canvas until `ticks` ticks and returns its trace of ticks and paints.
  std::string run(int ticks, int cost, bool skipping) {
    canvas->m_bFrameSkipping = skipping;
    canvas->onTick = [this, cost] { now += static_cast<uint32_t>(cost); };
    canvas->start();
    EXPECT_TRUE(canvas->waitFor([&] { return canvas->ticks >= ticks; }));
    canvas->stop();
    std::lock_guard<std::mutex> lock(canvas->mutex);
    // The last tick's paint may or may not have happened when stop came.
    std::string trace = canvas->trace.substr(0, static_cast<size_t>(ticks) * 2);
    std::string frames;  // one letter per frame: P painted, '-' left out
    for (size_t i = 0; i < trace.size(); ++i) {
      if (trace[i] != 'T') continue;
      frames += i + 1 < trace.size() && trace[i + 1] == 'P' ? 'P' : '-';
    }
    return frames.substr(0, static_cast<size_t>(ticks) - 1);
  }

  std::atomic<uint32_t> now{5000};
  Ref<TestCanvas> canvas = make<TestCanvas>();
};

}  // namespace

TEST_F(RenderThreadTest, EveryFrameIsTickedAndSlowFramesSkipPaintsAtMostTwiceInARow) {
  const std::string frames = run(60, 45, true);
  EXPECT_EQ(frames.substr(0, 8), "PPPPPPP-") << frames;
  EXPECT_EQ(frames.find("---"), std::string::npos) << frames;
}

TEST_F(RenderThreadTest, WithoutSkippingEveryFrameIsPainted) {
  EXPECT_EQ(run(40, 45, false), std::string(39, 'P'));
}

TEST_F(RenderThreadTest, AFailingTickDoesNotEndTheThread) {
  canvas->m_nFramePeriod = 1;
  std::atomic<int> calls{0};
  canvas->onTick = [&] {
    now += 45;
    if (++calls == 2) throw new lang::Exception("sprite fault");
  };
  canvas->start();
  EXPECT_TRUE(canvas->waitFor([&] { return canvas->ticks >= 5; }));
  canvas->stop();
  EXPECT_GE(calls.load(), 5);
}

// On the real clock: between frames the thread sleeps until the next one is due, so it ticks
// no more often than its period allows, however long it runs (a slow machine ticks less).
TEST(RenderThreadPacing, TheThreadSleepsBetweenFrames) {
  Ref<TestCanvas> canvas = make<TestCanvas>();
  canvas->m_nFramePeriod = 10;
  const auto begin = std::chrono::steady_clock::now();
  canvas->start();
  EXPECT_TRUE(canvas->waitFor([&] { return canvas->ticks >= 1; }));
  // Real time passes whatever the machine's speed; only an upper bound is asserted below.
  std::this_thread::sleep_for(std::chrono::milliseconds(400));
  canvas->stop();
  const auto elapsed =
      std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - begin).count();
  std::lock_guard<std::mutex> lock(canvas->mutex);
  EXPECT_GE(canvas->ticks, 1);
  EXPECT_LE(canvas->ticks, elapsed / 10 + 2) << "ticks in " << elapsed << " ms at a 10 ms period";
}

// Stop ends the wait for the next frame at once instead of sleeping out the period.
TEST(RenderThreadPacing, StopEndsTheWaitForTheNextFrame) {
  Ref<TestCanvas> canvas = make<TestCanvas>();
  canvas->m_nFramePeriod = 2 * 30 * 1000;  // twice the hang bound
  canvas->start();
  EXPECT_TRUE(canvas->waitFor([&] { return canvas->ticks >= 1; }));
  const auto begin = std::chrono::steady_clock::now();
  canvas->stop();
  EXPECT_LT(std::chrono::steady_clock::now() - begin, canvaskit::kHangBound);
  std::lock_guard<std::mutex> lock(canvas->mutex);
  EXPECT_EQ(canvas->ticks, 1);
}
