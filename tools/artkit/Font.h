#pragma once

#include <cairo.h>

#include <string>

namespace artkit {

// A font file found through fontconfig by family and style. The family must match
// exactly: a silent substitute would change the pictures from machine to machine.
class Font {
 public:
  Font(const std::string& family, const std::string& style);
  ~Font();
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  cairo_font_face_t* face() const { return face_; }
  // The program's own text face ("Arial" is Liberation Sans), for mock screens.
  static const Font& arial();

 private:
  cairo_font_face_t* face_ = nullptr;
  void* ftFace_ = nullptr;
};

enum class Align { Left, Center, Right };

struct TextBox {
  double width, height;  // ink extents
  double xBearing, yBearing;
  double advance;
};

// Selects the font at a pixel size, with grey anti-aliasing and no hinting (same
// shapes at every position).
void useFont(cairo_t* cr, const Font& font, double size);
TextBox measure(cairo_t* cr, const std::string& text);
// Adds the text outline to the current path; x is placed by align, y is the baseline.
// With tracking, each letter is set apart by that many pixels.
void textPath(cairo_t* cr, const std::string& text, double x, double y, Align align = Align::Left,
              double tracking = 0);
double trackedWidth(cairo_t* cr, const std::string& text, double tracking);

// Common faces of the product.
const Font& displayFont();    // titles: Liberation Serif Bold
const Font& displayItalic();  // Liberation Serif Bold Italic
const Font& labelFont();      // buttons, indices: Liberation Sans Bold
const Font& narrowFont();     // tight indices: Liberation Sans Narrow Bold
const Font& bodyFont();       // running text: DejaVu Sans
const Font& serifBook();      // Liberation Serif Regular

}  // namespace artkit
