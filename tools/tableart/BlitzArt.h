#pragma once

#include <memory>

#include "tools/artkit/Canvas.h"

// Blitz's pieces in the house look: the result plaques, the digits of the line totals and
// of the bonus, and the flashes over lines of 21 and busted cards. Places and sizes match
// assets/layouts/blitz.dat and the table marks of tools/gameart/BlitzArt.cpp.
namespace tableart {

// The result plaque, 1 x 7: frame 0 blank, 1-3 a won deal (draw pile used up, time up, grid
// full), 4-6 a lost one (time up, draw pile used up, grid full). A won plaque leaves room for
// the bonus digits at (135, 68) and the continue button at (75, 100).
constexpr int kResultW = 270, kResultH = 132;
std::unique_ptr<artkit::Canvas> makeBlitzResults();

// The line totals: the plain strip 0-9, cream on dark.
constexpr int kTotalDigitW = 12, kTotalDigitH = 18;
std::unique_ptr<artkit::Canvas> makeTotalDigits();

// The bonus: the full strip (colon, minus, currency, comma, point, 0-9) in bright gold.
constexpr int kBonusDigitW = 16, kBonusDigitH = 24;
std::unique_ptr<artkit::Canvas> makeBonusDigits();

// Flashes, 1 x 2 cells of 68 x 80 (a card and five pixels either side). The line flash:
// frame 0 a burst round a total, frame 1 a glow over a crossing card. The bust flash: frame 0
// over a busted card, frame 1 its fainter twin.
constexpr int kFlashW = 68, kFlashH = 80;
std::unique_ptr<artkit::Canvas> makeLineFlash();
std::unique_ptr<artkit::Canvas> makeBustFlash();

}  // namespace tableart
