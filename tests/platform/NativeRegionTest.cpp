/*
 * Exercises region arithmetic on boxes whose right and bottom edges are exclusive. Regions are
 * built from boxes, changed by union, subtraction, intersection and translation, and judged
 * through their box list, extents and hit tests.
 */
#include <gtest/gtest.h>

#include <climits>

#include "platform/NativeRegion.h"

using plat::NativeRegion;
using plat::RegionBox;

namespace {

long long area(const NativeRegion& r) {
  long long sum = 0;
  // Overlapping boxes would be counted twice, so the sum is a true area only for a disjoint list.
  // The cast keeps the product from overflowing an int.
  for (const RegionBox& b : r.boxes()) sum += static_cast<long long>(b.right - b.left) * (b.bottom - b.top);
  return sum;
}

bool disjoint(const NativeRegion& r) {
  const auto boxes = r.boxes();
  for (size_t i = 0; i < boxes.size(); ++i) {
    for (size_t j = i + 1; j < boxes.size(); ++j) {
      const RegionBox& a = boxes[i];
      const RegionBox& b = boxes[j];
      // Strict comparisons let boxes share an edge: one ending at 10 and one starting at 10 do not
      // overlap.
      if (a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom) return false;
    }
  }
  return true;
}

}  // namespace

TEST(NativeRegion, OverlappingRectanglesBecomeDisjointBoxes) {
  NativeRegion r;
  EXPECT_TRUE(r.isEmpty());
  ASSERT_TRUE(r.uniteBox(0, 0, 10, 10));
  ASSERT_TRUE(r.uniteBox(5, 5, 15, 15));
  EXPECT_TRUE(disjoint(r));
  EXPECT_EQ(area(r), 100 + 100 - 25);  // the overlap counts once
  EXPECT_EQ(r.extents(), (RegionBox{0, 0, 15, 15}));
  EXPECT_TRUE(r.containsPoint(12, 12));
  // (12, 2) lies inside the extents but in neither rectangle, so a test against the extents alone
  // would fail here.
  EXPECT_FALSE(r.containsPoint(12, 2));
}

TEST(NativeRegion, OverlapTest) {
  NativeRegion r(0, 0, 10, 10);
  struct Case {
    const char* name;
    RegionBox box;
    bool overlaps;
  };
  const Case kCases[] = {
      {"inside", {2, 2, 4, 4}, true},
      {"partly", {5, 5, 15, 15}, true},
      {"touching the right edge", {10, 0, 15, 5}, false},
      {"touching the corner", {10, 10, 15, 15}, false},
      {"empty box", {3, 3, 3, 8}, false},
      {"reversed box", {8, 8, 2, 2}, false},
  };
  for (const Case& c : kCases) {
    EXPECT_EQ(r.overlapsBox(c.box.left, c.box.top, c.box.right, c.box.bottom), c.overlaps) << c.name;
  }
}

TEST(NativeRegion, SetOperationsAndTranslate) {
  NativeRegion r(0, 0, 10, 10);
  // Removing the left half leaves {5, 0, 10, 10}; the shift by (-5, 3) makes it {0, 3, 5, 13}, and
  // the cut with {2, 0, 20, 5} leaves {2, 3, 5, 5}.
  ASSERT_TRUE(r.subtractBox(0, 0, 5, 10));
  EXPECT_EQ(r.boxes(), (std::vector<RegionBox>{{5, 0, 10, 10}}));
  r.translate(-5, 3);
  EXPECT_EQ(r.boxes(), (std::vector<RegionBox>{{0, 3, 5, 13}}));
  ASSERT_TRUE(r.intersectBox(2, 0, 20, 5));
  EXPECT_EQ(r.boxes(), (std::vector<RegionBox>{{2, 3, 5, 5}}));
  ASSERT_TRUE(r.intersectBox(100, 100, 110, 110));
  EXPECT_TRUE(r.isEmpty());
  EXPECT_EQ(r.extents(), RegionBox{});
  EXPECT_TRUE(r.boxes().empty());
}

TEST(NativeRegion, EmptyBoxesAddNothing) {
  NativeRegion r(4, 4, 4, 9);
  EXPECT_TRUE(r.isEmpty());
  // A reversed box counts as empty: the call reports success and adds nothing.
  ASSERT_TRUE(r.uniteBox(9, 9, 1, 1));
  EXPECT_TRUE(r.isEmpty());
}

TEST(NativeRegion, CopiesAreIndependent) {
  NativeRegion a(0, 0, 10, 10);
  NativeRegion b = a;
  // Growing the copy must not reach the original, whose area stays 100.
  b.uniteBox(20, 20, 30, 30);
  EXPECT_FALSE(a == b);
  EXPECT_EQ(area(a), 100);
  a = b;
  EXPECT_TRUE(a == b);
  NativeRegion c;
  c.unite(a);
  EXPECT_TRUE(c == b);
}

TEST(NativeRegion, ExtremeCoordinatesDoNotOverflow) {
  // A 10 x 10 box in the corner where x is largest and y smallest, so the shift below pushes both
  // axes past their limits.
  NativeRegion r(INT_MAX - 10, INT_MIN, INT_MAX, INT_MIN + 10);
  EXPECT_EQ(area(r), 100);
  EXPECT_TRUE(r.overlapsBox(INT_MAX - 1, INT_MIN, INT_MAX, INT_MIN + 1));
  r.translate(100, -100);  // clipped at the coordinate limits, never wrapped
  // The region may be clipped to nothing, in which case the loop checks nothing; a box that
  // remains must not be inverted, as a wrapped edge would make it.
  for (const RegionBox& b : r.boxes()) {
    EXPECT_LT(b.left, b.right);
    EXPECT_LT(b.top, b.bottom);
  }
}
