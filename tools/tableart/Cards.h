#pragma once

#include <memory>

#include "tools/artkit/Canvas.h"

namespace tableart {

// Face strips hold the suits in this row order, top to bottom (the table maps a
// card's suit to its row the same way).
constexpr int kRowSuit[4] = {1, 3, 0, 2};

void drawCardBase(cairo_t* cr, double x, double y);
// suit 0 spades, 1 hearts, 2 clubs, 3 diamonds; rank 0 ace ... 12 king.
void drawFace(cairo_t* cr, double x, double y, int suit, int rank);
void drawBack(cairo_t* cr, double x, double y, int scheme);

std::unique_ptr<artkit::Canvas> makeFaceStrip();  // 13 x 4 cells
std::unique_ptr<artkit::Canvas> makeBackStrip();  // 1 x 5 cells
std::unique_ptr<artkit::Canvas> makeFaceBase();   // one cell

// Miniatures, drawn pixel by pixel for their size.
std::unique_ptr<artkit::Canvas> makeSmallFaceStrip(bool withBacks);  // 13 (or 14 with backs) x 4
std::unique_ptr<artkit::Canvas> makeSmallBackStrip();                // 1 x 5
std::unique_ptr<artkit::Canvas> makeSmallFaceBase();

}  // namespace tableart
