#include "platform/PngReader.h"

#include <png.h>

#include <bit>
#include <csetjmp>
#include <cstdlib>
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

// Every allocation libpng makes for itself (text chunks, row buffers, inflate
// state) is refused above this; a chunk that claims gigabytes fails at once.
constexpr size_t kMaxLibraryAllocation = 16u << 20;

png_voidp boundedMalloc(png_structp, png_alloc_size_t size) {
  return size <= kMaxLibraryAllocation ? std::malloc(size) : nullptr;
}
void boundedFree(png_structp, png_voidp p) { std::free(p); }

// Broken files are an expected input: no console chatter, just the jump back.
void quietError(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void quietWarning(png_structp, png_const_charp) {}

static_assert(std::endian::native == std::endian::little, "pixel words are stored as bytes B, G, R, A");

// libpng leaves this frame by longjmp on any error, so nothing with a destructor
// may live here; the pixels and row pointers belong to the caller. The rows are
// decoded straight into the pixel words: after the transforms every sample is
// 8 bits, and grey and missing alpha are widened so that each pixel is the bytes
// blue, green, red, alpha.
bool decodeRows(png_structp png, png_infop info, MemoryCursor* cursor, DecodedImage* out,
                std::vector<png_bytep>* rowPointers) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_set_read_fn(png, cursor, readFromMemory);
  png_set_user_limits(png, kMaxImageSide, kMaxImageSide);
  png_set_chunk_malloc_max(png, 8u << 20);
  png_read_info(png, info);
  const uint32_t width = png_get_image_width(png, info);
  const uint32_t height = png_get_image_height(png, info);
  if (!imageSizeAcceptable(width, height)) return false;
  const int colourType = png_get_color_type(png, info);
  const bool alpha = (colourType & PNG_COLOR_MASK_ALPHA) != 0 || png_get_valid(png, info, PNG_INFO_tRNS) != 0;

  png_set_strip_16(png);
  png_set_expand(png);
  png_set_bgr(png);
  png_set_gray_to_rgb(png);
  if (!alpha) png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
  png_set_interlace_handling(png);
  png_read_update_info(png, info);
  if (png_get_channels(png, info) != 4 || png_get_rowbytes(png, info) != size_t{width} * 4) return false;

  out->pixels.resize(size_t{width} * height);
  rowPointers->resize(height);
  for (uint32_t y = 0; y < height; ++y) {
    (*rowPointers)[y] = reinterpret_cast<png_bytep>(out->pixels.data() + size_t{y} * width);
  }
  png_read_image(png, rowPointers->data());
  png_read_end(png, nullptr);
  out->width = static_cast<int>(width);
  out->height = static_cast<int>(height);
  out->alpha = alpha;
  return true;
}

}  // namespace

bool isPngSignature(std::span<const uint8_t> data) {
  return data.size() >= 4 && png_sig_cmp(data.data(), 0, 4) == 0;
}

bool loadPng(std::span<const uint8_t> data, DecodedImage& out) {
  out = DecodedImage{};
  png_structp png = png_create_read_struct_2(PNG_LIBPNG_VER_STRING, nullptr, quietError, quietWarning,
                                             nullptr, boundedMalloc, boundedFree);
  if (png == nullptr) return false;
  png_infop info = png_create_info_struct(png);
  if (info == nullptr) {
    png_destroy_read_struct(&png, nullptr, nullptr);
    return false;
  }
  MemoryCursor cursor{data.data(), data.size(), 0};
  std::vector<png_bytep> rowPointers;
  const bool ok = decodeRows(png, info, &cursor, &out, &rowPointers);
  png_destroy_read_struct(&png, &info, nullptr);
  if (!ok) out = DecodedImage{};
  return ok;
}

}  // namespace plat
