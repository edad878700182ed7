#include "engine/InputThread.h"

#include "base/Event.h"
#include "base/Exception.h"
#include "base/SyncLock.h"
#include "engine/GameCanvas.h"

namespace lang {

InputThread::InputThread(GameCanvas* canvas) : m_canvas(canvas) { start(); }

bool InputThread::instanceOf(const char* name) const {
  return classNameIs(name, className()) || Thread::instanceOf(name);
}

void InputThread::waitForEvent() {
  Vector* queue = m_canvas->getEventQueue();
  SyncLock lock(queue);
  while (queue->size() == 0 && !m_bStop) queue->wait(kWaitSlice);
}

void InputThread::run() {
  Vector* queue = m_canvas->getEventQueue();
  while (!m_bStop) {
    try {
      Ref<Event> taken;
      {
        SyncLock lock(queue);
        if (queue->size() > 0) {
          taken.reset(queue->elementAs<Event>(0));
          queue->removeElementAt(0);
        }
      }
      // The handler runs once per pass, also with no event (the first pass, a wake-up).
      m_canvas->setCurrentEvent(taken.get());
      try {
        m_canvas->handleAction();
      } catch (...) {
        m_canvas->setCurrentEvent(nullptr);
        throw;
      }
      m_canvas->setCurrentEvent(nullptr);
      taken.reset();
      waitForEvent();
    } catch (Exception* e) {
      caught(e);  // a failed handler costs its event, never the thread
    }
  }
  // Events still queued are dropped unhandled.
  SyncLock lock(queue);
  queue->removeAllElements();
}

}  // namespace lang
