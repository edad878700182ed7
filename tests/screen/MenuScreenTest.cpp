// The program itself on a real X server: it shows the main menu, previews a hovered game,
// opens a game's table and comes back through the popup, and ends through its exit button.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "ProgramSession.h"

namespace {

using namespace screen;
using MenuScreen = ProgramRunTest;

TEST_F(MenuScreen, MenuPreviewTableAndBackThenExit) {
  // The menu has loaded once its picture fills the frame: the title band is far from black.
  ASSERT_NO_FATAL_FAILURE(startOnMenu());
  EXPECT_LT(areaMean(menu, 0, 0, 150, 150), 0.01) << "the desktop around the centred frame stays black";
  // The preview window is empty: no white card faces in it.
  EXPECT_LT(previewCards(menu), 0.01);

  // Hovering Circle (the third game button) lights it and lays its miniature out.
  pointAt(24 + 92, 244 + 21);
  std::string hovered;
  EXPECT_TRUE(waitFor(
      [&] {
        hovered = shoot(dir, "hover.png");
        return previewCards(hovered) > 0.03;
      },
      20000))
      << "the cards of the preview fade in";
  EXPECT_GT(areaMean(hovered, kLeft + 24, kTop + 244, 184, 42),
            areaMean(menu, kLeft + 24, kTop + 244, 184, 42) + 0.02)
      << "the hovered button looks lit";
  // The record line under the preview: white text on the plaque.
  EXPECT_GT(areaMean(hovered, kLeft + 236, kTop + 350, 170, 36, 80), 0.01);

  // Moving to the exit button clears the preview.
  pointAt(512 + 52, 436 + 16);
  EXPECT_TRUE(waitFor([&] { return previewCards(shoot(dir, "exit.png")) < 0.01; }, 20000));

  // Spider's button opens its table: the felt covers the menu's title band.
  pointAt(24 + 92, 128 + 21, "click 1");
  std::string table;
  ASSERT_TRUE(waitForTable(table)) << "the game's table replaces the menu";
  ASSERT_TRUE(program->running());

  // The menu button on the table's bar opens the shared popup at (499, 250); its Main Menu
  // entry (the sixth) brings the main menu back. The table opens with its instructions up,
  // which cover the popup's left part: the panel is measured right of them.
  const double panelBefore = areaMean(table, kLeft + 572, kTop + 250, 62, 190);
  // The pointer rests on the button until the popup shows: moves the program has not read yet
  // arrive as one, and a pointer that seems never to have been on the button opens nothing.
  pointAt(542 + 42, 446 + 13);
  EXPECT_TRUE(waitFor(
      [&] {
        const double now = areaMean(shoot(dir, "popup.png"), kLeft + 572, kTop + 250, 62, 190);
        return std::abs(now - panelBefore) > 0.03;
      },
      20000))
      << "the popup opens over the table";
  pointAt(499 + 60, 250 + 139 + 11, "click 1");
  EXPECT_TRUE(waitFor(
      [&] {
        const std::string back = shoot(dir, "back.png");
        return std::abs(titleBand(back) - titleBand(menu)) < 0.01;
      },
      20000))
      << "the popup's Main Menu entry returns to the main menu";
  ASSERT_TRUE(program->running());

  pointAt(512 + 52, 436 + 16, "click 1");
  EXPECT_EQ(program->waitForExit(20000), 0) << "the exit button ends the program";
}

}  // namespace
