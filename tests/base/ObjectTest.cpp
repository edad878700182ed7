/*
 * Checks the base object from three sides: reference counting by hand and through Ref, type tests
 * with equality and text, and the monitor that each object carries. Lifetime tests watch a
 * deletion counter, while monitor tests start threads that meet on one object and join them before
 * reading the results. Exceptions are thrown as pointers to counted objects, so a handler also has
 * to give the reference back. Tests of waiting rely on the monitor being given up during wait and
 * taken again before it returns.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "base/Exception.h"
#include "base/Integer.h"
#include "base/Object.h"
#include "base/Ref.h"
#include "base/String.h"
#include "base/SyncLock.h"
#include "platform/Debug.h"
#include "platform/ThreadId.h"

using lang::Exception;
using lang::Object;
using lang::Ref;

namespace {

// Counts its deletions so the tests can see the last release.
struct Tracked : Object {
  // The counter belongs to the test and must outlive the object, since the destructor writes
  // through this pointer.
  explicit Tracked(int* deleted) : m_deleted(deleted) {}
  ~Tracked() override { ++*m_deleted; }
  int* m_deleted;
};

// Runs f, expecting a thrown library exception with the given text.
template <class F>
void expectThrows(F f, const char* text) {
  try {
    f();
    ADD_FAILURE() << "no exception, expected " << text;
  } catch (Exception* e) {
    // The Ref keeps the exception alive while its text is compared and lets go of it at the end of
    // the handler.
    Ref<Exception> held = lang::caught(e);
    EXPECT_STREQ(held->toString().c_str(), text);
  }
}

using Clock = std::chrono::steady_clock;
long msSince(Clock::time_point t) {
  // The cast cuts toward zero, so 45.9 ms counts as 45.
  return static_cast<long>(std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - t).count());
}

}  // namespace

TEST(Object, CountStartsAtOneAndLastReleaseDeletes) {
  int deleted = 0;
  auto* obj = new Tracked(&deleted);
  EXPECT_EQ(obj->refCount(), 1);
  EXPECT_EQ(obj->addRef(), 2);
  obj->release();
  EXPECT_EQ(deleted, 0);
  obj->release();
  EXPECT_EQ(deleted, 1);
  lang::safeRelease(nullptr);  // a release of nothing is ignored
}

TEST(Ref, SharesAdoptsDetachesAndResets) {
  int deleted = 0;
  {
    // A new object already has a count of one. adopt takes that reference over without raising it,
    // whereas building a Ref from a plain pointer, as for b below, adds one.
    Ref<Tracked> a = Ref<Tracked>::adopt(new Tracked(&deleted));
    EXPECT_EQ(a->refCount(), 1);
    Ref<Tracked> b(a.get());
    EXPECT_EQ(a->refCount(), 2);
    Ref<Object> base = b;  // converting copy
    EXPECT_EQ(a->refCount(), 3);
    // Moving hands the reference over: base ends up empty and the count stays at 3 for a, b and
    // moved.
    Ref<Object> moved = std::move(base);
    EXPECT_FALSE(base);
    EXPECT_EQ(a->refCount(), 3);
    b.reset(b.get());  // resetting to the same object keeps it alive
    EXPECT_EQ(a->refCount(), 3);
    moved.reset();
    // With moved reset, a and b hold the object. detach passes b's reference to raw without
    // lowering the count, so it still reads 2 and raw needs its own release.
    Tracked* raw = b.detach();
    EXPECT_EQ(raw->refCount(), 2);
    raw->release();
    Ref<Tracked>& alias = a;
    // a holds the last reference here, so an assignment that released the old object before
    // securing the new one would delete it.
    a = alias;  // self-assignment
    EXPECT_EQ(deleted, 0);
  }
  EXPECT_EQ(deleted, 1);
  Ref<Tracked> made = lang::make<Tracked>(&deleted);
  // Assigning an empty Ref drops the last reference to the second object, which takes the shared
  // counter from 1 to 2.
  made = Ref<Tracked>();
  EXPECT_EQ(deleted, 2);
}

TEST(Object, TypeTestIgnoresCaseAndFollowsBases) {
  Ref<Object> integer = lang::make<lang::Integer>(7);
  struct Case {
    const char* name;
    bool expected;
  };
  const Case kCases[] = {{"object", true},  {"OBJECT", true}, {"Object", true}, {"integer", true},
                         {"String", false}, {"", false},      {"Objec", false}};
  for (const Case& c : kCases) EXPECT_EQ(integer->instanceOf(c.name), c.expected) << c.name;
  EXPECT_FALSE(integer->instanceOf(nullptr));
  EXPECT_EQ(lang::cast<lang::String>(integer.get()), nullptr);
  EXPECT_EQ(lang::cast<lang::Integer>(integer.get()), integer.get());
  EXPECT_TRUE(Exception("x").instanceOf("exception"));
}

TEST(Object, DefaultsHashEqualsAndText) {
  Object a, b;
  EXPECT_EQ(a.hashCode(), 0);
  EXPECT_TRUE(a.equals(&a));
  EXPECT_FALSE(a.equals(&b));
  EXPECT_STREQ(a.toString().c_str(), "lang.Object");
  lang::Integer i(5), j(5), k(6);
  EXPECT_EQ(i.hashCode(), 5);
  EXPECT_TRUE(i.equals(&j));
  EXPECT_FALSE(i.equals(&k));
  // A String with the text 5 is not equal to the Integer 5: the type counts as well as the value.
  lang::String five("5");
  EXPECT_FALSE(i.equals(&five));
  EXPECT_FALSE(i.equals(nullptr));
}

TEST(Object, CopyHasItsOwnCountAndMonitor) {
  lang::String original("abc");
  // The original gets a second reference and a held monitor, so a copy that took over either one
  // would show it below.
  original.addRef();
  original.sync();
  lang::String copy(original);
  EXPECT_EQ(copy.refCount(), 1);
  // This needs a second thread, because a monitor lets its owning thread in again and a shared one
  // would go unnoticed here.
  std::thread other([&] {
    copy.sync();  // never blocks although the original is held
    copy.unsync();
  });
  other.join();
  original.unsync();
  // Takes back the extra reference, so the local is at a count of one again when it goes out of
  // scope.
  original.release();
}

TEST(Monitor, RecursiveAndMisuseThrows) {
  Object obj;
  expectThrows([&] { obj.unsync(); }, "unsync called without sync");
  expectThrows([&] { obj.wait(1); }, "wait called without sync");
  expectThrows([&] { obj.notify(); }, "notify called without sync");
  obj.sync();
  obj.sync();
  EXPECT_EQ(obj.monitorDepth(), 2);
  EXPECT_EQ(obj.monitorOwner(), plat::currentThreadId());
  // The monitor is held at depth 2 by the main thread, so this shows that unsync checks the owner
  // and not just whether the object is locked.
  std::thread other([&] { expectThrows([&] { obj.unsync(); }, "unsync called without sync"); });
  other.join();
  obj.unsync();
  obj.unsync();
  EXPECT_EQ(obj.monitorOwner(), 0u);
  expectThrows([&] { obj.unsync(); }, "unsync called without sync");
}

TEST(Monitor, WaitGivesUpEveryLevelAndTakesThemBack) {
  Object obj;
  obj.sync();
  obj.sync();
  obj.sync();
  std::atomic<bool> entered{false};
  std::thread other([&] {
    lang::SyncLock lock(&obj, true);  // gets in only while the owner waits
    entered = true;
  });
  // Nobody notifies, so the time limit ends the wait. All three levels must be given up for the
  // other thread to get in, and all three are back on return, which is why three unsync calls
  // follow.
  obj.wait(100);
  EXPECT_EQ(obj.monitorDepth(), 3);
  EXPECT_EQ(obj.monitorOwner(), plat::currentThreadId());
  obj.unsync();
  obj.unsync();
  obj.unsync();
  other.join();
  EXPECT_TRUE(entered);
}

TEST(Monitor, NotifyWithoutWaiterIsLost) {
  Object obj;
  lang::SyncLock lock(&obj, true);
  obj.notify();
  const auto start = Clock::now();
  // The notify above is not remembered, so the wait runs its full time. The check asks for 45 ms,
  // leaving 5 ms for rounding.
  obj.wait(50);
  EXPECT_GE(msSince(start), 45);
}

TEST(Monitor, OneNotifyWakesEveryWaiter) {
  Object obj;
  std::atomic<int> waiting{0}, woken{0};
  auto waiter = [&] {
    lang::SyncLock lock(&obj, true);
    ++waiting;
    obj.wait();  // no limit: only a notify ends it
    ++woken;
  };
  std::thread a(waiter), b(waiter);
  // Both are waiting once both counted themselves in and gave the monitor up again.
  for (;;) {
    lang::SyncLock lock(&obj, true);
    if (waiting == 2) {
      // One notify has to wake both threads; if it woke just one, the join of the other would
      // never return.
      obj.notify();
      break;
    }
  }
  a.join();
  b.join();
  EXPECT_EQ(woken, 2);
}

TEST(Monitor, TimedWaitEndsWhenNotified) {
  Object obj;
  std::atomic<bool> waiting{false};
  std::thread other([&] {
    while (!waiting) std::this_thread::yield();
    lang::SyncLock lock(&obj);
    obj.notifyAll();
  });
  const auto start = Clock::now();
  {
    lang::SyncLock lock(&obj, true);
    waiting = true;  // set under the monitor: the notifier waits for our wait to give it up
    obj.wait(10000);
  }
  other.join();
  // The wait may last 10000 ms, so ending in under half of that shows that the notify ended it and
  // not the limit.
  EXPECT_LT(msSince(start), 5000);
}

TEST(Monitor, FreshObjectSyncedByManyThreadsAtOnce) {
  for (int round = 0; round < 20; ++round) {
    // A new object each round makes the four threads race for its very first sync. counter is a
    // plain int guarded by that monitor alone, so a lost exclusion would show as a sum below 4 *
    // 100.
    auto* obj = new Object;
    int counter = 0;
    std::thread threads[4];
    for (auto& t : threads) {
      t = std::thread([&] {
        for (int i = 0; i < 100; ++i) {
          lang::SyncLock lock(obj);
          ++counter;
        }
      });
    }
    for (auto& t : threads) t.join();
    EXPECT_EQ(counter, 400);
    obj->release();
  }
}

TEST(Exception, CarriesItsTextAndCatchesAsBases) {
  try {
    throw new Exception(lang::String("Index out of range"));
  } catch (lang::ObjectI* e) {
    EXPECT_STREQ(e->toString().c_str(), "Index out of range");
    // The handler owns the thrown object's reference and releases it by hand; the second handler
    // below leaves that to an adopting Ref.
    e->release();
  }
  try {
    throw new Exception("boom");
  } catch (Object* e) {
    Ref<Object> held = Ref<Object>::adopt(e);
    EXPECT_TRUE(held->instanceOf("Exception"));
  }
}

TEST(Monitor, QueueHandOverLosesNoWakeup) {
  // The event queue's pattern: producers append and notify, consumers wait while empty.
  Object queue;
  int pending = 0, consumed = 0;
  bool done = false;
  auto consumer = [&] {
    lang::SyncLock lock(&queue, true);
    for (;;) {
      while (pending == 0 && !done) queue.wait();
      // A consumer leaves when nothing is pending, even if done is already set, so items still in
      // the queue are taken first.
      if (pending == 0) return;
      --pending;
      ++consumed;
    }
  };
  std::thread c1(consumer), c2(consumer);
  std::thread producer([&] {
    for (int i = 0; i < 2000; ++i) {
      lang::SyncLock lock(&queue, true);
      // The count is raised and notified under the monitor, so the change cannot fall between a
      // consumer's check for zero and its wait.
      ++pending;
      queue.notify();
    }
  });
  producer.join();
  {
    lang::SyncLock lock(&queue, true);
    // Set after the producer has finished, so no item can follow it. notifyAll then wakes
    // consumers that would otherwise sleep on an empty queue for good.
    done = true;
    queue.notifyAll();
  }
  c1.join();
  c2.join();
  EXPECT_EQ(consumed, 2000);
}

TEST(Monitor, GlobalMonitorsAreUsable) {
  lang::SyncLock a(&lang::gMutex);
  lang::SyncLock b(&lang::gGdiLock);
  lang::SyncLock c(&lang::gSoundLock, true);
  lang::String s("x");
  // The monitor is already held through a, so the assignment nests a level and gives it back,
  // leaving the depth at 1.
  s = "a longer text than before";  // takes gMutex again on this thread
  EXPECT_EQ(lang::gMutex.monitorDepth(), 1);
}
