// Blitz's table: the four-by-four grid on a board with a round well for the total of every
// row and column, the lane of the fanned draw pile, the counters' plate with its labels, and
// a stopwatch beside the time. Places match assets/layouts/blitz.dat.
#include <cmath>
#include <string>

#include "tools/artkit/Font.h"
#include "tools/artkit/ImageWriter.h"
#include "tools/artkit/Shapes.h"
#include "tools/gameart/GameArt.h"
#include "tools/gameart/Marks.h"

namespace gameart {
namespace {

constexpr int kGridX = 30, kGridY = 22;        // top-left of cell (0, 0)
constexpr int kCellW = 66, kCellH = 86;        // one cell to the next
constexpr int kColumnTotalY = 380;             // centre of the wells under the columns
constexpr int kRowTotalX = 316;                // centre of the wells beside the rows
constexpr int kWellR = 16;
constexpr int kPileX = 356, kPileY = 14, kPileW = 270, kPileH = 96;
constexpr int kPanelW = 270, kPanelH = 172;    // the counters' plate, at (356, 118)
constexpr int kResultX = 356, kResultY = 300;  // where the result plaque shows

void label(cairo_t* cr, const std::string& text, double x, double y, double size, double alpha) {
  artkit::useFont(cr, artkit::labelFont(), size);
  cairo_new_path(cr);
  artkit::textPath(cr, text, x + 0.7, y + 0.9, artkit::Align::Center, 1.6);
  artkit::setColor(cr, artkit::hex(0x000000, 0.6 * alpha));
  cairo_fill(cr);
  artkit::textPath(cr, text, x, y, artkit::Align::Center, 1.6);
  artkit::verticalGradient(cr, y - size, y, ink::goldLight.withAlpha(alpha), ink::gold.withAlpha(alpha));
  cairo_fill(cr);
}

// A round well sunk into the board, where a line's total stands.
void totalWell(cairo_t* cr, double cx, double cy) {
  cairo_arc(cr, cx, cy, kWellR, 0, 2 * M_PI);
  artkit::radialGradient(cr, cx, cy - 5, kWellR + 4, artkit::hex(0x000000, 0.22), artkit::hex(0x000000, 0.42));
  cairo_fill_preserve(cr);
  cairo_set_line_width(cr, 1.2);
  artkit::setColor(cr, ink::goldLight.withAlpha(0.55));
  cairo_stroke(cr);
  cairo_arc(cr, cx, cy, kWellR - 3, 0, 2 * M_PI);
  cairo_set_line_width(cr, 0.8);
  artkit::setColor(cr, artkit::hex(0x000000, 0.25));
  cairo_stroke(cr);
}

// A small gold chevron pointing from the grid towards a well.
void chevron(cairo_t* cr, double x, double y, double dx, double dy) {
  const double px = -dy, py = dx;
  cairo_move_to(cr, x + 4 * px, y + 4 * py);
  cairo_line_to(cr, x + 5 * dx, y + 5 * dy);
  cairo_line_to(cr, x - 4 * px, y - 4 * py);
  cairo_set_line_width(cr, 1.4);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  artkit::setColor(cr, ink::goldLight.withAlpha(0.45));
  cairo_stroke(cr);
}

void drawTable(const std::string& folder) {
  artkit::Canvas c(640, 440);
  cairo_t* cr = c.cr();

  // The board under the grid and its totals.
  const double bx = kGridX - 12, by = kGridY - 10;
  const double bw = kRowTotalX + kWellR + 12 - bx, bh = kColumnTotalY + kWellR + 10 - by;
  artkit::roundRect(cr, bx + 0.5, by + 0.5, bw - 1, bh - 1, 12);
  artkit::verticalGradient(cr, by, by + bh, artkit::hex(0x000000, 0.14), artkit::hex(0x000000, 0.07));
  cairo_fill_preserve(cr);
  cairo_set_line_width(cr, 1);
  artkit::setColor(cr, ink::goldLight.withAlpha(0.28));
  cairo_stroke(cr);
  // A line between the cards and the totals, under the columns and beside the rows.
  const double gridRight = kGridX + 3 * kCellW + kCardW, gridBottom = kGridY + 3 * kCellH + kCardH;
  cairo_move_to(cr, gridRight + 8.5, by + 10);
  cairo_line_to(cr, gridRight + 8.5, gridBottom + 6);
  cairo_line_to(cr, bx + 10, gridBottom + 6.5);
  artkit::setColor(cr, ink::gold.withAlpha(0.22));
  cairo_stroke(cr);

  for (int col = 0; col < 4; ++col) {
    for (int row = 0; row < 4; ++row) {
      const double x = kGridX + kCellW * col, y = kGridY + kCellH * row;
      cardPlace(c, x, y);
      // A faint pip of the cell's suit, as on a gaming-table cloth.
      artkit::suitPath(cr, static_cast<artkit::Suit>((col + row) % 4), x + kCardW / 2.0, y + kCardH / 2.0, 18);
      emblemFill(c, 0.13);
      cairo_new_path(cr);
    }
  }
  for (int k = 0; k < 4; ++k) {
    const double cx = kGridX + kCellW * k + kCardW / 2.0;
    totalWell(cr, cx, kColumnTotalY);
    chevron(cr, cx, kColumnTotalY - kWellR - 4, 0, 1);
    const double cy = kGridY + kCellH * k + kCardH / 2.0;
    totalWell(cr, kRowTotalX, cy);
    chevron(cr, kRowTotalX - kWellR - 4, cy, 1, 0);
  }
  // The corner the two rows of totals meet at: a gold lozenge with the number every line
  // plays for, set apart from the round wells.
  cairo_save(cr);
  cairo_translate(cr, kRowTotalX, kColumnTotalY);
  cairo_rotate(cr, M_PI / 4);
  artkit::roundRect(cr, -12.5, -12.5, 25, 25, 3);
  artkit::verticalGradient(cr, -13, 13, ink::gold.withAlpha(0.30), ink::goldDark.withAlpha(0.30));
  cairo_fill_preserve(cr);
  cairo_set_line_width(cr, 1.2);
  artkit::setColor(cr, ink::goldLight.withAlpha(0.6));
  cairo_stroke(cr);
  cairo_restore(cr);
  artkit::useFont(cr, artkit::labelFont(), 13);
  cairo_new_path(cr);
  artkit::textPath(cr, "21", kRowTotalX + 0.7, kColumnTotalY + 5.6, artkit::Align::Center);
  artkit::setColor(cr, artkit::hex(0x000000, 0.45));
  cairo_fill(cr);
  artkit::textPath(cr, "21", kRowTotalX, kColumnTotalY + 5, artkit::Align::Center);
  artkit::setColor(cr, ink::goldLight.withAlpha(0.85));
  cairo_fill(cr);

  // The draw pile's lane, and a card's place at its left end where the fan starts.
  lane(c, kPileX, kPileY, kPileW, kPileH);
  cardPlace(c, kPileX + 6, kPileY + 8);

  // The result's place: a faint lane with the game's emblem, covered by the plaque.
  lane(c, kResultX, kResultY, 270, 132);
  medallion(c, kResultX + 135, kResultY + 66, 38);
  artkit::starPath(cr, kResultX + 135, kResultY + 66, 22, 9, 8, 0);
  emblemFill(c, 0.22);
  cairo_new_path(cr);
  artkit::writePng(c, folder + "/ibltable.png");
}

// The counters' plate: labels over dark wells for the time, level, cards left, target and
// hands made (values placed by the layout's integers).
void drawPanel(const std::string& folder) {
  artkit::Canvas c(kPanelW, kPanelH);
  cairo_t* cr = c.cr();
  artkit::roundRect(cr, 1.5, 2.5, kPanelW - 2, kPanelH - 3, 10);
  cairo_set_source_rgba(cr, 0, 0, 0, 0.35);
  cairo_fill(cr);
  artkit::roundRect(cr, 0.5, 0.5, kPanelW - 2, kPanelH - 3, 10);
  artkit::verticalGradient(cr, 0, kPanelH, artkit::hex(0x3E2A1C, 0.92), artkit::hex(0x1E130B, 0.92));
  cairo_fill_preserve(cr);
  cairo_set_line_width(cr, 1);
  artkit::setColor(cr, ink::goldDark);
  cairo_stroke(cr);
  artkit::roundRect(cr, 3.5, 3.5, kPanelW - 8, kPanelH - 9, 8);
  artkit::setColor(cr, ink::gold.withAlpha(0.7));
  cairo_stroke(cr);

  struct Well {
    const char* label;
    double x, y, w;  // well's top-left and width; the label sits above its centre
  };
  const Well kWells[5] = {{"TIME LEFT", 85, 25, 100},  {"LEVEL", 33, 84, 70},  {"CARDS LEFT", 167, 84, 70},
                          {"TARGET", 33, 140, 70},     {"HANDS MADE", 167, 140, 70}};
  for (const Well& w : kWells) {
    label(cr, w.label, w.x + w.w / 2, w.y - 5, 9, 0.95);
    artkit::roundRect(cr, w.x + 0.5, w.y + 0.5, w.w - 1, 27, 6);
    artkit::verticalGradient(cr, w.y, w.y + 28, artkit::hex(0x000000, 0.55), artkit::hex(0x000000, 0.35));
    cairo_fill_preserve(cr);
    artkit::setColor(cr, ink::goldLight.withAlpha(0.35));
    cairo_stroke(cr);
  }
  for (double y : {64.5, 120.5}) {
    cairo_move_to(cr, 16, y);
    cairo_line_to(cr, kPanelW - 18, y);
    artkit::setColor(cr, ink::gold.withAlpha(0.3));
    cairo_stroke(cr);
  }
  artkit::writePng(c, folder + "/iblpanel.png");
}

// A brass stopwatch, its hand near the end of its round.
void drawWatch(const std::string& folder) {
  const int w = 40, h = 44;
  artkit::Canvas c(w, h);
  cairo_t* cr = c.cr();
  const double cx = 20, cy = 25, r = 15;
  // Crown and the two side buttons.
  artkit::roundRect(cr, cx - 3.5, 2.5, 7, 6, 1.5);
  artkit::verticalGradient(cr, 2, 9, ink::goldLight, ink::goldDark);
  cairo_fill(cr);
  cairo_rectangle(cr, cx - 2, 8, 4, 3);
  artkit::setColor(cr, ink::goldDark);
  cairo_fill(cr);
  for (int side = -1; side <= 1; side += 2) {
    cairo_save(cr);
    cairo_translate(cr, cx + side * 12.5, cy - 12.5);
    cairo_rotate(cr, side * M_PI / 4);
    artkit::roundRect(cr, -2.5, -3, 5, 6, 1.2);
    artkit::verticalGradient(cr, -3, 3, ink::goldLight, ink::goldDark);
    cairo_fill(cr);
    cairo_restore(cr);
  }
  cairo_arc(cr, cx, cy, r + 2.5, 0, 2 * M_PI);
  artkit::softShadow(cr, 1, 1.5, 1.5, 0.4);
  artkit::radialGradient(cr, cx - 5, cy - 6, r + 8, ink::goldLight, ink::goldDark);
  cairo_fill(cr);
  cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
  artkit::radialGradient(cr, cx - 3, cy - 4, r + 2, artkit::hex(0xFFFDF4), artkit::hex(0xE2D8C0));
  cairo_fill(cr);
  // The last part of the round in red: the warning seconds.
  cairo_move_to(cr, cx, cy);
  cairo_arc(cr, cx, cy, r - 1.5, -M_PI / 2 - 0.9, -M_PI / 2);
  cairo_close_path(cr);
  artkit::setColor(cr, artkit::hex(0xC3192E, 0.55));
  cairo_fill(cr);
  for (int k = 0; k < 12; ++k) {
    const double a = k * M_PI / 6;
    const double r0 = k % 3 == 0 ? r - 4.5 : r - 3;
    cairo_move_to(cr, cx + r0 * std::sin(a), cy - r0 * std::cos(a));
    cairo_line_to(cr, cx + (r - 1) * std::sin(a), cy - (r - 1) * std::cos(a));
  }
  cairo_set_line_width(cr, 1);
  artkit::setColor(cr, artkit::hex(0x2A2018));
  cairo_stroke(cr);
  const double a = -0.55;
  cairo_move_to(cr, cx, cy);
  cairo_line_to(cr, cx + (r - 3) * std::sin(a), cy - (r - 3) * std::cos(a));
  cairo_set_line_width(cr, 1.6);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  artkit::setColor(cr, artkit::hex(0xA0101C));
  cairo_stroke(cr);
  cairo_arc(cr, cx, cy, 1.8, 0, 2 * M_PI);
  artkit::setColor(cr, artkit::hex(0x2A2018));
  cairo_fill(cr);
  artkit::writePng(c, folder + "/iblwatch.png");
}

}  // namespace

void drawBlitz(const std::string& folder) {
  drawTable(folder);
  drawPanel(folder);
  drawWatch(folder);
}

}  // namespace gameart
