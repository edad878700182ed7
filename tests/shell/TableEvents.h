#pragma once
// Events handed to a table as its input thread hands them, and a stand-in for the render
// thread's tick: what the table tests of the kit and of every game share.
#include <atomic>
#include <chrono>
#include <cstdint>
#include <thread>

#include "base/Component.h"
#include "base/Event.h"
#include "base/String.h"

namespace tablekit {

inline lang::Ref<lang::Event> mouse(lang::Component* target, int id, int x, int y, uint32_t when = 0) {
  lang::Ref<lang::Event> e = lang::make<lang::Event>(target, id, target);
  e->x = x;
  e->y = y;
  e->when = when;
  return e;
}

inline lang::Ref<lang::Event> action(lang::Component* target, const char* text) {
  return lang::make<lang::Event>(target, lang::Event::ACTION, lang::make<lang::String>(text).get());
}

// Runs f while a thread ticks the table as the render thread would.
template <class Table, class F>
void tickWhile(Table* table, F&& f) {
  std::atomic<bool> done{false};
  std::thread ticker([&] {
    while (!done) {
      table->tick();
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
  });
  f();
  done = true;
  ticker.join();
}

}  // namespace tablekit
