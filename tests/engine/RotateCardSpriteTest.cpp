/*
 * Turns small images with known pixels and compares sizes and single pixels, first through
 * BitmapScaler alone and then through RotateCardSprite. The scaler has two roads: a
 * pixel-for-pixel copy for 90, 180 and 270 degrees, and a general turn for other angles, -90 among
 * them. The card sprite keeps a rendered image that its setters merely mark stale; the next
 * frame() call renders it, so the tests change state, run a frame and then read. The last test
 * follows the pictures that a card and its clones hold in common.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/BitmapScaler.h"
#include "engine/RotateCardSprite.h"
#include "tests/engine/SpriteTestKit.h"

using namespace lang;
using namespace spritekit;

namespace {

// A pixel of the source at (x, y) that names its place.
uint32_t place(int x, int y) {
  // x sits just above the low byte and y in it, so place(2, 1) is 0xFF000201. The values stay
  // distinct while y is below 256; the largest source here is 56 by 24.
  return 0xFF000000u | static_cast<uint32_t>(x) << 8 | static_cast<uint32_t>(y);
}

Ref<Image> numbered(int w, int h) { return painted(w, h, place); }

TEST(BitmapScalerTest, QuarterAndHalfTurnsAreExactCopies) {
  Ref<Image> src = numbered(3, 2);
  BitmapScaler scaler(src.get());
  constexpr double kDegree = 3.14159265358979 / 180;

  Ref<Image> r90 = scaler.rotate(90 * kDegree, nullptr, BitmapScaler::kSmooth);
  ASSERT_EQ(r90->getWidth(), 2);
  ASSERT_EQ(r90->getHeight(), 3);
  // Source pixel (x, y) lands on (1 - y, x): (0, 0) goes to (1, 0) and (2, 1) to (0, 2).
  EXPECT_EQ(pixel(r90.get(), 1, 0), place(0, 0)) << "the top edge becomes the right edge";
  EXPECT_EQ(pixel(r90.get(), 0, 2), place(2, 1));

  Ref<Image> r270 = scaler.rotate(270 * kDegree, nullptr, BitmapScaler::kSmooth);
  EXPECT_EQ(pixel(r270.get(), 0, 2), place(0, 0)) << "the top edge becomes the left edge";
  EXPECT_EQ(pixel(r270.get(), 1, 0), place(2, 1));

  Ref<Image> r180 = scaler.rotate(180 * kDegree, nullptr, BitmapScaler::kNearest);
  ASSERT_EQ(r180->getWidth(), 3);
  for (int y = 0; y < 2; ++y) {
    for (int x = 0; x < 3; ++x) EXPECT_EQ(pixel(r180.get(), x, y), place(2 - x, 1 - y));
  }
  EXPECT_TRUE(r180->hasTransparency());
}

TEST(BitmapScalerTest, MinusNinetyTakesTheGeneralTurn) {
  Ref<Image> src = solid(10, 6, kRed);
  BitmapScaler scaler(src.get());
  Ref<Image> r = scaler.rotate(-90 * 3.14159265358979 / 180, nullptr, BitmapScaler::kNearest);
  // The angle is not folded to 270 degrees. The corners reach from 0 to 6 across and from -10 to 0
  // down, and both end pixels count, giving 7 by 11 where the copy would be 6 by 10.
  EXPECT_EQ(r->getWidth(), 7) << "one wider than the exact copy";
  EXPECT_EQ(r->getHeight(), 11);
}

TEST(BitmapScalerTest, TheGeneralTurnSizesAndFillsTheResult) {
  Ref<Image> src = solid(20, 10, kWhite);
  BitmapScaler scaler(src.get());
  const double radians = 45 * 3.14159265358979 / 180;
  Ref<Image> r = scaler.rotate(radians, nullptr, BitmapScaler::kSmooth);
  // The expected size is worked out in 16.16 fixed point with its truncation; at 45 degrees c and
  // s are both 46340.
  const int64_t c = static_cast<int64_t>(std::cos(radians) * 65536);
  const int64_t s = static_cast<int64_t>(std::sin(radians) * 65536);
  const int64_t xs[] = {0, -s * 10, c * 20, c * 20 - s * 10};
  const int64_t ys[] = {0, c * 10, s * 20, s * 20 + c * 10};
  // The shift rounds down, also for negative numbers: the x corners run from -463400 to 926800,
  // which become -8 and 14, so w is 14 + 8 + 1 = 23. The y corners run from 0 to 1390200, so h is
  // 21 + 1 = 22.
  const int64_t w = (*std::max_element(xs, xs + 4) >> 16) - (*std::min_element(xs, xs + 4) >> 16) + 1;
  const int64_t h = (*std::max_element(ys, ys + 4) >> 16) - (*std::min_element(ys, ys + 4) >> 16) + 1;
  EXPECT_EQ(r->getWidth(), w);
  EXPECT_EQ(r->getHeight(), h);
  EXPECT_EQ(pixel(r.get(), r->getWidth() / 2, r->getHeight() / 2), kWhite) << "the middle is solid";
  EXPECT_EQ(pixel(r.get(), 0, 0), 0u) << "the corners are clear";
  // Along the edge the colour stays white: transparent neighbours lower only the alpha.
  bool sawEdge = false;
  for (int i = 0; i < r->getWidth() * r->getHeight(); ++i) {
    const uint32_t p = r->getPixels()[i];
    const uint32_t alpha = p >> 24;
    if (alpha > 0 && alpha < 255) {
      sawEdge = true;
      EXPECT_EQ(p & 0xFFFFFFu, 0xFFFFFFu) << i;
    }
  }
  EXPECT_TRUE(sawEdge);
}

TEST(BitmapScalerTest, NearestAndSmoothAgreeOnATransparentSource) {
  // The pixels are not written here, so the test counts on a new Image starting as all zero.
  Ref<Image> src = make<Image>(8, 8, 1, false);
  BitmapScaler scaler(src.get());
  for (int smooth : {BitmapScaler::kNearest, BitmapScaler::kSmooth}) {
    Ref<Image> r = scaler.rotate(0.3, nullptr, smooth);
    for (int i = 0; i < r->getWidth() * r->getHeight(); ++i) ASSERT_EQ(r->getPixels()[i], 0u) << smooth;
  }
}

TEST(BitmapScalerTest, ARegionTurnsOnlyThatPartAndAnEmptySourceNothing) {
  Ref<Image> src = painted(10, 10, [](int x, int) { return x < 5 ? kRed : kBlue; });
  BitmapScaler scaler(src.get());
  const Rectangle left(0, 0, 5, 10);
  // Nearest sampling copies whole source pixels, so a sample taken past x = 5 would show up as
  // pure kBlue. Smooth sampling could hide it in a mixed colour that the comparison misses.
  Ref<Image> r = scaler.rotate(0.1, &left, BitmapScaler::kNearest);
  for (int i = 0; i < r->getWidth() * r->getHeight(); ++i) EXPECT_NE(r->getPixels()[i], kBlue);

  Ref<Image> empty = make<Image>(0, 0, 1, false);
  BitmapScaler none(empty.get());
  EXPECT_FALSE(none.rotate(0.5, nullptr, BitmapScaler::kSmooth)->isLoaded());
}

constexpr int kW = 4;
constexpr int kH = 6;

Ref<RotateCardSprite> card(Image* faces, int x, int y) {
  Ref<RotateCardSprite> c = make<RotateCardSprite>();
  c->setImage(faces);
  c->setLocation(x, y);
  return c;
}

// Rendering happens inside animate, so a changed card has no current image until this has run. The
// dirty area is dropped.
void frame(Sprite& s, int n = 0) {
  Rectangle dirty;
  s.animate(n, &dirty);
}

TEST(RotateCardSpriteTest, RendersOnceAndDrawsCentredOnItsLocation) {
  Ref<Image> faces = solid(14 * kW, 4 * kH, kRed);
  Ref<RotateCardSprite> c = card(faces.get(), 20, 20);
  c->buildShadow(false);
  c->setShadow(1, 1, 0, 0);
  EXPECT_FALSE(c->isRendered());
  frame(*c);
  ASSERT_TRUE(c->isRendered());
  Image* rendered = c->getRenderedImage();
  EXPECT_EQ(rendered->getWidth(), 5);
  EXPECT_EQ(rendered->getHeight(), 7);
  EXPECT_PRED2(sameRect, c->getBounds(), Rectangle(18, 17, 5, 7));
  frame(*c, 1);
  EXPECT_EQ(c->getRenderedImage(), rendered) << "kept while nothing changes";

  Ref<Image> canvas = solid(40, 40, kWhite);
  c->paint(graphicsOn(canvas.get()).get());
  EXPECT_EQ(pixel(canvas.get(), 18, 17), kRed) << "top-left at (x - 5 / 2, y - 7 / 2)";
  EXPECT_EQ(pixel(canvas.get(), 17, 17), kWhite);
  // (22, 23) is the last pixel of the 5 by 7 image, which the shadow covers and the 4 by 6 face
  // does not. White darkens there to 0xC0, not to black.
  EXPECT_EQ(pixel(canvas.get(), 22, 23), 0xFFC0C0C0u) << "the shadow corner, kept with its own alpha";
}

TEST(RotateCardSpriteTest, ChangesMakeTheRenderedImageStale) {
  Ref<Image> faces = solid(14 * kW, 4 * kH, kRed);
  Ref<RotateCardSprite> c = card(faces.get(), 20, 20);
  frame(*c);
  struct Change {
    const char* name;
    void (*apply)(RotateCardSprite&);
    bool stale;
  };
  // The rows build on each other, so their order matters: "the same card" leaves the image current
  // only because the row before has set 1, 2 and a frame has rendered it. The tint keeps the image
  // too, as it is applied when painting.
  const Change kChanges[] = {
      {"another card", [](RotateCardSprite& s) { s.setCard(1, 2); }, true},
      {"the same card", [](RotateCardSprite& s) { s.setCard(1, 2); }, false},
      {"highlight", [](RotateCardSprite& s) { s.setHighlighted(true); }, true},
      {"highlight again", [](RotateCardSprite& s) { s.setHighlighted(true); }, false},
      {"a shadow", [](RotateCardSprite& s) { s.setShadow(2, 2, 0, 0); }, true},
      {"the same shadow", [](RotateCardSprite& s) { s.setShadow(2, 2, 0, 0); }, false},
      {"an angle", [](RotateCardSprite& s) { s.setAngle(90); }, true},
      {"a tint", [](RotateCardSprite& s) { s.setTint(64, 0, 0, 0); }, false},
  };
  for (const Change& k : kChanges) {
    k.apply(*c);
    EXPECT_EQ(c->isRendered(), !k.stale) << k.name;
    frame(*c);
    EXPECT_TRUE(c->isRendered()) << k.name;
  }
}

TEST(RotateCardSpriteTest, QuarterTurnsUseTheExactCopy) {
  Ref<Image> faces = solid(14 * kW, 4 * kH, kRed);
  Ref<RotateCardSprite> c = card(faces.get(), 20, 20);
  c->setShadow(1, 1, 0, 0);
  c->setAngle(90);
  frame(*c);
  // The general turn would be one pixel larger each way, so 7 by 5 shows that the copy was taken.
  EXPECT_EQ(c->getWidth(), kH + 1);
  EXPECT_EQ(c->getHeight(), kW + 1);
  c->setAngle(30);
  frame(*c);
  EXPECT_GT(c->getWidth(), kW + 1);
}

TEST(RotateCardSpriteTest, HitsOnlyTheCardsOwnPixels) {
  Ref<Image> faces = solid(14 * kW, 4 * kH, kRed);
  Ref<RotateCardSprite> c = card(faces.get(), 20, 20);
  // Computes the bounds that contains reads; before the first render there are no pixels to ask.
  c->getBounds();
  EXPECT_TRUE(c->contains(18, 17)) << "not rendered yet: anywhere in the bounds";
  c->setAngle(45);
  frame(*c);
  const Rectangle b = c->getBounds();
  EXPECT_TRUE(c->contains(20, 20));
  EXPECT_FALSE(c->contains(b.x, b.y)) << "a transparent corner of the turned card";
  EXPECT_FALSE(c->contains(b.x - 1, 20));
}

TEST(RotateCardSpriteTest, ItsAlphaFadesTheKeptImage) {
  Ref<Image> faces = solid(14 * kW, 4 * kH, kWhite);
  Ref<RotateCardSprite> c = card(faces.get(), 20, 20);
  frame(*c);
  Image* rendered = c->getRenderedImage();
  c->setTint(64, 0, 0, 0);
  frame(*c);
  EXPECT_EQ(c->getCardAlpha(), 64) << "the tint is not faded back";
  EXPECT_EQ(c->getRenderedImage(), rendered);
  Ref<Image> canvas = solid(40, 40, kBlack);
  Ref<Graphics> g = graphicsOn(canvas.get());
  c->paint(g.get());
  // The first tint value is the opacity, with 128 as full: 255 * 64 / 128 is about 127, and
  // integer blending brings it to 126.
  EXPECT_EQ(pixel(canvas.get(), 20, 20), 0xFF7E7E7Eu) << "half opacity over black";
  EXPECT_EQ(g->getHelper()->getAlpha(), 128) << "the surface's alpha is restored";

  // The fade starts from the current 64, so four frames take 16 each.
  c->fadeTo(0, 4);
  std::vector<int> alphas;
  for (int n = 0; n < 4; ++n) {
    frame(*c, n);
    alphas.push_back(c->getCardAlpha());
  }
  EXPECT_EQ(alphas, (std::vector<int>{48, 32, 16, 0}));
}

TEST(RotateCardSpriteTest, ACloneKeepsAngleAndAlphaButRendersAfresh) {
  Ref<Image> faces = solid(14 * kW, 4 * kH, kRed);
  Ref<RotateCardSprite> c = card(faces.get(), 20, 20);
  c->setAngle(180);
  c->setTint(100, 0, 0, 0);
  frame(*c);
  Ref<Sprite> copy = c->clone();
  auto* k = cast<RotateCardSprite>(copy.get());
  ASSERT_NE(k, nullptr);
  EXPECT_EQ(k->getAngle(), 180);
  EXPECT_EQ(k->getCardAlpha(), 100);
  EXPECT_FALSE(k->isRendered());
  EXPECT_TRUE(k->instanceOf("CardSprite"));
}

}  // namespace

namespace {

TEST(RotateCardSpriteTest, CopiesThatLookAlikeShareOnePictureKeptOnlyWhileShown) {
  Ref<Image> faces = numbered(14 * kW, 4 * kH);
  Ref<RotateCardSprite> a = card(faces.get(), 20, 20);
  std::vector<Ref<RotateCardSprite>> cards{a};
  // The temporary Ref from clone() lives to the end of the statement, so the new Ref has taken its
  // own count before the first one lets go.
  for (int i = 0; i < 3; ++i) cards.push_back(Ref<RotateCardSprite>(cast<RotateCardSprite>(a->clone().get())));
  RotateCardSprite& b = *cards[1];
  RotateCardSprite& c = *cards[2];
  RotateCardSprite& d = *cards[3];
  a->setCard(1, 2);
  b.setCard(1, 2);
  c.setCard(1, 3);
  d.setCard(1, 2);
  d.setHighlighted(true);
  for (auto& k : cards) frame(*k);
  EXPECT_EQ(a->getRenderedImage(), b.getRenderedImage()) << "one picture for the same card";
  EXPECT_NE(c.getRenderedImage(), a->getRenderedImage()) << "another card";
  EXPECT_NE(d.getRenderedImage(), a->getRenderedImage()) << "highlighted";
  // Each shows what a card of its own would.
  for (auto& k : cards) {
    // Built afresh instead of cloned, as the model for the shared picture. The numbered strip
    // gives each face a different colour at (1, 1), so a wrong face is noticed.
    Ref<RotateCardSprite> alone = card(faces.get(), 20, 20);
    alone->setCard(k->getRow(), k->getColumn());
    alone->setHighlighted(k->isHighlighted());
    frame(*alone);
    EXPECT_EQ(pixel(k->getRenderedImage(), 1, 1), pixel(alone->getRenderedImage(), 1, 1));
  }

  CardPictures* kept = a->getPictures();
  ASSERT_EQ(kept, b.getPictures());
  // Plain 1, 2 for a and b, plain 1, 3 for c, and highlighted 1, 2 for d.
  EXPECT_EQ(kept->size(), 3);
  b.setCard(1, 3);
  frame(b);
  EXPECT_EQ(b.getRenderedImage(), c.getRenderedImage()) << "the picture of its new face, already made";
  a->setCard(1, 3);
  frame(*a);
  // Left are the plain 1, 3 of a, b and c and the highlighted 1, 2 of d. A picture goes when the
  // last card showing it has rendered another.
  EXPECT_EQ(kept->size(), 2) << "no card shows the plain 1, 2 any more, so it is not kept";
  d.setHighlighted(false);
  c.setCard(1, 4);
  for (auto& k : cards) frame(*k);
  EXPECT_EQ(kept->size(), 3) << "1, 2 again, 1, 3 and 1, 4";

  Ref<Image> other = numbered(14 * kW, 4 * kH);
  // The new strip has the same pixels as the first, and b shows 1, 4 just as c does, so pictures
  // are told apart by the strip object and not by its content.
  b.setImage(other.get());
  b.setCard(1, 4);
  frame(b);
  EXPECT_NE(b.getRenderedImage(), c.getRenderedImage()) << "drawn from another strip";
}

}  // namespace
