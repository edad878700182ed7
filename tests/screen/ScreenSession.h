#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <memory>
#include <string>

namespace screen {

// An Xvfb of the test's own (a free display it picks itself), with DISPLAY pointing at it; its
// screen 1024 x 768 at the given depth.
class XServer {
 public:
  explicit XServer(int depth = 24);
  ~XServer();
  bool running() const { return pid_ > 0; }
  // Ends the server now, as its session's end or a crash of it would, with that signal.
  void stop(int signal);
  const std::string& display() const { return display_; }

 private:
  int pid_ = -1;
  std::string display_;
};

// Runs a shell command and returns what it printed.
std::string run(const std::string& command);
bool haveTool(const char* name);
// How long a test waits for the X server before it gives up: only a hang reaches it, however loaded
// the machine (the server and the tools it runs share the CPUs with every other test).
inline constexpr int kPatienceMs = 30000;
// Pumps the window system until done() or the time runs out.
bool pumpUntil(const std::function<bool()>& done, int milliseconds = kPatienceMs);
void pumpFor(int milliseconds);

// A suite whose tests share one X server: started before the first test where the tools that
// drive it are installed, and stopped after the last, this process's window system on it shut
// down first. A test skips itself while `serverRunning()` is false.
class SharedServerTest : public ::testing::Test {
 protected:
  static void startServer(std::initializer_list<const char*> tools);
  static void TearDownTestSuite();
  static bool serverRunning() { return server_ && server_->running(); }

 private:
  static inline std::unique_ptr<XServer> server_;
};

}  // namespace screen
