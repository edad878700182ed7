#include "engine/RenderThread.h"

#include "base/Exception.h"
#include "engine/FramePacer.h"
#include "engine/GameCanvas.h"
#include "platform/Clock.h"
#include "platform/PeriodicTimer.h"

namespace lang {

RenderThread::RenderThread(GameCanvas* canvas) : m_canvas(canvas) { start(); }

bool RenderThread::instanceOf(const char* name) const {
  return classNameIs(name, className()) || Thread::instanceOf(name);
}

void RenderThread::run() {
  FramePacer pacer(plat::timeGetTime());
  // Without a timer thread the waits below still pace the loop.
  plat::PeriodicTimer timer(m_canvas->getFramePeriod());
  while (!m_bStop) {
    try {
      m_canvas->tick();
      const FramePacer::Step step =
          pacer.next(plat::timeGetTime(), m_canvas->getFramePeriod(), m_canvas->isFrameSkipping());
      if (step.paint) m_canvas->paintFrame();
      if (step.waitMs > 0) timer.wait(step.waitMs);
    } catch (Exception* e) {
      caught(e);
      Thread::sleep(m_canvas->getFramePeriod());
    }
  }
}

}  // namespace lang
