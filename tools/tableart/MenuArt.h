#pragma once

#include <memory>

#include "tools/artkit/Canvas.h"

// The main menu's pictures and the in-game menu popup.
namespace tableart {

// Main menu geometry, shared with the layout suggestions in README.md.
constexpr int kGameButtonW = 184, kGameButtonH = 42;
constexpr int kMenuLeftX = 24, kMenuRightX = 432, kMenuTopY = 128, kMenuStepY = 58;
constexpr int kPreviewX = 228, kPreviewY = 198, kPreviewW = 184, kPreviewH = 142;
constexpr int kGlowPad = 7;

std::unique_ptr<artkit::Canvas> makeMenuBackground();
std::unique_ptr<artkit::Canvas> makePreviewGlow();
// Game button g (menu order): 1 x 3, normal, hover, disabled.
std::unique_ptr<artkit::Canvas> makeGameButton(int game);
std::unique_ptr<artkit::Canvas> makeExitButton();
std::unique_ptr<artkit::Canvas> makeLinkButton();
std::unique_ptr<artkit::Canvas> makeNotice();

// The popup over the table's bar: a panel and seven entries of 1 x 2 (normal, hover).
constexpr int kPopupW = 136, kPopupH = 190;
constexpr int kEntryW = 106, kEntryH = 22;
std::unique_ptr<artkit::Canvas> makePopupPanel();
std::unique_ptr<artkit::Canvas> makePopupCheck();
std::unique_ptr<artkit::Canvas> makePopupEntry(const char* label);

}  // namespace tableart
