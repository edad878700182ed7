// Draws the program's icon (32x32 and 16x16) and its pointing-hand cursor, and writes
// them as C++ pixel arrays for the program (EmbeddedArtData.cpp) and the large icon as
// a PNG for the resource library (iicon.png):
//   artgen <output folder>
// Only paths are drawn (no fonts), so the pixels depend on nothing but this file.
#include <cairo.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr double kPi = 3.14159265358979323846;

// Owns a square cairo surface and the context that draws on it, and frees both when it goes out of
// scope.
struct Canvas {
  // Members are initialised in this order, so surface must stay ahead of cr, which is created from
  // it.
  cairo_surface_t* surface;
  cairo_t* cr;
  int size;
  explicit Canvas(int n) : surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, n, n)), cr(cairo_create(surface)), size(n) {
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_GOOD);
  }
  ~Canvas() {
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
  }
  // A copy would hold the same two pointers and destroy them a second time.
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;

  // Straight-alpha 0xAARRGGBB, rows top-down (cairo keeps premultiplied pixels).
  std::vector<uint32_t> pixels() const {
    // Cairo may hold drawing back; the flush makes sure it has reached the memory read below.
    cairo_surface_flush(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    // The stride is in bytes and may be larger than four times the width, so rows are found
    // through it.
    const int stride = cairo_image_surface_get_stride(surface);
    std::vector<uint32_t> out;
    for (int y = 0; y < size; ++y) {
      const auto* row = reinterpret_cast<const uint32_t*>(data + y * stride);
      for (int x = 0; x < size; ++x) {
        const uint32_t p = row[x];
        const uint32_t a = p >> 24;
        // Fully transparent pixels have no colour to recover, and the division below would be by
        // zero.
        if (a == 0) {
          out.push_back(0);
          continue;
        }
        // Undoes the premultiplication with rounding: for alpha 128 a stored 64 gives (64 * 255 +
        // 64) / 128 = 128. The limit of 255 keeps a channel from spilling into its neighbour's
        // bits.
        const auto un = [&](uint32_t c) { return std::min<uint32_t>(255, (c * 255 + a / 2) / a); };
        out.push_back((a << 24) | (un((p >> 16) & 0xFF) << 16) | (un((p >> 8) & 0xFF) << 8) | un(p & 0xFF));
      }
    }
    return out;
  }
};

// Only adds to the path; the caller fills or strokes it. Cairo joins each arc to the end of the
// one before, which makes the straight sides, and the new sub-path avoids a line from an earlier
// point. The radius should be at most half the shorter side, or the corners overlap.
void roundedRect(cairo_t* cr, double x, double y, double w, double h, double r) {
  cairo_new_sub_path(cr);
  cairo_arc(cr, x + w - r, y + r, r, -kPi / 2, 0);
  cairo_arc(cr, x + w - r, y + h - r, r, 0, kPi / 2);
  cairo_arc(cr, x + r, y + h - r, r, kPi / 2, kPi);
  cairo_arc(cr, x + r, y + r, r, kPi, 3 * kPi / 2);
  cairo_close_path(cr);
}

// Starts at the bottom tip, climbs the left lobe to the notch and comes back down the mirrored
// right one. The y axis points down, so the tip is at cy plus 0.42 of s.
void heart(cairo_t* cr, double cx, double cy, double s) {
  cairo_move_to(cr, cx, cy + 0.42 * s);
  cairo_curve_to(cr, cx - 0.62 * s, cy - 0.02 * s, cx - 0.38 * s, cy - 0.62 * s, cx, cy - 0.22 * s);
  cairo_curve_to(cr, cx + 0.38 * s, cy - 0.62 * s, cx + 0.62 * s, cy - 0.02 * s, cx, cy + 0.42 * s);
  cairo_close_path(cr);
}

