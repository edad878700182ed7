#pragma once

#include <memory>

#include "tools/artkit/Canvas.h"

// Pictures of the three dialogs (options, high scores, instructions), which share one
// background, logo and button look.
namespace tableart {

constexpr int kDialogW = 500, kDialogH = 320;  // the background; the dialog adds a 26-pixel band above
constexpr int kLogoW = 56, kLogoH = 56;

std::unique_ptr<artkit::Canvas> makeDialogBackground();
std::unique_ptr<artkit::Canvas> makeLogo();
// A gold label on the dialog's dark leather.
std::unique_ptr<artkit::Canvas> makeLabel(const char* text, int w, int h, double size, bool heading);

// Options dialog.
std::unique_ptr<artkit::Canvas> makeOptionsOverlay();  // static labels and slider tracks, at (0, 0)
std::unique_ptr<artkit::Canvas> makeCheckBox();        // 1 x 2: off, on
std::unique_ptr<artkit::Canvas> makeKnob();
std::unique_ptr<artkit::Canvas> makeSwatches();  // 1 x 5, scheme order
std::unique_ptr<artkit::Canvas> makeQuestionBox();
std::unique_ptr<artkit::Canvas> makeSuits();  // 1 x 3: one, two, four suits

}  // namespace tableart
