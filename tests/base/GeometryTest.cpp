/*
 * Checks the arithmetic of rectangles and colours and their behaviour as objects: equality, hash,
 * type names, monitor and reference count. Tables give plain numbers, from which rectangles are
 * built, changed in place and compared field by field. The cases at the edge of the int range
 * matter, because sums of position and size can exceed it.
 */
#include <gtest/gtest.h>

#include <climits>
#include <thread>

#include "base/Color.h"
#include "base/Dimension.h"
#include "base/Integer.h"
#include "base/Point.h"
#include "base/Rectangle.h"
#include "base/SyncLock.h"

using lang::Color;
using lang::Rectangle;

namespace {

// Plain numbers for the tables, so that expected values do not pass through the class under test.
struct Box {
  int x, y, w, h;
};

void expectBounds(const Rectangle& r, Box b, const char* name) {
  EXPECT_EQ(r.x, b.x) << name;
  EXPECT_EQ(r.y, b.y) << name;
  EXPECT_EQ(r.width, b.w) << name;
  EXPECT_EQ(r.height, b.h) << name;
}

}  // namespace

// The left and top edges belong to the rectangle and the right and bottom ones do not: with width
// 10, x = 9 is inside and 10 is outside. A width of 0 therefore contains nothing, not even its own
// origin.
TEST(Rectangle, ContainsIsHalfOpen) {
  const Rectangle r(0, 0, 10, 10);
  struct Case {
    int px, py;
    bool inside;
  };
  const Case kCases[] = {{0, 0, true}, {9, 9, true}, {10, 5, false}, {5, 10, false}, {-1, 0, false}};
  for (const Case& c : kCases) EXPECT_EQ(r.contains(c.px, c.py), c.inside) << c.px << "," << c.py;
  EXPECT_FALSE(Rectangle(0, 0, 0, 10).contains(0, 0));
  EXPECT_TRUE(Rectangle(INT_MAX - 5, 0, 10, 1).contains(INT_MAX, 0));  // far edge past the int range
}

TEST(Rectangle, IntersectAndAdd) {
  struct Case {
    const char* name;
    Box a, b;
    // An empty intersection is expected as four zeros, never as a negative size.
    Box common, both;
  };
  // In the overlap case the common part runs from 5 to 10 and the union from 0 to 15. In the last
  // case the union runs from min(5, 0) = 0 to max(7, 0) = 7.
  const Case kCases[] = {
      {"touching edges share nothing", {0, 0, 10, 10}, {10, 0, 5, 5}, {0, 0, 0, 0}, {0, 0, 15, 10}},
      {"overlap", {0, 0, 10, 10}, {5, 5, 10, 10}, {5, 5, 5, 5}, {0, 0, 15, 15}},
      {"apart", {0, 0, 10, 10}, {20, 20, 5, 5}, {0, 0, 0, 0}, {0, 0, 25, 25}},
      {"inside", {0, 0, 10, 10}, {2, 3, 4, 5}, {2, 3, 4, 5}, {0, 0, 10, 10}},
      // An all-zero rectangle is not skipped: the union stretches to the origin.
      {"empty stretches to origin", {5, 5, 2, 2}, {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 7, 7}},
  };
  for (const Case& c : kCases) {
    Rectangle common(c.a.x, c.a.y, c.a.w, c.a.h);
    common.intersect(Rectangle(c.b.x, c.b.y, c.b.w, c.b.h));
    expectBounds(common, c.common, c.name);
    // Built afresh, because intersect has already changed the first one in place.
    Rectangle both(c.a.x, c.a.y, c.a.w, c.a.h);
    both.add(Rectangle(c.b.x, c.b.y, c.b.w, c.b.h));
    expectBounds(both, c.both, c.name);
    // The yes-or-no answer must agree with the computed intersection, including for edges that
    // merely touch.
    EXPECT_EQ(Rectangle(c.a.x, c.a.y, c.a.w, c.a.h).intersects(Rectangle(c.b.x, c.b.y, c.b.w, c.b.h)),
              c.common.w > 0)
        << c.name;
  }
}

