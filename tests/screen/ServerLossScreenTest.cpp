// The X server going away under a running copy (its crash, the end of the desktop session):
// the program ends at once instead of waiting for ever on the dead connection. And its window
// destroyed by another client: the program ends as its close button would end it.
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <string>
#include <thread>

#include "ProgramSession.h"

namespace {

using namespace screen;
using ServerLossScreen = ProgramTest;

TEST_F(ServerLossScreen, TheProgramEndsWhenItsServerGoes) {
  // The old ending hung three times in four: each way of ending the server is tried.
  for (int signal : {SIGTERM, SIGKILL}) {
    Session s;
    ASSERT_NO_FATAL_FAILURE(s.startOnMenu(s.dir / "config"));
    // The old ending mostly finished when the server went within the program's first seconds,
    // and mostly hung once it had stood on its menu for a while.
    std::this_thread::sleep_for(std::chrono::seconds(8));
    s.server.stop(signal);
    // A write to the broken connection may meet it first: SIGPIPE ends the program as soon.
    const int status = s.program->waitForExit(kPatienceMs);
    EXPECT_TRUE(status == 1 || status == 128 + SIGPIPE) << "signal " << signal << ": ended with " << status;
  }
}

// The terminal it was started from closing: the program ends as SIGTERM ends it, not where
// it stands (a deal under way was lost).
TEST_F(ServerLossScreen, AHangUpEndsTheProgramAsAQuitDoes) {
  Session s;
  ASSERT_NO_FATAL_FAILURE(s.startOnMenu(s.dir / "config"));
  s.program->signal(SIGHUP);
  EXPECT_EQ(s.program->waitForExit(kPatienceMs), 0);
}

// No display to show the game on, or one of 256 colours that SDL can give no window picture for:
// the program says so and ends with status 1 (it ran on unseen, for ever).
TEST_F(ServerLossScreen, WithoutADisplayItCanDrawOnTheProgramEnds) {
  for (const char* display : {"", ":9997"}) {
    TempFolder dir;
    Program program(dir / "config", display);
    EXPECT_EQ(program.waitForExit(kPatienceMs), 1) << "DISPLAY \"" << display << "\"";
  }
  Session s(8);
  ASSERT_TRUE(s.server.running());
  Program& program = s.start(s.dir / "config");
  // Where SDL can show its box on such a display, it waits for its OK.
  int status = program.waitForExit(5000);
  if (status == -1) {
    run("xdotool key Return");
    status = program.waitForExit(kPatienceMs);
  }
  EXPECT_EQ(status, 1) << "a display of 256 colours";
}

// On the menu, and on a table in play (whose position is in the store after every move).
TEST_F(ServerLossScreen, AWindowDestroyedFromOutsideClosesTheProgram) {
  for (bool onTable : {false, true}) {
    Session s;
    if (!s.server.running()) GTEST_SKIP() << "needs Xvfb";
    ASSERT_NO_FATAL_FAILURE(s.startOnMenu(s.dir / "config"));
    if (onTable) {
      ASSERT_TRUE(s.openSpider());
    }
    run("xdotool search --name '^Quillbrook Solitaire$' windowclose");
    EXPECT_EQ(s.program->waitForExit(kPatienceMs), 0) << (onTable ? "on a table" : "on the menu");
  }
}

}  // namespace
