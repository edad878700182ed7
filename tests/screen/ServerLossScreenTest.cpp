// The X server going away under a running copy (its crash, the end of the desktop session):
// the program ends at once instead of waiting for ever on the dead connection. And its window
// destroyed by another client: the program ends as its close button would end it.
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <cmath>
#include <string>
#include <thread>

#include "ProgramSession.h"

namespace {

TEST(ServerLossScreen, TheProgramEndsWhenItsServerGoes) {
#ifndef QB_BIN_DIR
  GTEST_SKIP() << "built without the program";
#endif
  if (!screen::haveProgramTools() || !screen::haveTool("Xvfb")) GTEST_SKIP() << "needs Xvfb, xdotool and imagemagick";
  // The old ending hung three times in four: each way of ending the server is tried.
  for (int signal : {SIGTERM, SIGKILL}) {
    screen::XServer server;
    ASSERT_TRUE(server.running());
    TempFolder dir;
    screen::Program program(dir / "config", server.display());
    ASSERT_TRUE(screen::waitForWindow());
    std::string menu;
    ASSERT_TRUE(screen::waitForMenu(dir, menu));
    // The old ending mostly finished when the server went within the program's first seconds,
    // and mostly hung once it had stood on its menu for a while.
    std::this_thread::sleep_for(std::chrono::seconds(8));
    server.stop(signal);
    // A write to the broken connection may meet it first: SIGPIPE ends the program as soon.
    const int status = program.waitForExit(screen::kPatienceMs);
    EXPECT_TRUE(status == 1 || status == 128 + SIGPIPE) << "signal " << signal << ": ended with " << status;
  }
}

// The terminal it was started from closing: the program ends as SIGTERM ends it, not where
// it stands (a deal under way was lost).
TEST(ServerLossScreen, AHangUpEndsTheProgramAsAQuitDoes) {
#ifndef QB_BIN_DIR
  GTEST_SKIP() << "built without the program";
#endif
  if (!screen::haveProgramTools()) GTEST_SKIP() << "needs Xvfb, xdotool and imagemagick";
  screen::XServer server;
  ASSERT_TRUE(server.running());
  TempFolder dir;
  screen::Program program(dir / "config", server.display());
  ASSERT_TRUE(screen::waitForWindow());
  std::string menu;
  ASSERT_TRUE(screen::waitForMenu(dir, menu));
  program.signal(SIGHUP);
  EXPECT_EQ(program.waitForExit(screen::kPatienceMs), 0);
}

// No display to show the game on, or one of 256 colours that SDL can give no window picture for:
// the program says so and ends with status 1 (it ran on unseen, for ever).
TEST(ServerLossScreen, WithoutADisplayItCanDrawOnTheProgramEnds) {
#ifndef QB_BIN_DIR
  GTEST_SKIP() << "built without the program";
#endif
  if (!screen::haveProgramTools()) GTEST_SKIP() << "needs Xvfb, xdotool and imagemagick";
  for (const char* display : {"", ":9997"}) {
    TempFolder dir;
    screen::Program program(dir / "config", display);
    EXPECT_EQ(program.waitForExit(screen::kPatienceMs), 1) << "DISPLAY \"" << display << "\"";
  }
  screen::XServer server(8);
  ASSERT_TRUE(server.running());
  TempFolder dir;
  screen::Program program(dir / "config", server.display());
  // Where SDL can show its box on such a display, it waits for its OK.
  int status = program.waitForExit(5000);
  if (status == -1) {
    screen::run("xdotool key Return");
    status = program.waitForExit(screen::kPatienceMs);
  }
  EXPECT_EQ(status, 1) << "a display of 256 colours";
}

// On the menu, and on a table in play (whose position is in the store after every move).
TEST(ServerLossScreen, AWindowDestroyedFromOutsideClosesTheProgram) {
#ifndef QB_BIN_DIR
  GTEST_SKIP() << "built without the program";
#endif
  if (!screen::haveProgramTools()) GTEST_SKIP() << "needs Xvfb, xdotool and imagemagick";
  for (bool onTable : {false, true}) {
    screen::XServer server;
    if (!server.running()) GTEST_SKIP() << "needs Xvfb";
    TempFolder dir;
    screen::Program program(dir / "config", server.display());
    ASSERT_TRUE(screen::waitForWindow());
    std::string menu;
    ASSERT_TRUE(screen::waitForMenu(dir, menu));
    if (onTable) {
      screen::pointAt(24 + 92, 128 + 21, "click 1");  // Spider
      const double title = screen::titleBand(menu);
      ASSERT_TRUE(screen::waitFor(
          [&] { return std::abs(screen::titleBand(screen::shoot(dir, "table.png")) - title) > 0.05; }, 30000));
    }
    screen::run("xdotool search --name '^Quillbrook Solitaire$' windowclose");
    EXPECT_EQ(program.waitForExit(screen::kPatienceMs), 0) << (onTable ? "on a table" : "on the menu");
  }
}

}  // namespace
