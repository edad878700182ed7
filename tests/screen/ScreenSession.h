#pragma once
#include <functional>
#include <string>

namespace screen {

// An Xvfb of the test's own (a free display it picks itself), with DISPLAY pointing at it.
class XServer {
 public:
  XServer();
  ~XServer();
  bool running() const { return pid_ > 0; }
  const std::string& display() const { return display_; }

 private:
  int pid_ = -1;
  std::string display_;
};

// Runs a shell command and returns what it printed.
std::string run(const std::string& command);
bool haveTool(const char* name);
// Pumps the window system until done() or the time runs out.
bool pumpUntil(const std::function<bool()>& done, int milliseconds = 8000);
void pumpFor(int milliseconds);

}  // namespace screen
