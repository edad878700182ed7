/*
 * Paints the table that the games share and the strip of gold titles. The felt and the bar are
 * written pixel by pixel in grey, so that tintTable can later turn them into any scheme's colour
 * by scaling the channels. Cairo then adds the border, shading and bevel, and the frame comes
 * last, on the three outer pixels that the tint leaves alone.
 */
#include "tools/tableart/Table.h"

#include <algorithm>
#include <cmath>

#include "tools/artkit/Font.h"
#include "tools/artkit/Noise.h"
#include "tools/artkit/Shapes.h"
#include "tools/tableart/Style.h"
#include "tools/tableart/Widgets.h"

namespace tableart {

using artkit::setColor;

std::unique_ptr<artkit::Canvas> makeTableBackground() {
  auto c = std::make_unique<artkit::Canvas>(640, 480);
  const int w = 640, h = 480;
  // Felt: a soft light in the middle of the play area, fibres and grain.
  {
    uint32_t* px = c->pixels();
    const int s = c->stride();
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        double v;
        if (y < kPlayBottom) {
          const double dx = (x - 320) / 360.0, dy = (y - 200) / 300.0;
          // The light falls from 1 to no less than 0.66, so before noise the felt runs from 106 in
          // the middle to about 70 far out.
          const double light = 1.0 - 0.34 * std::min(1.0, dx * dx + dy * dy);
          const double cloud = artkit::fractalNoise(x / 90.0, y / 90.0, 3, 11) - 0.5;
          const double fibre = artkit::valueNoise(x / 1.6, y / 7.0, 23) - 0.5;
          const double grain = artkit::hashUnit(x, y, 5) - 0.5;
          v = 106 * light + 10 * cloud + 6 * fibre + 7 * grain;
        } else {
          // The bar: darker, with a fine leather grain.
          const double t = (y - kPlayBottom) / double(h - kPlayBottom);
          const double grain = artkit::fractalNoise(x / 2.5, y / 2.5, 2, 31) - 0.5;
          // The bar starts at 70 and darkens to about 48 in the last row.
          v = 70 - 22 * t + 10 * grain;
        }
        const auto g = static_cast<uint32_t>(std::clamp(v, 0.0, 255.0));
        // Equal channels let the tint alone decide the hue: grey 106 under {150, 0, 0} becomes
        // (159, 0, 0).
        px[y * s + x] = 0xFF000000u | (g << 16) | (g << 8) | g;
      }
    c->endPixels();
  }
  cairo_t* cr = c->cr();
  // Stitched border line around the play area.
  artkit::roundRect(cr, 12.5, 12.5, w - 25, kPlayBottom - 22, 10);
  cairo_set_source_rgba(cr, 0, 0, 0, 0.22);
  cairo_set_line_width(cr, 3);
  cairo_stroke(cr);
  // cairo_stroke clears the path, so the outline is built again for the light stitches over the
  // wide dark line.
  artkit::roundRect(cr, 12.5, 12.5, w - 25, kPlayBottom - 22, 10);
  const double dash[] = {4, 2.5};
  cairo_set_dash(cr, dash, 2, 0);
  cairo_set_source_rgba(cr, 1, 1, 1, 0.28);
  cairo_set_line_width(cr, 1);
  cairo_stroke(cr);
  // The dash pattern stays in the context until reset and would break up the strokes below.
  cairo_set_dash(cr, nullptr, 0, 0);
  // Shade just inside the frame so the felt seems set into it.
  for (int i = 0; i < 8; ++i) {
    cairo_rectangle(cr, 3 + i + 0.5, 3 + i + 0.5, w - 7 - 2 * i, kPlayBottom - 4 - 2 * i);
    // The shade fades inwards from alpha 0.10 to 0.0125. The first ring's bottom edge lies at y
    // 437.5, in the last row above the bar.
    cairo_set_source_rgba(cr, 0, 0, 0, 0.10 * (8 - i) / 8);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
  }
  // Bevel between felt and bar.
  cairo_rectangle(cr, 3, kPlayBottom, w - 6, 1);
  cairo_set_source_rgba(cr, 0, 0, 0, 0.75);
  cairo_fill(cr);
  cairo_rectangle(cr, 3, kPlayBottom + 1, w - 6, 1);
  cairo_set_source_rgba(cr, 1, 1, 1, 0.45);
  cairo_fill(cr);
  cairo_rectangle(cr, 3, kPlayBottom + 2, w - 6, 1);
  cairo_set_source_rgba(cr, 1, 1, 1, 0.15);
  cairo_fill(cr);
  cairo_rectangle(cr, 3, h - 4, w - 6, 1);
  cairo_set_source_rgba(cr, 0, 0, 0, 0.5);
  cairo_fill(cr);
  // The untinted frame: dark wood with a line of brass.
  const artkit::Rgba frame[3] = {artkit::hex(0x140D07), ink::gold, artkit::hex(0x4A3118)};
  for (int i = 0; i < 3; ++i) {
    cairo_rectangle(cr, i + 0.5, i + 0.5, w - 1 - 2 * i, h - 1 - 2 * i);
    setColor(cr, frame[i]);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
  }
  return c;
}

std::unique_ptr<artkit::Canvas> makeNames() {
  static const char* const kNames[kNameRows] = {
      "Spider",   "Lucky",   "Circle", "Blitz",        "Propeller", "Monte",      "Accordion",
      "Canfield", "Russian", "Cross",  "Instructions", "Options",   "High Scores"};
  auto c = std::make_unique<artkit::Canvas>(kNameW, kNameRows * kNameH);
  // Row i has its baseline at i * 30 + 22.5, so "Circle", row 2, sits at 82.5. The list must hold
  // kNameRows names in the order of the rows.
  for (int i = 0; i < kNameRows; ++i) goldTitle(c->cr(), kNames[i], kNameW / 2.0, i * kNameH + 22.5, 23, 1.6);
  return c;
}

}  // namespace tableart
