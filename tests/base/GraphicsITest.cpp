/*
 * Draws into small in-memory images and compares the resulting pixels with exact values. A typical
 * test fills an image, takes its drawing surface, sets translation, clip or colour, draws, and
 * then reads the image's own pixel array back. Two routes lead to those pixels: software blending,
 * which passes through the effect scales of the shared helper, and a device context over the same
 * memory, which text and clip exclusions need. Translation and clip have to hold on both routes,
 * and so does the silence after a dispose.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "base/CDC.h"
#include "base/Color.h"
#include "base/Font.h"
#include "base/GraphicsI.h"
#include "base/Ref.h"

using lang::Color;
using lang::GraphicsI;
using lang::Image;
using lang::make;
using lang::Ref;

namespace {

// A w x h image filled with one colour.
Ref<Image> filled(int w, int h, uint32_t argb, bool dib = false) {
  // With `dib` true the image has a bitmap from the start, which lets an opaque image be copied by
  // the device context instead of being blended. The size has to be one that Image accepts,
  // because the fill below writes w * h pixels without checking.
  Ref<Image> img = make<Image>(w, h, 1, dib);
  std::fill_n(img->getPixels(), w * h, argb);
  return img;
}

// One character per pixel: '.' for `background`, '#' for anything else.
std::string picture(Image* img, uint32_t background) {
  // Rows run from the top and are joined by '|', so a 2 x 2 image with only its first pixel
  // changed reads "#.|..". The whole 32-bit value is compared, so a pixel that differs from the
  // background in alpha alone also shows as '#'.
  std::string out;
  for (int y = 0; y < img->getHeight(); ++y) {
    if (y > 0) out += '|';
    for (int x = 0; x < img->getWidth(); ++x) {
      out += img->getPixels()[y * img->getWidth() + x] == background ? '.' : '#';
    }
  }
  return out;
}

// Opaque black, not the 0 that a new image holds, so a pixel wrongly set to see-through black
// still shows up in picture().
constexpr uint32_t kBlack = 0xFF000000;
constexpr uint32_t kWhite = 0xFFFFFFFF;

TEST(GraphicsI, TypeTest) {
  Ref<Image> img = filled(2, 2, kBlack);
  Ref<GraphicsI> g = img->getGraphics();
  EXPECT_TRUE(g->instanceOf("graphicsi"));
  EXPECT_TRUE(g->instanceOf("GraphicsW"));
  EXPECT_TRUE(g->instanceOf("Graphics"));
  EXPECT_EQ(g->getImage(), img.get());
  EXPECT_NE(g->getHelper(), nullptr);
  // The helper is the same object on every call, which is what lets the tests below set an effect
  // through getHelper() and see it in later drawing.
  EXPECT_EQ(g->getHelper(), g->getHelper());
}

TEST(GraphicsI, FillRectStaysInsideImageAndClip) {
  Ref<Image> img = filled(6, 4, kBlack);
  Ref<GraphicsI> g = img->getGraphics();
  // The clip covers columns 1-4 and rows 0-2. It is set before the translation, so it is not moved
  // by it; the fill then starts at (2, 1), and what remains is columns 2-4 of rows 1 and 2.
  g->clipRect(1, 0, 4, 3);
  g->translate(2, 1);
  Color seeThrough;
  seeThrough.value = 0x80102030;  // the colour's own alpha is not used
  g->setColor(seeThrough);
  g->fillRect(0, 0, 10, 10);
  EXPECT_EQ(picture(img.get(), kBlack), "......|..###.|..###.|......");
  EXPECT_EQ(img->getPixels()[6 + 2], 0xFF102030u);

  // A scale of 128 leaves a channel as it is. Red 200 at 256 doubles to 400 and is cut to 255,
  // green 100 at 128 stays 100, and blue 100 at 64 becomes 50, giving 0xFFFF6432.
  g->getHelper()->setColor(128, 256, 128, 64);
  g->setColor(Color(200, 100, 100));
  g->fillRect(-2, -1, 1, 1);  // translated to (0, 0): outside the clip
  EXPECT_EQ(img->getPixels()[0], kBlack);
  g->fillRect(0, 0, 1, 1);
  EXPECT_EQ(img->getPixels()[6 + 2], 0xFFFF6432u) << "channels through the effects' scales";
  g->fillRect(0, 0, 0, 5);  // nothing for an empty rectangle
}

TEST(GraphicsI, PixelsAreTranslatedAndBounded) {
  Ref<Image> img = filled(3, 2, 0xFF204060);
  Ref<GraphicsI> g = img->getGraphics();
  g->translate(1, 1);
  struct Case {
    const char* name;
    int x, y;
    uint32_t argb;
    uint32_t want;  // at image (1, 1)
  };
  // The cases run in order on one pixel: the second expects the colour left by the first, and the
  // third blends over it. Half of white over red 0x11 is about midway between 17 and 255, so 136
  // or 0x88.
  const Case kCases[] = {
      {"opaque stored", 0, 0, 0xFF112233, 0xFF112233},
      {"alpha 0 keeps the channels, opaque", 0, 0, 0x00FFFFFF, 0xFF112233},
      {"half blends", 0, 0, 0x80FFFFFF, 0xFF889099},
  };
  for (const Case& c : kCases) {
    g->setPixel(c.x, c.y, static_cast<int>(c.argb));
    EXPECT_EQ(static_cast<uint32_t>(g->getPixel(0, 0)), c.want) << c.name;
  }
  // Index 4 is image (1, 1) in a row of 3. Even a write that adds no colour makes the stored pixel
  // opaque.
  img->getPixels()[4] = 0x00204060;
  g->setPixel(0, 0, 0x00000000);
  EXPECT_EQ(img->getPixels()[4], 0xFF204060u) << "alpha 0 over a see-through pixel";
  g->setPixel(2, 0, static_cast<int>(kWhite));  // (3, 1): outside
  // This lands on (-1, 1). Without a check on x its index would be 1 * 3 - 1 = 2, a real pixel at
  // the end of the row above, which is why the white pixels of the whole image are counted at the
  // end.
  g->setPixel(-2, 0, static_cast<int>(kWhite));
  EXPECT_EQ(g->getPixel(2, 0), 0);
  EXPECT_EQ(g->getPixel(-2, -2), 0);
  EXPECT_EQ(std::count(img->getPixels(), img->getPixels() + 6, kWhite), 0);
}

TEST(GraphicsI, DrawImageBlendsThroughTheEffects) {
  Ref<Image> target = filled(4, 1, kBlack);
  Ref<Image> sprite = filled(2, 1, 0xFFFFFFFF);
  // The flag sends the sprite through blending although all its pixels are opaque, so the helper's
  // alpha applies to it.
  sprite->setTransparency(true);
  Ref<GraphicsI> g = target->getGraphics();
  g->getHelper()->setAlpha(64);  // a = 127: (255 * 127) >> 8 = 126
  EXPECT_TRUE(g->drawImage(sprite.get(), 1, 0));
  EXPECT_EQ(target->getPixels()[0], kBlack);
  EXPECT_EQ(target->getPixels()[1], 0xFF7E7E7Eu);
  EXPECT_EQ(target->getPixels()[2], 0xFF7E7E7Eu);
  EXPECT_EQ(target->getPixels()[3], kBlack);
  EXPECT_FALSE(g->drawImage(nullptr, 0, 0));
  // An image without pixels is refused like a null one. The temporary lives until the full
  // expression ends, so its raw pointer is valid for the call.
  EXPECT_FALSE(g->drawImage(make<Image>(0, 0, 1, false).get(), 0, 0));
}

TEST(GraphicsI, OpaqueBitmapsAreCopiedStraight) {
  // Both images need a bitmap here, since the straight copy runs from one to the other.
  Ref<Image> target = filled(4, 2, kBlack, true);
  Ref<Image> opaque = filled(2, 2, 0xFF336699, true);
  Ref<GraphicsI> g = target->getGraphics();
  g->getHelper()->setAlpha(0);  // the straight copy ignores the effects
  g->translate(1, 0);
  EXPECT_TRUE(g->drawImage(opaque.get(), 0, 0));
  EXPECT_EQ(picture(target.get(), kBlack), ".##.|.##.");

  // Without bitmaps the same image takes the blending road, where alpha 0 draws nothing.
  Ref<Image> plain = filled(4, 2, kBlack);
  Ref<GraphicsI> h = plain->getGraphics();
  h->getHelper()->setAlpha(0);
  h->drawImage(filled(2, 2, 0xFF336699).get(), 0, 0);
  EXPECT_EQ(picture(plain.get(), kBlack), "....|....");
}

TEST(GraphicsI, ExcludedRectangleIsDrawnAround) {
  Ref<Image> target = filled(4, 3, kBlack);
  Ref<Image> sprite = filled(4, 3, kWhite);
  sprite->setTransparency(true);
  Ref<GraphicsI> g = target->getGraphics();
  // The hole is columns 1-2 of row 1. The sprite is as large as the target, so every other pixel
  // has to turn white.
  g->excludeClipRect(1, 1, 2, 1);
  EXPECT_NE(g->getDC(), nullptr) << "an exclusion needs the device context";
  g->drawImage(sprite.get(), 0, 0);
  EXPECT_EQ(picture(target.get(), kBlack), "####|#..#|####");
}

TEST(GraphicsI, ClipRectLimitsDrawingWithAndWithoutContext) {
  for (bool withContext : {false, true}) {
    Ref<Image> target = filled(4, 2, kBlack);
    Ref<Image> sprite = filled(4, 2, kWhite);
    sprite->setTransparency(true);
    Ref<GraphicsI> g = target->getGraphics();
    // Taking the context before clipRect makes the clip go to a surface that already has one; the
    // other pass clips without it. Bounds and pixels must come out the same.
    if (withContext) g->prepare();
    g->clipRect(1, 0, 2, 1);
    const lang::Rectangle bounds = g->getClipBounds();
    EXPECT_EQ(bounds.x, 1);
    EXPECT_EQ(bounds.width, 2);
    EXPECT_EQ(bounds.height, 1);
    g->drawImage(sprite.get(), 0, 0);
    EXPECT_EQ(picture(target.get(), kBlack), ".##.|....") << withContext;
  }
}

TEST(GraphicsI, TransparentTargetKeepsSoftPixels) {
  Ref<Image> target = make<Image>(2, 1, 1, false);  // transparent black
  target->setTransparency(true);
  Ref<Image> sprite = filled(2, 1, 0x80FF0000);
  sprite->setTransparency(true);
  target->getGraphics()->drawImage(sprite.get(), 0, 0);
  // The soft pixel arrives unchanged, alpha included. Blending it with the black underneath would
  // have roughly halved the red and lost the 0x80.
  EXPECT_EQ(target->getPixels()[0], 0x80FF0000u);
}

TEST(GraphicsI, ShadowDarkensUnderTheImage) {
  Ref<Image> target = filled(3, 1, 0xFF808080);
  Ref<Image> sprite = filled(1, 1, kWhite);
  Ref<GraphicsI> g = target->getGraphics();
  g->translate(1, 0);
  EXPECT_TRUE(g->drawShadow(sprite.get(), 0, 0));
  // The grey drops from 0x80 to 0x40, half its value. The sprite is white, so its own colour
  // plainly does not reach the target.
  EXPECT_EQ(target->getPixels()[1], 0xFF404040u);
  EXPECT_EQ(target->getPixels()[0], 0xFF808080u);
}

TEST(GraphicsI, CreateSharesImageEffectsTranslationAndClip) {
  Ref<Image> target = filled(4, 2, kBlack);
  Ref<GraphicsI> g = target->getGraphics();
  g->translate(1, 1);
  // The clip is given in translated coordinates: (-1, -1) moves to (0, 0), and the height of 5 is
  // more than the 2 rows there are.
  g->clipRect(-1, -1, 3, 5);  // image columns 0-2
  // The context has to exist before create() for the child to be compared on sharing it.
  g->prepare();
  Ref<lang::Graphics> child = g->create();
  EXPECT_EQ(child->getHelper(), g->getHelper());
  EXPECT_EQ(child->getDC(), g->getDC());
  int tx = 0, ty = 0;
  child->getTranslate(&tx, &ty);
  EXPECT_EQ(tx, 1);
  EXPECT_EQ(ty, 1);
  child->setColor(Color(255, 255, 255));
  // After translation this covers the whole image, so the blank last column can only come from the
  // inherited clip.
  child->fillRect(-1, -1, 9, 9);
  EXPECT_EQ(picture(target.get(), kBlack), "###.|###.");
  // The child shares the parent's context, so disposing it must not take that context away from
  // the parent.
  child->dispose();
  g->fillRect(0, 0, 1, 1);  // the parent still draws
}

TEST(GraphicsI, TextDrawsIntoThePixels) {
  Ref<Image> target = filled(60, 20, kBlack);
  Ref<GraphicsI> g = target->getGraphics();
  Ref<lang::Font> font = make<lang::Font>("Arial", lang::Font::BOLD, 14);
  g->setFont(font.get());
  g->setColor(Color(255, 255, 255));
  g->drawString(lang::String("Ace"), 2, 15);
  const uint32_t* px = target->getPixels();
  // Glyph shapes depend on the font, so only a lower bound is checked. Soft edge pixels count too,
  // as anything but kBlack is taken as drawn.
  EXPECT_GT(60 * 20 - std::count(px, px + 60 * 20, kBlack), 20) << "glyph pixels were drawn";
  EXPECT_NE(g->getDC(), nullptr);
  EXPECT_EQ(target->getDC(), g->getDC()) << "the image's own memory context";
}

TEST(GraphicsI, NothingIsDrawnAfterDispose) {
  Ref<Image> target = filled(60, 20, kBlack, true);
  Ref<Image> opaque = filled(4, 4, kWhite, true);  // copied straight by the context
  Ref<Image> seeThrough = filled(4, 4, kWhite);
  seeThrough->setTransparency(true);  // blended in software
  Ref<lang::Font> font = make<lang::Font>("Arial", lang::Font::BOLD, 14);
  int curve[] = {0, 0, 50, 10, 59, 19};
  struct Road {
    const char* name;
    std::function<void(GraphicsI*)> draw;
  };
  // The entries cover the context, software and single-pixel routes, because each has to notice
  // the dispose for itself. The lambdas hold references to the font's neighbours above, which must
  // outlive the loop.
  const Road kRoads[] = {
      {"text", [&](GraphicsI* g) { g->drawString(lang::String("Ace"), 2, 15); }},
      {"curve", [&](GraphicsI* g) { g->drawCurve(curve, 3, 0, 0, 1); }},
      {"filled curve", [&](GraphicsI* g) { g->fillCurve(curve, 3, 1); }},
      {"filled rectangle", [&](GraphicsI* g) { g->fillRect(0, 0, 60, 20); }},
      {"pixel", [&](GraphicsI* g) { g->setPixel(3, 3, static_cast<int>(kWhite)); }},
      {"opaque image", [&](GraphicsI* g) { g->drawImage(opaque.get(), 5, 5); }},
      {"transparent image", [&](GraphicsI* g) { g->drawImage(seeThrough.get(), 5, 5); }},
      {"shadow", [&](GraphicsI* g) { g->drawShadow(opaque.get(), 5, 5); }},
  };
  for (const Road& road : kRoads) {
    std::fill_n(target->getPixels(), 60 * 20, kBlack);
    Ref<GraphicsI> g = target->getGraphics();
    g->setFont(font.get());  // the image's context is taken before the dispose
    g->setColor(Color(255, 255, 255));
    g->dispose();
    road.draw(g.get());
    // A child made from a disposed surface must be just as dead, and must not bring the context
    // back. The cast two lines down relies on GraphicsI::create returning a GraphicsI.
    Ref<lang::Graphics> child = g->create();
    child->setColor(Color(255, 255, 255));
    road.draw(static_cast<GraphicsI*>(child.get()));
    EXPECT_EQ(picture(target.get(), kBlack), picture(filled(60, 20, kBlack).get(), kBlack)) << road.name;
    EXPECT_EQ(g->getDC(), nullptr) << road.name << ": the context is not taken again";
  }
}

TEST(GraphicsI, ImageContextKeepsPixelsInPlace) {
  Ref<Image> img = make<Image>(10, 5, 1, false);
  const uint32_t* before = img->getPixels();
  // Asking for the context turns a plain image into one with a bitmap. The pixel address must not
  // change, or pointers taken earlier would dangle.
  lang::CDC* dc = img->getDC();
  ASSERT_NE(dc, nullptr);
  EXPECT_TRUE(img->hasBitmap());
  EXPECT_EQ(img->getPixels(), before);
  EXPECT_EQ(std::count(before, before + 50, 0u), 50);
  EXPECT_EQ(img->getDC(), dc) << "made once";
  EXPECT_EQ(img->selectInto(nullptr), dc);
  // Unloading drops the bitmap and the pixels, so `before` and `dc` must not be used after this
  // line.
  img->unload();
  EXPECT_FALSE(img->hasBitmap());
  EXPECT_EQ(make<Image>(0, 0, 1, false)->getDC(), nullptr);
}

}  // namespace
