// Spider's table: the stock's place, the lane where finished runs are laid down, the ten
// column places, and a spider hanging on its thread beside the lane.
#include <cmath>

#include "tools/artkit/ImageWriter.h"
#include "tools/artkit/Shapes.h"
#include "tools/gameart/GameArt.h"
#include "tools/gameart/Marks.h"

namespace gameart {
namespace {

// Places as the Spider table lays its piles out.
constexpr int kStockX = 4, kStockY = 16;
constexpr int kLaneX = 80, kLaneY = 16;
constexpr int kLaneW = 4 * 103 + 8 * 7 + kCardW;  // the last card of eight runs
constexpr int kColumnY = 105;
constexpr int kRuns = 8;
constexpr int kRunStep = 4 * 13 + 8;

void drawTable(const std::string& folder) {
  artkit::Canvas c(640, 200);
  cairo_t* cr = c.cr();

  // The stock: a place with a fanned stack mark, the deal's rows waiting.
  cardPlace(c, kStockX, kStockY);
  stockMark(c, kStockX, kStockY);

  // The lane of finished runs: one long shallow well, a crown where each run begins.
  lane(c, kLaneX, kLaneY, kLaneW, kCardH);
  for (int r = 0; r < kRuns; ++r) {
    const double x = kLaneX + r * kRunStep + kCardW / 2.0;
    crownPath(cr, x, kLaneY + kCardH / 2.0, 20);
    emblemFill(c, 0.26);
    cairo_new_path(cr);
    if (r + 1 < kRuns) {
      // A dotted rule between the runs.
      const double rx = kLaneX + (r + 1) * kRunStep - 1;
      for (int d = 0; d < 9; ++d) {
        cairo_arc(cr, rx, kLaneY + 12 + d * 7, 0.9, 0, 2 * M_PI);
        artkit::setColor(cr, ink::goldLight.withAlpha(0.22));
        cairo_fill(cr);
      }
    }
  }

  // Ten columns, a faint spade in each empty place.
  for (int p = 1; p <= 10; ++p) {
    const double x = 63 * p - 59;
    cardPlace(c, x, kColumnY);
    artkit::suitPath(cr, artkit::Suit::Spades, x + kCardW / 2.0, kColumnY + kCardH / 2.0, 26);
    emblemFill(c, 0.22);
    cairo_new_path(cr);
  }
  artkit::writePng(c, folder + "/isptable.png");
}

// A small spider let down on a silk thread, in the walnut and gold of the table's widgets.
void drawSpiderOnThread(const std::string& folder) {
  artkit::Canvas c(30, 100);
  cairo_t* cr = c.cr();
  const double cx = 15, cy = 78;

  cairo_set_line_width(cr, 1);
  cairo_move_to(cr, cx + 0.5, 0);
  cairo_line_to(cr, cx + 0.5, cy - 8);
  artkit::verticalGradient(cr, 0, cy, artkit::hex(0xFFFFFF, 0.0), artkit::hex(0xFFF6DA, 0.75));
  cairo_stroke(cr);

  // Legs: four a side, bent at the knee, drawn first so the body covers their roots.
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  for (int side = -1; side <= 1; side += 2) {
    for (int k = 0; k < 4; ++k) {
      const double a = (-50 + 30 * k) * M_PI / 180;
      const double kx = cx + side * (7 + 2 * std::cos(a)), ky = cy - 3 + 8 * std::sin(a) - 3;
      const double fx = cx + side * 13.5, fy = cy - 2 + 11 * std::sin(a) + 3;
      cairo_move_to(cr, cx + side * 2, cy - 1 + k);
      cairo_line_to(cr, kx, ky);
      cairo_line_to(cr, fx, fy);
    }
  }
  cairo_set_line_width(cr, 2.2);
  artkit::setColor(cr, artkit::hex(0x120B07, 0.55));
  cairo_stroke_preserve(cr);
  cairo_set_line_width(cr, 1.3);
  artkit::setColor(cr, artkit::hex(0x2A1B12));
  cairo_stroke(cr);

  // Body and head, with a gold mark on the back.
  cairo_arc(cr, cx, cy + 3, 6.5, 0, 2 * M_PI);
  artkit::softShadow(cr, 1, 1.5, 1.5, 0.35);
  artkit::radialGradient(cr, cx - 2, cy + 1, 8, artkit::hex(0x6A4A32), artkit::hex(0x1E130C));
  cairo_fill(cr);
  cairo_arc(cr, cx, cy - 5, 3.6, 0, 2 * M_PI);
  artkit::radialGradient(cr, cx - 1, cy - 6, 4.5, artkit::hex(0x5A3E2A), artkit::hex(0x1A100A));
  cairo_fill(cr);
  artkit::starPath(cr, cx, cy + 3, 3.2, 1.3, 4, M_PI / 4);
  artkit::setColor(cr, ink::gold);
  cairo_fill(cr);
  cairo_arc(cr, cx - 2, cy + 0.5, 1.3, 0, 2 * M_PI);
  artkit::setColor(cr, artkit::hex(0xFFFFFF, 0.35));
  cairo_fill(cr);
  artkit::writePng(c, folder + "/ispweb.png");
}

}  // namespace

void drawSpider(const std::string& folder) {
  drawTable(folder);
  drawSpiderOnThread(folder);
}

}  // namespace gameart