// Runs from the top tip down the right side, across the foot of the stem and up the left side as
// its mirror image.
void spade(cairo_t* cr, double cx, double cy, double s) {
  cairo_move_to(cr, cx, cy - 0.45 * s);
  cairo_curve_to(cr, cx + 0.6 * s, cy + 0.0 * s, cx + 0.4 * s, cy + 0.5 * s, cx + 0.04 * s, cy + 0.18 * s);
  cairo_line_to(cr, cx + 0.16 * s, cy + 0.5 * s);
  cairo_line_to(cr, cx - 0.16 * s, cy + 0.5 * s);
  cairo_line_to(cr, cx - 0.04 * s, cy + 0.18 * s);
  cairo_curve_to(cr, cx - 0.4 * s, cy + 0.5 * s, cx - 0.6 * s, cy + 0.0 * s, cx, cy - 0.45 * s);
  cairo_close_path(cr);
}

// A playing card centred on (cx, cy), turned by angle degrees; face up shows a suit.
void card(cairo_t* cr, double cx, double cy, double w, double h, double angle, bool faceUp, bool red, double unit) {
  // The matching restore undoes the move, the turn and the clip set for the lattice, so the next
  // card starts from the canvas's own coordinates.
  cairo_save(cr);
  // Moving before turning makes the card rotate about its own centre; everything below is drawn
  // around (0, 0).
  cairo_translate(cr, cx, cy);
  cairo_rotate(cr, angle * kPi / 180);
  // Soft shadow under the card.
  roundedRect(cr, -w / 2 + 0.8 * unit, -h / 2 + 1.0 * unit, w, h, 1.8 * unit);
  cairo_set_source_rgba(cr, 0, 0, 0, 0.35);
  cairo_fill(cr);
  roundedRect(cr, -w / 2, -h / 2, w, h, 1.8 * unit);
  if (faceUp) {
    cairo_pattern_t* paper = cairo_pattern_create_linear(0, -h / 2, 0, h / 2);
    cairo_pattern_add_color_stop_rgb(paper, 0, 1, 1, 1);
    cairo_pattern_add_color_stop_rgb(paper, 1, 0.90, 0.90, 0.86);
    cairo_set_source(cr, paper);
    // Keeps the path so that the same outline can be stroked. The pattern can be released right
    // after, because the context holds its own reference until the source changes.
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(paper);
    cairo_set_source_rgb(cr, 0.35, 0.35, 0.35);
    cairo_set_line_width(cr, 0.6 * unit);
    cairo_stroke(cr);
    if (red) {
      heart(cr, 0, 0.3 * unit, 0.62 * w);
      cairo_set_source_rgb(cr, 0.84, 0.07, 0.12);
    } else {
      spade(cr, 0, 0.2 * unit, 0.62 * w);
      cairo_set_source_rgb(cr, 0.08, 0.08, 0.10);
    }
    cairo_fill(cr);
  } else {
    cairo_set_source_rgb(cr, 0.98, 0.98, 0.96);
    cairo_fill_preserve(cr);
    cairo_set_source_rgb(cr, 0.30, 0.30, 0.35);
    cairo_set_line_width(cr, 0.6 * unit);
    cairo_stroke(cr);
    const double m = 1.5 * unit;
    roundedRect(cr, -w / 2 + m, -h / 2 + m, w - 2 * m, h - 2 * m, 1.0 * unit);
    cairo_pattern_t* back = cairo_pattern_create_linear(-w / 2, -h / 2, w / 2, h / 2);
    cairo_pattern_add_color_stop_rgb(back, 0, 0.16, 0.30, 0.72);
    cairo_pattern_add_color_stop_rgb(back, 1, 0.08, 0.15, 0.45);
    cairo_set_source(cr, back);
    cairo_fill(cr);
    cairo_pattern_destroy(back);
    // A lattice on the back, clipped to the inner panel.
    roundedRect(cr, -w / 2 + m, -h / 2 + m, w - 2 * m, h - 2 * m, 1.0 * unit);
    // Clipping uses up the panel's path, so the stroke below draws only the lattice lines.
    cairo_clip(cr);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.28);
    cairo_set_line_width(cr, 0.5 * unit);
    // Each step adds one line leaning each way. A line shifts by h sideways over the height h, so
    // it runs at 45 degrees, and going on to h + w carries the lattice across to the right edge.
    for (double d = -h; d < h + w; d += 2.6 * unit) {
      cairo_move_to(cr, -w / 2 + d - h, -h / 2);
      cairo_line_to(cr, -w / 2 + d, h / 2);
      cairo_move_to(cr, -w / 2 + d, -h / 2);
      cairo_line_to(cr, -w / 2 + d - h, h / 2);
    }
    cairo_stroke(cr);
  }
  cairo_restore(cr);
}

