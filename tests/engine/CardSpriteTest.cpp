/*
 * Checks card and deck sprites by painting them on small canvases and reading single pixels back.
 * A card picks its cell from a strip of faces by row and column, and may add a back image, a face
 * base, a shadow mask and lightened copies of its images. The tests set these up first, then
 * usually run animate, which reports and clears the pending change, and then paint. Cards copied
 * from one another share images, so several checks compare pointers and not pixels. The deck
 * combines three pictures and runs a deal animation.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/CardSprite.h"
#include "tests/engine/SpriteTestKit.h"

using namespace lang;
using namespace spritekit;

namespace {

constexpr int kW = 4;
constexpr int kH = 5;

// Cell (column, row) of a strip is opaque with green = column and blue = row + 1.
uint32_t cellColour(int column, int row) {
  // The row is stored plus one so that cell (0, 0) differs from the black canvas. Column 13 of row
  // 3 gives 0xFF000D04.
  return 0xFF000000u | static_cast<uint32_t>(column) << 8 | static_cast<uint32_t>(row + 1);
}
Ref<Image> strip(int columns) {
  return painted(columns * kW, 4 * kH, [](int x, int y) { return cellColour(x / kW, y / kH); });
}

Ref<CardSprite> card(Image* faces) {
  Ref<CardSprite> c = make<CardSprite>();
  c->setImage(faces);
  return c;
}

// What the card draws with its top-left at (1, 1) of a black canvas.
Ref<Image> drawn(CardSprite& c, int w = 8, int h = 8) {
  c.setLocation(1, 1);
  Rectangle dirty;
  c.animate(0, &dirty);
  Ref<Image> canvas = solid(w, h, kBlack);
  c.paint(graphicsOn(canvas.get()).get());
  return canvas;
}

// Asking also clears the change, so a test calls this once to discard the setup's changes before
// it checks a single setter.
bool pendingChange(Sprite& s) {
  Rectangle dirty;
  return s.animate(0, &dirty);
}

TEST(CardSpriteTest, TheStripSetsTheCardSize) {
  Ref<Image> big = solid(1000, 400, kRed);
  Ref<CardSprite> c = card(big.get());
  // Without a back image the strip has 14 columns and 4 rows: 1000 / 14 is 71, rounded down, and
  // 400 / 4 is 100. With one it has 13 columns, and 1000 / 13 is 76.
  EXPECT_EQ(c->getCardWidth(), 71);
  EXPECT_EQ(c->getCardHeight(), 100);
  EXPECT_EQ(c->getWidth(), 71);
  Ref<Image> back = solid(76, 500, kBlue);
  c->setBackImage(back.get());
  EXPECT_EQ(c->getCardWidth(), 76) << "with a back image the strip holds only the ranks";
  EXPECT_EQ(c->getWidth(), 76);
  c->setBackImage(nullptr);
  EXPECT_EQ(c->getCardWidth(), 71);
}

TEST(CardSpriteTest, HighlightsLightenHalfwayAndKeepAlpha) {
  Ref<Image> src = painted(3, 1, [](int x, int) {
    const uint32_t kinds[] = {kWhite, kBlack, 0x40102030u};
    return kinds[x];
  });
  // The expected channels fit c / 2 + 56: 255 gives 127 + 56 = 183, 0 gives 56 and 0x20 gives 16 +
  // 56 = 0x48. White therefore gets darker. A null source gives a null image.
  Ref<Image> light = CardSprite::makeHighlight(src.get());
  EXPECT_EQ(pixel(light.get(), 0, 0), 0xFFB7B7B7u) << "white becomes 183";
  EXPECT_EQ(pixel(light.get(), 1, 0), 0xFF383838u) << "black becomes 56";
  EXPECT_EQ(pixel(light.get(), 2, 0), 0x40404850u);
  EXPECT_TRUE(light->hasTransparency());
  EXPECT_FALSE(CardSprite::makeHighlight(nullptr));
}

TEST(CardSpriteTest, TheShadowIsAQuarterOfTheOutlinesAlpha) {
  Ref<Image> faces = strip(14);
  Ref<CardSprite> c = card(faces.get());
  // One alpha per column; divided by 4 and rounded down, 255, 3, 0 and 128 become 63, 0, 0 and 32.
  Ref<Image> face = painted(kW, kH, [](int x, int) {
    const uint32_t alphas[] = {255, 3, 0, 128};
    return alphas[x] << 24 | 0xFFFFFFu;
  });
  c->setFaceImage(face.get());
  c->buildShadow(false);
  Image* mask = c->getShadowMask();
  ASSERT_NE(mask, nullptr);
  EXPECT_EQ(mask->getWidth(), kW);
  EXPECT_TRUE(mask->hasTransparency());
  EXPECT_EQ(pixel(mask, 0, 0), 63u << 24);
  EXPECT_EQ(pixel(mask, 1, 0), 0u);
  EXPECT_EQ(pixel(mask, 2, 0), 0u);
  EXPECT_EQ(pixel(mask, 3, 0), 32u << 24);

  // The checker form uses full alpha where x + y is odd and the outline is not clear. (2, 1) is an
  // odd square, so its zero comes from the outline. The mask is fetched again because a build may
  // replace it.
  c->buildShadow(true);
  EXPECT_EQ(pixel(c->getShadowMask(), 0, 0), 0u) << "even squares of the checker are clear";
  EXPECT_EQ(pixel(c->getShadowMask(), 0, 1), 0xFF000000u);
  EXPECT_EQ(pixel(c->getShadowMask(), 2, 1), 0u) << "no outline, no shadow";

  c->setFaceImage(nullptr);
  c->buildShadow(false);
  EXPECT_EQ(pixel(c->getShadowMask(), 2, 2), 63u << 24) << "from the strip's own top-left cell";
}

TEST(CardSpriteTest, SetShadowGrowsTheSpriteOnlyOnAChange) {
  Ref<Image> big = solid(1000, 400, kRed);
  Ref<CardSprite> c = card(big.get());
  pendingChange(*c);
  c->setShadow(0, 0, 0, 0);
  EXPECT_FALSE(pendingChange(*c));
  c->setShadow(5, 5, 0, 0);
  EXPECT_EQ(c->getWidth(), 76);
  EXPECT_EQ(c->getHeight(), 105);
  EXPECT_TRUE(pendingChange(*c));
  c->setCard(0, 0);
  EXPECT_TRUE(pendingChange(*c)) << "the same card still invalidates";
}

TEST(CardSpriteTest, DrawsTheCellOfItsCardFromTheStrip) {
  Ref<Image> faces = strip(14);
  struct Case {
    int row, column;
  };
  for (const Case& k : {Case{2, 3}, Case{0, 0}, Case{3, 13}}) {
    Ref<CardSprite> c = card(faces.get());
    c->setCard(k.row, k.column);
    Ref<Image> canvas = drawn(*c);
    // The 4 x 5 card at (1, 1) covers x 1 to 4 and y 1 to 5, so (4, 5) is its last pixel and the
    // next two points lie just outside.
    EXPECT_EQ(pixel(canvas.get(), 1, 1), cellColour(k.column, k.row)) << k.row << "," << k.column;
    EXPECT_EQ(pixel(canvas.get(), 4, 5), cellColour(k.column, k.row));
    EXPECT_EQ(pixel(canvas.get(), 5, 5), kBlack) << "clipped to one card";
    EXPECT_EQ(pixel(canvas.get(), 4, 6), kBlack);
  }
}

TEST(CardSpriteTest, ABackImageHoldsTheBacksAndTheFaceBaseLiesUnderTheFaces) {
  Ref<Image> faces = strip(13);
  Ref<Image> backs =
      painted(kW, 5 * kH, [](int, int y) { return 0xFF110000u | static_cast<uint32_t>(y / kH); });
  // A face cell with a transparent corner shows the face base there.
  faces->getPixels()[0] = 0;
  Ref<Image> face = solid(kW, kH, kWhite);
  Ref<CardSprite> c = card(faces.get());
  c->setBackImage(backs.get());
  c->setFaceImage(face.get());

  // Column 0 means the back, and the row then picks the colour scheme, so row 4 is valid here
  // although the faces have rows 0 to 3.
  c->setCard(4, 0);
  Ref<Image> canvas = drawn(*c);
  EXPECT_EQ(pixel(canvas.get(), 2, 2), 0xFF110004u) << "the back of the fifth colour scheme";

  // Column 0 is taken by the backs, so column 1 reads the strip's column 0, whose first pixel was
  // cleared above.
  c->setCard(0, 1);
  canvas = drawn(*c);
  EXPECT_EQ(pixel(canvas.get(), 1, 1), kWhite) << "the face base through the strip's hole";
  EXPECT_EQ(pixel(canvas.get(), 2, 1), cellColour(0, 0)) << "ace of the first row is the strip's column 0";
}

TEST(CardSpriteTest, HighlightedCardsDrawFromTheLightenedImages) {
  Ref<Image> faces = painted(14 * kW, 4 * kH, [](int, int) { return kBlack; });
  Ref<CardSprite> c = card(faces.get());
  c->setCard(1, 5);
  // No buildHighlights call is needed before this; the lightened image is made on demand.
  c->setHighlighted(true);
  Ref<Image> canvas = drawn(*c);
  EXPECT_EQ(pixel(canvas.get(), 2, 2), 0xFF383838u);
  c->setHighlighted(false);
  canvas = drawn(*c);
  EXPECT_EQ(pixel(canvas.get(), 2, 2), kBlack);
}

TEST(CardSpriteTest, TheShadowFallsBelowAndRightAndCanBeCut) {
  Ref<Image> faces = strip(14);
  Ref<CardSprite> c = card(faces.get());
  c->buildShadow(false);  // alpha 63 from opaque cells
  c->setShadow(2, 2, 0, 0);
  c->setLocation(1, 1);
  Rectangle dirty;
  c->animate(0, &dirty);
  Ref<Image> canvas = solid(10, 10, kWhite);
  c->paint(graphicsOn(canvas.get()).get());
  // 255 * (256 - (255 * 63 >> 8)) >> 8 = 192: the shadow at half the mask's strength.
  const uint32_t shade = 0xFF000000u | 192u << 16 | 192u << 8 | 192u;
  // The shadow is the card's area moved by (2, 2): x 3 to 6 and y 3 to 7. (6, 7) is its last
  // corner, and (3, 3) lies under the card as well.
  EXPECT_EQ(pixel(canvas.get(), 6, 7), shade);
  EXPECT_EQ(pixel(canvas.get(), 3, 3), cellColour(0, 0)) << "the card lies over its shadow";
  EXPECT_EQ(pixel(canvas.get(), 7, 7), kWhite);

  // The sprite's top is at y 1, so its rows 3 and 4 are canvas rows 4 and 5. Column 6 is right of
  // the card, where the shadow shows alone.
  c->setShadow(2, 2, 1, 2);  // rows 3..4 of 0..6 stay
  canvas = solid(10, 10, kWhite);
  c->paint(graphicsOn(canvas.get()).get());
  EXPECT_EQ(pixel(canvas.get(), 6, 3), kWhite) << "cut at the top";
  EXPECT_EQ(pixel(canvas.get(), 6, 4), shade);
  EXPECT_EQ(pixel(canvas.get(), 6, 5), shade);
  EXPECT_EQ(pixel(canvas.get(), 6, 6), kWhite) << "cut at the bottom";
}

TEST(CardSpriteTest, ACloneSharesTheImagesButNotTheCard) {
  Ref<Image> faces = strip(14);
  Ref<CardSprite> c = card(faces.get());
  c->buildShadow(false);
  // Row, column and pile are set to nonzero values, so a clone that copied them would fail the
  // zero checks below.
  c->setCard(2, 7);
  c->setHighlighted(true);
  c->setPlace(3, 4);
  Ref<Sprite> copy = c->clone();
  auto* k = cast<CardSprite>(copy.get());
  ASSERT_NE(k, nullptr);
  EXPECT_FALSE(k->isHighlighted());
  EXPECT_EQ(k->getRow(), 0);
  EXPECT_EQ(k->getColumn(), 0);
  EXPECT_EQ(k->getPile(), 0);
  EXPECT_EQ(k->getShadowMask(), c->getShadowMask());
  EXPECT_EQ(k->getCardWidth(), kW);
}

// A card that shows which lightened strip it paints from.
struct LightProbe : CardSprite {
  // A plain pointer lets the tests compare identity: equal means one shared strip, null means none
  // made yet.
  Image* lightStrip() const { return m_pLightStrip.get(); }
  void copyCard(CardSprite* to) { copyCardTo(to); }
};

TEST(CardSpriteTest, TheLightenedImagesAreMadeOnTheFirstHighlightAndSharedByTheCopies) {
  Ref<Image> faces = strip(14);
  Ref<LightProbe> a = make<LightProbe>();
  a->setImage(faces.get());
  a->buildHighlights();
  Ref<LightProbe> b = make<LightProbe>();
  // The copy comes after buildHighlights, so both cards can find the same lightened strip later.
  // Whichever is highlighted first makes it; the other keeps null until its own highlight and then
  // takes the existing one.
  a->copyCard(b.get());
  EXPECT_EQ(a->lightStrip(), nullptr) << "nothing lightened before a highlight";
  EXPECT_EQ(b->lightStrip(), nullptr);
  b->setHighlighted(true);
  ASSERT_NE(b->lightStrip(), nullptr);
  EXPECT_EQ(a->lightStrip(), nullptr);
  a->setHighlighted(true);
  EXPECT_EQ(a->lightStrip(), b->lightStrip()) << "one lightened strip for the deck";
  EXPECT_EQ(pixel(drawn(*a).get(), 2, 2), pixel(drawn(*b).get(), 2, 2));
  EXPECT_NE(pixel(drawn(*a).get(), 2, 2), cellColour(0, 0));

  Ref<Image> other = strip(14);
  a->setImage(other.get());  // a new strip: the next highlight lightens it
  a->setHighlighted(true);
  ASSERT_NE(a->lightStrip(), nullptr);
  EXPECT_NE(a->lightStrip(), b->lightStrip());
}

// The deck: a 10 x 4 picture, a two-frame deal animation of 20 x 8 and five 6 x 2 schemes.
struct Deck {
  Ref<Image> picture = solid(10, 4, kRed);
  Ref<Image> deal = painted(20, 16, [](int, int y) { return y < 8 ? kGreen : kBlue; });
  Ref<Image> schemes =
      painted(6, 10, [](int, int y) { return 0xFF000000u | static_cast<uint32_t>(y / 2 + 1); });
  ObjectArray images{5};
  // Starts past two unused slots to show that the constructor reads from the given index and moves
  // it on by three, to 5.
  int index = 2;
  Ref<DeckSprite> sprite;
  Deck() {
    images[2] = picture.get();
    images[3] = deal.get();
    images[4] = schemes.get();
    // Made in the body because the array must hold the pictures before the sprite reads them.
    sprite = make<DeckSprite>(images, &index);
  }
};

TEST(DeckSpriteTest, TakesThreeImagesAndMeasuresTheDeal) {
  Deck d;
  EXPECT_EQ(d.index, 5);
  // The deal animation starts 89 pixels from the left and is 20 wide; its 16 rows hold two frames,
  // so the height is 8.
  EXPECT_EQ(d.sprite->getWidth(), 20 + 89);
  EXPECT_EQ(d.sprite->getHeight(), 8);
  EXPECT_EQ(d.sprite->getVariant(), 1);
  EXPECT_TRUE(d.sprite->instanceOf("CardSprite"));
  // The deck answers to the name CardSprite but not to its own, so a lookup by class name cannot
  // tell it from a card.
  EXPECT_FALSE(d.sprite->instanceOf("DeckSprite"));
  // The schemes picture holds five variants, and 7 wraps round to 7 - 5 = 2.
  d.sprite->setVariant(7);
  EXPECT_EQ(d.sprite->getVariant(), 2);
}

TEST(DeckSpriteTest, PaintsOnlyAboveTheTablesBottomEdge) {
  Deck d;
  // At 440 the first row of the deal is still painted and the rest is cut; at 441 nothing appears,
  // so row 440 is the last one of the table.
  for (int y : {440, 441}) {
    Ref<Image> canvas = solid(640, 480, kBlack);
    d.sprite->setLocation(0, y);
    d.sprite->paint(graphicsOn(canvas.get()).get());
    EXPECT_EQ(pixel(canvas.get(), 90, 440), y == 440 ? kGreen : kBlack) << y;
    EXPECT_EQ(pixel(canvas.get(), 90, 441), kBlack) << "the children are clipped to the table";
  }
  Ref<Image> canvas = solid(640, 480, kBlack);
  d.sprite->setLocation(100, 100);
  d.sprite->paint(graphicsOn(canvas.get()).get());
  EXPECT_EQ(pixel(canvas.get(), 100, 102), kRed);
  // Variant 1 covers rows 2 and 3 of the schemes picture, where y / 2 + 1 is 2.
  EXPECT_EQ(pixel(canvas.get(), 162, 124), 0xFF000002u) << "the scheme picture, frame 1";
  EXPECT_EQ(pixel(canvas.get(), 190, 100), kGreen);
}

TEST(DeckSpriteTest, TheDealAnimationRunsBackwardsTwice) {
  Deck d;
  d.sprite->startAnimation();
  AnimateSprite* deal = d.sprite->getDealAnimation();
  std::vector<int> frames;
  Rectangle dirty;
  // The first call steps back from frame 0 to frame 1, which lasts two calls, and then 0 stays.
  // Ten calls leave room to see that no further run begins.
  for (int n = 0; n < 10; ++n) {
    d.sprite->animate(n, &dirty);
    frames.push_back(deal->getFrame());
  }
  EXPECT_EQ(frames, (std::vector<int>{1, 1, 0, 0, 0, 0, 0, 0, 0, 0}))
      << "from 0 it wraps once, then rests on 0";
  EXPECT_FALSE(deal->isBusy());
}

}  // namespace
