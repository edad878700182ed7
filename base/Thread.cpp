#include "base/Thread.h"

#include <chrono>
#include <condition_variable>

#include "base/String.h"
#include "platform/Debug.h"
#include "platform/NativeThread.h"
#include "platform/ThreadId.h"
#include "platform/Window.h"

namespace lang {

struct Thread::DoneEvent {
  std::mutex mutex;
  std::condition_variable cv;
  bool done = false;
  std::atomic<uint32_t> runner{0};  // the native thread's id once it runs

  void signal() {
    std::lock_guard<std::mutex> lock(mutex);
    done = true;
    cv.notify_all();
  }
  bool waitFor(int milliseconds) {
    // A thread that joins itself would wait for its own end forever.
    if (runner.load() == plat::currentThreadId()) return false;
    std::unique_lock<std::mutex> lock(mutex);
    if (plat::isMainThread()) {
      // The window thread keeps answering other threads' message boxes while it waits: the
      // thread it joins may be waiting for one.
      const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
      while (!done && (milliseconds <= 0 || std::chrono::steady_clock::now() < end)) {
        cv.wait_for(lock, std::chrono::milliseconds(10), [&] { return done; });
        if (done) break;
        lock.unlock();
        plat::serviceWhileWaiting();
        lock.lock();
      }
      return done;
    }
    if (milliseconds <= 0) {
      cv.wait(lock, [&] { return done; });
    } else {
      cv.wait_for(lock, std::chrono::milliseconds(milliseconds), [&] { return done; });
    }
    return done;
  }
};

// What the new thread needs: its object (one reference already taken for it) and its own done event,
// which outlives the object if the thread drops the last reference.
struct Thread::Launch {
  Thread* thread;
  std::shared_ptr<DoneEvent> done;
};

Thread::Thread() = default;

Thread::Thread(Runnable* target) : m_target(target) {}

Thread::~Thread() = default;

bool Thread::instanceOf(const char* name) const {
  return classNameIs(name, className()) || ObjectRunnable<Object>::instanceOf(name);
}

void Thread::start() {
  bool expected = false;
  if (!m_started.compare_exchange_strong(expected, true)) return;
  auto done = std::make_shared<DoneEvent>();
  {
    std::lock_guard<std::mutex> lock(m_handleMutex);
    m_done = done;
  }
  // Taken here, not on the new thread: the creator may drop its reference the moment start returns.
  addRef();
  auto* launch = new Launch{this, std::move(done)};
  if (!plat::startDetachedThread(&Thread::threadEntry, launch)) {
    delete launch;
    {
      std::lock_guard<std::mutex> lock(m_handleMutex);
      m_done.reset();
    }
    m_started.store(false);
    release();
  }
}

void Thread::threadEntry(void* p) {
  std::unique_ptr<Launch> launch(static_cast<Launch*>(p));
  Thread* thread = launch->thread;
  launch->done->runner.store(plat::currentThreadId());
  try {
    static_cast<Runnable*>(thread)->run();
  } catch (Object* e) {
    // An error nobody caught ends this thread only, not the program.
    const String text = e->toString();
    plat::debugOutput((String("Uncaught exception in thread: ") + text).c_str());
    e->release();
  } catch (...) {
    plat::debugOutput("Uncaught exception in thread");
  }
  thread->release();
  launch->done->signal();
}

void Thread::run() {
  if (m_target) m_target->run();
  m_started.store(false);
}

bool Thread::join(int milliseconds) {
  std::shared_ptr<DoneEvent> done;
  {
    std::lock_guard<std::mutex> lock(m_handleMutex);
    done = m_done;
  }
  return !done || done->waitFor(milliseconds);
}

void Thread::sleep(int milliseconds) { plat::sleepMilliseconds(milliseconds); }

}  // namespace lang
