#include "platform/PngReader.h"

#include <png.h>

#include <csetjmp>
#include <cstring>
#include <vector>

namespace plat {
namespace {

struct MemoryCursor {
  const uint8_t* data;
  size_t size;
  size_t pos;
};

void readFromMemory(png_structp png, png_bytep out, size_t n) {
  auto* cursor = static_cast<MemoryCursor*>(png_get_io_ptr(png));
  if (n > cursor->size - cursor->pos) png_error(png, "read past the end of the data");
  std::memcpy(out, cursor->data + cursor->pos, n);
  cursor->pos += n;
}

// Broken files are an expected input: no console chatter, just the jump back.
void quietError(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void quietWarning(png_structp, png_const_charp) {}

struct Layout {
  int width;
  int height;
  int channels;
  size_t rowBytes;
};

// libpng leaves this frame by longjmp on any error, so nothing with a destructor
// may live here; the row buffer belongs to the caller.
bool decodeRows(png_structp png, png_infop info, MemoryCursor* cursor, std::vector<uint8_t>* rows,
                std::vector<png_bytep>* rowPointers, Layout* layout) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_set_read_fn(png, cursor, readFromMemory);
  png_set_user_limits(png, kMaxImageSide, kMaxImageSide);
  png_set_chunk_malloc_max(png, 8u << 20);
  png_read_info(png, info);
  const uint32_t width = png_get_image_width(png, info);
  const uint32_t height = png_get_image_height(png, info);
  if (!imageSizeAcceptable(width, height)) return false;

  png_set_strip_16(png);
  png_set_expand(png);
  png_set_bgr(png);
  png_set_interlace_handling(png);
  png_read_update_info(png, info);

  layout->width = static_cast<int>(width);
  layout->height = static_cast<int>(height);
  layout->channels = png_get_channels(png, info);
  layout->rowBytes = png_get_rowbytes(png, info);
  if (layout->channels < 1 || layout->channels > 4 ||
      layout->rowBytes < width * static_cast<size_t>(layout->channels)) {
    return false;
  }
  rows->resize(layout->rowBytes * height);
  rowPointers->resize(height);
  for (uint32_t y = 0; y < height; ++y) (*rowPointers)[y] = rows->data() + y * layout->rowBytes;
  png_read_image(png, rowPointers->data());
  png_read_end(png, nullptr);
  return true;
}

void convertRows(const std::vector<uint8_t>& rows, const Layout& layout, DecodedImage& out) {
  out.pixels.resize(static_cast<size_t>(layout.width) * layout.height);
  uint32_t* dst = out.pixels.data();
  for (int y = 0; y < layout.height; ++y) {
    const uint8_t* s = rows.data() + static_cast<size_t>(y) * layout.rowBytes;
    for (int x = 0; x < layout.width; ++x, ++dst) {
      uint32_t b, g, r, a = 255;
      switch (layout.channels) {
        case 1: b = g = r = s[0]; s += 1; break;
        case 2: b = g = r = s[0]; a = s[1]; s += 2; break;
        case 3: b = s[0]; g = s[1]; r = s[2]; s += 3; break;
        default: b = s[0]; g = s[1]; r = s[2]; a = s[3]; s += 4; break;
      }
      *dst = (a << 24) | (r << 16) | (g << 8) | b;
    }
  }
  out.width = layout.width;
  out.height = layout.height;
  out.alpha = layout.channels == 2 || layout.channels == 4;
}

}  // namespace

bool isPngSignature(std::span<const uint8_t> data) {
  return data.size() >= 4 && png_sig_cmp(data.data(), 0, 4) == 0;
}

bool loadPng(std::span<const uint8_t> data, DecodedImage& out) {
  out = DecodedImage{};
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, quietError, quietWarning);
  if (png == nullptr) return false;
  png_infop info = png_create_info_struct(png);
  if (info == nullptr) {
    png_destroy_read_struct(&png, nullptr, nullptr);
    return false;
  }
  MemoryCursor cursor{data.data(), data.size(), 0};
  std::vector<uint8_t> rows;
  std::vector<png_bytep> rowPointers;
  Layout layout{};
  const bool ok = decodeRows(png, info, &cursor, &rows, &rowPointers, &layout);
  png_destroy_read_struct(&png, &info, nullptr);
  if (!ok) return false;
  convertRows(rows, layout, out);
  return true;
}

}  // namespace plat
