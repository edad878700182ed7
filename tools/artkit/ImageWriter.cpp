/*
 * Saves a canvas as PNG, GIF or JPEG. writePng lets cairo do the whole job, while the other three
 * first take a copy of the pixels with the alpha multiplication undone and pass it to libpng,
 * giflib or libjpeg. GIF needs one more stage, in which medianCut picks a palette and each opaque
 * pixel is matched to its nearest entry. The canvas pixels are only read, so no writer calls
 * endPixels().
 */
#include "tools/artkit/ImageWriter.h"

#include <gif_lib.h>
#include <jpeglib.h>
#include <png.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <memory>
#include <stdexcept>
#include <unordered_map>
#include <vector>

namespace artkit {
namespace {

// Field order and the four-byte size matter: writePngQuick passes rows of these straight to libpng
// as RGBA bytes.
struct Px {
  uint8_t r, g, b, a;
};

std::vector<Px> straightPixels(Canvas& c) {
  const uint32_t* p = c.pixels();
  std::vector<Px> out(static_cast<size_t>(c.width()) * c.height());
  for (int y = 0; y < c.height(); ++y)
    for (int x = 0; x < c.width(); ++x) {
      const uint32_t v = p[y * c.stride() + x];
      const unsigned a = v >> 24;
      // Divides by alpha with rounding: channel 64 at alpha 128 gives (64 * 255 + 64) / 128 = 128.
      // Zero alpha gives 0 and avoids the division.
      auto un = [a](unsigned ch) -> uint8_t {
        return a ? static_cast<uint8_t>(std::min(255u, (ch * 255 + a / 2) / a)) : 0;
      };
      out[y * c.width() + x] = {un((v >> 16) & 255), un((v >> 8) & 255), un(v & 255),
                                static_cast<uint8_t>(a)};
    }
  return out;
}

// Median cut over the opaque pixels; returns the palette (at most maxColours).
std::vector<std::array<uint8_t, 3>> medianCut(const std::vector<Px>& px, size_t maxColours) {
  std::vector<std::array<uint8_t, 3>> colours;
  for (const Px& p : px)
    if (p.a >= 128) colours.push_back({p.r, p.g, p.b});
  // A picture with no opaque pixel still gets one entry, so the palette is never empty.
  if (colours.empty()) return {{0, 0, 0}};
  // A half-open range of colours; the boxes together cover the whole vector without overlap.
  struct Box {
    size_t begin, end;
  };
  std::vector<Box> boxes{{0, colours.size()}};
  // Returns the widest channel range in a box and sets axis to that channel; on a tie the first
  // channel wins.
  auto spread = [&](const Box& b, int& axis) {
    int best = -1;
    for (int ch = 0; ch < 3; ++ch) {
      uint8_t lo = 255, hi = 0;
      for (size_t i = b.begin; i < b.end; ++i) {
        lo = std::min(lo, colours[i][ch]);
        hi = std::max(hi, colours[i][ch]);
      }
      if (hi - lo > best) {
        best = hi - lo;
        axis = ch;
      }
    }
    return best;
  };
  // Splits the box with the widest range until the palette is full or every box holds a single
  // colour.
  while (boxes.size() < maxColours) {
    int bestSpread = 0, bestAxis = 0;
    size_t bestBox = 0;
    for (size_t i = 0; i < boxes.size(); ++i) {
      int axis = 0;
      const int s = spread(boxes[i], axis);
      if (s > bestSpread && boxes[i].end - boxes[i].begin > 1) {
        bestSpread = s;
        bestAxis = axis;
        bestBox = i;
      }
    }
    if (bestSpread == 0) break;
    Box b = boxes[bestBox];
    // Comparing the whole colour on a tie makes the order, and so the palette, the same on every
    // run.
    std::sort(colours.begin() + b.begin, colours.begin() + b.end, [bestAxis](const auto& x, const auto& y) {
      return x[bestAxis] < y[bestAxis] || (x[bestAxis] == y[bestAxis] && x < y);
    });
    // The chosen box has at least two pixels, so neither half is empty: five split into two and
    // three. Repeated colours count each time, so common ones weigh more in the cut.
    const size_t mid = b.begin + (b.end - b.begin) / 2;
    boxes[bestBox] = {b.begin, mid};
    boxes.push_back({mid, b.end});
  }
  std::vector<std::array<uint8_t, 3>> palette;
  for (const Box& b : boxes) {
    unsigned long sum[3] = {0, 0, 0};
    for (size_t i = b.begin; i < b.end; ++i)
      for (int ch = 0; ch < 3; ++ch) sum[ch] += colours[i][ch];
    const unsigned long n = b.end - b.begin;
    palette.push_back({static_cast<uint8_t>((sum[0] + n / 2) / n), static_cast<uint8_t>((sum[1] + n / 2) / n),
                       static_cast<uint8_t>((sum[2] + n / 2) / n)});
  }
  return palette;
}

}  // namespace

void writePng(Canvas& c, const std::string& path) {
  cairo_surface_flush(c.surface());
  if (cairo_surface_write_to_png(c.surface(), path.c_str()) != CAIRO_STATUS_SUCCESS)
    throw std::runtime_error("cannot write " + path);
}

void writePngQuick(Canvas& c, const std::string& path) {
  const std::vector<Px> px = straightPixels(c);
  std::unique_ptr<FILE, int (*)(FILE*)> f(std::fopen(path.c_str(), "wb"), std::fclose);
  if (!f) throw std::runtime_error("cannot write " + path);
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  // libpng reports errors by jumping back here, which makes setjmp return non-zero. Objects with
  // destructors, such as px and f, must be created before this point, since the jump runs no
  // destructors.
  if (!info || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    throw std::runtime_error("cannot write " + path);
  }
  png_init_io(png, f.get());
  png_set_compression_level(png, 1);
  png_set_filter(png, 0, PNG_FILTER_NONE);
  png_set_IHDR(png, info, c.width(), c.height(), 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (int y = 0; y < c.height(); ++y)
    png_write_row(png, reinterpret_cast<png_const_bytep>(px.data() + static_cast<size_t>(y) * c.width()));
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
}

void writeGif(Canvas& c, const std::string& path) {
  const std::vector<Px> px = straightPixels(c);
  // 255 and not 256, because one index is taken by transparency.
  const auto palette = medianCut(px, 255);
  // Index 0 is the transparent colour; the palette follows.
  ColorMapObject* map = GifMakeMapObject(256, nullptr);
  if (!map) throw std::runtime_error("gif palette");
  for (int i = 0; i < 256; ++i) map->Colors[i] = {0, 0, 0};
  for (size_t i = 0; i < palette.size(); ++i)
    map->Colors[i + 1] = {palette[i][0], palette[i][1], palette[i][2]};
  std::vector<GifByteType> indices(px.size());
  // Remembers the answer for each exact colour, so the palette search runs once per distinct
  // colour.
  std::unordered_map<uint32_t, GifByteType> nearest;
  for (size_t i = 0; i < px.size(); ++i) {
    if (px[i].a < 128) {
      indices[i] = 0;
      continue;
    }
    const uint32_t key = (px[i].r << 16) | (px[i].g << 8) | px[i].b;
    if (auto it = nearest.find(key); it != nearest.end()) {
      indices[i] = it->second;
      continue;
    }
    int best = 0, bestD = 1 << 30;
    for (size_t k = 0; k < palette.size(); ++k) {
      const int dr = px[i].r - palette[k][0], dg = px[i].g - palette[k][1], db = px[i].b - palette[k][2];
      // Squared distance weighted towards green: from (100, 100, 100), (110, 100, 100) is 300 away
      // and (100, 108, 100) is 256, so the second wins. The largest possible value, 585225, is
      // below the starting bestD.
      const int d = 3 * dr * dr + 4 * dg * dg + 2 * db * db;
      if (d < bestD) {
        bestD = d;
        best = static_cast<int>(k);
      }
    }
    indices[i] = nearest[key] = static_cast<GifByteType>(best + 1);
  }
  int err = 0;
  GifFileType* gif = EGifOpenFileName(path.c_str(), false, &err);
  if (!gif) {
    GifFreeMapObject(map);
    throw std::runtime_error("cannot write " + path);
  }
  // The transparency extension belongs to GIF89a, and the version goes out with the screen
  // descriptor, so it is set first.
  EGifSetGifVersion(gif, true);
  bool ok = EGifPutScreenDesc(gif, c.width(), c.height(), 8, 0, map) == GIF_OK;
  GraphicsControlBlock gcb{};
  gcb.DisposalMode = DISPOSE_DO_NOT;
  gcb.TransparentColor = 0;
  GifByteType ext[4];
  const size_t extLen = EGifGCBToExtension(&gcb, ext);
  ok = ok && EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, static_cast<int>(extLen), ext) == GIF_OK;
  ok = ok && EGifPutImageDesc(gif, 0, 0, c.width(), c.height(), false, nullptr) == GIF_OK;
  for (int y = 0; ok && y < c.height(); ++y)
    ok = EGifPutLine(gif, indices.data() + static_cast<size_t>(y) * c.width(), c.width()) == GIF_OK;
  // Closing comes first in the expression so that it runs even after a failed write.
  ok = (EGifCloseFile(gif, &err) == GIF_OK) && ok;
  GifFreeMapObject(map);
  if (!ok) throw std::runtime_error("cannot write " + path);
}

void writeJpeg(Canvas& c, const std::string& path, int quality) {
  const std::vector<Px> px = straightPixels(c);
  std::unique_ptr<FILE, int (*)(FILE*)> f(std::fopen(path.c_str(), "wb"), std::fclose);
  if (!f) throw std::runtime_error("cannot write " + path);
  jpeg_compress_struct cinfo{};
  jpeg_error_mgr jerr{};
  cinfo.err = jpeg_std_error(&jerr);
  jpeg_create_compress(&cinfo);
  jpeg_stdio_dest(&cinfo, f.get());
  cinfo.image_width = c.width();
  cinfo.image_height = c.height();
  cinfo.input_components = 3;
  cinfo.in_color_space = JCS_RGB;
  // The defaults depend on the input colour space and reset the quality tables, so the order of
  // these calls matters.
  jpeg_set_defaults(&cinfo);
  jpeg_set_quality(&cinfo, quality, TRUE);
  cinfo.optimize_coding = TRUE;
  jpeg_start_compress(&cinfo, TRUE);
  std::vector<JSAMPLE> row(static_cast<size_t>(c.width()) * 3);
  for (int y = 0; y < c.height(); ++y) {
    for (int x = 0; x < c.width(); ++x) {
      const Px& p = px[y * c.width() + x];
      row[x * 3] = p.r;
      row[x * 3 + 1] = p.g;
      row[x * 3 + 2] = p.b;
    }
    JSAMPROW r = row.data();
    jpeg_write_scanlines(&cinfo, &r, 1);
  }
  jpeg_finish_compress(&cinfo);
  jpeg_destroy_compress(&cinfo);
}

}  // namespace artkit
