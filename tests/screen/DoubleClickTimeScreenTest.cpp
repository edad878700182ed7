// The double-click time comes from the desktop's settings manager when one runs.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "ScreenSession.h"
#include "base/Component.h"
#include "base/WindowClass.h"
#include "platform/Window.h"
#include "platform/WindowBackend.h"

// After the test framework: Xlib's macros (None, Bool, ...) would collide with its names.
#include <X11/Xlib.h>

namespace {

// The settings property of a manager that publishes one integer, least significant byte first.
std::vector<uint8_t> oneInteger(const char* name, uint32_t value) {
  std::vector<uint8_t> p = {0, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};  // order, serial 1, one setting
  const uint32_t n = static_cast<uint32_t>(std::char_traits<char>::length(name));
  p.insert(p.end(), {0, 0, static_cast<uint8_t>(n), static_cast<uint8_t>(n >> 8)});
  p.insert(p.end(), name, name + n);
  while (p.size() % 4 != 0) p.push_back(0);
  p.insert(p.end(), {1, 0, 0, 0});  // last change
  for (int i = 0; i < 4; ++i) p.push_back(static_cast<uint8_t>(value >> (8 * i)));
  return p;
}

TEST(DoubleClickTimeScreenTest, TheDesktopsSettingIsTakenAndWithoutItHalfASecond) {
  screen::XServer server;
  if (!server.running()) GTEST_SKIP() << "needs Xvfb";
  {
    // A settings manager of our own, as a desktop runs one.
    Display* manager = XOpenDisplay(server.display().c_str());
    ASSERT_NE(manager, nullptr);
    const Window owner = XCreateSimpleWindow(manager, DefaultRootWindow(manager), 0, 0, 1, 1, 0, 0, 0);
    const Atom settings = XInternAtom(manager, "_XSETTINGS_SETTINGS", False);
    const std::vector<uint8_t> property = oneInteger("Net/DoubleClickTime", 320);
    XChangeProperty(manager, owner, settings, settings, 8, PropModeReplace, property.data(),
                    static_cast<int>(property.size()));
    XSetSelectionOwner(manager, XInternAtom(manager, "_XSETTINGS_S0", False), owner, CurrentTime);
    XSync(manager, False);

    plat::pumpMessages();  // starts the window system on this server
    EXPECT_EQ(plat::getDoubleClickTime(), 320u);
    lang::gWindowClass.ensureRegistered();  // as the first window does
    EXPECT_EQ(lang::gDoubleClickTime, 320u) << "presses count by it";
    plat::shutdownWindowSystem();
    XCloseDisplay(manager);  // the manager goes, and its selection with it
  }
  plat::pumpMessages();
  EXPECT_EQ(plat::getDoubleClickTime(), plat::WindowBackend::kDefaultDoubleClickTime);
  plat::shutdownWindowSystem();
  lang::gDoubleClickTime = plat::WindowBackend::kDefaultDoubleClickTime;
}

}  // namespace
