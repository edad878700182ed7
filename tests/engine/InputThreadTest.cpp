/*
 * Tests the thread that hands a canvas its events, using a TestCanvas that records what it handled
 * and runs onAction for each pass. One test throws from the handler and expects the next event to
 * arrive; the other stops the canvas while a handler is busy and expects the queued event to be
 * dropped and released.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "CanvasTestKit.h"
#include "base/Exception.h"
#include "engine/InputThread.h"

using canvaskit::mouseEvent;
using canvaskit::TestCanvas;
using lang::Event;
using lang::make;
using lang::Ref;

TEST(InputThread, AHandlerThatThrowsCostsOnlyItsEvent) {
  Ref<TestCanvas> canvas = make<TestCanvas>();
  canvas->onAction = [](Event* e) {
    if (e != nullptr && e->x == 1) throw new lang::Exception("bad move");
  };
  canvas->start();
  // A recorded pass before anything is posted shows that the thread is running.
  ASSERT_TRUE(canvas->waitFor([&] { return !canvas->handled.empty(); }));
  for (int x : {1, 2}) canvas->postEvent(mouseEvent(canvas.get(), Event::MOUSE_DOWN, x).get());
  // A press at x = 2 is recorded as 1002, so seeing it proves the thread outlived the exception
  // thrown for 1001.
  ASSERT_TRUE(canvas->waitFor([&] { return canvas->hasHandled(1002); }));
  // The pass after a failure does not wait first, so it may run without an event (0).
  EXPECT_EQ(canvas->eventsSoFar(), (std::vector<int>{1001, 1002}));
  canvas->stop();
  EXPECT_EQ(canvas->getCurrentEvent(), nullptr) << "cleared after a failed handler too";
}

TEST(InputThread, StoppingDropsQueuedEventsUnhandledAndDoesNotWaitOutTheIdleSlice) {
  Ref<TestCanvas> canvas = make<TestCanvas>();
  std::atomic<bool> release{false};
  std::atomic<bool> busy{false};
  canvas->onAction = [&](Event* e) {
    if (e == nullptr || e->x != 1) return;
    busy = true;
    while (!release) std::this_thread::yield();  // a long move on the input thread
  };
  canvas->start();
  canvas->postEvent(mouseEvent(canvas.get(), Event::MOUSE_DOWN, 1).get());
  while (!busy) std::this_thread::yield();
  Ref<Event> queued = mouseEvent(canvas.get(), Event::MOUSE_UP, 2);
  canvas->postEvent(queued.get());
  EXPECT_EQ(queued->refCount(), 2) << "the queue holds it";

  // Stopping gets its own thread so that this one can wait for isStopping before it frees the
  // handler; the release is then still queued when the stop begins.
  std::thread stopper([&] { canvas->stop(); });
  while (!canvas->isStopping()) std::this_thread::yield();
  release = true;
  const auto start = std::chrono::steady_clock::now();
  stopper.join();
  EXPECT_LT(std::chrono::steady_clock::now() - start,
            std::chrono::milliseconds(lang::InputThread::kWaitSlice))
      << "stop wakes the idle thread";
  for (int id : canvas->handledSoFar()) EXPECT_NE(id, 3002) << "the queued release was never handled";
  EXPECT_EQ(canvas->getEventQueue()->size(), 0);
  EXPECT_EQ(queued->refCount(), 1) << "released by the thread";
}
