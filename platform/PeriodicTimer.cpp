#include "platform/PeriodicTimer.h"

#include <chrono>
#include <system_error>

namespace plat {

PeriodicTimer::PeriodicTimer(int periodMs) {
  try {
    m_thread = std::thread([this, periodMs] { run(periodMs < 1 ? 1 : periodMs); });
  } catch (const std::system_error&) {
    // Out of threads: callers still pace themselves by their own waits.
  }
}

PeriodicTimer::~PeriodicTimer() {
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_stop = true;
  }
  m_changed.notify_all();
  if (m_thread.joinable()) m_thread.join();
}

void PeriodicTimer::run(int periodMs) {
  using Clock = std::chrono::steady_clock;
  const auto period = std::chrono::milliseconds(periodMs);
  // Due times step by whole periods from the start, so the rate does not drift.
  auto due = Clock::now() + period;
  std::unique_lock<std::mutex> lock(m_mutex);
  while (!m_stop) {
    if (m_changed.wait_until(lock, due, [this] { return m_stop; })) break;
    m_set = true;
    m_changed.notify_all();
    due += period;
    const auto now = Clock::now();
    if (due < now) due = now + period;  // after a stall, no burst of catch-up signals
  }
}

bool PeriodicTimer::wait(int milliseconds) {
  std::unique_lock<std::mutex> lock(m_mutex);
  if (milliseconds > 0)
    m_changed.wait_for(lock, std::chrono::milliseconds(milliseconds), [this] { return m_set || m_stop; });
  const bool was = m_set;
  m_set = false;
  return was;
}

void PeriodicTimer::signal() {
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_set = true;
  }
  m_changed.notify_all();
}

}  // namespace plat
