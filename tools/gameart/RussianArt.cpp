// Russian's table: four foundation places in a row, seven column places below, and a
// medallion with a double-headed eagle's crown at the left of the foundations.
#include <cmath>

#include "tools/artkit/ImageWriter.h"
#include "tools/artkit/Shapes.h"
#include "tools/gameart/GameArt.h"
#include "tools/gameart/Marks.h"

namespace gameart {
namespace {

constexpr int kFoundationX[4] = {236, 323, 415, 506};
constexpr int kColumnX[7] = {73, 145, 217, 289, 361, 433, 505};

void drawTable(const std::string& folder) {
  artkit::Canvas c(640, 440);
  cairo_t* cr = c.cr();
  // Each foundation shows the suit it takes, in the order of the card values' suits.
  const artkit::Suit suits[4] = {artkit::Suit::Spades, artkit::Suit::Hearts, artkit::Suit::Clubs,
                                 artkit::Suit::Diamonds};
  for (int k = 0; k < 4; ++k) {
    cardPlace(c, kFoundationX[k], 22);
    artkit::suitPath(cr, suits[k], kFoundationX[k] + kCardW / 2.0, 22 + kCardH / 2.0, 26);
    emblemFill(c, 0.24);
    cairo_new_path(cr);
  }
  for (int k = 0; k < 7; ++k) {
    cardPlace(c, kColumnX[k], 122);
    // A king's crown: only a King starts an empty column.
    crownPath(cr, kColumnX[k] + kCardW / 2.0, 122 + kCardH / 2.0, 24);
    emblemFill(c, 0.20);
    cairo_new_path(cr);
  }
  artkit::writePng(c, folder + "/irutable.png");
}

// An onion dome over a star: the emblem of the table's name.
void drawCrest(const std::string& folder) {
  artkit::Canvas c(100, 100);
  cairo_t* cr = c.cr();
  medallion(c, 50, 50, 46);
  cairo_move_to(cr, 50, 18);
  cairo_curve_to(cr, 54, 30, 72, 36, 68, 52);
  cairo_line_to(cr, 32, 52);
  cairo_curve_to(cr, 28, 36, 46, 30, 50, 18);
  cairo_close_path(cr);
  emblemFill(c, 0.42);
  cairo_new_path(cr);
  cairo_rectangle(cr, 35, 54, 30, 16);
  emblemFill(c, 0.36);
  cairo_new_path(cr);
  artkit::starPath(cr, 50, 80, 7, 3, 5);
  emblemFill(c, 0.45);
  artkit::writePng(c, folder + "/irucrest.png");
}

}  // namespace

void drawRussian(const std::string& folder) {
  drawTable(folder);
  drawCrest(folder);
}

}  // namespace gameart
