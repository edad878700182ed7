/*
 * Routes failed checks to one process-wide handler, writes debug lines to stderr and raises a trap
 * only under a tracer. AssertRecorder swaps in its own handler and puts the previous one back when
 * destroyed, so nested recorders must end in reverse order of creation.
 */
#include "platform/Debug.h"

#include <csignal>
#include <cstdio>
#include <fstream>
#include <memory>
#include <mutex>

namespace plat {
namespace {

std::mutex gHandlerMutex;

// Made on first use and never destroyed: a check may fail while static objects are
// built or destroyed.
AssertHandler& handlerSlot() {
  static AssertHandler* handler = new AssertHandler;
  return *handler;
}

bool debuggerAttached() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    // The kernel writes 0 here when nothing traces the process. substr(10) skips the label, and
    // stoi skips the tab after it.
    if (line.rfind("TracerPid:", 0) == 0) return std::stoi(line.substr(10)) != 0;
  }
  return false;
}

}  // namespace

void debugOutput(const char* text) {
  std::fprintf(stderr, "%s\n", text ? text : "");
  std::fflush(stderr);
}

AssertAnswer askAssert(const char* expression) {
  AssertHandler handler;
  {
    std::lock_guard<std::mutex> lock(gHandlerMutex);
    handler = handlerSlot();
  }
  // Called outside the lock: a message box may take its time, or assert again.
  return handler ? handler(expression ? expression : "") : AssertAnswer::Ok;
}

AssertHandler setAssertHandler(AssertHandler handler) {
  std::lock_guard<std::mutex> lock(gHandlerMutex);
  AssertHandler previous = std::move(handlerSlot());
  handlerSlot() = std::move(handler);
  return previous;
}

void debugBreak() {
  if (debuggerAttached()) std::raise(SIGTRAP);
}

struct AssertRecorder::State {
  mutable std::mutex mutex;
  std::vector<std::string> expressions;
};

AssertRecorder::AssertRecorder() : m_state(std::make_shared<State>()) {
  // The handler captures the shared state instead of this: askAssert calls a copy outside its
  // lock, and that copy may still run after the recorder is gone.
  std::shared_ptr<State> state = m_state;
  m_previous = setAssertHandler([state](const char* expression) {
    std::lock_guard<std::mutex> lock(state->mutex);
    state->expressions.emplace_back(expression);
    return AssertAnswer::Ok;
  });
}

AssertRecorder::~AssertRecorder() { setAssertHandler(std::move(m_previous)); }

std::vector<std::string> AssertRecorder::expressions() const {
  std::lock_guard<std::mutex> lock(m_state->mutex);
  return m_state->expressions;
}

}  // namespace plat
