/*
 * Wraps a cairo image surface and its context for drawing, copying and raw pixel work. A canvas
 * starts blank at a given size or is loaded from a PNG, and it owns both cairo objects until it is
 * destroyed. Direct pixel writes go between pixels() and endPixels(), so that they and cairo's own
 * drawing see each other.
 */
#include "tools/artkit/Canvas.h"

#include <stdexcept>

namespace artkit {

void setColor(cairo_t* cr, const Rgba& c) { cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a); }

Canvas::Canvas(int width, int height)
    : width_(width),
      height_(height),
      surface_(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height)),
      cr_(cairo_create(surface_)) {
  if (cairo_surface_status(surface_) != CAIRO_STATUS_SUCCESS) throw std::runtime_error("cairo surface");
  cairo_set_antialias(cr_, CAIRO_ANTIALIAS_GRAY);
}

Canvas::Canvas(cairo_surface_t* adopted)
    : width_(cairo_image_surface_get_width(adopted)),
      height_(cairo_image_surface_get_height(adopted)),
      surface_(adopted),
      cr_(cairo_create(surface_)) {}

std::unique_ptr<Canvas> Canvas::fromPng(const std::string& path) {
  cairo_surface_t* s = cairo_image_surface_create_from_png(path.c_str());
  if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(s);
    throw std::runtime_error("cannot read " + path);
  }
  if (cairo_image_surface_get_format(s) != CAIRO_FORMAT_ARGB32) {
    // Opaque PNGs load as RGB24; copy into ARGB32 so every canvas looks alike.
    auto c = std::unique_ptr<Canvas>(
        new Canvas(cairo_image_surface_get_width(s), cairo_image_surface_get_height(s)));
    // The context keeps its own reference to the source surface, so dropping ours after painting
    // is enough.
    cairo_set_source_surface(c->cr(), s, 0, 0);
    cairo_paint(c->cr());
    cairo_surface_destroy(s);
    return c;
  }
  return std::unique_ptr<Canvas>(new Canvas(s));
}

Canvas::~Canvas() {
  cairo_destroy(cr_);
  cairo_surface_destroy(surface_);
}

uint32_t* Canvas::pixels() {
  cairo_surface_flush(surface_);
  return reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(surface_));
}

// Cairo gives the row length in bytes, and rows may be padded, so index with this and not with
// width().
int Canvas::stride() const { return cairo_image_surface_get_stride(surface_) / 4; }

void Canvas::endPixels() { cairo_surface_mark_dirty(surface_); }

void Canvas::draw(const Canvas& other, double x, double y, double alpha) {
  cairo_save(cr_);
  cairo_set_source_surface(cr_, other.surface(), x, y);
  cairo_paint_with_alpha(cr_, alpha);
  cairo_restore(cr_);
}

void Canvas::drawCell(const Canvas& other, int cw, int ch, int col, int row, double x, double y) {
  cairo_save(cr_);
  cairo_rectangle(cr_, x, y, cw, ch);
  cairo_clip(cr_);
  // Shifts the whole sheet so that the wanted cell lands on the clip: with 10x20 cells, column 2,
  // row 1 and target (100, 50), the sheet goes to (80, 30).
  cairo_set_source_surface(cr_, other.surface(), x - col * cw, y - row * ch);
  cairo_paint(cr_);
  cairo_restore(cr_);
}

}  // namespace artkit
