#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace plat {

// One line of text to the debugger output (stderr here).
void debugOutput(const char* text);

// What the user answered to a failed consistency check: Ok continues, Cancel breaks
// into an attached debugger.
enum class AssertAnswer { Ok, Cancel };

// Asks the user about a failed check whose expression text is given. Until the
// window layer installs its message box the answer is Ok, so nothing ever blocks.
using AssertHandler = std::function<AssertAnswer(const char* expression)>;
AssertAnswer askAssert(const char* expression);

// Installs a handler and returns the previous one; an empty handler restores Ok.
AssertHandler setAssertHandler(AssertHandler handler);

// Stops in the debugger when one is attached; does nothing otherwise.
void debugBreak();

// For tests: while alive, failed checks are recorded (answered Ok) instead of asked.
class AssertRecorder {
 public:
  AssertRecorder();
  ~AssertRecorder();
  AssertRecorder(const AssertRecorder&) = delete;
  AssertRecorder& operator=(const AssertRecorder&) = delete;

  std::vector<std::string> expressions() const;

 private:
  struct State;
  std::shared_ptr<State> m_state;
  AssertHandler m_previous;
};

}  // namespace plat
