// Text and tool-tip sprites: extents, alignment, the caret's blink, the rendered
// anti-aliased image and what a paint leaves on a back buffer.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <thread>

#include "base/Color.h"
#include "base/Font.h"
#include "base/FontMetrics.h"
#include "base/GraphicsI.h"
#include "base/Image.h"
#include "base/Rectangle.h"
#include "base/Ref.h"
#include "engine/TextSprite.h"
#include "engine/ToolTipSprite.h"

namespace {

using lang::Color;
using lang::Font;
using lang::Image;
using lang::make;
using lang::Rectangle;
using lang::Ref;
using lang::TextSprite;
using lang::ToolTipSprite;

constexpr uint32_t kWhite = 0xFFFFFFFFu;

// Expected extents are taken from this font's own metrics, as they can differ between systems.
Ref<Font> arial(int size = 14, int style = Font::PLAIN) { return make<Font>("Arial", style, size); }

Ref<Image> canvasOf(int w, int h, uint32_t argb) {
  Ref<Image> img = make<Image>(w, h, 1, false);
  std::fill(img->getPixels(), img->getPixels() + w * h, argb);
  return img;
}

// Rows lie one after another. x and y are not checked and have to be inside the image.
uint32_t at(Image* img, int x, int y) { return img->getPixels()[y * img->getWidth() + x]; }

// Pixels in r (cut to the image) whose red, green and blue are all below 100.
int darkPixels(Image* img, Rectangle r) {
  int n = 0;
  for (int y = std::max(r.y, 0); y < std::min(r.y + r.height, img->getHeight()); ++y)
    for (int x = std::max(r.x, 0); x < std::min(r.x + r.width, img->getWidth()); ++x) {
      // On white, black ink counts from about 61 percent coverage: 255 * 0.39 is just under 100.
      // Yellow is not dark, since its red and green are high.
      const uint32_t p = at(img, x, y);
      if (((p >> 16) & 0xFF) < 100 && ((p >> 8) & 0xFF) < 100 && (p & 0xFF) < 100) ++n;
    }
  return n;
}

// Frames until the render thread's tick collects the sprite's dirty area.
Rectangle collect(lang::Sprite* s, int frame = 1) {
  // The default frame of 1 stays clear of the multiples of 20, on which a caret changes phase.
  Rectangle dirty;
  s->animate(frame, &dirty);
  return dirty;
}

TEST(TextSprite, ExtentFollowsTheFontAndTheText) {
  Ref<Font> font = arial();
  Ref<lang::FontMetrics> fm = font->getFontMetrics();
  Ref<TextSprite> s = make<TextSprite>(font.get(), Color::black, Color::white, false, false);
  s->setText("Score 1,250");
  // The box adds two pixels on the left and on the right of the text, and two rows in all.
  EXPECT_EQ(s->getWidth(), fm->stringWidth("Score 1,250") + 4);
  EXPECT_EQ(s->getHeight(), fm->getHeight() + 2);
  // A longer text is wider; the height does not change.
  const int narrow = s->getWidth();
  s->setText(lang::String("Score 1,250,000"));
  EXPECT_GT(s->getWidth(), narrow);
  EXPECT_EQ(s->getHeight(), fm->getHeight() + 2);
}

TEST(TextSprite, AlignmentPlacesTheBoxOnItsPoint) {
  Ref<Font> font = arial();
  Ref<TextSprite> s = make<TextSprite>(font.get(), Color::black, Color::white, false, false);
  s->setText("Canfield");
  s->setLocation(200, 100);
  const int w = s->getWidth();
  const int h = s->getHeight();
  struct Case {
    int alignment;
    int left;
  };
  // The half pixel is dropped when centring: a width of 51 starts at 175.
  const Case kCases[] = {
      {TextSprite::LEFT, 200}, {TextSprite::CENTER, 200 - w / 2}, {TextSprite::RIGHT, 200 - w}};
  for (const Case& c : kCases) {
    s->setAlignment(c.alignment);
    const Rectangle& b = s->getBounds();
    EXPECT_EQ(b.x, c.left) << c.alignment;
    // The point lies near the bottom of the box: a height of 18 gives rows 84 to 101 for y = 100.
    EXPECT_EQ(b.y, 100 - h + 2) << c.alignment;
    EXPECT_EQ(b.width, w) << c.alignment;
    EXPECT_EQ(b.height, h) << c.alignment;
  }
  // Right-aligned, the box ends on the pixel before x.
  s->setAlignment(TextSprite::RIGHT);
  EXPECT_EQ(s->getBounds().x + s->getBounds().width - 1, 199);
}

TEST(TextSprite, CaretBlinksEveryTwentyFramesAndWidensTheBounds) {
  Ref<Font> font = arial();
  Ref<TextSprite> s = make<TextSprite>(font.get(), Color::black, Color::white, false, false);
  s->setText("Name");
  const int plain = s->getBounds().width;
  s->setEditable(true);
  const int caret = font->getFontMetrics()->stringWidth("|");
  // With a caret of no width the comparisons below could not tell the two phases apart.
  ASSERT_GT(caret, 0);
  struct Step {
    int frame;
    bool visible;
  };
  // The phase flips on frames 0, 20, 40...; the frames between change nothing.
  const Step kSteps[] = {{0, true}, {1, true}, {19, true}, {20, false}, {39, false}, {40, true}, {60, false}};
  for (const Step& st : kSteps) {
    collect(s.get(), st.frame);
    EXPECT_EQ(s->isCaretVisible(), st.visible) << "frame " << st.frame;
    EXPECT_EQ(s->getBounds().width, plain + (st.visible ? caret : 0)) << "frame " << st.frame;
  }
  // Without the caret the frames change nothing.
  s->setEditable(false);
  // This frame takes up what switching the caret off left pending. Frame 80 is a multiple of 20
  // and would flip a caret that was still active.
  collect(s.get(), 2);
  EXPECT_FALSE(collect(s.get(), 80).width > 0);
}

TEST(TextSprite, TurningTheCaretOffRepaintsWhereItWas) {
  Ref<Font> font = arial();
  Ref<TextSprite> s = make<TextSprite>(font.get(), Color::black, Color::white, false, false);
  s->setText("Name");
  s->setLocation(50, 50);
  s->setEditable(true);
  collect(s.get(), 0);  // caret visible now
  // A copy, since the sprite's own bounds shrink once the caret is gone.
  const Rectangle withCaret = s->getBounds();
  collect(s.get(), 1);
  s->setEditable(false);
  // Frame 1 flips nothing, so the area comes from setEditable alone. It has to reach over the
  // wider old box, or the caret would stay on the screen.
  const Rectangle dirty = collect(s.get(), 1);
  EXPECT_LE(dirty.x, withCaret.x);
  EXPECT_GE(dirty.x + dirty.width, withCaret.x + withCaret.width);
}

TEST(TextSprite, RendersItsOwnAntiAliasedImage) {
  Ref<Font> font = arial(16);
  Ref<lang::FontMetrics> fm = font->getFontMetrics();
  const Color ink(200, 40, 10);
  Ref<TextSprite> s = make<TextSprite>(font.get(), ink, Color::white, false, false);
  s->setText("Hello");
  Image* img = s->getImage();
  ASSERT_NE(img, nullptr);
  ASSERT_EQ(img->getWidth(), s->getWidth());
  ASSERT_EQ(img->getHeight(), s->getHeight());
  EXPECT_TRUE(img->hasTransparency());
  // The extremes start outside the image on the opposite side, so the first inked pixel replaces
  // them and an image without ink fails the checks below.
  int full = 0, partial = 0, inkLeft = img->getWidth(), inkRight = -1, inkTop = img->getHeight(),
      inkBottom = -1;
  for (int y = 0; y < img->getHeight(); ++y)
    for (int x = 0; x < img->getWidth(); ++x) {
      const uint32_t p = at(img, x, y);
      EXPECT_EQ(p & 0x00FFFFFFu, ink.value & 0x00FFFFFFu)
          << x << "," << y;  // only the alpha carries the glyphs
      const uint32_t a = p >> 24;
      if (a == 255) ++full;
      if (a > 0 && a < 255) ++partial;
      if (a > 0) {
        inkLeft = std::min(inkLeft, x);
        inkRight = std::max(inkRight, x);
        inkTop = std::min(inkTop, y);
        inkBottom = std::max(inkBottom, y);
      }
    }
  EXPECT_GT(full, 20);
  EXPECT_GT(partial, 10);  // anti-aliased edges
  // The ink starts at the 2-pixel margin, fills nearly the text's width and stands on the
  // font's baseline: capitals reach about the ascent above it, nothing hangs below.
  EXPECT_NEAR(inkLeft, 2, 2);
  // With a right margin of 2, the last text column is the width less 3.
  EXPECT_NEAR(inkRight, s->getWidth() - 3, 3);
  EXPECT_NEAR(inkBottom, fm->getAscent() - 1, 1);
  // Tall letters such as H stand about 12 rows high at size 16; the tolerance allows for
  // differences in rasterising.
  EXPECT_NEAR(inkTop, fm->getAscent() - 12, 3);
}

TEST(TextSprite, RerendersIntoItsImageWhenTheSizeStays) {
  Ref<Font> font = arial();
  Ref<TextSprite> s = make<TextSprite>(font.get(), Color::black, Color::white, false, false);
  s->setText("88");
  Image* first = s->getImage();
  ASSERT_NE(first, nullptr);
  s->setText("88");
  EXPECT_EQ(s->getImage(), first);
  s->setText("888888");
  // There is no comparison with first: that image may be gone, and its address may be in use again
  // for the new one.
  EXPECT_NE(s->getImage(), nullptr);
  EXPECT_EQ(s->getImage()->getWidth(), s->getWidth());
}

TEST(TextSprite, NeitherHaloNorEmptyTextIsRendered) {
  Ref<Font> font = arial();
  Ref<TextSprite> halo = make<TextSprite>(font.get(), Color::white, Color::black, true, false);
  halo->setText("Game over");
  // Such a sprite can still be painted: the halo text is drawn at paint time instead of being
  // copied from an image.
  EXPECT_EQ(halo->getImage(), nullptr);
  Ref<TextSprite> empty = make<TextSprite>(font.get(), Color::white, Color::black, false, true);
  empty->setText("");
  EXPECT_EQ(empty->getImage(), nullptr);
  // The margins alone: 0 + 4.
  EXPECT_EQ(empty->getWidth(), 4);
}

TEST(TextSprite, GlyphsPastTheImageEdgesAreCut) {
  // Italic overhangs reach past the last advance; the rendering must stay inside its image.
  Ref<Font> font = arial(20, Font::ITALIC | Font::BOLD);
  Ref<TextSprite> s = make<TextSprite>(font.get(), Color::black, Color::white, false, false);
  s->setText("jfjfWf");
  ASSERT_NE(s->getImage(), nullptr);
  // These bytes are above 0x7F and negative where char is signed, so a glyph lookup by plain char
  // would use a negative index.
  s->setText(lang::String("\xa9 \x80\x81\xff"));
  EXPECT_NE(s->getImage(), nullptr);
}

TEST(TextSprite, PaintsTheBoxAndTheRenderedText) {
  Ref<Font> font = arial();
  Ref<TextSprite> s = make<TextSprite>(font.get(), Color::black, Color::yellow, false, true);
  s->setText("Blitz");
  s->setLocation(10, 30);
  const Rectangle box = s->getBounds();
  Ref<Image> back = canvasOf(120, 50, kWhite);
  s->paint(back->getGraphics().get());
  EXPECT_EQ(at(back.get(), box.x, box.y), Color::yellow.value);
  EXPECT_EQ(at(back.get(), box.x + box.width - 1, box.y + box.height - 1), Color::yellow.value);
  EXPECT_EQ(at(back.get(), box.x + box.width + 1, box.y), kWhite);
  EXPECT_EQ(at(back.get(), box.x, box.y - 1), kWhite);
  EXPECT_GT(darkPixels(back.get(), box), 15);
  EXPECT_EQ(darkPixels(back.get(), {0, 0, 120, box.y}), 0);
}

TEST(TextSprite, WithoutItsImageItDrawsThePlainTextInstead) {
  Ref<Font> font = arial();
  Ref<TextSprite> s = make<TextSprite>(font.get(), Color::black, Color::white, false, false);
  s->setText("Spider");
  s->setLocation(5, 25);
  // From here to reloadImage, paint has no image to copy and draws the text with the font itself.
  s->unloadImage();
  EXPECT_EQ(s->getImage(), nullptr);
  Ref<Image> back = canvasOf(100, 40, kWhite);
  s->paint(back->getGraphics().get());
  const int dark = darkPixels(back.get(), s->getBounds());
  EXPECT_GT(dark, 15);
  s->reloadImage();
  ASSERT_NE(s->getImage(), nullptr);
  // Both roads put about the same ink in the same box.
  Ref<Image> again = canvasOf(100, 40, kWhite);
  s->paint(again->getGraphics().get());
  // The two ways may smooth the edges differently, so the counts only have to be close: 40 dark
  // pixels allow a difference of 25.
  EXPECT_NEAR(darkPixels(again.get(), s->getBounds()), dark, dark / 2 + 5);
}

TEST(TextSprite, HaloSurroundsTheText) {
  Ref<Font> font = arial();
  Ref<TextSprite> s = make<TextSprite>(font.get(), Color::white, Color::black, true, false);
  s->setText("Lucky");
  s->setLocation(10, 30);
  // Middle grey differs from both the white ink and the black halo, so the exact comparisons below
  // count only what the sprite drew.
  Ref<Image> back = canvasOf(120, 50, 0xFF808080u);
  s->paint(back->getGraphics().get());
  int black = 0, white = 0;
  for (int i = 0; i < 120 * 50; ++i) {
    if (back->getPixels()[i] == 0xFF000000u) ++black;
    if (back->getPixels()[i] == kWhite) ++white;
  }
  EXPECT_GT(black, 10);
  EXPECT_GT(white, 5);
}

TEST(TextSprite, HiddenOrEmptyDrawsNothingButTheCaret) {
  Ref<Font> font = arial();
  Ref<TextSprite> s = make<TextSprite>(font.get(), Color::black, Color::white, false, true);
  s->setText("");
  s->setLocation(10, 30);
  Ref<Image> back = canvasOf(60, 40, kWhite);
  s->paint(back->getGraphics().get());
  EXPECT_EQ(darkPixels(back.get(), {0, 0, 60, 40}), 0);
  s->setEditable(true);
  // Frame 0 flips the caret to visible; being editable alone would draw nothing yet.
  collect(s.get(), 0);
  s->paint(back->getGraphics().get());
  EXPECT_GT(darkPixels(back.get(), {0, 0, 60, 40}), 3);  // the caret alone

  Ref<TextSprite> hidden = make<TextSprite>(font.get(), Color::black, Color::white, false, true);
  hidden->setText("Monte");
  hidden->setLocation(10, 30);
  hidden->setVisible(false);
  // Hiding takes effect at a frame; without this one the text would still be painted.
  collect(hidden.get());
  Ref<Image> other = canvasOf(60, 40, kWhite);
  hidden->paint(other->getGraphics().get());
  EXPECT_EQ(darkPixels(other.get(), {0, 0, 60, 40}), 0);
}

TEST(TextSprite, TextChangesWhileTheRenderThreadPaints) {
  Ref<Font> font = arial();
  Ref<TextSprite> s = make<TextSprite>(font.get(), Color::black, Color::yellow, false, true);
  s->setLocation(4, 30);
  s->setText("Time");
  Ref<Image> back = canvasOf(200, 40, kWhite);
  // The two texts differ in width, so the rendered image has to change its size while the main
  // thread, in the role of the render thread, may be painting from it.
  std::thread game([&s] {
    for (int i = 0; i < 300; ++i) s->setText(i % 2 ? "Time 0:59" : "Time 10:00:00");
  });
  for (int i = 0; i < 300; ++i) s->paint(back->getGraphics().get());
  game.join();
  // A fresh canvas, as the old one may bear the marks of both texts. The text that remains is the
  // one for i = 299, "Time 0:59".
  back = canvasOf(200, 40, kWhite);
  s->paint(back->getGraphics().get());
  EXPECT_GT(darkPixels(back.get(), s->getBounds()), 15);
}

TEST(ToolTipSprite, BlackBorderAroundAYellowBox) {
  Ref<Font> font = arial(12, Font::BOLD);
  Ref<ToolTipSprite> tip = make<ToolTipSprite>("Click to compact and deal", font.get());
  EXPECT_TRUE(tip->instanceOf("ToolTipSprite"));
  EXPECT_TRUE(tip->instanceOf("TextSprite"));
  EXPECT_TRUE(tip->instanceOf("Sprite"));
  // The type chain is followed from the derived class to its bases, not the other way.
  EXPECT_FALSE(
      make<TextSprite>(font.get(), Color::black, Color::white, false, false)->instanceOf("ToolTipSprite"));
  tip->setLocation(20, 40);
  const int w = tip->getWidth();
  const int h = tip->getHeight();
  const Rectangle b = tip->getBounds();
  // The bounds exceed the box by two pixels on each side, so with x = 20 they run from 18 up to w
  // + 22, which the canvas width of w + 40 holds.
  EXPECT_EQ(b.x, 18);
  EXPECT_EQ(b.y, 40 - h - 2);
  EXPECT_EQ(b.width, w + 4);
  EXPECT_EQ(b.height, h + 4);

  Ref<Image> back = canvasOf(w + 40, 60, kWhite);
  tip->paint(back->getGraphics().get());
  EXPECT_EQ(at(back.get(), b.x, b.y), 0xFF000000u);
  EXPECT_EQ(at(back.get(), b.x + b.width - 1, b.y + b.height - 1), 0xFF000000u);
  // At the corner the black is one pixel thick and yellow starts right inside it, although the
  // bounds are two pixels wider than the box.
  EXPECT_EQ(at(back.get(), b.x + 1, b.y + 1), Color::yellow.value);
  EXPECT_EQ(at(back.get(), b.x - 1, b.y), kWhite);
  EXPECT_EQ(at(back.get(), b.x + b.width, b.y), kWhite);
  // Leaves out two pixels on each side, so the black border is not counted as text.
  Rectangle inside(b.x + 2, b.y + 2, b.width - 4, b.height - 4);
  EXPECT_GT(darkPixels(back.get(), inside), 40);
}

TEST(ToolTipSprite, EmptyTipDrawsNothingAndFollowsNewText) {
  Ref<Font> font = arial(12, Font::BOLD);
  Ref<ToolTipSprite> tip = make<ToolTipSprite>("", font.get());
  tip->setLocation(20, 40);
  Ref<Image> back = canvasOf(200, 60, kWhite);
  tip->paint(back->getGraphics().get());
  // A black border would count as dark pixels, so zero means that neither border nor text was
  // drawn.
  EXPECT_EQ(darkPixels(back.get(), {0, 0, 200, 60}), 0);
  tip->setText("Remove adjacent pairs before dealing");
  // The new extent is there right after setText, without a frame in between. Where the tip runs
  // past the 200-pixel canvas, darkPixels cuts it.
  EXPECT_GT(tip->getWidth(), 100);
  tip->paint(back->getGraphics().get());
  EXPECT_GT(darkPixels(back.get(), tip->getBounds()), 40);
}

}  // namespace
