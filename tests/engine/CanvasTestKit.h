#pragma once
// A screen for the canvas tests: records what its threads call, and waits for it without
// timing anything (every wait has a generous bound that only a hang reaches).
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "base/Event.h"
#include "base/Exception.h"
#include "engine/GameCanvas.h"
#include "engine/SpriteArray.h"

namespace canvaskit {

constexpr auto kHangBound = std::chrono::seconds(30);

class TestCanvas : public lang::GameCanvas {
 public:
  TestCanvas() { m_size = lang::Dimension(64, 48); }

  bool handleAction() override {
    lang::Event* e = getCurrentEvent();
    std::function<void(lang::Event*)> hook;
    {
      std::lock_guard<std::mutex> lock(mutex);
      handled.push_back(e == nullptr ? 0 : e->id * 1000 + e->x);
      hook = onAction;
    }
    changed.notify_all();
    if (hook) hook(e);
    return true;
  }
  void tick() override {
    GameCanvas::tick();
    std::function<void()> hook;
    {
      std::lock_guard<std::mutex> lock(mutex);
      trace += 'T';
      ++ticks;
      hook = onTick;
    }
    changed.notify_all();
    if (hook) hook();
  }
  void paintFrame() override {
    {
      std::lock_guard<std::mutex> lock(mutex);
      trace += 'P';
    }
    if (paintForReal) GameCanvas::paintFrame();
  }

  // Waits until done() holds (under the lock); false when the hang bound passed.
  bool waitFor(const std::function<bool()>& done) {
    std::unique_lock<std::mutex> lock(mutex);
    return changed.wait_for(lock, kHangBound, done);
  }

  // Events ids * 1000 + x as handled; 0 for a pass without an event.
  std::vector<int> handledSoFar() {
    std::lock_guard<std::mutex> lock(mutex);
    return handled;
  }
  // The same without the passes that had no event: the idle thread adds one every wait slice, so
  // a test that looks late finds the last event followed by any number of them.
  std::vector<int> eventsSoFar() {
    std::vector<int> events = handledSoFar();
    std::erase(events, 0);
    return events;
  }
  bool hasHandled(int id) {  // under the lock, as waitFor's condition
    return std::find(handled.begin(), handled.end(), id) != handled.end();
  }

  using GameCanvas::m_bFrameSkipping;
  using GameCanvas::m_bGameInProgress;
  using GameCanvas::m_dirtyRegion;
  using GameCanvas::m_imageNames;
  using GameCanvas::m_layoutInts;
  using GameCanvas::m_layoutStrings;
  using GameCanvas::m_nFramePeriod;
  using GameCanvas::m_soundNames;

  std::mutex mutex;
  std::condition_variable changed;
  std::vector<int> handled;
  std::string trace;
  int ticks = 0;
  bool paintForReal = false;                   // flush to the window as a screen does
  std::function<void(lang::Event*)> onAction;  // runs on the input thread, without the lock
  std::function<void()> onTick;                // runs on the render thread, without the lock
};

// A mouse event as the window procedure makes it.
inline lang::Ref<lang::Event> mouseEvent(lang::GameCanvas* canvas, int id, int x, int y = 0) {
  lang::Ref<lang::Event> e = lang::make<lang::Event>(canvas, id, canvas);
  e->x = x;
  e->y = y;
  return e;
}

// Disposes of the canvas, then releases the sprites the test put in its sprite array: the
// array holds plain pointers and releases nothing itself.
inline void disposeWithSprites(lang::GameCanvas* canvas) {
  canvas->dispose();
  lang::SpriteArray* sprites = canvas->getSprites();
  for (int i = 0; i < sprites->length; ++i) {
    lang::safeRelease(sprites->data[i]);
    sprites->data[i] = nullptr;
  }
}

}  // namespace canvaskit
