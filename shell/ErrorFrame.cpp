/*
 * Reports a fatal start-up error in a temporary window and returns the exit status, blocking until
 * the message box is answered.
 */
#include "shell/ErrorFrame.h"

#include "base/Color.h"
#include "base/Rectangle.h"
#include "base/Ref.h"
#include "platform/Debug.h"
#include "platform/EmbeddedArt.h"
#include "platform/Window.h"

namespace lang {

bool ErrorFrame::instanceOf(const char* name) const {
  return classNameIs(name, className()) || Frame::instanceOf(name);
}

void ErrorFrame::quit() {
  // report calls this even when create failed, so a frame without a window must be accepted.
  if (getHandle() != 0) plat::destroyWindow(getHandle());
}

void ErrorFrame::onClose() { quit(); }

int ErrorFrame::report(const String& text) {
  plat::debugOutput(text.c_str());
  Ref<ErrorFrame> frame = make<ErrorFrame>();
  frame->setBackground(Color(0, 0, 0));
  if (frame->create(nullptr, Rectangle(0, 0, 640, 480))) {
    plat::setWindowText(frame->getHandle(), kTitle);
    frame->setIcon(plat::kProgramIconGroup);
    frame->setVisible(true);
    // Handles the waiting window messages now, before the message box blocks this function.
    plat::pumpMessages();
  }
  // Without a shown frame the window system falls back to a box of its own.
  plat::messageBox(frame->getHandle(), text.c_str(), "Error", plat::MB_OK | plat::MB_ICONINFORMATION);
  frame->quit();
  plat::pumpMessages();
  return kExitStatus;
}

}  // namespace lang
