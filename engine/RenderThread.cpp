/*
 * Loops on its own thread over tick, pacing and paint until requestStop sets the flag and wakes
 * the timed wait.
 */
#include "engine/RenderThread.h"

#include <chrono>

#include "base/Exception.h"
#include "engine/FramePacer.h"
#include "engine/GameCanvas.h"
#include "platform/Clock.h"

namespace lang {

RenderThread::RenderThread(GameCanvas* canvas) : m_canvas(canvas) { start(); }

bool RenderThread::instanceOf(const char* name) const {
  return classNameIs(name, className()) || Thread::instanceOf(name);
}

void RenderThread::requestStop() {
  {
    // Set under the lock: otherwise a stop landing between waitFor's check of the flag and its
    // sleep would miss the wake-up and wait out the time.
    std::lock_guard<std::mutex> lock(m_waitLock);
    m_bStop = true;
  }
  m_wake.notify_all();
}

void RenderThread::waitFor(int milliseconds) {
  std::unique_lock<std::mutex> lock(m_waitLock);
  m_wake.wait_for(lock, std::chrono::milliseconds(milliseconds), [this] { return m_bStop.load(); });
}

void RenderThread::run() {
  FramePacer pacer(plat::timeGetTime());
  while (!m_bStop) {
    try {
      m_canvas->tick();
      const FramePacer::Step step =
          pacer.next(plat::timeGetTime(), m_canvas->getFramePeriod(), m_canvas->isFrameSkipping());
      if (step.paint) m_canvas->paintFrame();
      if (step.waitMs > 0) waitFor(step.waitMs);
    } catch (Exception* e) {
      caught(e);
      // A pause of one frame period keeps a tick that throws each time from spinning.
      waitFor(m_canvas->getFramePeriod());
    }
  }
}

}  // namespace lang
