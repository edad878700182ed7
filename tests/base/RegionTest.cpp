/*
 * Checks how a region built from rectangles answers whether another rectangle meets it. Two states
 * look alike but behave in opposite ways: a region without a handle meets each non-empty rectangle
 * tried, while one with an empty handle meets nothing. Adding creates or extends the handle,
 * translating moves it and clearing drops it again.
 */
#include <gtest/gtest.h>

#include <climits>

#include "base/Region.h"

using lang::Rectangle;
using lang::Region;

TEST(Region, NoRegionYetMeetsEveryNonEmptyRectangle) {
  Region r;
  EXPECT_EQ(r.getHandle(), nullptr);
  EXPECT_TRUE(r.intersects(Rectangle(1000, -50, 1, 1)));
  EXPECT_FALSE(r.intersects(Rectangle(0, 0, 0, 5)));
  r.translate(3, 3);  // nothing to move
  EXPECT_EQ(r.getHandle(), nullptr);
}

TEST(Region, MeetsOnlyWhatItHolds) {
  Region r;
  r.add(0, 0, 10, 10);
  struct Case {
    const char* name;
    Rectangle rect;
    bool meets;
  };
  // Right and bottom edges lie outside: the square covers 0 to 9, so a rectangle starting at 10
  // only touches it.
  const Case kCases[] = {
      {"overlapping", Rectangle(5, 5, 10, 10), true},
      {"diagonal neighbour", Rectangle(10, 10, 5, 5), false},
      {"right neighbour", Rectangle(10, 0, 5, 5), false},
      {"empty", Rectangle(2, 2, 0, 0), false},
  };
  for (const Case& c : kCases) EXPECT_EQ(r.intersects(c.rect), c.meets) << c.name;
}

TEST(Region, UnionIsDisjointRectangles) {
  Region r;
  r.add(Rectangle(0, 0, 10, 10));
  r.add(Rectangle(5, 5, 10, 10));
  r.add(Rectangle(0, 0, 10, 10));  // adding again changes nothing
  long long area = 0;
  for (const plat::RegionBox& b : r.getHandle()->boxes()) area += (b.right - b.left) * (b.bottom - b.top);
  // Two squares of 100 share a 5 by 5 corner: 100 + 100 - 25 = 175.
  EXPECT_EQ(area, 175);  // overlaps count once, so translucent sprites are blended once
  EXPECT_TRUE(r.intersects(Rectangle(14, 14, 1, 1)));
  // Lies within the bounds of the union but in neither square, so a test against the bounding box
  // alone would wrongly report a meeting.
  EXPECT_FALSE(r.intersects(Rectangle(12, 0, 3, 4)));
}

TEST(Region, AnEmptyRectangleGivesARegionThatMeetsNothing) {
  Region r;
  r.add(4, 4, 0, 0);
  ASSERT_NE(r.getHandle(), nullptr);
  EXPECT_TRUE(r.getHandle()->isEmpty());
  EXPECT_FALSE(r.intersects(Rectangle(0, 0, 100, 100)));
  r.add(4, 4, -3, 8);  // negative sizes are empty too
  EXPECT_TRUE(r.getHandle()->isEmpty());
  r.add(1, 1, 2, 2);
  EXPECT_TRUE(r.intersects(Rectangle(0, 0, 100, 100)));
}

TEST(Region, TranslateAndClear) {
  Region r;
  r.add(0, 0, 10, 10);
  r.translate(20, 30);
  EXPECT_FALSE(r.intersects(Rectangle(0, 0, 10, 10)));
  // The moved square covers 20 to 29 across and 30 to 39 down, so this is its last pixel.
  EXPECT_TRUE(r.intersects(Rectangle(29, 39, 1, 1)));
  r.clear();
  EXPECT_EQ(r.getHandle(), nullptr);
  EXPECT_TRUE(r.intersects(Rectangle(0, 0, 1, 1)));
}

TEST(Region, HugeRectanglesAreCutNotWrapped) {
  Region r;
  // The right edge would pass INT_MAX. It is cut there; a wrapped edge would turn negative and
  // lose the pixel tested next.
  r.add(INT_MAX - 10, 0, 1000, 10);
  EXPECT_TRUE(r.intersects(Rectangle(INT_MAX - 1, 5, 1, 1)));
  EXPECT_FALSE(r.intersects(Rectangle(INT_MIN, 5, 100, 1)));
}

TEST(Region, TakesOverAHandle) {
  Region r(std::make_unique<plat::NativeRegion>(0, 0, 4, 4));
  EXPECT_TRUE(r.intersects(Rectangle(3, 3, 1, 1)));
  EXPECT_FALSE(r.intersects(Rectangle(4, 0, 1, 1)));
  EXPECT_TRUE(r.instanceOf("region"));
}