TEST(Rectangle, TranslateAndSetBounds) {
  Rectangle r;
  r.setBounds(1, 2, 3, 4);
  r.translate(-11, 8);
  expectBounds(r, {-10, 10, 3, 4}, "moved");
}

TEST(Rectangle, HashAndEquality) {
  Rectangle r(1, 2, 3, 4);
  // Each field has its own byte, x at the top and height at the bottom. An x of -1 shifted up by
  // 24 leaves 0xFF000000.
  EXPECT_EQ(static_cast<uint32_t>(r.hashCode()), 0x01020304u);
  Rectangle same(1, 2, 3, 4);
  Rectangle other(1, 2, 3, 5);
  // Holds the very number the rectangle hashes to, yet another type must never be equal.
  lang::Integer notARectangle(0x01020304);
  EXPECT_TRUE(r.equals(&r));
  EXPECT_TRUE(r.equals(&same));
  EXPECT_FALSE(r.equals(&other));
  EXPECT_FALSE(r.equals(&notARectangle));
  EXPECT_FALSE(r.equals(nullptr));
  EXPECT_EQ(Rectangle(-1, 0, 0, 0).hashCode(), static_cast<int>(0xFF000000u));  // wraps, no overflow
}

TEST(Rectangle, CopyIsANewObjectWithItsOwnMonitor) {
  Rectangle original(1, 2, 3, 4);
  lang::SyncLock held(&original, true);
  Rectangle copy = original;
  // Locking the copy must not wait for the original's monitor: run it on another thread.
  bool locked = false;
  // The test thread already holds the original's monitor. If the copy shared it, the new thread
  // would wait for good and the join would not return. The join also makes the plain bool readable
  // here.
  std::thread([&] {
    lang::SyncLock lock(&copy, true);
    locked = true;
  }).join();
  EXPECT_TRUE(locked);
  EXPECT_TRUE(copy.equals(&original));
  // The count belongs to the object and is not copied with the values.
  EXPECT_EQ(copy.refCount(), 1);
}

TEST(Color, ComponentsAndColorRef) {
  const Color c(0x123456);
  EXPECT_EQ(c.value, 0xFF123456u);
  EXPECT_EQ(c.getRed(), 0x12);
  EXPECT_EQ(c.getGreen(), 0x34);
  EXPECT_EQ(c.getBlue(), 0x56);
  // Red and blue change places and alpha is dropped: 0x123456 becomes 0x563412.
  EXPECT_EQ(c.toColorRef(), 0x00563412u);
  EXPECT_EQ(Color(12, 200, 255).value, 0xFF0CC8FFu);
  // A default colour is all zero and so transparent, unlike one built from components, which gets
  // alpha 255.
  EXPECT_EQ(Color().value, 0u);
  EXPECT_EQ(Color::black.value, 0xFF000000u);
  EXPECT_EQ(Color::white.value, 0xFFFFFFFFu);
  EXPECT_EQ(Color::yellow.value, 0xFFFFFF00u);
}

TEST(Color, EqualityComparesAlphaToo) {
  Color opaque(0x123456);
  Color same(0x12, 0x34, 0x56);
  Color transparent;
  // Written directly, because the constructor from a number would set alpha to 255.
  transparent.value = 0x00123456u;
  Rectangle notAColor;
  EXPECT_TRUE(opaque.equals(&same));
  EXPECT_FALSE(opaque.equals(&transparent));
  EXPECT_FALSE(opaque.equals(&notAColor));
  EXPECT_TRUE(opaque.instanceOf("COLOR"));
}

TEST(Geometry, TypeTests) {
  lang::Point p;
  lang::Dimension d;
  Rectangle r;
  // Type names are compared without regard to case, and a base type's name matches as well.
  EXPECT_TRUE(p.instanceOf("point") && p.instanceOf("object") && !p.instanceOf("Dimension"));
  EXPECT_TRUE(d.instanceOf("Dimension") && !d.instanceOf("Point"));
  EXPECT_TRUE(r.instanceOf("rectangle") && !r.instanceOf("Color"));
  lang::Point q = lang::Point(3, 4);
  p = q;
  EXPECT_EQ(p.x + p.y, 7);
}
