#pragma once

namespace lang {

// The library's consistency check, active in every build: writes "ASSERT FAILED" and the
// expression to the debugger output and asks the user (OK continues, Cancel breaks
// into an attached debugger). Returns so the caller can take its safe way out.
void assertFailed(const char* expression);

// Checks ok; reports the given expression text when it is false. Returns ok.
inline bool check(bool ok, const char* expression) {
  if (!ok) assertFailed(expression);
  return ok;
}

}  // namespace lang

#define LANG_ASSERT(expr) (::lang::check(static_cast<bool>(expr), #expr))
