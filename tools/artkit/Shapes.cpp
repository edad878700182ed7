/*
 * Adds shapes to the current cairo path, sets gradients as the source, and paints shadows and
 * blurs. The path functions paint nothing themselves: the caller fills, strokes or clips
 * afterwards. softShadow paints through the context and hands the path back, while blur works
 * directly on a canvas's pixels.
 */
#include "tools/artkit/Shapes.h"

#include <cmath>
#include <vector>

namespace artkit {

// Each cairo_arc draws a straight line from the previous end to its own start, which gives the
// sides. For a 100x40 box at the origin with r = 10, the first arc runs from (90, 0) to (100, 10).
// Keep r to at most half the shorter side, or the corners overlap.
void roundRect(cairo_t* cr, double x, double y, double w, double h, double r) {
  const double d = M_PI / 180.0;
  cairo_new_sub_path(cr);
  cairo_arc(cr, x + w - r, y + r, r, -90 * d, 0);
  cairo_arc(cr, x + w - r, y + h - r, r, 0, 90 * d);
  cairo_arc(cr, x + r, y + h - r, r, 90 * d, 180 * d);
  cairo_arc(cr, x + r, y + r, r, 180 * d, 270 * d);
  cairo_close_path(cr);
}

void verticalGradient(cairo_t* cr, double y0, double y1, const Rgba& top, const Rgba& bottom) {
  cairo_pattern_t* p = cairo_pattern_create_linear(0, y0, 0, y1);
  cairo_pattern_add_color_stop_rgba(p, 0, top.r, top.g, top.b, top.a);
  cairo_pattern_add_color_stop_rgba(p, 1, bottom.r, bottom.g, bottom.b, bottom.a);
  cairo_set_source(cr, p);
  // The context holds its own reference to the pattern, so this drops only ours.
  cairo_pattern_destroy(p);
}

// Both circles share a centre, so the colour runs from inner at the middle to outer at r and stays
// outer beyond it.
void radialGradient(cairo_t* cr, double cx, double cy, double r, const Rgba& inner, const Rgba& outer) {
  cairo_pattern_t* p = cairo_pattern_create_radial(cx, cy, 0, cx, cy, r);
  cairo_pattern_add_color_stop_rgba(p, 0, inner.r, inner.g, inner.b, inner.a);
  cairo_pattern_add_color_stop_rgba(p, 1, outer.r, outer.g, outer.b, outer.a);
  cairo_set_source(cr, p);
  cairo_pattern_destroy(p);
}

bool isRed(Suit suit) { return suit == Suit::Hearts || suit == Suit::Diamonds; }

namespace {

// Goes from the bottom point up the left lobe to the notch, then down the right. The halves mirror
// each other about cx, so change both together. At s = 100 the point is 50 below cy and the notch
// 32 above.
void heart(cairo_t* cr, double cx, double cy, double s) {
  // Two lobes meeting in a point; drawn in a unit box scaled by s.
  const double w = s * 0.98, top = cy - s * 0.46, bottom = cy + s * 0.50;
  cairo_move_to(cr, cx, bottom);
  cairo_curve_to(cr, cx - w * 0.18, bottom - s * 0.22, cx - w * 0.52, cy + s * 0.02, cx - w * 0.52,
                 cy - s * 0.18);
  cairo_curve_to(cr, cx - w * 0.52, top - s * 0.02, cx - w * 0.12, top - s * 0.08, cx, top + s * 0.14);
  cairo_curve_to(cr, cx + w * 0.12, top - s * 0.08, cx + w * 0.52, top - s * 0.02, cx + w * 0.52,
                 cy - s * 0.18);
  cairo_curve_to(cr, cx + w * 0.52, cy + s * 0.02, cx + w * 0.18, bottom - s * 0.22, cx, bottom);
  cairo_close_path(cr);
}

// One closed outline from the tip, down the right lobe, round the stem and back up the left in
// mirror image.
void spade(cairo_t* cr, double cx, double cy, double s) {
  const double w = s * 0.96, top = cy - s * 0.50, join = cy + s * 0.20;
  cairo_move_to(cr, cx, top);
  cairo_curve_to(cr, cx + w * 0.14, top + s * 0.22, cx + w * 0.52, cy - s * 0.06, cx + w * 0.52,
                 cy + s * 0.10);
  cairo_curve_to(cr, cx + w * 0.52, join + s * 0.10, cx + w * 0.16, join + s * 0.12, cx + w * 0.04,
                 join - s * 0.02);
  // stem
  cairo_curve_to(cr, cx + w * 0.06, join + s * 0.16, cx + w * 0.14, cy + s * 0.44, cx + w * 0.22,
                 cy + s * 0.50);
  cairo_line_to(cr, cx - w * 0.22, cy + s * 0.50);
  cairo_curve_to(cr, cx - w * 0.14, cy + s * 0.44, cx - w * 0.06, join + s * 0.16, cx - w * 0.04,
                 join - s * 0.02);
  cairo_curve_to(cr, cx - w * 0.16, join + s * 0.12, cx - w * 0.52, join + s * 0.10, cx - w * 0.52,
                 cy + s * 0.10);
  cairo_curve_to(cr, cx - w * 0.52, cy - s * 0.06, cx - w * 0.14, top + s * 0.22, cx, top);
  cairo_close_path(cr);
}

// At s = 100 the circles have radius 23.5: one centred 25 above cy, the others 25 to each side and
// 6 below it.
void club(cairo_t* cr, double cx, double cy, double s) {
  const double r = s * 0.235;
  cairo_new_sub_path(cr);
  cairo_arc(cr, cx, cy - s * 0.25, r, 0, 2 * M_PI);
  cairo_new_sub_path(cr);
  cairo_arc(cr, cx - s * 0.25, cy + s * 0.06, r, 0, 2 * M_PI);
  cairo_new_sub_path(cr);
  cairo_arc(cr, cx + s * 0.25, cy + s * 0.06, r, 0, 2 * M_PI);
  // centre fill and stem
  cairo_move_to(cr, cx - s * 0.10, cy - s * 0.08);
  cairo_line_to(cr, cx + s * 0.10, cy - s * 0.08);
  cairo_line_to(cr, cx + s * 0.10, cy + s * 0.12);
  cairo_line_to(cr, cx - s * 0.10, cy + s * 0.12);
  cairo_close_path(cr);
  cairo_move_to(cr, cx - s * 0.035, cy);
  cairo_curve_to(cr, cx - s * 0.04, cy + s * 0.26, cx - s * 0.12, cy + s * 0.44, cx - s * 0.22,
                 cy + s * 0.50);
  cairo_line_to(cr, cx + s * 0.22, cy + s * 0.50);
  cairo_curve_to(cr, cx + s * 0.12, cy + s * 0.44, cx + s * 0.04, cy + s * 0.26, cx + s * 0.035, cy);
  cairo_close_path(cr);
}

// The control points lie inside the straight edges, so the sides curve inwards. At s = 100 the
// shape is 80 wide and 104 high.
void diamond(cairo_t* cr, double cx, double cy, double s) {
  const double w = s * 0.40, h = s * 0.52;
  cairo_move_to(cr, cx, cy - h);
  cairo_curve_to(cr, cx + w * 0.35, cy - h * 0.45, cx + w * 0.7, cy - h * 0.2, cx + w, cy);
  cairo_curve_to(cr, cx + w * 0.7, cy + h * 0.2, cx + w * 0.35, cy + h * 0.45, cx, cy + h);
  cairo_curve_to(cr, cx - w * 0.35, cy + h * 0.45, cx - w * 0.7, cy + h * 0.2, cx - w, cy);
  cairo_curve_to(cr, cx - w * 0.7, cy - h * 0.2, cx - w * 0.35, cy - h * 0.45, cx, cy - h);
  cairo_close_path(cr);
}

}  // namespace

void suitPath(cairo_t* cr, Suit suit, double cx, double cy, double size) {
  // The fill rule stays set on the context after the call.
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
  switch (suit) {
    case Suit::Spades:
      spade(cr, cx, cy, size);
      break;
    case Suit::Hearts:
      heart(cr, cx, cy, size);
      break;
    case Suit::Clubs:
      club(cr, cx, cy, size);
      break;
    case Suit::Diamonds:
      diamond(cr, cx, cy, size);
      break;
  }
}

void softShadow(cairo_t* cr, double dx, double dy, double spread, double alpha) {
  cairo_path_t* path = cairo_copy_path(cr);
  cairo_save(cr);
  const int steps = 6;
  for (int i = steps; i >= 1; --i) {
    // A stroke of width 2k reaches k beyond the edge. With spread 12, k goes 12, 10, 8, 6, 4, 2,
    // so a point 7 pixels outside lies under three layers and one 1 pixel outside under six.
    const double k = spread * i / steps;
    cairo_save(cr);
    cairo_translate(cr, dx, dy);
    cairo_new_path(cr);
    cairo_append_path(cr, path);
    cairo_set_line_width(cr, 2 * k);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_source_rgba(cr, 0, 0, 0, alpha / steps);
    cairo_stroke_preserve(cr);
    cairo_fill(cr);
    cairo_restore(cr);
  }
  cairo_restore(cr);
  // Filling used up the path, and cairo_restore does not bring a path back, so the copy is put
  // back for the caller.
  cairo_new_path(cr);
  cairo_append_path(cr, path);
  cairo_path_destroy(path);
}

void blur(Canvas& c, int radius) {
  if (radius <= 0) return;
  const int w = c.width(), h = c.height(), s = c.stride();
  uint32_t* px = c.pixels();
  // Each pass writes here first, because the window still needs its neighbours' old values. Rows
  // here are w long, while rows in px are s long.
  std::vector<uint32_t> tmp(static_cast<size_t>(w) * h);
  auto pass = [&](bool horizontal) {
    for (int line = 0; line < (horizontal ? h : w); ++line) {
      const int n = horizontal ? w : h;
      for (int i = 0; i < n; ++i) {
        unsigned sum[4] = {0, 0, 0, 0};
        int count = 0;
        for (int k = -radius; k <= radius; ++k) {
          const int j = i + k;
          // Near an edge the window shrinks instead of reading outside: with radius 2, the first
          // pixel averages three.
          if (j < 0 || j >= n) continue;
          const uint32_t p = horizontal ? px[line * s + j] : px[j * s + line];
          for (int ch = 0; ch < 4; ++ch) sum[ch] += (p >> (8 * ch)) & 255;
          ++count;
        }
        uint32_t out = 0;
        for (int ch = 0; ch < 4; ++ch) out |= ((sum[ch] + count / 2) / count) << (8 * ch);
        tmp[horizontal ? line * w + i : i * w + line] = out;
      }
    }
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) px[y * s + x] = tmp[y * w + x];
  };
  // Averaging rows and then columns gives a square window at far less cost: radius 5 reads 22
  // pixels instead of 121.
  pass(true);
  pass(false);
  c.endPixels();
}

void starPath(cairo_t* cr, double cx, double cy, double outer, double inner, int points, double rot) {
  for (int i = 0; i < 2 * points; ++i) {
    // The quarter turn puts the first outer vertex at the top, as y grows downwards. Five points
    // give steps of 36 degrees; rot is in radians.
    const double a = rot - M_PI / 2 + i * M_PI / points;
    const double r = (i % 2 == 0) ? outer : inner;
    if (i == 0)
      cairo_move_to(cr, cx + r * std::cos(a), cy + r * std::sin(a));
    else
      cairo_line_to(cr, cx + r * std::cos(a), cy + r * std::sin(a));
  }
  cairo_close_path(cr);
}

}  // namespace artkit
