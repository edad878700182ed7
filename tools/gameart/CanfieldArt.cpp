// Canfield's table: the stock, the lane of the fanned waste, the reserve, four foundations
// over four tableau piles; a crowned medallion on the free felt at the left; and the small
// rank figures that mark each foundation's base rank (Cross uses them too).
#include <cmath>

#include "tools/artkit/ImageWriter.h"
#include "tools/artkit/Shapes.h"
#include "tools/gameart/GameArt.h"
#include "tools/gameart/Marks.h"

namespace gameart {
namespace {

constexpr int kFoundationX[4] = {331, 394, 457, 520};

void drawTable(const std::string& folder) {
  artkit::Canvas c(640, 440);
  cairo_t* cr = c.cr();
  cardPlace(c, 55, 25);
  lane(c, 125, 25, kCardW + 30 + 13, kCardH);
  cardPlace(c, 255, 75);
  for (int k = 0; k < 4; ++k) {
    cardPlace(c, kFoundationX[k], 25);
    cardPlace(c, kFoundationX[k], 125);
  }
  // The reserve: thirteen cards waiting, a figure 13 sunk in its place.
  artkit::starPath(cr, 255 + kCardW / 2.0, 75 + kCardH / 2.0, 16, 7, 8, M_PI / 8);
  emblemFill(c, 0.24);
  cairo_new_path(cr);
  stockMark(c, 55, 25);
  artkit::writePng(c, folder + "/icftable.png");
}

void drawCrest(const std::string& folder) {
  artkit::Canvas c(150, 150);
  cairo_t* cr = c.cr();
  medallion(c, 75, 75, 70);
  crownPath(cr, 75, 62, 54);
  emblemFill(c, 0.42);
  cairo_new_path(cr);
  const artkit::Suit suits[4] = {artkit::Suit::Hearts, artkit::Suit::Spades, artkit::Suit::Diamonds,
                                 artkit::Suit::Clubs};
  for (int k = 0; k < 4; ++k) {
    artkit::suitPath(cr, suits[k], 39 + 24 * k, 104, 15);
    emblemFill(c, 0.40);
    cairo_new_path(cr);
  }
  artkit::writePng(c, folder + "/icfcrest.png");
}

}  // namespace

void drawCanfield(const std::string& folder) {
  drawTable(folder);
  drawCrest(folder);
  drawRankStrip(folder + "/ibaseranks.png", 12, 14);
}

}  // namespace gameart
