#include "base/Object.h"

#include <chrono>
#include <condition_variable>
#include <mutex>

#include "base/Assert.h"
#include "base/Exception.h"
#include "base/String.h"
#include "platform/ThreadId.h"

namespace lang {

// The monitor: the mutex is held for as long as the monitor is owned; a notify bumps
// the generation, so a waiter wakes only for a notify given after it began waiting.
struct Object::Monitor {
  std::mutex mutex;
  std::condition_variable changed;
  uint64_t generation = 0;
};

namespace {
// Guards only the lazy creation of each object's monitor. Constant-initialised, so it
// is ready before any static object is built.
constinit std::mutex gMonitorInitLock;

// Built at compile time and never destroyed: ready before any static constructor runs
// and still there after every static destructor.
union ImmortalObject {
  constexpr ImmortalObject() : object() {}
  ~ImmortalObject() {}
  Object object;
};
constinit ImmortalObject gMutexStorage;
constinit ImmortalObject gGdiLockStorage;
constinit ImmortalObject gSoundLockStorage;
}  // namespace

constinit Object& gMutex = gMutexStorage.object;
constinit Object& gGdiLock = gGdiLockStorage.object;
constinit Object& gSoundLock = gSoundLockStorage.object;

bool classNameIs(const char* asked, const char* name) {
  if (asked == nullptr || name == nullptr) return false;
  for (;; ++asked, ++name) {
    char a = *asked, b = *name;
    if (a >= 'A' && a <= 'Z') a = static_cast<char>(a - 'A' + 'a');
    if (b >= 'A' && b <= 'Z') b = static_cast<char>(b - 'A' + 'a');
    if (a != b) return false;
    if (a == '\0') return true;
  }
}

Object::~Object() {
  Monitor* m = m_monitor.load(std::memory_order_acquire);
  if (m == nullptr) return;
  // An object deleted while its own thread still holds it (a weak guard on itself)
  // must not destroy a locked mutex.
  if (m_owner.load(std::memory_order_relaxed) == plat::currentThreadId()) m->mutex.unlock();
  delete m;
}

int Object::addRef() { return m_refCount.fetch_add(1, std::memory_order_relaxed) + 1; }

void Object::release() {
  const int lResult = m_refCount.fetch_sub(1, std::memory_order_acq_rel) - 1;
  if (lResult > 0) return;
  if (lResult == 0) {
    delete this;
    return;
  }
  LANG_ASSERT(lResult == 0);  // released more often than referenced: the caller's fault
}

Object::Monitor* Object::monitor() {
  Monitor* m = m_monitor.load(std::memory_order_acquire);
  if (m != nullptr) return m;
  std::lock_guard<std::mutex> guard(gMonitorInitLock);
  m = m_monitor.load(std::memory_order_relaxed);
  if (m == nullptr) {
    m = new Monitor;
    m_monitor.store(m, std::memory_order_release);
  }
  return m;
}

void Object::requireOwner(const char* message) const {
  if (m_owner.load(std::memory_order_relaxed) != plat::currentThreadId()) throw new Exception(message);
}

void Object::sync() {
  const uint32_t me = plat::currentThreadId();
  Monitor* m = monitor();
  if (m_owner.load(std::memory_order_relaxed) == me) {
    ++m_recursion;
    return;
  }
  m->mutex.lock();
  m_owner.store(me, std::memory_order_relaxed);
  m_recursion = 1;
}

void Object::unsync() {
  requireOwner("unsync called without sync");
  if (--m_recursion == 0) {
    m_owner.store(0, std::memory_order_relaxed);
    m_monitor.load(std::memory_order_relaxed)->mutex.unlock();
  }
}

void Object::wait(int milliseconds) {
  requireOwner("wait called without sync");
  Monitor* m = m_monitor.load(std::memory_order_relaxed);
  const uint32_t me = plat::currentThreadId();
  const int levels = m_recursion;
  m_recursion = 0;
  m_owner.store(0, std::memory_order_relaxed);
  {
    std::unique_lock<std::mutex> lock(m->mutex, std::adopt_lock);
    const uint64_t seen = m->generation;
    auto notified = [m, seen] { return m->generation != seen; };
    if (milliseconds < 0) {
      m->changed.wait(lock, notified);
    } else {
      m->changed.wait_for(lock, std::chrono::milliseconds(milliseconds), notified);
    }
    lock.release();  // the monitor stays held: it is ours again
  }
  m_owner.store(me, std::memory_order_relaxed);
  m_recursion = levels;
}

void Object::wait() { wait(-1); }

void Object::notify() {
  requireOwner("notify called without sync");
  Monitor* m = m_monitor.load(std::memory_order_relaxed);
  ++m->generation;
  m->changed.notify_all();
}

void Object::notifyAll() { notify(); }

int Object::hashCode() const { return 0; }

bool Object::equals(Object* other) const { return other == this; }

String Object::toString() const { return String("lang.Object"); }

bool Object::instanceOf(const char* name) const { return classNameIs(name, "Object"); }

}  // namespace lang
