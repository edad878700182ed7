#pragma once
#include "base/Frame.h"
#include "base/String.h"

namespace lang {

// A bare frame for a failure that comes before the program's own frame can be built (the
// resource library is missing or damaged): the window with the program's name and icon,
// black, with the error in the program's own message box over it. Once the player has read
// it, the frame closes.
class ErrorFrame : public Frame {
 public:
  static constexpr const char* kTitle = "Quillbrook Solitaire";
  static constexpr int kExitStatus = 1;

  static const char* className() { return "ErrorFrame"; }
  bool instanceOf(const char* name) const override;

  // Shows text (caption "Error") in a frame of its own until the player answers it, also as
  // one line on stderr; then the frame is gone. Answers the program's exit status.
  static int report(const String& text);

  void quit() override;
  void onDestroy() override {}
  void onClose() override;
  void onActivate(bool) override {}
};

}  // namespace lang
