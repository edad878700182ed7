/*
 * Checks font lookup, metrics, text widths, glyph bitmaps and the mapping of bytes to Unicode. A
 * face is created from a name, a pixel height and an optional bold flag, and most results are then
 * asked of that object. The expected family names tie the tests to a system with the Liberation
 * Sans and DejaVu Sans fonts installed.
 */
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "platform/FontFace.h"

namespace plat {
namespace {

TEST(FontFaceTest, ArialIsLiberationSansWithItsMetrics) {
  auto f = FontFace::create({"Arial", 12});
  ASSERT_TRUE(f);
  EXPECT_EQ(f->family(), "Liberation Sans");
  const TextMetrics& m = f->metrics();
  // Arial at a 12-pixel character height: ascent 11, descent 3 (within a pixel).
  EXPECT_NEAR(m.ascent, 11, 1);
  EXPECT_NEAR(m.descent, 3, 1);
  // Ascent and descent may each be a pixel off, but their sum must match the height exactly.
  EXPECT_EQ(m.height, m.ascent + m.descent);
  EXPECT_NEAR(f->textWidth("Hello", 5), 28, 3);
  EXPECT_EQ(f->textWidth("", 0), 0);
}

TEST(FontFaceTest, FamiliesAndStylesResolve) {
  struct Case {
    const char* face;
    bool bold;
    const char* family;
  };
  const Case kCases[] = {
      {"Verdana", false, "DejaVu Sans"},
      {"Arial", true, "Liberation Sans"},
      {"No Such Face At All", false, nullptr},
  };
  for (const Case& c : kCases) {
    auto f = FontFace::create({c.face, 16, c.bold});
    ASSERT_TRUE(f) << c.face;
    // A null family accepts whichever fallback was picked; an unknown name must still yield a
    // face.
    if (c.family) {
      EXPECT_EQ(f->family(), c.family) << c.face;
    }
    EXPECT_EQ(f->metrics().weight, c.bold ? 700 : 400);
  }
  auto plain = FontFace::create({"Arial", 16});
  auto bold = FontFace::create({"Arial", 16, true});
  EXPECT_EQ(plain->file().find("Bold"), std::string::npos);
  EXPECT_NE(bold->file().find("Bold"), std::string::npos);
}

TEST(FontFaceTest, GreyGlyphsUseSixtyFiveLevelsInPaddedRows) {
  auto f = FontFace::create({"Arial", 20});
  GlyphGray64 g;
  ASSERT_TRUE(f->glyphGray64('W', g));
  ASSERT_GT(g.blackBoxX, 0);
  // Rows are padded to a multiple of four bytes: a width of 18 gives (18 + 3) & ~3 = 20.
  const int pitch = (g.blackBoxX + 3) & ~3;
  EXPECT_EQ(static_cast<int>(g.rows.size()), pitch * g.blackBoxY);
  int top = 0;
  // The loop covers the padding bytes as well, so they too must stay within 64.
  for (uint8_t v : g.rows) {
    EXPECT_LE(v, 64);
    top = std::max(top, static_cast<int>(v));
  }
  EXPECT_EQ(top, 64);
  EXPECT_GT(g.cellIncX, 0);
  GlyphGray64 space;
  ASSERT_TRUE(f->glyphGray64(' ', space));
  EXPECT_EQ(space.blackBoxX, 0);
  EXPECT_GT(space.cellIncX, 0);
}

TEST(FontFaceTest, MeasuringFromManyThreadsAgrees) {
  auto f = FontFace::create({"Arial", 14});
  const int expected = f->textWidth("Quillbrook Solitaire", 20);
  std::vector<std::thread> threads;
  std::vector<int> widths(6);
  for (int i = 0; i < 6; ++i)
    threads.emplace_back([&, i] {
      // Each thread writes only its own element and the vector is not resized meanwhile; the last
      // of its 50 results is the one compared.
      for (int k = 0; k < 50; ++k) widths[i] = f->textWidth("Quillbrook Solitaire", 20);
    });
  for (auto& t : threads) t.join();
  for (int w : widths) EXPECT_EQ(w, expected);
}

TEST(FontFaceTest, HighBytesAreWindowsText) {
  // Windows-1252 puts the euro sign, U+20AC, at 0x80, while 0xE9 keeps its own value.
  EXPECT_EQ(FontFace::toUnicode(0x80), 0x20ACu);
  EXPECT_EQ(FontFace::toUnicode(0xE9), 0xE9u);
  EXPECT_EQ(FontFace::toUnicode('A'), static_cast<uint32_t>('A'));
}

}  // namespace
}  // namespace plat
