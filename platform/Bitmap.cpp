/*
 * Builds bitmaps over zeroed pixels of their own or over a caller's buffer; both end up behind the
 * same pointer, size and stride, and bad arguments give null.
 */
#include "platform/Bitmap.h"

namespace plat {

std::unique_ptr<Bitmap> Bitmap::createDIBSection(int width, int height) {
  // Multiplied in 64 bits, as 65536 by 65536 would overflow an int; 8192 by 8192 is exactly the
  // limit.
  if (width <= 0 || height <= 0 || int64_t{width} * height > kMaxPixels) return nullptr;
  std::unique_ptr<Bitmap> b(new Bitmap());
  b->owned_.assign(static_cast<size_t>(width) * static_cast<size_t>(height), 0u);
  // Stays valid because owned_ is not resized after this.
  b->pixels_ = b->owned_.data();
  b->width_ = width;
  b->height_ = height;
  b->stride_ = width;
  return b;
}

std::unique_ptr<Bitmap> Bitmap::wrap(uint32_t* pixels, int width, int height, int stride) {
  if (!pixels || width <= 0 || height <= 0 || stride < width) return nullptr;
  std::unique_ptr<Bitmap> b(new Bitmap());
  b->pixels_ = pixels;
  b->width_ = width;
  b->height_ = height;
  b->stride_ = stride;
  return b;
}

}  // namespace plat
