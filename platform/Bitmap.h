#pragma once
#include <cstdint>
#include <memory>
#include <vector>

namespace plat {

// A 32-bit pixel buffer (0xAARRGGBB words, top-down rows) that a drawing context can select: a
// "DIB section" owns its pixels, a wrapped bitmap draws into a caller's buffer.
class Bitmap {
 public:
  // Zeroed pixels owned by the bitmap; null for a non-positive or too large size.
  static std::unique_ptr<Bitmap> createDIBSection(int width, int height);
  // Borrows pixels that outlive the bitmap; stride is in pixels.
  static std::unique_ptr<Bitmap> wrap(uint32_t* pixels, int width, int height, int stride);

  uint32_t* bits() const { return pixels_; }
  int width() const { return width_; }
  int height() const { return height_; }
  int stride() const { return stride_; }

  // Largest pixel count a bitmap may hold (64 megapixels).
  static constexpr int64_t kMaxPixels = int64_t{1} << 26;

 private:
  Bitmap() = default;
  std::vector<uint32_t> owned_;
  uint32_t* pixels_ = nullptr;
  int width_ = 0, height_ = 0, stride_ = 0;
};

}  // namespace plat
