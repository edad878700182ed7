// A wake-up sent to a window that has just gone: the X server refuses it, and the program goes on.
#include <gtest/gtest.h>

#include "ScreenSession.h"
#include "platform/Window.h"
#include "platform/WindowBackend.h"

// After the test framework: Xlib's macros (None, Bool, ...) would collide with its names.
#include <X11/Xlib.h>

namespace {

TEST(RefusedWakeUpScreenTest, AnEventForAWindowThatIsGoneDoesNotEndTheProgram) {
  screen::XServer server;
  if (!server.running()) GTEST_SKIP() << "needs Xvfb";
  plat::pumpMessages();  // starts the window system on this server
  // A connection of its own, as the one SDL sends its wake-ups over.
  Display* display = XOpenDisplay(server.display().c_str());
  ASSERT_NE(display, nullptr);
  const Window gone = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 8, 8, 0, 0, 0);
  XDestroyWindow(display, gone);
  XEvent wake{};
  wake.xclient.type = ClientMessage;
  wake.xclient.window = gone;
  wake.xclient.format = 8;
  XSendEvent(display, gone, False, NoEventMask, &wake);
  XSync(display, False);  // the refusal arrives here; Xlib's own handler would exit
  XCloseDisplay(display);
  plat::shutdownWindowSystem();
  SUCCEED();
}

}  // namespace
