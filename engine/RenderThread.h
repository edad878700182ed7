#pragma once
#include <atomic>

#include "base/Thread.h"

namespace lang {

class GameCanvas;

// Paces a screen: ticks every sprite once a frame period and paints what changed, leaving
// out paints when it falls behind (FramePacer). Starts itself; the canvas stops and joins it.
class RenderThread : public Thread {
 public:
  static const char* className() { return "RenderThread"; }

  explicit RenderThread(GameCanvas* canvas);
  bool instanceOf(const char* name) const override;

  void run() override;
  void requestStop() { m_bStop = true; }
  bool isStopRequested() const { return m_bStop; }

 private:
  GameCanvas* m_canvas;
  std::atomic<bool> m_bStop{false};
};

}  // namespace lang
