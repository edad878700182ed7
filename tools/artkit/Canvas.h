#pragma once

#include <cairo.h>

#include <cstdint>
#include <memory>
#include <string>

namespace artkit {

// Colour with components in 0..1, not premultiplied.
struct Rgba {
  double r = 0, g = 0, b = 0, a = 1;
  Rgba withAlpha(double alpha) const { return {r, g, b, alpha}; }
  Rgba mix(const Rgba& o, double t) const {
    return {r + (o.r - r) * t, g + (o.g - g) * t, b + (o.b - b) * t, a + (o.a - a) * t};
  }
  Rgba lighter(double t) const { return mix({1, 1, 1, a}, t); }
  Rgba darker(double t) const { return mix({0, 0, 0, a}, t); }
};

// 0xRRGGBB
constexpr Rgba hex(uint32_t rgb, double a = 1) {
  return {((rgb >> 16) & 255) / 255.0, ((rgb >> 8) & 255) / 255.0, (rgb & 255) / 255.0, a};
}

void setColor(cairo_t* cr, const Rgba& c);

// An ARGB32 cairo image surface with its drawing context. Pixels are premultiplied,
// as cairo keeps them; the writers undo that.
class Canvas {
 public:
  Canvas(int width, int height);
  // Reads a PNG file; throws when it cannot.
  static std::unique_ptr<Canvas> fromPng(const std::string& path);
  ~Canvas();
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;

  int width() const { return width_; }
  int height() const { return height_; }
  cairo_t* cr() const { return cr_; }
  cairo_surface_t* surface() const { return surface_; }

  // Direct pixel access: call begin before reading or writing, end after writing.
  uint32_t* pixels();
  int stride() const;  // in pixels
  void endPixels();

  // Draws another canvas with its top-left corner at (x, y).
  void draw(const Canvas& other, double x, double y, double alpha = 1.0);
  // Draws the cell (col, row) of a grid image of cell size (cw, ch) at (x, y).
  void drawCell(const Canvas& other, int cw, int ch, int col, int row, double x, double y);

 private:
  explicit Canvas(cairo_surface_t* adopted);
  int width_;
  int height_;
  cairo_surface_t* surface_;
  cairo_t* cr_;
};

}  // namespace artkit
