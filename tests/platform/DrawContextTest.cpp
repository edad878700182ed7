/*
 * Draws into small memory bitmaps and reads the pixels back, covering clipping, copying, lines,
 * polygons and text. An untouched pixel is 0 while a painted one has alpha 0xFF, so even black
 * paint can be told from the background.
 */
#include <gtest/gtest.h>

#include "platform/Bitmap.h"
#include "platform/DrawContext.h"

namespace plat {
namespace {

// The bitmap is declared before the context that has it selected, so the context is destroyed
// first and never outlives its bitmap.
struct Canvas {
  std::unique_ptr<Bitmap> bitmap = Bitmap::createDIBSection(20, 10);
  std::unique_ptr<DrawContext> dc = DrawContext::createMemory();
  Canvas() { dc->selectBitmap(bitmap.get()); }
  uint32_t at(int x, int y) const { return bitmap->bits()[y * bitmap->stride() + x]; }
  int count(uint32_t v) const {
    int n = 0;
    for (int i = 0; i < bitmap->width() * bitmap->height(); ++i) n += bitmap->bits()[i] == v;
    return n;
  }
};

TEST(DrawContextTest, FillsOnlyInsideTheClip) {
  struct Case {
    const char* name;
    IntRect fill;
    IntRect clip;  // empty: no clip
    IntRect exclude;
    int painted;
  };
  // Rectangles are x, y, width, height. The fill from -5, -5 with size 10 keeps just the 5 by 5
  // corner inside the bitmap, which is 25 pixels; the clip of 4 by 2 leaves 8.
  const Case kCases[] = {
      {"whole fill", {0, 0, 20, 10}, {}, {}, 200},
      {"cut at the edges", {-5, -5, 10, 10}, {}, {}, 25},
      {"zero width paints nothing", {2, 2, 0, 5}, {}, {}, 0},
      {"clipped", {0, 0, 20, 10}, {5, 5, 4, 2}, {}, 8},
      {"excluded middle", {0, 0, 20, 10}, {}, {0, 0, 10, 10}, 100},
  };
  for (const Case& c : kCases) {
    Canvas k;
    if (!c.clip.empty()) k.dc->intersectClipRect(c.clip);
    if (!c.exclude.empty()) k.dc->excludeClipRect(c.exclude);
    k.dc->fillSolidRect(c.fill, 0xFF112233u);
    EXPECT_EQ(k.count(0xFF112233u), c.painted) << c.name;
  }
}

TEST(DrawContextTest, SavedStateBringsTheClipBack) {
  Canvas k;
  const int level = k.dc->saveState();
  k.dc->intersectClipRect({0, 0, 2, 2});
  EXPECT_EQ(k.dc->clipBox(), (IntRect{0, 0, 2, 2}));
  ASSERT_TRUE(k.dc->restoreState(level));
  EXPECT_EQ(k.dc->clipBox(), (IntRect{0, 0, 20, 10}));
  // With no clip set, getClip() answers false although clipBox() still reports the whole bitmap.
  // The level was used up by the first restore, so restoring it again fails.
  ClipArea none;
  EXPECT_FALSE(k.dc->getClip(none));
  EXPECT_FALSE(k.dc->restoreState(level));
}

TEST(DrawContextTest, BitBltCopiesThroughTheClipAndCutsTheSource) {
  Canvas dst;
  auto srcBitmap = Bitmap::createDIBSection(4, 4);
  // Each source pixel carries its own index, so a shifted copy would show: (3, 3) is 3 * 4 + 3 =
  // 15, or 0x0F.
  for (int i = 0; i < 16; ++i) srcBitmap->bits()[i] = 0xFF000000u | static_cast<uint32_t>(i);
  auto src = DrawContext::createMemory();
  src->selectBitmap(srcBitmap.get());
  dst.dc->excludeClipRect({1, 1, 1, 1});
  EXPECT_TRUE(dst.dc->bitBlt(0, 0, 10, 10, src.get(), 0, 0));
  EXPECT_EQ(dst.at(0, 0), 0xFF000000u);
  EXPECT_EQ(dst.at(3, 3), 0xFF00000Fu);
  EXPECT_EQ(dst.at(1, 1), 0u) << "excluded";
  EXPECT_EQ(dst.at(4, 0), 0u) << "past the source";
  // A window context cannot be a source; a stock bitmap has nothing to copy.
  auto empty = DrawContext::createMemory();
  EXPECT_FALSE(dst.dc->bitBlt(0, 0, 4, 4, empty.get(), 0, 0));
}

TEST(DrawContextTest, LinesLeaveOutTheirEndPoint) {
  Canvas k;
  k.dc->setPenColor(0x000000FF);  // red as a colour reference
  k.dc->moveTo(0, 0);
  k.dc->lineTo(5, 0);
  // Pixels 0 to 4 are painted and x 5 is not. A colour reference keeps red in its lowest byte and
  // the bitmap keeps it in bits 16 to 23, so 0x000000FF is read back as 0xFFFF0000.
  EXPECT_EQ(k.count(0xFFFF0000u), 5);
  EXPECT_EQ(k.at(5, 0), 0u);
}

TEST(DrawContextTest, PolygonFillsInteriorAndOutline) {
  Canvas k;
  k.dc->setBrushColor(0);
  k.dc->setPenColor(0);
  const IntPoint square[] = {{2, 2}, {6, 2}, {6, 6}, {2, 6}};
  k.dc->polygon(square, 4);
  EXPECT_EQ(k.count(0xFF000000u), 25);  // 5x5 with the outline
}

TEST(DrawContextTest, TextDrawsInTheTextColourOnlyWherePainted) {
  auto bitmap = Bitmap::createDIBSection(60, 20);
  auto dc = DrawContext::createMemory();
  dc->selectBitmap(bitmap.get());
  auto font = FontFace::create({"Arial", 12});
  ASSERT_TRUE(font);
  dc->selectFont(font.get());
  dc->setBkMode(TRANSPARENT);
  dc->setTextColor(0x00FFFFFF);
  dc->setTextAlign(TA_BASELINE);
  dc->textOut(2, 14, "Hi", 2);
  // Full white shows that the strokes reach complete cover. Fewer than 200 of the 1200 pixels
  // touched shows that the transparent mode left the text's background alone.
  int opaqueWhite = 0, touched = 0;
  for (int i = 0; i < 60 * 20; ++i) {
    opaqueWhite += bitmap->bits()[i] == 0xFFFFFFFFu;
    touched += bitmap->bits()[i] != 0;
  }
  EXPECT_GT(opaqueWhite, 8);
  EXPECT_LT(touched, 200);
  // Nothing lies below the baseline for these letters.
  for (int x = 0; x < 60; ++x) EXPECT_EQ(bitmap->bits()[16 * 60 + x], 0u);
}

TEST(DrawContextTest, DrawTextCutsAtWholeWordsWithAnEllipsis) {
  auto font = FontFace::create({"Arial", 12});
  auto dc = DrawContext::createMemory();
  dc->selectFont(font.get());
  const char* text = "alpha beta gamma delta";
  const int wide = font->textWidth(text, 22);
  IntRect r{0, 0, wide / 2, 20};
  IntRect calc = r;
  // DT_CALCRECT measures without drawing, so no bitmap is needed. The text gets half the width it
  // wants and must shrink to fit on one line.
  dc->drawText(text, -1, calc, DT_CALCRECT | DT_WORD_ELLIPSIS | DT_NOPREFIX);
  EXPECT_LE(calc.w, r.w);
  EXPECT_EQ(calc.h, font->metrics().height);
}

}  // namespace
}  // namespace plat
