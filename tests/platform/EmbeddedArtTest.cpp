/*
 * Looks up the built-in icon and pointer and judges them by the alpha of chosen pixels; a size or
 * number without art must give null.
 */
#include "platform/EmbeddedArt.h"

#include <gtest/gtest.h>

namespace {

// Alpha is the top byte of a pixel, from 0 for clear to 255 for opaque.
uint32_t alphaAt(const plat::ArtImage& image, int x, int y) { return image.argb[y * image.width + x] >> 24; }

TEST(EmbeddedArt, IconAtBothSizesWithRoundedCorners) {
  for (int size : {32, 16}) {
    const plat::ArtImage* icon = plat::embeddedIcon(plat::kProgramIconGroup, size);
    ASSERT_NE(icon, nullptr) << size;
    EXPECT_EQ(icon->width, size);
    EXPECT_EQ(icon->height, size);
    EXPECT_LT(alphaAt(*icon, 0, 0), 32u) << "corners show the desktop";
    EXPECT_EQ(alphaAt(*icon, size / 2, size / 2), 255u);
  }
  EXPECT_EQ(plat::embeddedIcon(plat::kProgramIconGroup, 48), nullptr);
  EXPECT_EQ(plat::embeddedIcon(101, 32), nullptr);
}

TEST(EmbeddedArt, HandCursorPointsWithItsHotSpot) {
  const plat::CursorArt* hand = plat::embeddedCursor(plat::kPointerCursor);
  ASSERT_NE(hand, nullptr);
  EXPECT_EQ(hand->image.width, 32);
  // The hot spot must lie inside the 32-pixel image before it is used as an index below.
  ASSERT_GE(hand->hotX, 0);
  ASSERT_LT(hand->hotX, 32);
  ASSERT_GE(hand->hotY, 0);
  ASSERT_LT(hand->hotY, 32);
  EXPECT_GT(alphaAt(hand->image, hand->hotX, hand->hotY), 128u) << "the fingertip is at the hot spot";
  EXPECT_EQ(alphaAt(hand->image, 31, 0), 0u);
  EXPECT_EQ(plat::embeddedCursor(105), nullptr);
}

}  // namespace
