// Spider played on a real X server: chosen from the main menu, dealt by its deal button, and a
// card dragged with the mouse follows the pointer and flies home when dropped on the felt.
#include <gtest/gtest.h>

#include <string>

#include "ProgramSession.h"

namespace {

using namespace screen;
using SpiderScreen = ProgramRunTest;

// Column 1's face-up top card after a deal (five face down under it): x 4-62, y 180-260.
constexpr int kTopCardX = 33, kTopCardY = 240;
// A place on the felt below the columns and away from every button.
constexpr int kFeltX = 300, kFeltY = 320;

// A card held at the felt place.
double heldPatch(const std::string& shot) { return heldAt(shot, kFeltX, kFeltY); }

TEST_F(SpiderScreen, ChosenFromTheMenuDealtAndACardDragged) {
  ASSERT_NO_FATAL_FAILURE(startOnMenu());

  // Spider is the first game button; its table replaces the menu's title band with felt.
  ASSERT_TRUE(openSpider());
  ASSERT_TRUE(program->running());

  // The deal button on the bar; the deal takes a few seconds of flying cards.
  pointAt(14 + 50, 446 + 13, "click 1");
  std::string dealt;
  ASSERT_TRUE(waitFor(
      [&] {
        dealt = shoot(dir, "dealt.png");
        // A white card face at the top of column 1.
        return spiderTopCard(dealt) > 0.4;
      },
      30000))
      << "the deal lays the columns out";
  // The last flights settle and the deck goes down under the bar: felt below the columns.
  EXPECT_TRUE(waitFor([&] { return heldPatch(shoot(dir, "settled.png")) < 0.01; }, 20000));
  // The table takes presses once the last card of the deal has settled; until then a drag
  // picks nothing up, and it is tried again.
  auto dragToFelt = [&] {
    pointAt(kTopCardX, kTopCardY);
    run("xdotool mousedown 1");
    for (int k = 1; k <= 10; ++k) {
      pointAt(kTopCardX + (kFeltX - kTopCardX) * k / 10, kTopCardY + (kFeltY - kTopCardY) * k / 10);
      std::this_thread::sleep_for(std::chrono::milliseconds(40));
    }
    // A loaded machine may take seconds to draw the card where the pointer is. The deal is new
    // each run: a king, queen or jack shows its picture there, less white than a pip card's
    // face but far from the felt's none.
    if (waitFor([&] { return heldPatch(shoot(dir, "held.png")) > 0.15; }, 8000)) return true;
    run("xdotool mouseup 1");
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    return false;
  };
  EXPECT_TRUE(waitFor(dragToFelt, 90000)) << "the held card follows the pointer";
  run("xdotool mouseup 1");
  EXPECT_TRUE(waitFor(
      [&] {
        const std::string after = shoot(dir, "dropped.png");
        return heldPatch(after) < 0.01 && spiderTopCard(after) > 0.4;
      },
      20000))
      << "dropped on the felt, the card flies back to its column";
  EXPECT_TRUE(program->running());
}

}  // namespace
