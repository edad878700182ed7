/*
 * Checks the tint laid on the table's background: scheme::tintFelt scales the red, green and blue
 * of the felt's pixels by factors picked by the scheme number, in place, and returns whether it
 * did so. The tests fill an image with one flat grey, tint it and sample single pixels with at(),
 * so one expected colour holds anywhere on the felt.
 */
#include <gtest/gtest.h>

#include "base/Image.h"
#include "base/Ref.h"
#include "shell/ColorScheme.h"

namespace {

lang::Ref<lang::Image> greyTable(int width, int height, uint32_t pixel) {
  lang::Ref<lang::Image> img = lang::make<lang::Image>(width, height, 0, false);
  uint32_t* p = img->getPixels();
  for (int i = 0; i < width * height; ++i) p[i] = pixel;
  return img;
}

// Rows follow each other without padding, so (x, y) lies at y * width + x. There is no bounds
// check: callers must stay inside the image.
uint32_t at(lang::Image* img, int x, int y) { return img->getPixels()[y * img->getWidth() + x]; }

TEST(ColorScheme, EachSchemeScalesTheFelt) {
  struct Case {
    int scheme;
    uint32_t grey, tinted;
  };
  // Scheme 0 turns 100 into (76, 135, 155), scheme 2 into (0, 120, 0) and scheme 3 into (145, 105,
  // 145). Scheme 1 starts from 200 so that its red passes 255 and has to be clamped.
  const Case kCases[] = {
      {4, 0xFF646464u, 0xFF2C376Eu},  // (100,100,100) -> (44, 55, 110)
      {1, 0xFFC8C8C8u, 0xFFFF0000u},  // red held to 255, no green or blue left
      {0, 0x80646464u, 0x804C879Bu},  // alpha stays
      {2, 0xFF646464u, 0xFF007800u}, {3, 0xFF646464u, 0xFF916991u},
  };
  for (const Case& c : kCases) {
    lang::Ref<lang::Image> img = greyTable(640, 480, c.grey);
    ASSERT_TRUE(scheme::tintFelt(img.get(), c.scheme));
    // (3, 3) and (636, 476) are opposite corners of the felt: the frame is three pixels wide on
    // each side of a 640 x 480 picture.
    EXPECT_EQ(at(img.get(), 3, 3), c.tinted) << c.scheme;
    EXPECT_EQ(at(img.get(), 636, 476), c.tinted) << c.scheme;
    // The frame around the felt keeps its own colours.
    EXPECT_EQ(at(img.get(), 2, 100), c.grey) << c.scheme;
    EXPECT_EQ(at(img.get(), 637, 100), c.grey) << c.scheme;
    EXPECT_EQ(at(img.get(), 100, 477), c.grey) << c.scheme;
    EXPECT_EQ(at(img.get(), 100, 2), c.grey) << c.scheme;
  }
}

TEST(ColorScheme, UnknownSchemesAndEmptyImagesAreLeftAlone) {
  lang::Ref<lang::Image> img = greyTable(640, 480, 0xFF646464u);
  EXPECT_FALSE(scheme::tintFelt(img.get(), 5));
  EXPECT_FALSE(scheme::tintFelt(img.get(), -1));
  EXPECT_EQ(at(img.get(), 100, 100), 0xFF646464u);
  EXPECT_FALSE(scheme::tintFelt(nullptr, 0));
  // With no pixels to change, even a known scheme reports false.
  lang::Ref<lang::Image> empty = lang::make<lang::Image>(0, 0, 0, false);
  EXPECT_FALSE(scheme::tintFelt(empty.get(), 0));
}

TEST(ColorScheme, APictureSmallerThanTheTableIsTintedWhereItHasPixels) {
  // The settings may name any picture file for the background.
  lang::Ref<lang::Image> img = greyTable(20, 10, 0xFF646464u);
  ASSERT_TRUE(scheme::tintFelt(img.get(), 4));
  // (19, 9) is the last pixel of the 20 x 10 picture. The felt area is cut off at the picture's
  // edge, so only the left and top keep a frame here.
  EXPECT_EQ(at(img.get(), 19, 9), 0xFF2C376Eu);
  EXPECT_EQ(at(img.get(), 2, 2), 0xFF646464u);
}

}  // namespace
