#pragma once
#include <atomic>

#include "base/Thread.h"

namespace lang {

class GameCanvas;

// Hands a screen's queued events to its handler one at a time, each to completion, so
// that game logic never runs on the window thread. Starts itself; the canvas stops it and
// joins it (so the canvas outlives it and is not referenced).
class InputThread : public Thread {
 public:
  static const char* className() { return "InputThread"; }
  static constexpr int kWaitSlice = 3000;  // ms between looks at the stop flag while idle

  explicit InputThread(GameCanvas* canvas);
  bool instanceOf(const char* name) const override;

  void run() override;
  // Sets the stop flag; the canvas also wakes the queue.
  void requestStop() { m_bStop = true; }
  bool isStopRequested() const { return m_bStop; }

  // Under the queue's monitor: waits while the queue is empty and the thread not stopped.
  void waitForEvent();

 private:
  GameCanvas* m_canvas;
  std::atomic<bool> m_bStop{false};
};

}  // namespace lang
