#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>

#include "base/Exception.h"
#include "base/Ref.h"
#include "base/Thread.h"
#include "platform/NativeThread.h"

using lang::Ref;
using lang::Thread;

namespace {

// A gate the test opens when the thread may go on.
struct Gate {
  std::mutex m;
  std::condition_variable cv;
  bool open = false;
  void release() {
    std::lock_guard<std::mutex> lock(m);
    open = true;
    cv.notify_all();
  }
  void pass() {
    std::unique_lock<std::mutex> lock(m);
    cv.wait(lock, [&] { return open; });
  }
};

// A subclass that overrides run: counts its runs, waits at the gate, and
// reports its own destruction.
class GatedThread : public Thread {
 public:
  GatedThread(Gate& gate, std::atomic<int>& runs, std::atomic<bool>& destroyed)
      : m_gate(gate), m_runs(runs), m_destroyed(destroyed) {}
  ~GatedThread() override { m_destroyed = true; }
  void run() override {
    ++m_runs;
    m_gate.pass();
  }

 private:
  Gate& m_gate;
  std::atomic<int>& m_runs;
  std::atomic<bool>& m_destroyed;
};

class CountingTarget : public lang::ObjectRunnable<lang::Object> {
 public:
  void run() override { ++runs; }
  std::atomic<int> runs{0};
};

class ThrowingTarget : public lang::ObjectRunnable<lang::Object> {
 public:
  void run() override { throw new lang::Exception("boom"); }
};

// Only a hang reaches the bound, however loaded the machine.
void waitUntil(const std::function<bool()>& done) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (!done() && std::chrono::steady_clock::now() < end) plat::sleepMilliseconds(5);
}

}  // namespace

TEST(Thread, StartingARunningThreadAgainStartsNothing) {
  Gate gate;
  std::atomic<int> runs{0};
  std::atomic<bool> destroyed{false};
  auto t = lang::make<GatedThread>(gate, runs, destroyed);
  t->start();
  t->start();
  waitUntil([&] { return runs > 0; });
  t->start();
  gate.release();
  t->join(0);
  EXPECT_EQ(runs.load(), 1);
  // An overridden run leaves the thread marked started: it runs only once.
  EXPECT_TRUE(t->isStarted());
  t->start();
  t->join(0);
  EXPECT_EQ(runs.load(), 1);
}

TEST(Thread, JoinWithoutAStartReturnsAtOnce) {
  auto t = lang::make<Thread>();
  t->join(0);
  t->join(100);
  SUCCEED();
}

TEST(Thread, JoinWithATimeGivesUpWhileTheThreadRuns) {
  Gate gate;
  std::atomic<int> runs{0};
  std::atomic<bool> destroyed{false};
  auto t = lang::make<GatedThread>(gate, runs, destroyed);
  t->start();
  t->join(20);  // returns although the thread still waits at the gate
  EXPECT_FALSE(destroyed);
  gate.release();
  t->join(0);
}

TEST(Thread, ARunningThreadKeepsItsObjectAliveUntilRunReturns) {
  Gate gate;
  std::atomic<int> runs{0};
  std::atomic<bool> destroyed{false};
  {
    auto t = lang::make<GatedThread>(gate, runs, destroyed);
    t->start();
  }  // the creator's last reference goes at once
  waitUntil([&] { return runs > 0; });
  EXPECT_FALSE(destroyed);
  gate.release();
  waitUntil([&] { return destroyed.load(); });
  EXPECT_TRUE(destroyed);  // deleted by the running thread's own release
}

TEST(Thread, ATargetRunsOnEveryStart) {
  auto target = lang::make<CountingTarget>();
  auto t = lang::make<Thread>(target.get());
  EXPECT_EQ(target->refCount(), 2);  // the thread holds its target
  t->start();
  t->join(0);
  waitUntil([&] { return !t->isStarted(); });
  t->start();
  t->join(0);
  EXPECT_EQ(target->runs.load(), 2);
  t.reset();
  EXPECT_EQ(target->refCount(), 1);
}

TEST(Thread, AThreadWithoutTargetOrOverrideDoesNothing) {
  auto t = lang::make<Thread>();
  t->start();
  t->join(0);
  waitUntil([&] { return !t->isStarted(); });
  EXPECT_FALSE(t->isStarted());
}

TEST(Thread, AFailedStartGivesItsReferenceBack) {
  auto target = lang::make<CountingTarget>();
  auto t = lang::make<Thread>(target.get());
  plat::failThreadStartsForTests(true);
  t->start();
  plat::failThreadStartsForTests(false);
  EXPECT_EQ(t->refCount(), 1);
  EXPECT_FALSE(t->isStarted());
  t->join(0);  // no thread to wait for
  t->start();  // and it can be started once the system allows
  t->join(0);
  EXPECT_EQ(target->runs.load(), 1);
}

TEST(Thread, AnUncaughtErrorEndsOnlyItsThread) {
  auto target = lang::make<ThrowingTarget>();
  auto t = lang::make<Thread>(target.get());
  t->start();
  t->join(0);
  EXPECT_EQ(t->refCount(), 1);
}

TEST(Thread, BothPartsAreOneObject) {
  auto t = lang::make<Thread>();
  lang::Runnable* asRunnable = t.get();
  asRunnable->addRef();
  EXPECT_EQ(t->refCount(), 2);
  asRunnable->release();
  EXPECT_EQ(t->refCount(), 1);
  for (const char* name : {"Thread", "object", "RUNNABLE"}) {
    EXPECT_TRUE(t->instanceOf(name)) << name;
    EXPECT_TRUE(asRunnable->instanceOf(name)) << name;
  }
  EXPECT_FALSE(t->instanceOf("String"));
  asRunnable->sync();
  t->unsync();  // the same monitor through either part
  EXPECT_EQ(asRunnable->hashCode(), 0);
}

TEST(Thread, SleepSuspendsTheCaller) {
  const auto before = std::chrono::steady_clock::now();
  Thread::sleep(15);
  EXPECT_GE(std::chrono::steady_clock::now() - before, std::chrono::milliseconds(15));
}

namespace {

class SelfJoiningThread : public Thread {
 public:
  void run() override {
    join(0);  // must not hang
    returned = true;
  }
  std::atomic<bool> returned{false};
};

}  // namespace

TEST(Thread, JoiningItselfReturnsAtOnce) {
  auto t = lang::make<SelfJoiningThread>();
  t->start();
  t->join(0);
  EXPECT_TRUE(t->returned);
}
