// A message box with no frame to lie over, on a real X server: it has a window of its own, and a
// SIGTERM (as at the session's end) answers it as Escape would. The system's box would wait for a
// click, and the program could not end meanwhile.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "ScreenSession.h"
#include "platform/Window.h"
#include "platform/WindowBackend.h"
#include "support/TempFolder.h"

namespace {

class BoxWindowScreenTest : public screen::SharedServerTest {
 protected:
  static void SetUpTestSuite() { startServer({"xdotool"}); }
  void SetUp() override {
    if (!serverRunning()) GTEST_SKIP() << "needs Xvfb and xdotool";
    // A window system of this test's own: no frame, and no quit heard before.
    plat::shutdownWindowSystem();
  }
  void TearDown() override { plat::shutdownWindowSystem(); }
};

TEST_F(BoxWindowScreenTest, WithoutAFrameASigtermAnswersTheBox) {
  plat::getWorkArea();  // the window system starts on the server
  struct sigaction term {};
  ASSERT_EQ(sigaction(SIGTERM, nullptr, &term), 0);
  if (term.sa_handler == SIG_DFL || term.sa_handler == SIG_IGN) GTEST_SKIP() << "SDL hears no SIGTERM here";

  // The system's box, as SDL shows it on a desktop that has zenity: a process it starts and
  // waits for. This one shows nothing and waits to be ended.
  TempFolder dir;
  const std::string zenityPid = dir / "zenity.pid", seen = dir / "seen", escaped = dir / "escaped";
  screen::run("printf '#!/bin/sh\\necho $$ > " + zenityPid + "\\nexec sleep 60\\n' > " + (dir / "zenity") +
              "; chmod +x " + (dir / "zenity"));
  const char* path = std::getenv("PATH");
  const std::string oldPath = path ? path : "";
  setenv("PATH", (dir.path() + ":" + oldPath).c_str(), 1);

  // Once a box shows (a window, or the system's box process): SIGTERM. Should the box still be
  // there 20 s later, it is ended from outside and that is noted, so that the test ends either way.
  const std::string box = "xdotool search --onlyvisible --name '^Quit Test Box$' 2>/dev/null | head -n 1";
  const std::string zenity = "{ test -e " + zenityPid + " && kill -0 $(cat " + zenityPid + "); }";
  screen::run("(for i in $(seq 300); do [ -n \"$(" + box + ")\" ] && echo > " + seen + " && break; " + zenity +
              " && break; sleep 0.1; done; kill -TERM " + std::to_string(getpid()) +
              "; for i in $(seq 200); do [ -z \"$(" + box + ")\" ] && exit 0; sleep 0.1; done; echo > " + escaped +
              "; xdotool key --window \"$(" + box + ")\" Escape) >/dev/null 2>&1 &");
  EXPECT_EQ(plat::messageBox(0, "tovrin.dll cannot be read.", "Quit Test Box", plat::MB_YESNO), plat::IDNO);
  setenv("PATH", oldPath.c_str(), 1);
  EXPECT_EQ(screen::run("test -e " + seen + " && echo seen"), "seen\n") << "the box showed in a window";
  EXPECT_EQ(screen::run("test -e " + escaped + " && echo escaped"), "") << "the box waited out the SIGTERM";
  EXPECT_NE(screen::run(zenity + " || echo gone"), "") << "the system's box was left on the screen";
  screen::run(zenity + " && kill $(cat " + zenityPid + ")");
  // No later box waits either.
  EXPECT_EQ(plat::messageBox(0, "After the quit", "Quit Test Box", plat::MB_OKCANCEL), plat::IDCANCEL);
}

}  // namespace
