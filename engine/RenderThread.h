#pragma once
#include <atomic>
#include <condition_variable>
#include <mutex>

#include "base/Thread.h"

namespace lang {

class GameCanvas;

// Paces a screen: ticks every sprite once a frame period and paints what changed, leaving
// out paints when it falls behind (FramePacer). Between frames it sleeps in one timed wait
// until the next frame is due, which requestStop ends at once: one wake-up a frame and no
// timer beside it. Starts itself; the canvas stops and joins it.
class RenderThread : public Thread {
 public:
  static const char* className() { return "RenderThread"; }

  explicit RenderThread(GameCanvas* canvas);
  bool instanceOf(const char* name) const override;

  void run() override;
  void requestStop();
  bool isStopRequested() const { return m_bStop; }

 private:
  // Until milliseconds pass or a stop is asked.
  void waitFor(int milliseconds);

  GameCanvas* m_canvas;
  std::atomic<bool> m_bStop{false};
  std::mutex m_waitLock;
  std::condition_variable m_wake;
};

}  // namespace lang
