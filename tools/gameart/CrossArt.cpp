// Cross's table: the stock and waste at the top left, five tableau places laid as a cross
// with a foundation in each corner, joined by a faint gold cross on the felt; and a
// medallion with the four suits at the right.
#include <cmath>

#include "tools/artkit/ImageWriter.h"
#include "tools/artkit/Shapes.h"
#include "tools/gameart/GameArt.h"
#include "tools/gameart/Marks.h"

namespace gameart {
namespace {

void drawTable(const std::string& folder) {
  artkit::Canvas c(640, 440);
  cairo_t* cr = c.cr();
  // The cross behind the tableau: a wide gold-rimmed band each way.
  cairo_save(cr);
  cairo_rectangle(cr, 244, 132 + 4, 236, 88);
  cairo_rectangle(cr, 324 + 4, 32, 66, 296);
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
  artkit::setColor(cr, artkit::hex(0x000000, 0.10));
  cairo_fill(cr);
  cairo_restore(cr);
  cardPlace(c, 18, 20);
  cardPlace(c, 99, 20);
  const int places[9][2] = {{252, 40},  {412, 40},  {252, 240}, {412, 240}, {332, 140},
                            {252, 140}, {412, 140}, {332, 40},  {332, 240}};
  for (const auto& p : places) cardPlace(c, p[0], p[1]);
  // The foundations: a crown-like star each.
  for (int k = 0; k < 4; ++k) {
    artkit::starPath(cr, places[k][0] + kCardW / 2.0, places[k][1] + kCardH / 2.0 + 4, 13, 5.5, 5);
    emblemFill(c, 0.22);
    cairo_new_path(cr);
  }
  stockMark(c, 18, 20);
  artkit::writePng(c, folder + "/icrtable.png");
}

void drawCrest(const std::string& folder) {
  artkit::Canvas c(120, 120);
  cairo_t* cr = c.cr();
  medallion(c, 60, 60, 56);
  // A cross of four suits.
  const artkit::Suit suits[4] = {artkit::Suit::Spades, artkit::Suit::Hearts, artkit::Suit::Clubs,
                                 artkit::Suit::Diamonds};
  const double at[4][2] = {{60, 36}, {84, 60}, {60, 84}, {36, 60}};
  for (int k = 0; k < 4; ++k) {
    artkit::suitPath(cr, suits[k], at[k][0], at[k][1], 18);
    emblemFill(c, 0.42);
    cairo_new_path(cr);
  }
  cairo_arc(cr, 60, 60, 4, 0, 2 * M_PI);
  emblemFill(c, 0.5);
  artkit::writePng(c, folder + "/icrcrest.png");
}

}  // namespace

void drawCross(const std::string& folder) {
  drawTable(folder);
  drawCrest(folder);
}

}  // namespace gameart
