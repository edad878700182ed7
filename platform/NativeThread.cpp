#include "platform/NativeThread.h"

#include <SDL.h>
#include <pthread.h>

#include <atomic>
#include <chrono>
#include <new>
#include <thread>

namespace plat {
namespace {

std::atomic<bool> gFailStarts{false};

struct StartRecord {
  ThreadProc proc;
  void* arg;
};

void* trampoline(void* p) {
  StartRecord record = *static_cast<StartRecord*>(p);
  delete static_cast<StartRecord*>(p);
  record.proc(record.arg);
  // SDL keeps per-thread data (the text of its last error) that it frees only on threads of
  // its own; a sound set-up that failed here would leave it behind.
  SDL_TLSCleanup();
  return nullptr;
}

}  // namespace

bool startDetachedThread(ThreadProc proc, void* arg) {
  if (gFailStarts.load()) return false;
  auto* record = new (std::nothrow) StartRecord{proc, arg};
  if (!record) return false;
  pthread_attr_t attr;
  if (pthread_attr_init(&attr) != 0) {
    delete record;
    return false;
  }
  pthread_attr_setdetachstate(&attr, PTHREAD_CREATE_DETACHED);
  pthread_t id;
  const int rc = pthread_create(&id, &attr, trampoline, record);
  pthread_attr_destroy(&attr);
  if (rc != 0) {
    delete record;
    return false;
  }
  return true;
}

void sleepMilliseconds(int milliseconds) {
  if (milliseconds <= 0) {
    std::this_thread::yield();
    return;
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

void failThreadStartsForTests(bool fail) { gFailStarts.store(fail); }

}  // namespace plat
