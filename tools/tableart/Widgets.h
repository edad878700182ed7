#pragma once

#include <initializer_list>
#include <memory>
#include <string>

#include "tools/artkit/Canvas.h"

namespace tableart {

// Gold lettering with a dark rim and a soft shadow, centred on x, baseline y.
void goldTitle(cairo_t* cr, const std::string& text, double x, double y, double size, double tracking);

// A walnut panel w x h at the canvas's corner, as dialogs and the popup are framed: a drop
// shadow of shadowAlpha, walnut from top down to the dark bottom, and a gold rim rimWidth wide.
void walnutPanel(cairo_t* cr, double w, double h, double shadowAlpha, artkit::Rgba top, double rimWidth);

// A walnut push button with a gold rim; hover is brighter with a lit rim and gold label.
void drawButton(cairo_t* cr, double x, double y, double w, double h, const std::string& label, bool hover);
// A button picture of one column whose rows are the given labels, each in normal then
// hover look: rows = 2 x labels.
std::unique_ptr<artkit::Canvas> makeButtonStrip(int w, int h, const std::string& first,
                                                const std::string& second = "");

// One button picture per row, each row a label and whether it shows the hover look.
struct ButtonFrame {
  const char* label;
  bool hover;
};
std::unique_ptr<artkit::Canvas> makeButtonFrames(int w, int h, std::initializer_list<ButtonFrame> frames);

// Confirmation box: 3 rows (replay, leave, give up); the yes and no buttons sit in
// the space left at its foot.
constexpr int kBoxW = 300, kBoxH = 128, kBoxFrames = 4;
constexpr int kYesX = 62, kYesY = 88, kNoX = 162, kNoY = 88;
std::unique_ptr<artkit::Canvas> makeConfirmBox();

// A strip of glyphs in the label face, each rimmed dark over a soft shadow, its face a
// gradient from `top` (at gradientTop) to `bottom` (at the baseline). A strip of 15 is the full
// one: its comma and point stand in the left half of their cells, its minus (drawn as a dash
// whatever the strip gives) at the right of its cell.
struct DigitLook {
  double size, separatorSize, base, gradientTop;
  artkit::Rgba top, bottom;
  double stretch = 1.0;  // the digits' width over the face's own
};
std::unique_ptr<artkit::Canvas> makeDigitStrip(const char* const* glyphs, int count, int w, int h,
                                               const DigitLook& look);
// Score digits: colon, minus, currency, comma, point, then 0 to 9.
constexpr int kDigitW = 14, kDigitH = 22;
std::unique_ptr<artkit::Canvas> makeDigits();

constexpr int kGameOverW = 320, kGameOverH = 76;
std::unique_ptr<artkit::Canvas> makeGameOver();

// The deck picture in three parts: the card case, the dealing card (1 x 2: at rest,
// a card leaving), and the stack of backs (1 x 5, one per scheme).
constexpr int kCaseW = 90, kCaseH = 104;
constexpr int kDealW = 64, kDealH = 112;
constexpr int kStackW = 64, kStackH = 86;
std::unique_ptr<artkit::Canvas> makeDeckCase();
std::unique_ptr<artkit::Canvas> makeDeckDeal();
std::unique_ptr<artkit::Canvas> makeDeckStack();

}  // namespace tableart
