/*
 * Paints number sprites from a small test strip onto black canvases and decodes the pixels back
 * into text, so the checks compare what is seen rather than how it was made. Most tests feed a
 * table of cases through one routine that sets value, padding and mode, paints, reads back, and
 * compares text, width and position. Widths are counted in units of half a glyph: separators take
 * one, other characters two. The separators belong to the class, not to a sprite, so the fixture
 * resets them around the tests.
 */
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "engine/NumberSprite.h"
#include "tests/engine/SpriteTestKit.h"

using namespace lang;
using namespace spritekit;

namespace {

// Keep this even: a separator is drawn half a glyph wide, here 2 pixels, and the pixel widths
// below divide by 2.
constexpr int kGlyph = 4;

// A strip of glyphs 4 x 2: pixel (x, y) carries its glyph and its column in the glyph, so
// the canvas tells which part of which glyph landed where.
Ref<Image> strip(int glyphs) {
  return painted(glyphs * kGlyph, 2, [](int x, int) {
    // Glyph number in the red byte, column in the green: x = 9 is glyph 2, column 1, so
    // 0xFF020101. The lowest bit stays set so that glyph 0, column 0 still differs from black.
    return 0xFF000001u | static_cast<uint32_t>(x / kGlyph) << 16 | static_cast<uint32_t>(x % kGlyph) << 8;
  });
}

// Reads back what a sprite painted: one character per cell, ':' '-' '$' ',' '.' and digits
// for the full strip. Half cells must be half a glyph wide.
std::string readBack(Image* canvas, bool plain) {
  // The position in this string is the glyph's number in the 15-glyph strip, so '0' is glyph 5.
  const char* full = ":-$,.0123456789";
  std::string text;
  int x = 0;
  while (x < canvas->getWidth()) {
    const uint32_t p = pixel(canvas, x, 0);
    if (p == kBlack) {
      ++x;
      continue;
    }
    const int glyph = static_cast<int>(p >> 16 & 0xFF);
    int width = 0;
    // A cell goes on only while the column counts up from 0, which splits equal neighbours: "11"
    // gives columns 0 1 2 3 0 1 2 3, two cells. A glyph cut at its left starts at another column,
    // gives width 0 and is reported below, so the loop can't stall.
    while (x + width < canvas->getWidth() && pixel(canvas, x + width, 0) >> 16 == (p >> 16) &&
           static_cast<int>(pixel(canvas, x + width, 0) >> 8 & 0xFF) == width) {
      ++width;
    }
    if (width != kGlyph && width != kGlyph / 2) return "bad cell width " + std::to_string(width);
    // The plain strip holds digits only, so there glyph 0 is '0'.
    text += plain ? static_cast<char>('0' + glyph) : full[glyph];
    x += width;
  }
  return text;
}

// One row of a table. For money the value is in cents, for times in seconds; units left at 0 means
// the width follows from the text shown.
struct Case {
  const char* name;
  int mode;
  int minDigits;
  int value;
  const char* shown;
  int units = 0;  // the width laid out, in half glyphs, when it is not what is shown
};

void check(const Case& c) {
  // Plain sprites get a strip of ten digits, the other modes one with the five signs in front.
  Ref<Image> img = strip(c.mode == NumberSprite::PLAIN ? 10 : 15);
  NumberSprite n(c.mode);
  n.setImage(img.get());
  // Starting at x = 2 leaves a column on the left that must stay black.
  n.setLocation(2, 0);
  n.m_nMinDigits = c.minDigits;
  n.setValue(c.value);
  Ref<Image> canvas = solid(80, 2, kBlack);
  Rectangle dirty;
  n.animate(0, &dirty);
  n.paint(graphicsOn(canvas.get()).get());
  const std::string shown = readBack(canvas.get(), c.mode == NumberSprite::PLAIN);
  EXPECT_EQ(shown, c.shown) << c.name;
  int drawn = 0;
  // Example: "1,234,567" has seven digits and two commas, 7 * 2 + 2 = 16 units, or 32 pixels.
  for (char ch : shown) drawn += ch == ',' || ch == '.' ? 1 : 2;
  const int units = c.units != 0 ? c.units : drawn;
  EXPECT_EQ(n.getUnits(), units) << c.name;
  EXPECT_EQ(n.getTextWidth(), units * kGlyph / 2) << c.name;
  // Left-aligned: the text ends at x + the width laid out.
  const int start = 2 + (units - drawn) * kGlyph / 2;
  // Example: "$0.05" draws 9 units but is laid out as 13, so it starts at 2 + 4 * 4 / 2 = 10;
  // column 9 must be black and column 10 painted.
  EXPECT_EQ(pixel(canvas.get(), start - 1, 0), kBlack) << c.name << ": nothing left of the text";
  EXPECT_NE(pixel(canvas.get(), start, 0), kBlack) << c.name << ": starts at x + the width left over";
}

class NumberSpriteTest : public ::testing::Test {
 protected:
  // Reset before and after, because the separators are static and a swap made in one test would
  // change the next.
  void SetUp() override { NumberSprite::setSeparators(".", ","); }
  void TearDown() override { NumberSprite::setSeparators(".", ","); }
};

TEST_F(NumberSpriteTest, NormalNumbersGroupThousands) {
  // 999 and 1000 lie on either side of the first separator. INT_MIN is here because its positive
  // counterpart doesn't fit in an int.
  const Case kCases[] = {
      {"seven digits", NumberSprite::NORMAL, 0, 1234567, "1,234,567"},
      {"three digits", NumberSprite::NORMAL, 0, 999, "999"},
      {"four digits", NumberSprite::NORMAL, 0, 1000, "1,000"},
      {"zero", NumberSprite::NORMAL, 0, 0, "0"},
      {"negative", NumberSprite::NORMAL, 0, -5, "-5"},
      {"padding is grouped too", NumberSprite::NORMAL, 5, 42, "00,042"},
      {"the most negative int", NumberSprite::NORMAL, 0, INT_MIN, "-2,147,483,648"},
  };
  for (const Case& c : kCases) check(c);
}

TEST_F(NumberSpriteTest, MoneyShowsCentsUnlessTheAmountIsWhole) {
  // A multiple of 100 loses its cents, so 1200 is "$12", while an amount below a dollar has no
  // zero before the point.
  const Case kCases[] = {
      {"dollars and cents", NumberSprite::MONEY, 0, 123456, "$1,234.56"},
      {"whole dollars", NumberSprite::MONEY, 0, 1200, "$12"},
      {"whole thousands", NumberSprite::MONEY, 0, 120000, "$1,200"},
      {"cents alone", NumberSprite::MONEY, 0, 5, "$.05"},
      // Negative amounts below a whole one keep their cents: -5 is "-$.05", never "-$5".
      {"negative cents", NumberSprite::MONEY, 0, -5, "-$.05"},
      {"negative tens of cents", NumberSprite::MONEY, 0, -50, "-$.50"},
      {"negative dollars and cents", NumberSprite::MONEY, 0, -5250, "-$52.50"},
      {"whole negative", NumberSprite::MONEY, 0, -5200, "-$52"},
      {"nothing", NumberSprite::MONEY, 0, 0, "$0"},
  };
  for (const Case& c : kCases) check(c);
}

TEST_F(NumberSpriteTest, MoneyPaddedPastItsCentsIsLaidOutWiderThanItIsDrawn) {
  // The width counts two units a minimum digit on top of the cents and the currency sign.
  const Case kCases[] = {
      {"five padded to four digits", NumberSprite::MONEY, 4, 5, "$0.05", 13},
      {"five padded to two digits", NumberSprite::MONEY, 2, 5, "$.05", 9},
      {"five padded to three digits", NumberSprite::MONEY, 3, 5, "$.05", 11},
      {"cents and a dollar padded to four digits", NumberSprite::MONEY, 4, 123, "$1.23", 11},
      {"enough digits of its own", NumberSprite::MONEY, 4, 12345, "$123.45"},
      {"whole dollars padded to four digits", NumberSprite::MONEY, 4, 1200, "$12"},
  };
  for (const Case& c : kCases) check(c);
}

// Clocks with more colons than the count's two (100 hours and more, seven digits of padding,
// negative clocks) are laid out as wide as they are drawn, so nothing lands outside the bounds.
TEST_F(NumberSpriteTest, TheWidthLaidOutIsTheWidthDrawnOtherwise) {
  // The values sit around changes of digit count, grouping and whole dollars. INT_MIN + 1 is the
  // lowest int that can be negated.
  const int kValues[] = {0,    1,    5,     9,     10,    99,     100,    101,    999,     1000,
                         1200, 9999, 10000, 12345, 99999, 100000, 123456, 999999, 1000000, INT_MAX,
                         -1,   -5,   -10,   -99,   -100,  -1234,  -5200,  -99999, -100000, INT_MIN + 1};
  struct Mode {
    int mode;
    int maxMinDigits;
  };
  for (const Mode& m : {Mode{NumberSprite::NORMAL, 8}, Mode{NumberSprite::PLAIN, 8},
                        Mode{NumberSprite::TIME, 8}, Mode{NumberSprite::MONEY, 1}}) {
    // Money stops at one minimum digit, since from two on its layout may be wider than its text.
    for (int minDigits = 0; minDigits <= m.maxMinDigits; ++minDigits) {
      for (int value : kValues) {
        Ref<Image> img = strip(m.mode == NumberSprite::PLAIN ? 10 : 15);
        NumberSprite n(m.mode);
        n.setImage(img.get());
        n.m_nMinDigits = minDigits;
        n.m_nAlignment = NumberSprite::RIGHT;
        // Right-aligned at 150 of 160, the text has room on both sides, so the canvas edge doesn't
        // cut what is read back.
        n.setLocation(150, 0);
        n.setValue(value);
        Ref<Image> canvas = solid(160, 2, kBlack);
        // No animate call comes first, unlike in check: setting the value is enough for the width
        // and the glyphs.
        n.paint(graphicsOn(canvas.get()).get());
        int drawn = 0;
        for (char ch : readBack(canvas.get(), m.mode == NumberSprite::PLAIN))
          drawn += ch == ',' || ch == '.' ? 1 : 2;
        EXPECT_EQ(n.getUnits(), drawn) << "mode " << m.mode << ", " << minDigits << " digits, " << value;
      }
    }
  }
}

TEST_F(NumberSpriteTest, TimesAreHoursMinutesAndSeconds) {
  const Case kCases[] = {
      {"an hour and more", NumberSprite::TIME, 3, 3725, "1:02:05"},
      {"a minute and more", NumberSprite::TIME, 0, 65, "1:05"},
      {"seconds", NumberSprite::TIME, 0, 5, "5"},
      {"seconds with a minute place", NumberSprite::TIME, 3, 5, "0:05"},
      {"seconds with an hour place", NumberSprite::TIME, 5, 5, "0:00:05"},
      {"ten minutes", NumberSprite::TIME, 0, 600, "10:00"},
  };
  for (const Case& c : kCases) check(c);
  NumberSprite t(NumberSprite::TIME);
  t.setValue(3725);
  // The value reads back packed as decimal pairs: 3725 seconds is 1:02:05, so 1 * 10000 + 2 * 100
  // + 5 = 10205. The display value below is the same without the hour.
  EXPECT_EQ(t.getValue(), 10205);
  EXPECT_EQ(t.getDisplayValue(), 205);
  // INT_MAX seconds is 596523:14:07, which would pack to 5965231407, more than an int holds.
  t.setValue(INT_MAX);
  EXPECT_EQ(t.getValue(), INT_MAX) << "a clock beyond the packed range stops at its end";
}

TEST_F(NumberSpriteTest, PlainNumbersHaveNeitherSignNorSeparators) {
  const Case kCases[] = {
      {"negative", NumberSprite::PLAIN, 0, -42, "42"},
      {"thousands", NumberSprite::PLAIN, 0, 1234, "1234"},
  };
  for (const Case& c : kCases) check(c);
}

TEST_F(NumberSpriteTest, TheLocaleCanSwapTheSeparators) {
  // The decimal separator comes first, the thousands separator second.
  NumberSprite::setSeparators(",", ".");
  EXPECT_EQ(NumberSprite::decimalGlyph(), NumberSprite::COMMA);
  EXPECT_EQ(NumberSprite::thousandsGlyph(), NumberSprite::POINT);
  check({"grouped with points", NumberSprite::NORMAL, 0, 1234567, "1.234.567"});
  check({"decimal comma", NumberSprite::MONEY, 0, 123456, "$1.234,56"});
  NumberSprite::setSeparators(".", "\xC2\xA0");  // a no-break space groups with commas
  EXPECT_EQ(NumberSprite::thousandsGlyph(), NumberSprite::COMMA);
}

TEST_F(NumberSpriteTest, AlignmentPlacesTheTextAroundX) {
  Ref<Image> img = strip(15);
  struct Align {
    int alignment;
    int left;
  };
  // The text is 12 pixels wide, so it starts at 40, at 40 - 6 = 34 when centred, and at 40 - 12 =
  // 28 when it ends at x.
  for (const Align& a : {Align{0, 40}, Align{1, 34}, Align{2, 28}}) {
    NumberSprite n;
    n.setImage(img.get());
    n.setLocation(40, 3);
    n.m_nAlignment = a.alignment;
    n.setValue(123);  // 6 units, 12 pixels
    EXPECT_PRED2(sameRect, n.getBounds(), Rectangle(a.left, 3, 12, 2)) << a.alignment;
  }
  NumberSprite odd;
  odd.setImage(img.get());
  odd.m_nAlignment = 7;
  odd.setValue(5);
  Ref<Image> canvas = solid(20, 2, kBlack);
  odd.paint(graphicsOn(canvas.get()).get());
  EXPECT_EQ(pixel(canvas.get(), 0, 0), kBlack) << "an unknown alignment draws nothing";
}

TEST_F(NumberSpriteTest, OverlapNarrowsTheText) {
  Ref<Image> img = strip(15);
  NumberSprite n;
  n.setImage(img.get());
  n.m_nOverlap = 1;
  n.setValue(1234);  // 1,234: 9 units
  EXPECT_EQ(n.getUnits(), 9);
  // This is 18 - 3 = 15 pixels, against 18 without overlap; the unit count stays at 9.
  EXPECT_EQ(n.getTextWidth(), (4 * 9 + 1) / 2 - 7 / 2);
}

TEST_F(NumberSpriteTest, InitAndCloneKeepTheMode) {
  Ref<Image> img = strip(15);
  ObjectArray objects(1);
  objects[0] = img.get();
  // The last two entries become the alignment and the value, as the checks on the sprite and its
  // copy show.
  IntArray ints(4);
  ints[0] = 10;
  ints[1] = 20;
  ints[2] = NumberSprite::RIGHT;
  ints[3] = 123456;
  NumberSprite n(NumberSprite::MONEY);
  ASSERT_TRUE(n.init(objects, ints));
  EXPECT_EQ(n.getWidth(), kGlyph);
  EXPECT_EQ(n.getValue(), 123456);
  // "$1,234.56" is a sign and six digits at two units and two separators at one: 14 + 2 = 16.
  EXPECT_EQ(n.getUnits(), 16);
  Ref<Sprite> copy = n.clone();
  auto* c = cast<NumberSprite>(copy.get());
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->getUnits(), 16);
  EXPECT_EQ(c->m_nAlignment, NumberSprite::RIGHT);
  c->setValue(5);
  // "$.05" takes 2 + 1 + 4 = 7 units; a copy that had fallen back to a normal number would show
  // "5" in 2.
  EXPECT_EQ(c->getUnits(), 7) << "still money";
}

}  // namespace
