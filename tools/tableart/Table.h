#pragma once

#include <memory>

#include "tools/artkit/Canvas.h"

namespace tableart {

// The shared 640 x 480 table: neutral felt (the colour scheme tints it), a bottom
// bar for the buttons and the score, and a thin frame that stays untinted.
std::unique_ptr<artkit::Canvas> makeTableBackground();
constexpr int kPlayBottom = 438;  // cards are clipped above the bar

// Game names in menu order, then the three dialog titles; one per row.
constexpr int kNameRows = 13;
constexpr int kNameW = 220, kNameH = 30;
std::unique_ptr<artkit::Canvas> makeNames();

}  // namespace tableart
