// Scaling the colour channels of a rectangle of an image.
#include <gtest/gtest.h>

#include <cstdint>

#include "base/Image.h"
#include "base/Rectangle.h"
#include "base/Ref.h"

namespace {

using lang::Image;
using lang::make;
using lang::Rectangle;
using lang::Ref;

// Packs alpha, red, green and blue from the top byte down, so rgb(12, 200, 255, 77) is 0x4D0CC8FF.
// Arguments must lie in 0-255, as a larger one would spill into the channel above.
uint32_t rgb(int r, int g, int b, int a = 255) {
  return static_cast<uint32_t>(a) << 24 | static_cast<uint32_t>(r) << 16 | static_cast<uint32_t>(g) << 8 |
         static_cast<uint32_t>(b);
}

TEST(ImageScaleRectColors, ScalesEachChannelAndKeepsAlpha) {
  struct Case {
    const char* name;
    int r, g, b;
    uint32_t before, after;
  };
  // The factors are percentages: 200 at 200% is 400 and is cut to 255, 20 at 33% is 6.6 and loses
  // its fraction, and 80 at -50% is below zero and becomes 0. The alphas of 77 and 9 must come
  // through untouched.
  const Case kCases[] = {
      {"unchanged at 100%", 100, 100, 100, rgb(12, 200, 255, 77), rgb(12, 200, 255, 77)},
      {"mid grey", 200, 50, 0, rgb(100, 100, 100), rgb(200, 50, 0)},
      {"light grey cut at 255", 200, 50, 0, rgb(200, 200, 200), rgb(255, 100, 0)},
      {"integer division", 33, 33, 33, rgb(10, 20, 30, 9), rgb(3, 6, 9, 9)},
      {"negative is black", -50, 100, 100, rgb(80, 80, 80), rgb(0, 80, 80)},
  };
  for (const Case& c : kCases) {
    Ref<Image> img = make<Image>(1, 1, 1, false);
    img->getPixels()[0] = c.before;
    EXPECT_TRUE(Image::scaleRectColors(img.get(), c.r, c.g, c.b, Rectangle(0, 0, 1, 1)));
    EXPECT_EQ(img->getPixels()[0], c.after) << c.name;
  }
}

TEST(ImageScaleRectColors, OnlyTheRectangleWithinTheImageChanges) {
  Ref<Image> img = make<Image>(4, 3, 1, false);
  for (int i = 0; i < 12; ++i) img->getPixels()[i] = rgb(100, 100, 100);
  // Reaches past the right and bottom edges and starts left of the image.
  EXPECT_TRUE(Image::scaleRectColors(img.get(), 50, 50, 50, Rectangle(-5, 1, 7, 100)));
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 4; ++x) {
      // The width counts from the unclipped left edge: -5 + 7 = 2, so only columns 0 and 1 are
      // scaled, not the first seven.
      const bool inside = y >= 1 && x < 2;
      EXPECT_EQ(img->getPixels()[y * 4 + x], inside ? rgb(50, 50, 50) : rgb(100, 100, 100)) << x << "," << y;
    }
  // True is also the answer when there is nothing to scale, so the result does not tell whether
  // pixels changed.
  EXPECT_TRUE(Image::scaleRectColors(img.get(), 50, 50, 50, Rectangle(10, 10, 5, 5)));
  EXPECT_TRUE(Image::scaleRectColors(nullptr, 50, 50, 50, Rectangle(0, 0, 5, 5)));
  Ref<Image> empty = make<Image>(0, 0, 1, false);
  EXPECT_TRUE(Image::scaleRectColors(empty.get(), 50, 50, 50, Rectangle(0, 0, 5, 5)));
}

}  // namespace
