/*
 * Checks that the int and byte arrays keep their contents when resized, own their storage when
 * copied and refuse negative sizes.
 */
#include <gtest/gtest.h>

#include "base/ByteArray.h"
#include "base/IntArray.h"
#include "platform/Debug.h"

TEST(IntArray, ResizeKeepsValuesAndZeroesTheRest) {
  lang::IntArray a(3);
  a[0] = 7;
  a[1] = -1;
  a[2] = 9;
  a.setSize(5);
  ASSERT_EQ(a.length, 5);
  const int kExpected[] = {7, -1, 9, 0, 0};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(a[i], kExpected[i]);
  a.setSize(2);
  EXPECT_EQ(a.length, 2);
  EXPECT_EQ(a[1], -1);
  a.setSize(0);
  EXPECT_EQ(a.length, 0);
  // Size 0 leaves no block at all, the same state as a default-built byte array.
  EXPECT_EQ(a.data, nullptr);
}

TEST(IntArray, AssignmentAndCopyOwnTheirBlocks) {
  lang::IntArray a(2), b(7);
  a[0] = 1;
  a[1] = 2;
  b = a;
  // Written after the assignment: b would show 99 if the two shared a block.
  a[0] = 99;
  EXPECT_EQ(b.length, 2);
  EXPECT_EQ(b[0], 1);
  lang::IntArray c(b);
  b[1] = 5;
  EXPECT_EQ(c[1], 2);
  EXPECT_TRUE(c.instanceOf("intarray"));
}

TEST(Arrays, NegativeSizeFailsTheCheckAndKeepsTheArray) {
  // Catches the failed checks, so both bad calls return and the arrays can be examined.
  plat::AssertRecorder recorder;
  lang::IntArray a(2);
  a[1] = 4;
  a.setSize(-1);
  lang::ByteArray b(3);
  b.setSize(-3);
  EXPECT_EQ(a.length, 2);
  EXPECT_EQ(a[1], 4);
  EXPECT_EQ(b.length, 3);
  EXPECT_EQ(recorder.expressions(), (std::vector<std::string>{"nSize >= 0", "nSize >= 0"}));
}

TEST(ByteArray, ResizeKeepsBytes) {
  lang::ByteArray b;
  EXPECT_EQ(b.length, 0);
  EXPECT_EQ(b.data, nullptr);
  b.setSize(2);
  b[0] = 0xFF;
  b.setSize(4);
  // Holds only for unsigned elements; a signed byte would read back as -1.
  EXPECT_EQ(b[0], 0xFF);
  EXPECT_EQ(b[3], 0);
  lang::ByteArray copy;
  copy = b;
  EXPECT_EQ(copy.length, 4);
  EXPECT_EQ(copy[0], 0xFF);
}
