/*
 * Moves a window's picture between a buffer of its own and a borrowed framebuffer, keeping the
 * pixel pointer, stride and lent flag in step. Each move copies the rows out of the old storage
 * before releasing or leaving it. Nothing here takes the mutex, so callers must hold it.
 */
#include "platform/Presentation.h"

#include <algorithm>
#include <cstring>

namespace plat {

void Presentation::resize(int w, int h) {
  w = std::max(w, 0);
  h = std::max(h, 0);
  std::vector<uint32_t> next(static_cast<size_t>(w) * static_cast<size_t>(h), 0xFF000000u);
  const int keepW = std::min(w, width), keepH = std::min(h, height);
  // row() still reads the old storage, lent or not, so this copy must precede the swap and the new
  // stride.
  for (int y = 0; y < keepH; ++y)
    std::memcpy(next.data() + static_cast<size_t>(y) * w, row(y), static_cast<size_t>(keepW) * 4);
  own_.swap(next);
  pixels_ = own_.data();
  stride_ = w;
  lent_ = false;
  width = w;
  height = h;
  dirty = ClipArea(IntRect{0, 0, w, h});
}

void Presentation::lend(uint32_t* to, int toStride) {
  for (int y = 0; y < height; ++y)
    std::memcpy(to + static_cast<size_t>(y) * toStride, row(y), static_cast<size_t>(width) * 4);
  std::vector<uint32_t>().swap(own_);
  pixels_ = to;
  stride_ = toStride;
  lent_ = true;
}

void Presentation::reclaim() {
  if (!lent_) return;
  std::vector<uint32_t> mine(static_cast<size_t>(width) * static_cast<size_t>(height));
  // Rows are packed to the picture's width, since the framebuffer's stride may be larger.
  for (int y = 0; y < height; ++y)
    std::memcpy(mine.data() + static_cast<size_t>(y) * width, row(y), static_cast<size_t>(width) * 4);
  own_.swap(mine);
  pixels_ = own_.data();
  stride_ = width;
  lent_ = false;
}

void Presentation::forget() {
  std::vector<uint32_t>().swap(own_);
  pixels_ = nullptr;
  stride_ = 0;
  lent_ = false;
  width = height = 0;
  dirty.clear();
}

}  // namespace plat
