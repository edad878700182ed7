// The program with settings it can't save, on a real X server: the player is told once, in
// the program's own box in its frame, and then plays on.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "ProgramSession.h"

namespace {

using namespace screen;
using StoreScreen = ProgramRunTest;

TEST_F(StoreScreen, SettingsThatCantBeSavedAreToldOnceAndTheGameGoesOn) {
  const std::string blocked = dir / "config";
  std::ofstream(blocked) << "a file where the settings folder should be";
  start(blocked);

  ASSERT_TRUE(waitForWindow());
  std::string shot;
  ASSERT_TRUE(waitFor([&] { return boxShown(shot = shoot(dir, "notice.png")); }, 30000))
      << "the notice is shown in the frame";
  pointAt(320, 100, "key Return");

  ASSERT_TRUE(waitForMenu(dir, menu, 30000)) << "the main menu follows";
  EXPECT_FALSE(boxShown(menu)) << "the notice went away";

  // A game's table is loaded and shown, with no second notice.
  pointAt(24 + 92, 128 + 21, "click 1");
  std::string table;
  ASSERT_TRUE(waitForTable(table)) << "Spider's table is shown";
  EXPECT_FALSE(boxShown(table)) << "told a second time";
  EXPECT_TRUE(program->running());
}

}  // namespace
