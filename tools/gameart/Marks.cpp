/*
 * Draws the gold-on-cloth motifs that the tables share, plus a strip of card ranks saved as its
 * own PNG. The path builders only append an outline to the cairo context, and nothing shows until
 * the caller paints it, usually through emblemFill. The places, lanes and medallions paint at once
 * in the caller's current transform, so a rotated context turns them too. They restore colour and
 * line width afterwards, but cairo's save and restore do not cover the current path.
 */
#include "tools/gameart/Marks.h"

#include <cmath>

#include "tools/artkit/Font.h"
#include "tools/artkit/ImageWriter.h"
#include "tools/artkit/Shapes.h"

namespace gameart {

void cardPlace(artkit::Canvas& c, double x, double y, double w, double h) {
  cairo_t* cr = c.cr();
  cairo_save(cr);
  // The well: darker cloth, deepest at the top edge where the light falls off.
  artkit::roundRect(cr, x + 0.5, y + 0.5, w - 1, h - 1, 5);
  artkit::verticalGradient(cr, y, y + h, artkit::hex(0x000000, 0.30), artkit::hex(0x000000, 0.16));
  cairo_fill_preserve(cr);
  // Rim: gold below and to the right, shadow above and to the left.
  cairo_set_line_width(cr, 1);
  artkit::setColor(cr, ink::goldLight.withAlpha(0.38));
  cairo_stroke(cr);
  artkit::roundRect(cr, x + 1.5, y + 1.5, w - 3, h - 3, 4);
  artkit::setColor(cr, artkit::hex(0x000000, 0.18));
  cairo_stroke(cr);
  cairo_restore(cr);
}

// Paints the current path, which must be built first. The fill preserves it for the outline and
// the stroke then clears it. There is no save here, so the new colour and line width stay set for
// the caller.
void emblemFill(artkit::Canvas& c, double alpha) {
  cairo_t* cr = c.cr();
  artkit::setColor(cr, ink::gold.withAlpha(alpha));
  cairo_fill_preserve(cr);
  cairo_set_line_width(cr, 1);
  artkit::setColor(cr, ink::goldDark.withAlpha(alpha * 0.8));
  cairo_stroke(cr);
}

void stockMark(artkit::Canvas& c, double x, double y) {
  cairo_t* cr = c.cr();
  // Back to front, so the nearest card covers the others: k = 2 lies at (x + 25, y + 20) with
  // alpha 0.20, k = 0 at (x + 17, y + 26) with 0.32.
  for (int k = 2; k >= 0; --k) {
    artkit::roundRect(cr, x + 17 + 4 * k, y + 26 - 3 * k, 18, 26, 2.5);
    emblemFill(c, 0.20 + 0.06 * (2 - k));
    cairo_new_path(cr);
  }
}

void crownPath(cairo_t* cr, double cx, double cy, double w) {
  const double h = w * 0.62;
  cairo_move_to(cr, cx - w / 2, cy + h / 2);
  cairo_line_to(cr, cx - w / 2, cy - h / 4);
  cairo_line_to(cr, cx - w / 4, cy + h / 8);
  cairo_line_to(cr, cx, cy - h / 2);
  cairo_line_to(cr, cx + w / 4, cy + h / 8);
  cairo_line_to(cr, cx + w / 2, cy - h / 4);
  cairo_line_to(cr, cx + w / 2, cy + h / 2);
  cairo_close_path(cr);
}

// Here w and h are full extents: 8 by 12 reaches 4 sideways and 6 up and down.
void diamondPath(cairo_t* cr, double cx, double cy, double w, double h) {
  cairo_move_to(cr, cx, cy - h / 2);
  cairo_line_to(cr, cx + w / 2, cy);
  cairo_line_to(cr, cx, cy + h / 2);
  cairo_line_to(cr, cx - w / 2, cy);
  cairo_close_path(cr);
}

void lane(artkit::Canvas& c, double x, double y, double w, double h) {
  cairo_t* cr = c.cr();
  cairo_save(cr);
  artkit::roundRect(cr, x + 0.5, y + 0.5, w - 1, h - 1, 6);
  artkit::verticalGradient(cr, y, y + h, artkit::hex(0x000000, 0.24), artkit::hex(0x000000, 0.12));
  cairo_fill_preserve(cr);
  cairo_set_line_width(cr, 1);
  artkit::setColor(cr, ink::goldLight.withAlpha(0.34));
  cairo_stroke(cr);
  cairo_restore(cr);
}

void medallion(artkit::Canvas& c, double cx, double cy, double r) {
  cairo_t* cr = c.cr();
  cairo_save(cr);
  cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
  artkit::radialGradient(cr, cx, cy - r * 0.3, r * 1.2, artkit::hex(0x000000, 0.10),
                         artkit::hex(0x000000, 0.30));
  cairo_fill_preserve(cr);
  cairo_set_line_width(cr, 1.5);
  artkit::setColor(cr, ink::gold.withAlpha(0.45));
  cairo_stroke(cr);
  cairo_arc(cr, cx, cy, r - 5, 0, 2 * M_PI);
  cairo_set_line_width(cr, 0.8);
  artkit::setColor(cr, ink::goldLight.withAlpha(0.30));
  cairo_stroke(cr);
  const int dots = 24;
  for (int k = 0; k < dots; ++k) {
    const double a = 2 * M_PI * k / dots;
    // The dots sit 10 inside the rim, so r must exceed 10.
    cairo_arc(cr, cx + (r - 10) * std::cos(a), cy + (r - 10) * std::sin(a), 1.1, 0, 2 * M_PI);
    artkit::setColor(cr, ink::goldLight.withAlpha(0.30));
    cairo_fill(cr);
  }
  cairo_restore(cr);
}

void drawRankStrip(const std::string& path, int cellW, int cellH) {
  static const char* const kRanks[13] = {"A", "2", "3", "4", "5", "6", "7", "8", "9", "10", "J", "Q", "K"};
  artkit::Canvas c(cellW * 13, cellH);
  cairo_t* cr = c.cr();
  for (int k = 0; k < 13; ++k) {
    const std::string rank = kRanks[k];
    // Only "10" has two characters, so it takes the narrow font to suit a cell as wide as the
    // others.
    artkit::useFont(cr, rank.size() > 1 ? artkit::narrowFont() : artkit::labelFont(), cellH * 0.86);
    const double x = k * cellW + cellW / 2.0, baseline = cellH - 2.0;
    artkit::textPath(cr, rank, x + 0.8, baseline + 0.8, artkit::Align::Center);
    artkit::setColor(cr, artkit::hex(0x000000, 0.55));
    cairo_fill(cr);
    artkit::textPath(cr, rank, x, baseline, artkit::Align::Center);
    artkit::verticalGradient(cr, 1, cellH - 1, ink::goldLight, ink::gold);
    cairo_fill(cr);
  }
  artkit::writePng(c, path);
}

}  // namespace gameart
