/*
 * Draws tiny pixel buffers and compares the results with values worked out by hand. A helper is
 * given its colour scales and shadow first, then a source, and then draws into a buffer that the
 * caller owns. Pixels are 32-bit numbers with alpha in the top byte, followed by red, green and
 * blue, and a scale of 128 leaves a component as it is. Clipping is shown as text, one letter for
 * each source pixel, so a misplaced row or column can be read straight from the failure.
 */
#include <gtest/gtest.h>

#include <vector>

#include "base/FancyHelper.h"
#include "base/Image.h"
#include "base/Ref.h"
#include "platform/Debug.h"

using lang::FancyHelper;
using lang::Rectangle;

namespace {

// Nothing is masked, so each component must lie in 0 to 255; a larger one would spill into its
// neighbour.
uint32_t argb(uint32_t a, uint32_t r, uint32_t g, uint32_t b) { return (a << 24) | (r << 16) | (g << 8) | b; }

// Blends one source pixel over one destination pixel with the given effects.
uint32_t blendOne(uint32_t src, uint32_t dst, int alpha, int red, int green, int blue,
                  bool dstAlpha = false) {
  FancyHelper fx;
  fx.setColor(alpha, red, green, blue);
  fx.setSource(&src, 1, 1, 1);
  // The parameter is the caller's copy, so it can serve as a 1 x 1 canvas and be returned. The
  // last argument says whether the destination's alpha takes part.
  fx.draw(&dst, 1, 1, 0, 0, Rectangle(0, 0, 1, 1), nullptr, dstAlpha);
  return dst;
}

TEST(FancyHelper, BlendFormulas) {
  const uint32_t D = argb(255, 10, 20, 30);
  struct Case {
    const char* name;
    uint32_t src, dst;
    // Scales in 128ths: the value is multiplied and shifted right by 7, so 64 halves it and 256
    // doubles it.
    int alpha, red, green, blue;
    bool dstAlpha;
    uint32_t want;
  };
  // The effective alpha is source alpha times scale >> 7, for example 255 * 64 >> 7 = 127, and the
  // destination gets the remaining 256 - 127 = 129. A tint is applied after mixing: red mixes to
  // 105 and then 105 * 64 >> 7 = 52, whereas tinting the source first would give 55. Results round
  // down, so blue 50 at scale 32 is 12. Over a destination of alpha 0, with destination alpha in
  // use, the source pixel is stored whole and untinted.
  const Case kCases[] = {
      {"opaque source is copied", argb(255, 200, 100, 50), D, 128, 128, 128, 128, false,
       argb(255, 200, 100, 50)},
      {"transparent source is skipped", argb(0, 200, 100, 50), D, 128, 128, 128, 128, false, D},
      // a = 128: (200 * 128 + 10 * 128) >> 8 = 105 ...
      {"half alpha mixes", argb(128, 200, 100, 50), D, 128, 128, 128, 128, false, argb(255, 105, 60, 40)},
      // alpha scale 64 over an opaque pixel: a = 127, an even mix
      {"fade by half", argb(255, 200, 100, 50), D, 64, 128, 128, 128, false,
       argb(255, (200 * 127 + 10 * 129) >> 8, (100 * 127 + 20 * 129) >> 8, (50 * 127 + 30 * 129) >> 8)},
      // alpha scale 255 and source alpha 200: a = 398, the pixel is copied as it is
      {"strong fade copies unchanged", argb(200, 1, 2, 3), D, 255, 128, 128, 128, false, argb(200, 1, 2, 3)},
      {"alpha scale 0 draws nothing", argb(255, 1, 2, 3), D, 0, 128, 128, 128, false, D},
      {"red scale 256 clamps at 255", argb(255, 200, 100, 50), D, 128, 256, 128, 128, false,
       argb(255, 255, 100, 50)},
      {"each channel by its own scale", argb(255, 200, 100, 50), D, 128, 64, 128, 32, false,
       argb(255, 100, 100, 12)},
      {"tinted mix", argb(128, 200, 100, 50), D, 128, 64, 128, 128, false, argb(255, 52, 60, 40)},
      {"destination alpha keeps a soft pixel", argb(100, 1, 2, 3), argb(0, 9, 9, 9), 128, 128, 128, 128, true,
       argb(100, 1, 2, 3)},
      {"destination alpha keeps it untinted", argb(100, 1, 2, 3), argb(0, 9, 9, 9), 128, 64, 64, 64, true,
       argb(100, 1, 2, 3)},
      {"destination alpha over opaque mixes", argb(128, 200, 100, 50), D, 128, 128, 128, 128, true,
       argb(255, 105, 60, 40)},
      {"without destination alpha a soft pixel over nothing mixes", argb(128, 200, 100, 50),
       argb(0, 10, 20, 30), 128, 128, 128, 128, false, argb(255, 105, 60, 40)},
      {"negative scales count as 0", argb(255, 200, 100, 50), D, 128, -50, 128, 128, false,
       argb(255, 0, 100, 50)},
      {"negative alpha scale draws nothing", argb(255, 200, 100, 50), D, -10, 128, 128, 128, false, D},
  };
  for (const Case& c : kCases) {
    // The streamed part is evaluated on failure only, and blending again is harmless because each
    // call builds its own helper and works on copies.
    EXPECT_EQ(blendOne(c.src, c.dst, c.alpha, c.red, c.green, c.blue, c.dstAlpha), c.want)
        << c.name << std::hex << " got "
        << blendOne(c.src, c.dst, c.alpha, c.red, c.green, c.blue, c.dstAlpha);
  }
}

TEST(FancyHelper, ShadowDarkensUnderTheShape) {
  struct Case {
    const char* name;
    uint32_t src;
    int alpha;
    uint32_t want;
  };
  // The alpha of 0 makes visible that a drawn shadow leaves an opaque pixel, while a skipped one
  // leaves the destination as it was, alpha included.
  const uint32_t D = argb(0, 200, 100, 50);
  // Only the source's alpha shapes the shadow; its colour of 1, 1, 1 plays no part. At the neutral
  // scale 200, 100, 50 become 100, 50, 25, and a scale of 1000 must stop at 0 and not wrap to
  // bright values.
  const Case kCases[] = {
      {"opaque source halves the channels", argb(255, 1, 1, 1), 128, argb(255, 100, 50, 25)},
      {"transparent source leaves it", argb(0, 1, 1, 1), 128, D},
      {"alpha scale 0 draws nothing", argb(255, 1, 1, 1), 0, D},
      {"very strong scale stops at black", argb(255, 1, 1, 1), 1000, argb(255, 0, 0, 0)},
  };
  for (const Case& c : kCases) {
    FancyHelper fx;
    fx.setAlpha(c.alpha);
    uint32_t src = c.src, dst = D;
    fx.setSource(&src, 1, 1, 1);
    fx.drawShadow(&dst, 1, 1, 0, 0, Rectangle(0, 0, 1, 1), nullptr);
    EXPECT_EQ(dst, c.want) << c.name << std::hex << " got " << dst;
  }
}

TEST(FancyHelper, ShadowIsDrawnFirstAtItsOffset) {
  // A 1x1 opaque white source with a shadow one pixel right of it.
  FancyHelper fx;
  // An ordinary draw now paints the shadow too. The source covers pixel 0, its shadow halves pixel
  // 1 from 100 to 50, and pixel 2 lies beyond both.
  fx.setShadow(true, 1, 0);
  uint32_t src = 0xFFFFFFFF;
  fx.setSource(&src, 1, 1, 1);
  std::vector<uint32_t> dst(3, argb(255, 100, 100, 100));
  fx.draw(dst.data(), 3, 1, 0, 0, Rectangle(0, 0, 3, 1), nullptr, false);
  EXPECT_EQ(dst, (std::vector<uint32_t>{0xFFFFFFFF, argb(255, 50, 50, 50), argb(255, 100, 100, 100)}));
}

// Marks where a 3 x 3 opaque source lands on a 5 x 4 destination.
std::string footprint(int x, int y, const Rectangle& clip, const Rectangle* sourceRect) {
  std::vector<uint32_t> src(9);
  // Letters a to i, row by row, sit in the blue byte. Alpha 255 makes the helper copy them
  // unchanged, and no source pixel is 0, so a 0 in the destination means untouched.
  for (int i = 0; i < 9; ++i) src[i] = 0xFF000000u | static_cast<uint32_t>('a' + i);
  FancyHelper fx;
  fx.setSource(src.data(), 3, 3, 3);
  std::vector<uint32_t> dst(20, 0);
  fx.draw(dst.data(), 5, 4, x, y, clip, sourceRect, false);
  std::string out;
  for (int i = 0; i < 20; ++i) {
    out += dst[i] == 0 ? '.' : static_cast<char>(dst[i] & 0xFF);
    // Separates the rows of five, with no bar after the last one.
    if (i % 5 == 4 && i != 19) out += '|';
  }
  return out;
}

TEST(FancyHelper, DrawingIsClippedEverywhere) {
  const Rectangle all(0, 0, 5, 4);
  const Rectangle middle(1, 0, 2, 3);
  // Starts far outside the buffer and reaches far past it, so the buffer's own size has to limit
  // the drawing too.
  const Rectangle huge(-100000, -100000, 1 << 30, 1 << 30);
  struct Case {
    const char* name;
    int x, y;
    Rectangle clip;
    const Rectangle* sourceRect;
    const char* want;
  };
  // At -1, -2 the first two source rows and the first column fall away, and "hi" lands in the top
  // row. A source part keeps its place in the whole image: columns 1 and 2 are drawn at 1 and 2,
  // not moved to 0. The last case puts the position near the limits of int, where clipping must
  // still find nothing to draw.
  const Case kCases[] = {
      {"inside", 1, 1, all, nullptr, ".....|.abc.|.def.|.ghi."},
      {"off the top left", -1, -2, all, nullptr, "hi...|.....|.....|....."},
      {"off the bottom right", 3, 2, all, nullptr, ".....|.....|...ab|...de"},
      {"clip rectangle", 0, 0, Rectangle(1, 1, 1, 5), nullptr, ".....|.e...|.h...|....."},
      {"clip reaching past the buffer", 0, 0, huge, nullptr, "abc..|def..|ghi..|....."},
      {"source part, placed as in the whole image", 0, 0, all, &middle, ".bc..|.ef..|.hi..|....."},
      {"wholly outside", 5, 0, all, nullptr, ".....|.....|.....|....."},
      {"empty clip", 0, 0, Rectangle(2, 2, 0, 3), nullptr, ".....|.....|.....|....."},
      {"far away", -2000000000, 2000000000, all, nullptr, ".....|.....|.....|....."},
  };
  for (const Case& c : kCases) EXPECT_EQ(footprint(c.x, c.y, c.clip, c.sourceRect), c.want) << c.name;
}

TEST(FancyHelper, ScaleColorAndFill) {
  FancyHelper fx;
  fx.setColor(128, 128, 128, 64);
  // Blue is 100 * 64 >> 7 = 50. In the next check red is 200 * 300 >> 7 = 468 and is held at 255.
  // The result is opaque in both.
  EXPECT_EQ(fx.scaleColor(100, 100, 100), argb(255, 100, 100, 50));
  fx.setColor(128, 300, 128, 128);
  EXPECT_EQ(fx.scaleColor(200, 0, 0), argb(255, 255, 0, 0));

  std::vector<uint32_t> px(12, 0);
  // The rectangle covers rows -1 to 1 and columns 2 to 6, of which rows 0 and 1 and columns 2 and
  // 3 exist in the 4 x 3 buffer.
  FancyHelper::fillRect(px.data(), 4, 3, 7u, Rectangle(2, -1, 5, 3));
  EXPECT_EQ(px, (std::vector<uint32_t>{0, 0, 7, 7, 0, 0, 7, 7, 0, 0, 0, 0}));
}

TEST(FancyHelper, ResetAndCopy) {
  FancyHelper a;
  a.setColor(10, 20, 30, 40);
  a.setShadow(true, 3, 4);
  FancyHelper b;
  // Both the scales and the shadow settings are carried over, and the reset below returns the copy
  // to neutral.
  b.copyFrom(a);
  EXPECT_EQ(b.getAlpha(), 10);
  EXPECT_EQ(b.getBlue(), 40);
  EXPECT_TRUE(b.hasShadow());
  EXPECT_EQ(b.getShadowDy(), 4);
  EXPECT_TRUE(b.isTinted());
  b.reset();
  EXPECT_FALSE(b.isTinted());
  EXPECT_FALSE(b.hasShadow());
  EXPECT_EQ(b.getAlpha(), 128);
}

TEST(FancyHelper, SourcesAndMissingPixels) {
  FancyHelper fx;
  lang::Ref<lang::Image> empty = lang::make<lang::Image>(0, 0, 1, false);
  // An image without pixels is refused just as null is, and the helper is left without a source,
  // so the draw that follows changes nothing.
  EXPECT_FALSE(fx.setSource(empty.get()));
  EXPECT_FALSE(fx.setSource(nullptr));
  uint32_t dst = 5;
  fx.draw(&dst, 1, 1, 0, 0, Rectangle(0, 0, 1, 1), nullptr, false);
  EXPECT_EQ(dst, 5u) << "no source draws nothing";

  lang::Ref<lang::Image> img = lang::make<lang::Image>(2, 2, 1, false);
  // Index 3 is the bottom right pixel of a 2 x 2 image.
  img->getPixels()[3] = 0xFF123456;
  EXPECT_TRUE(fx.setSource(img.get()));
  std::vector<uint32_t> out(4, 0);
  fx.draw(out.data(), 2, 2, 0, 0, Rectangle(0, 0, 2, 2), nullptr, false);
  EXPECT_EQ(out[3], 0xFF123456u);

  // Has to exist before the draw, so that the failed check is collected here. A valid source is
  // still set, so it is the null buffer that is being refused.
  plat::AssertRecorder recorder;
  fx.draw(nullptr, 2, 2, 0, 0, Rectangle(0, 0, 2, 2), nullptr, false);
  EXPECT_EQ(recorder.expressions(), std::vector<std::string>{"pixels != null"});
}

}  // namespace
