/*
 * Paints through GraphicsW onto a device context over a 40 x 30 bitmap and reads the bitmap's bits
 * directly. A fresh target holds zeros while painting writes opaque values, so even black paint
 * can be told from untouched pixels. The surface changes the state of a context it is handed, such
 * as its clip and font, and has to put that state back when it is disposed or destroyed. The last
 * tests leave drawing aside and check that a font hands out one shared set of metrics, also under
 * threads.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "base/Font.h"
#include "base/FontMetrics.h"
#include "base/GraphicsW.h"
#include "base/Image.h"
#include "base/Region.h"
#include "platform/Bitmap.h"

namespace lang {
namespace {

// A memory context over a small bitmap, as an image's context is.
struct Target {
  // Declared before `dc` so that it is destroyed after it: the context has this bitmap selected
  // and must go first.
  std::unique_ptr<plat::Bitmap> bitmap = plat::Bitmap::createDIBSection(40, 30);
  Ref<CDC> dc;
  Target() {
    plat::DrawContext* hdc = plat::createCompatibleDC(nullptr);
    hdc->selectBitmap(bitmap.get());
    dc = Ref<CDC>::adopt(new CDC(0, hdc));
  }
  uint32_t at(int x, int y) const { return bitmap->bits()[y * 40 + x]; }
  int count(uint32_t v) const {
    int n = 0;
    for (int i = 0; i < 40 * 30; ++i) n += bitmap->bits()[i] == v;
    return n;
  }
};

TEST(GraphicsWTest, ClipBoundsIgnoreTheTranslation) {
  Target t;
  GraphicsW g(t.dc.get());
  g.clipRect(5, 5, 10, 10);
  // Clip bounds are reported in device coordinates, so moving the origin afterwards must leave
  // them as they were. The const_cast is there only because equals() takes a non-const pointer.
  const Rectangle before = g.getClipBounds();
  g.translate(10, 10);
  const Rectangle after = g.getClipBounds();
  EXPECT_TRUE(before.equals(const_cast<Rectangle*>(&after)));
  EXPECT_EQ(before.x, 5);
  EXPECT_EQ(before.width, 10);
}

TEST(GraphicsWTest, CreateKeepsTheTranslationButNotTheColour) {
  Target t;
  GraphicsW g(t.dc.get());
  g.translate(3, 4);
  g.setColor(Color(255, 0, 0));
  Ref<Graphics> copy = g.create();
  int x = 0, y = 0;
  copy->getTranslate(&x, &y);
  EXPECT_EQ(x, 3);
  EXPECT_EQ(y, 4);
  // The red set on the original would give 0xFFFF0000 here. The pixel at (3, 4) shows both things
  // at once: the translation was carried over and the colour was not.
  copy->fillRect(0, 0, 1, 1);
  EXPECT_EQ(t.at(3, 4), 0xFF000000u) << "colour 0 paints opaque black through the context";
}

TEST(GraphicsWTest, FillRectPaintsTranslatedAndNothingWhenEmpty) {
  struct Case {
    const char* name;
    int w, h, painted;
  };
  const Case kCases[] = {{"filled", 4, 3, 12}, {"zero width", 0, 5, 0}, {"zero height", 5, 0, 0}};
  for (const Case& c : kCases) {
    // A new target for each case keeps the painted pixels of one from being counted in the next.
    Target t;
    GraphicsW g(t.dc.get());
    g.translate(1, 1);
    g.setColor(Color(0x123456));
    g.fillRect(0, 0, c.w, c.h);
    EXPECT_EQ(t.count(0xFF123456u), c.painted) << c.name;
    if (c.painted) {
      EXPECT_EQ(t.at(1, 1), 0xFF123456u) << c.name;
    }
  }
}

TEST(GraphicsWTest, StraightCurveEndsOnItsLastPointTimesScale) {
  int pts[] = {0, 0, 10, 0};
  int x = -1, y = -1;
  // Halfway between x = 0 and x = 10 is 5, and the scale of 2 makes it 10. Both outputs start at
  // -1, so the 0 in y shows that it was written.
  GraphicsW::bezierPoint(pts, 2, 0.5, 2, &x, &y);
  EXPECT_EQ(x, 10);
  EXPECT_EQ(y, 0);
  Target t;
  GraphicsW g(t.dc.get());
  // The offset is scaled along with the points: y is (0 + 5) * 2 = 10, and the far end is 10 * 2 =
  // 20.
  g.drawCurve(pts, 2, 0, 5, 2);
  // 51 pieces from (0, 10) to (20, 10): the end point itself is left out, as with every line.
  for (int px = 0; px < 20; ++px) EXPECT_EQ(t.at(px, 10), 0xFF000000u) << px;
  EXPECT_EQ(t.at(20, 10), 0u);
}

TEST(GraphicsWTest, FillCurveFillsBlack) {
  int pts[] = {0, 0, 20, 0, 20, 20};
  Target t;
  GraphicsW g(t.dc.get());
  g.fillCurve(pts, 3, 1);
  // The curve bends towards (20, 0) and passes through (15, 5) at its middle; the straight closing
  // edge runs along y = x. At x = 15 the filled part therefore lies between y = 5 and y = 15,
  // which takes in 10 but not 2. The point (2, 15) is beyond the closing edge.
  EXPECT_EQ(t.at(15, 10), 0xFF000000u);
  EXPECT_EQ(t.at(15, 2), 0u) << "outside the curve";
  EXPECT_EQ(t.at(2, 15), 0u);
}

TEST(GraphicsWTest, SetClipAndGetClipGoThroughRegions) {
  Target t;
  GraphicsW g(t.dc.get());
  Region r;
  r.add(0, 0, 5, 5);
  r.add(10, 10, 5, 5);
  g.setClip(&r);
  g.setColor(Color(0xFFFFFF));
  g.fillRect(0, 0, 40, 30);
  // Two separate boxes of 5 x 5 give 25 + 25 pixels. A clip reduced to the region's outer bounds
  // would let 15 x 15 through.
  EXPECT_EQ(t.count(0xFFFFFFFFu), 50);
  Ref<Region> back = g.getClip();
  ASSERT_NE(back->getHandle(), nullptr);
  EXPECT_EQ(back->getHandle()->boxes().size(), 2u);
  Region none;
  g.setClip(&none);  // no handle: no clipping
  Ref<Region> whole = g.getClip();
  // With no clip set, getClip still returns a region, and it reaches to the width of the bitmap.
  EXPECT_EQ(whole->getHandle()->extents().right, 40);
}

TEST(GraphicsWTest, TextDrawsAtTheBaselineInTheCurrentColour) {
  Target t;
  Ref<Font> font = make<Font>("Arial", Font::PLAIN, 12);
  GraphicsW g(t.dc.get());
  g.setFont(font.get());
  g.setColor(Color(255, 255, 255));
  g.drawString("Mm", 2, 20);
  EXPECT_GT(t.count(0xFFFFFFFFu), 5);
  // Neither letter has a descender, so with the baseline at 20 row 22 has to stay untouched.
  for (int x = 0; x < 40; ++x) EXPECT_EQ(t.at(x, 22), 0u) << "nothing below the baseline";
}

TEST(GraphicsWTest, DrawImageCopiesTheWholeImage) {
  Target t;
  GraphicsW g(t.dc.get());
  Image img(3, 2, 1, false);
  for (int i = 0; i < 6; ++i) img.getPixels()[i] = 0xFF00AA00u;
  g.translate(1, 0);
  EXPECT_TRUE(g.drawImage(&img, 2, 2));
  // The count catches both missing and surplus pixels, and the single check fixes the corner: 2
  // plus the translation of 1 is column 3.
  EXPECT_EQ(t.count(0xFF00AA00u), 6);
  EXPECT_EQ(t.at(3, 2), 0xFF00AA00u);
  Image empty(0, 0, 1, false);
  EXPECT_FALSE(g.drawImage(&empty, 0, 0));
}

TEST(GraphicsWTest, DestructionWithoutDisposeRestoresTheContext) {
  Target t;
  {
    // The font is declared before the surface, so the surface is destroyed first and can take the
    // font out of the context while it still exists.
    Ref<Font> font = make<Font>("Arial", Font::BOLD, 20);
    GraphicsW g(t.dc.get());
    g.clipRect(0, 0, 1, 1);
    g.setFont(font.get());
  }
  plat::NativeRegion none;
  EXPECT_FALSE(t.dc->getSafeHDC()->getClipRegion(none)) << "the clip went with the surface";
  EXPECT_EQ(t.dc->getSafeHDC()->selectedFont(), nullptr);
  GraphicsW g(t.dc.get());
  // Disposing detaches this surface only; the context itself still belongs to the target.
  g.dispose();
  EXPECT_EQ(g.getDC(), nullptr);
  g.fillRect(0, 0, 5, 5);  // no target: nothing happens
}

TEST(GraphicsWTest, FontMetricsAreSharedAndMeasure) {
  Ref<Font> font = make<Font>("Arial", Font::BOLD | Font::UNDERLINE, 12);
  Ref<FontMetrics> a = font->getFontMetrics();
  // Taken while `a` is held, so one more reference for `b` is the only change expected if both are
  // the same object.
  const int count = a->refCount();
  Ref<FontMetrics> b = font->getFontMetrics();
  EXPECT_EQ(a.get(), b.get());
  EXPECT_EQ(a->refCount(), count + 1);
  EXPECT_TRUE(a->getTextMetrics().underlined);
  EXPECT_FALSE(a->getTextMetrics().italic);
  EXPECT_EQ(a->getTextMetrics().weight, 700);
  EXPECT_EQ(a->charsWidth("abc", 0, 0), 0);
  EXPECT_EQ(a->stringWidth(String()), 0);
  // The arguments are a start and a length: 3 characters from index 1 of "xabc" are "abc" again.
  EXPECT_EQ(a->stringWidth("abc"), a->charsWidth("xabc", 1, 3));
  EXPECT_EQ(a->getHeight(), a->getAscent() + a->getDescent());
}

// Threads asking a new font at once all get its one set of metrics (ThreadSanitizer watches
// the look at whether they exist yet).
TEST(GraphicsWTest, ThreadsAskingAtOnceShareTheMetrics) {
  for (int round = 0; round < 20; ++round) {
    // A new font each round, because the race exists only while its metrics have not been made
    // yet.
    Ref<Font> font = make<Font>("Arial", 0, 10 + round % 5);
    std::atomic<bool> go{false};
    std::vector<FontMetrics*> got(4, nullptr);
    std::vector<std::thread> threads;
    for (size_t i = 0; i < got.size(); ++i) {
      // `i` is captured by value since the loop goes on changing it. `got` has its full size
      // beforehand, so each thread writes its own slot without a lock, and the slots are read only
      // after the joins.
      threads.emplace_back([&, i] {
        while (!go) std::this_thread::yield();
        got[i] = font->getFontMetrics().get();  // the font keeps them alive
      });
    }
    go = true;
    for (std::thread& t : threads) t.join();
    for (FontMetrics* m : got) EXPECT_EQ(m, got[0]);
  }
}

}  // namespace
}  // namespace lang
