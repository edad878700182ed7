// The program with settings it can't save, on a real X server: the player is told once, in
// the program's own box in its frame, and then plays on.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <string>

#include "ProgramSession.h"

namespace {

using screen::areaMean;
using screen::kLeft;
using screen::kTop;
using screen::pointAt;
using screen::shoot;
using screen::waitFor;

// Whether the frame shows the program's message box: its title bar's blue.
bool boxShown(const std::string& shot) {
  const std::string colours =
      screen::run("convert " + shot + " -crop 640x480+" + std::to_string(kLeft) + "+" + std::to_string(kTop) +
                  " +repage -format %c histogram:info:- 2>/dev/null");
  return colours.find("#1F3F77") != std::string::npos;
}

TEST(StoreScreen, SettingsThatCantBeSavedAreToldOnceAndTheGameGoesOn) {
#ifndef QB_BIN_DIR
  GTEST_SKIP() << "built without the program";
#endif
  if (!screen::haveProgramTools()) GTEST_SKIP() << "needs Xvfb, xdotool and imagemagick";
  screen::XServer server;
  if (!server.running()) GTEST_SKIP() << "needs Xvfb";
  TempFolder dir;
  const std::string blocked = dir / "config";
  std::ofstream(blocked) << "a file where the settings folder should be";
  screen::Program program(blocked, server.display());

  ASSERT_TRUE(screen::waitForWindow());
  std::string shot;
  ASSERT_TRUE(waitFor([&] { return boxShown(shot = shoot(dir, "notice.png")); }, 30000))
      << "the notice is shown in the frame";
  pointAt(320, 100, "key Return");

  std::string menu;
  ASSERT_TRUE(screen::waitForMenu(dir, menu, 30000)) << "the main menu follows";
  EXPECT_FALSE(boxShown(menu)) << "the notice went away";

  // A game's table is loaded and shown, with no second notice.
  pointAt(24 + 92, 128 + 21, "click 1");
  const double title = screen::titleBand(menu);
  std::string table;
  ASSERT_TRUE(waitFor(
      [&] {
        table = shoot(dir, "table.png");
        return std::abs(screen::titleBand(table) - title) > 0.05;
      },
      30000))
      << "Spider's table is shown";
  EXPECT_FALSE(boxShown(table)) << "told a second time";
  EXPECT_TRUE(program.running());
}

}  // namespace
