// The pointer coming into the program's window on a real X server without a window manager:
// the first motion into it counts (the menu previews the game under it), so does a click
// made the moment it enters, and a card flicked away (press, move and release within a few
// milliseconds) is never left hanging from the pointer.
#include <gtest/gtest.h>

#include <string>

#include "ProgramSession.h"

namespace {

using namespace screen;
using EnteringScreen = ProgramRunTest;

std::string at(int x, int y) { return std::to_string(kLeft + x) + " " + std::to_string(kTop + y); }

TEST_F(EnteringScreen, TheFirstMotionAClickOnEnteringAndAFlickCount) {
  // The pointer waits outside the window, which opens centred on the screen.
  run("xdotool mousemove 5 5");
  ASSERT_NO_FATAL_FAILURE(startOnMenu());
  ASSERT_LT(previewCards(menu), 0.01);

  // One motion from outside onto Spider's button: the preview shows its cards.
  run("xdotool mousemove " + at(116, 149));
  EXPECT_TRUE(waitFor([&] { return previewCards(shoot(dir, "hovered.png")) > 0.03; }, 20000))
      << "the first motion into the window counts";

  // Out again, then in with a click at the same moment: Spider's table opens.
  run("xdotool mousemove 5 5");
  run("xdotool mousemove " + at(116, 160) + " click 1");
  std::string table;
  ASSERT_TRUE(waitForTable(table)) << "the click made on entering counts";

  // Dealt, then column 1's top card flicked onto the felt in one quick gesture.
  run("xdotool mousemove " + at(64, 459) + " click 1");
  ASSERT_TRUE(waitFor([&] { return spiderTopCard(shoot(dir, "dealt.png")) > 0.4; }, 30000));
  ASSERT_TRUE(waitFor([&] { return heldAt(shoot(dir, "settled.png"), 300, 320) < 0.01; }, 20000));
  // The table takes presses once the deal has settled; a flick before that picks nothing up.
  for (int tries = 0; tries < 5; ++tries) {
    run("xdotool mousemove " + at(33, 240) + " mousedown 1 mousemove " + at(300, 320) + " mouseup 1");
    // The pointer moves on with the button up: a card held by a lost release would follow it.
    run("xdotool mousemove " + at(450, 320));
    EXPECT_TRUE(waitFor(
        [&] {
          const std::string shot = shoot(dir, "flicked.png");
          return heldAt(shot, 450, 320) < 0.01 && heldAt(shot, 300, 320) < 0.01 && spiderTopCard(shot) > 0.4;
        },
        20000))
        << "no card hangs from the pointer after a flick, try " << tries;
  }
  EXPECT_TRUE(program->running());
}

}  // namespace