// Green baize tile with two cards fanned across it.
void drawIcon(Canvas& c) {
  cairo_t* cr = c.cr;
  // The tile is laid out on a 32-unit grid: u is 1 for the large icon and 0.5 for the small one.
  const double u = c.size / 32.0;
  roundedRect(cr, 0.5 * u, 0.5 * u, 31 * u, 31 * u, 6 * u);
  cairo_pattern_t* felt = cairo_pattern_create_radial(13 * u, 11 * u, 2 * u, 16 * u, 16 * u, 22 * u);
  cairo_pattern_add_color_stop_rgb(felt, 0, 0.22, 0.62, 0.34);
  cairo_pattern_add_color_stop_rgb(felt, 1, 0.05, 0.30, 0.14);
  cairo_set_source(cr, felt);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(felt);
  cairo_set_source_rgb(cr, 0.03, 0.20, 0.09);
  cairo_set_line_width(cr, c.size >= 32 ? 1.0 : 0.8);
  cairo_stroke(cr);
  // Card positions and sizes are in pixels, not in u, so each icon size has its own set. The small
  // one also takes a unit of 0.6 instead of 0.5, which keeps borders and corners a little heavier.
  // The face-down card comes first, so the red one lies over it.
  if (c.size >= 32) {
    card(cr, 12.0, 16.5, 14, 20, -16, false, false, u);
    card(cr, 19.5, 15.5, 14, 20, 12, true, true, u);
  } else {
    card(cr, 5.9, 8.4, 6.8, 9.6, -18, false, false, u * 1.2);
    card(cr, 10.1, 7.8, 6.8, 9.6, 14, true, true, u * 1.2);
  }
}

// The shapes of a white-gloved pointing hand; the index fingertip is the hot spot.
void handShape(cairo_t* cr) {
  // Adds the parts to the current path in fixed pixels of the 32 x 32 canvas, without scaling.
  // Filling or stroking uses the path up, which is why drawHand calls this once for each layer.
  roundedRect(cr, 6, 1, 4.5, 15, 2.25);      // index finger
  roundedRect(cr, 10.5, 8, 4, 9, 2);          // middle finger
  roundedRect(cr, 14.5, 9, 4, 8.5, 2);        // ring finger
  roundedRect(cr, 18.5, 10.5, 3.6, 7.5, 1.8);  // little finger
  roundedRect(cr, 6, 13, 16.1, 10, 3.5);      // palm
  roundedRect(cr, 8, 20, 12, 6.5, 1.2);       // wrist
  // Thumb, reaching out to the left of the palm.
  cairo_new_sub_path(cr);
  cairo_move_to(cr, 7, 15);
  cairo_curve_to(cr, 5, 13, 2, 12.2, 1.4, 14.2);
  cairo_curve_to(cr, 0.9, 15.8, 3.5, 18.5, 7.5, 22);
  cairo_close_path(cr);
}

