#pragma once
// Small pictures and a drawing surface for the sprite tests.
#include <cstdint>
#include <ostream>
#include <vector>

#include "base/Graphics.h"
#include "base/GraphicsI.h"
#include "base/Image.h"
#include "base/Rectangle.h"
#include "base/Ref.h"
#include "base/Region.h"

namespace spritekit {

constexpr uint32_t kBlack = 0xFF000000u;
constexpr uint32_t kRed = 0xFFFF0000u;
constexpr uint32_t kGreen = 0xFF00FF00u;
constexpr uint32_t kBlue = 0xFF0000FFu;
constexpr uint32_t kWhite = 0xFFFFFFFFu;

// An image of one colour.
inline lang::Ref<lang::Image> solid(int w, int h, uint32_t argb) {
  lang::Ref<lang::Image> img = lang::make<lang::Image>(w, h, 1, false);
  for (int i = 0; i < w * h; ++i) img->getPixels()[i] = argb;
  return img;
}

// An image whose pixel (x, y) is colour(x, y).
template <class F>
lang::Ref<lang::Image> painted(int w, int h, F colour) {
  lang::Ref<lang::Image> img = lang::make<lang::Image>(w, h, 1, false);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) img->getPixels()[y * w + x] = colour(x, y);
  return img;
}

inline uint32_t pixel(lang::Image* img, int x, int y) { return img->getPixels()[y * img->getWidth() + x]; }

// A drawing surface on img, as a screen's back buffer has.
inline lang::Ref<lang::Graphics> graphicsOn(lang::Image* img) { return img->getGraphics(); }

// The extent of a region as a rectangle; all zero when it has no area (or no handle).
inline lang::Rectangle extentOf(const lang::Region& region) {
  if (region.getHandle() == nullptr) return {};
  const plat::RegionBox b = region.getHandle()->extents();
  return {b.left, b.top, b.right - b.left, b.bottom - b.top};
}

inline bool sameRect(const lang::Rectangle& a, const lang::Rectangle& b) {
  return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}

}  // namespace spritekit

// Printed by gtest on a failed EXPECT.
namespace lang {
inline std::ostream& operator<<(std::ostream& os, const Rectangle& r) {
  return os << "(" << r.x << ", " << r.y << ", " << r.width << ", " << r.height << ")";
}
}  // namespace lang
