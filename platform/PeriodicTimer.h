#pragma once
#include <condition_variable>
#include <mutex>
#include <thread>

namespace plat {

// A periodic timer that sets an auto-reset event every period, in place of the
// multimedia timer the render threads pace themselves by. The timer runs on a thread
// of its own, which never calls into the program; the destructor kills it and waits.
class PeriodicTimer {
 public:
  // Starts at once; a period below 1 ms counts as 1.
  explicit PeriodicTimer(int periodMs);
  ~PeriodicTimer();
  PeriodicTimer(const PeriodicTimer&) = delete;
  PeriodicTimer& operator=(const PeriodicTimer&) = delete;

  // False when no timer thread could be started (the event is then never set by it).
  bool running() const { return m_thread.joinable(); }

  // Waits until the event is set or milliseconds pass, whichever comes first, and
  // resets it. True when it was set. 0 or less only tests (and resets) it.
  bool wait(int milliseconds);

  // Sets the event, as the timer does every period.
  void signal();

 private:
  void run(int periodMs);

  std::mutex m_mutex;
  std::condition_variable m_changed;
  bool m_set = false;
  bool m_stop = false;
  std::thread m_thread;
};

}  // namespace plat