void drawHand(Canvas& c) {
  cairo_t* cr = c.cr;
  // Drop shadow, then the outline, then the white fill over the inner strokes.
  cairo_save(cr);
  // The offset lies between save and restore, so it moves the shadow alone.
  cairo_translate(cr, 1.2, 1.2);
  handShape(cr);
  cairo_set_source_rgba(cr, 0, 0, 0, 0.28);
  cairo_set_line_width(cr, 2);
  cairo_stroke_preserve(cr);
  cairo_fill(cr);
  cairo_restore(cr);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  handShape(cr);
  cairo_set_source_rgb(cr, 0, 0, 0);
  cairo_set_line_width(cr, 2);
  // The line is 2 wide and centred on the edge, so one pixel lies outside the shape; the glove
  // fill has to come later to cover the inner half.
  cairo_stroke(cr);
  handShape(cr);
  cairo_pattern_t* glove = cairo_pattern_create_linear(0, 0, 22, 26);
  cairo_pattern_add_color_stop_rgb(glove, 0, 1, 1, 1);
  cairo_pattern_add_color_stop_rgb(glove, 1, 0.86, 0.86, 0.86);
  cairo_set_source(cr, glove);
  cairo_fill(cr);
  cairo_pattern_destroy(glove);
  // Creases between the folded fingers and at the cuff.
  cairo_set_source_rgb(cr, 0, 0, 0);
  cairo_set_line_width(cr, 1);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  // These are the shared edges of neighbouring fingers: the index finger spans 6 to 10.5, the next
  // begins at 10.5. The glove fill painted over their outlines, so they are drawn again.
  for (double x : {10.5, 14.5, 18.5}) {
    cairo_move_to(cr, x, x == 10.5 ? 11.5 : 12.5);
    cairo_line_to(cr, x, 16.5);
  }
  cairo_move_to(cr, 8.5, 22.5);
  cairo_line_to(cr, 19.5, 22.5);
  cairo_stroke(cr);
}

void writeArray(std::ostringstream& out, const char* name, const std::vector<uint32_t>& pixels) {
  // A const at namespace scope is local to its source file in C++ unless declared extern, and
  // other sources could not link to the array.
  out << "extern const uint32_t " << name << "[" << pixels.size() << "] = {";
  for (size_t i = 0; i < pixels.size(); ++i) {
    if (i % 8 == 0) out << "\n   ";
    // A word takes 12 characters and the closing null, so 16 bytes are enough.
    char word[16];
    std::snprintf(word, sizeof word, " 0x%08X,", pixels[i]);
    out << word;
  }
  out << "\n};\n\n";
}

bool writeText(const std::string& path, const std::string& text) {
  // Binary mode keeps the line ends as written on every platform. A file that can't be opened puts
  // the stream in a failed state, which makes the result false.
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file << text;
  return static_cast<bool>(file);
}

}  // namespace

// Returns 2 for wrong arguments and 1 when an output can't be written. The output folder must
// already exist, since neither writer creates it.
int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <output folder>\n", argv[0]);
    return 2;
  }
  const std::string folder = argv[1];
  Canvas icon32(32), icon16(16), hand(32);
  drawIcon(icon32);
  drawIcon(icon16);
  drawHand(hand);

  std::ostringstream out;
  out << "// Written by tools/artgen at build time; edit the generator, not this file.\n"
         "#include \"platform/EmbeddedArt.h\"\n\nnamespace plat::art {\n\n";
  writeArray(out, "kIcon32", icon32.pixels());
  writeArray(out, "kIcon16", icon16.pixels());
  writeArray(out, "kHandCursor", hand.pixels());
  // The hot spot has to follow handShape: the index finger starts at y = 1 and its middle is at 6
  // + 4.5 / 2 = 8.25, so the pixel is (8, 1).
  out << "extern const int kHandHotX = 8;\nextern const int kHandHotY = 1;\n\n}  // namespace plat::art\n";
  if (!writeText(folder + "/EmbeddedArtData.cpp", out.str())) {
    std::fprintf(stderr, "artgen: cannot write %s/EmbeddedArtData.cpp\n", folder.c_str());
    return 1;
  }
  // The PNG is taken from the surface directly, not from pixels(), as cairo converts to straight
  // alpha itself when it writes one.
  if (cairo_surface_write_to_png(icon32.surface, (folder + "/iicon.png").c_str()) != CAIRO_STATUS_SUCCESS) {
    std::fprintf(stderr, "artgen: cannot write %s/iicon.png\n", folder.c_str());
    return 1;
  }
  return 0;
}
