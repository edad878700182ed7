#pragma once
#include <atomic>
#include <memory>
#include <mutex>

#include "base/Object.h"
#include "base/Ref.h"
#include "base/Runnable.h"

namespace lang {

// One operating-system thread running a target's run() or an overridden run().
// The native thread is detached: the last reference may be dropped on the
// thread itself, so nothing here may wait for it in a destructor. join() waits
// on a "done" event shared by the object and the running thread instead.
class Thread : public ObjectRunnable<Object> {
 public:
  static const char* className() { return "Thread"; }

  Thread();                           // runs its own (overridden) run()
  explicit Thread(Runnable* target);  // takes a reference to target
  ~Thread() override;

  // Starts one native thread unless one is running. The running thread holds
  // its own reference from here until run() returns.
  void start();
  // Waits at most that many milliseconds for the last started run to end; 0 waits without limit.
  // True when it has ended (or never started).
  bool join(int milliseconds);
  static void sleep(int milliseconds);

  // Runs the target, then clears the started flag so the thread may be started again.
  // A subclass that overrides run() keeps the flag set: it runs once.
  void run() override;
  bool isStarted() const { return m_started.load(); }

  bool instanceOf(const char* name) const override;

 private:
  struct DoneEvent;
  struct Launch;
  static void threadEntry(void* launch);

  Ref<Runnable> m_target;  // null: run() is overridden
  std::atomic<bool> m_started{false};
  std::mutex m_handleMutex;
  std::shared_ptr<DoneEvent> m_done;  // the "handle" of the last start
};

}  // namespace lang
