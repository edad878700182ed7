// Monte's table: the five-by-four grid of card places and the stock's place with a stacked
// mark, a gaming chip in the corner, and the gold frame that marks a chosen card.
#include <cmath>

#include "tools/artkit/ImageWriter.h"
#include "tools/artkit/Shapes.h"
#include "tools/gameart/GameArt.h"
#include "tools/gameart/Marks.h"

namespace gameart {
namespace {

// Card centres as the Monte table lays them out.
constexpr int kStockX = 50, kStockY = 240;
constexpr int kCellX[5] = {171, 251, 331, 411, 491};
constexpr int kCellY[4] = {75, 171, 267, 363};
constexpr int kStockCards = 32;  // stacked one pixel apart

void drawGrid(const std::string& folder) {
  artkit::Canvas c(640, 440);
  cairo_t* cr = c.cr();

  // The grid sits on one shallow panel, so the cells read as a single board.
  cairo_save(cr);
  const double px = kCellX[0] - kCardW / 2.0 - 10, py = kCellY[0] - kCardH / 2.0 - 10;
  const double pw = kCellX[4] - kCellX[0] + kCardW + 20, ph = kCellY[3] - kCellY[0] + kCardH + 20;
  artkit::roundRect(cr, px + 0.5, py + 0.5, pw - 1, ph - 1, 10);
  artkit::verticalGradient(cr, py, py + ph, artkit::hex(0x000000, 0.12), artkit::hex(0x000000, 0.06));
  cairo_fill_preserve(cr);
  cairo_set_line_width(cr, 1);
  artkit::setColor(cr, ink::goldLight.withAlpha(0.26));
  cairo_stroke(cr);
  cairo_restore(cr);
  for (int row = 0; row < 4; ++row) {
    for (int col = 0; col < 5; ++col) {
      const double x = kCellX[col] - kCardW / 2.0, y = kCellY[row] - kCardH / 2.0;
      cardPlace(c, x, y);
      // A faint pip of the suit of each row, as on a gaming-table cloth.
      const artkit::Suit suits[4] = {artkit::Suit::Spades, artkit::Suit::Hearts, artkit::Suit::Clubs,
                                     artkit::Suit::Diamonds};
      artkit::suitPath(cr, suits[row], kCellX[col], kCellY[row], 20);
      emblemFill(c, 0.16);
      cairo_new_path(cr);
    }
  }

  // The stock: a place as tall as the stacked cards, with the stack's edge lines.
  const double sx = kStockX - kCardW / 2.0, sy = kStockY - kCardH / 2.0;
  cardPlace(c, sx, sy, kCardW, kCardH + kStockCards);
  for (int k = 0; k < 4; ++k) {
    const double y = sy + kCardH + 6 + k * 6.5;
    cairo_move_to(cr, sx + 8, y + 0.5);
    cairo_line_to(cr, sx + kCardW - 8, y + 0.5);
  }
  cairo_set_line_width(cr, 1);
  artkit::setColor(cr, ink::goldLight.withAlpha(0.22));
  cairo_stroke(cr);
  artkit::writePng(c, folder + "/imotable.png");
}

// A gaming chip: a red disc with eight white edge inserts, a gold inner ring and a star.
void drawChip(const std::string& folder) {
  artkit::Canvas c(64, 64);
  cairo_t* cr = c.cr();
  const double cx = 31, cy = 31, r = 27;

  cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
  artkit::softShadow(cr, 1.5, 2, 2, 0.45);
  artkit::radialGradient(cr, cx - 8, cy - 9, r + 8, artkit::hex(0xC8343A), artkit::hex(0x6E1216));
  cairo_fill(cr);
  for (int k = 0; k < 8; ++k) {
    const double a0 = k * M_PI / 4 - 0.16, a1 = k * M_PI / 4 + 0.16;
    cairo_arc(cr, cx, cy, r - 1, a0, a1);
    cairo_arc_negative(cr, cx, cy, r - 8, a1, a0);
    cairo_close_path(cr);
  }
  artkit::setColor(cr, artkit::hex(0xF4EEE0));
  cairo_fill(cr);
  cairo_arc(cr, cx, cy, r - 11, 0, 2 * M_PI);
  cairo_set_line_width(cr, 1.6);
  artkit::setColor(cr, ink::gold);
  cairo_stroke(cr);
  artkit::starPath(cr, cx, cy, 9, 4, 5, -M_PI / 2);
  artkit::radialGradient(cr, cx - 2, cy - 3, 10, ink::goldLight, ink::goldDark);
  cairo_fill(cr);
  artkit::writePng(c, folder + "/imochip.png");
}

// The frame round a chosen card: two pixels outside its edge, a gold line with a soft glow.
void drawMarker(const std::string& folder) {
  const int w = kCardW + 4, h = kCardH + 4;
  artkit::Canvas c(w, h);
  cairo_t* cr = c.cr();
  artkit::roundRect(cr, 1, 1, w - 2, h - 2, 6);
  cairo_set_line_width(cr, 2);
  artkit::setColor(cr, ink::goldLight.withAlpha(0.55));
  cairo_stroke(cr);
  artkit::roundRect(cr, 1.5, 1.5, w - 3, h - 3, 5.5);
  cairo_set_line_width(cr, 1);
  artkit::setColor(cr, ink::gold);
  cairo_stroke(cr);
  artkit::writePng(c, folder + "/imomark.png");
}

}  // namespace

void drawMonte(const std::string& folder) {
  drawGrid(folder);
  drawChip(folder);
  drawMarker(folder);
}

}  // namespace gameart
