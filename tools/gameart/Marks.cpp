#include "tools/gameart/Marks.h"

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

void emblemFill(artkit::Canvas& c, double alpha) {
  cairo_t* cr = c.cr();
  artkit::setColor(cr, ink::gold.withAlpha(alpha));
  cairo_fill_preserve(cr);
  cairo_set_line_width(cr, 1);
  artkit::setColor(cr, ink::goldDark.withAlpha(alpha * 0.8));
  cairo_stroke(cr);
}

}  // namespace gameart
