/*
 * Shows one line of text with an optional shadow or box behind it and a blinking caret. Setting
 * the text measures it and calls render, which draws the glyphs into an image when smoothing and
 * shadow are both off and the font supplies them; paint then draws that image. Without an image,
 * paint draws the string itself through the Graphics each time. leftEdge and getBounds work out
 * the area from the alignment and from the location, which lies near the bottom of the line.
 */
#include "engine/TextSprite.h"

#include "base/Graphics.h"
#include "base/Image.h"
#include "base/SyncLock.h"
#include "base/Toolkit.h"
#include "platform/FontFace.h"

namespace lang {

// Smoothing is read once, here; a later change of the setting does not reach this sprite. Without
// a font there are no metrics, and a text measures 4 by 2.
TextSprite::TextSprite(Font* font, const Color& foreground, const Color& background, bool shadow, bool box)
    : m_pFont(font),
      m_foreground(foreground),
      m_background(background),
      m_bShadow(shadow),
      m_bBox(box),
      m_bFontSmoothing(Toolkit::isFontSmoothing()) {
  if (m_pFont) m_pMetrics = m_pFont->getFontMetrics();
}

TextSprite::~TextSprite() = default;

bool TextSprite::instanceOf(const char* className) const {
  return classNameIs(className, TextSprite::className()) || Sprite::instanceOf(className);
}

void TextSprite::setText(const char* text) { setText(String(text != nullptr ? text : "")); }

void TextSprite::setText(const String& text) {
  // A game thread may change the text while the render thread paints it: the sprite's own
  // monitor keeps the image from being replaced under a paint.
  SyncLock lock(this, true);
  invalidate();
  m_text = text;
  // The extra 4 columns make room for the pen, which starts at 2 in render, and for the shadow,
  // which reaches 2 to the right: a text of 50 gets 54.
  m_nWidth = (m_pMetrics ? m_pMetrics->stringWidth(m_text) : 0) + 4;
  m_nHeight = (m_pMetrics ? m_pMetrics->getHeight() : 0) + 2;
  render();
  invalidate();
}

void TextSprite::setEditable(bool editable) {
  SpriteLock lock(this);
  // Before and after: turning the caret off in its visible phase narrows the bounds, and
  // the caret's pixels must still be repainted.
  invalidate();
  m_bCaret = editable;
  m_nCaretWidth = m_pMetrics ? m_pMetrics->stringWidth("|") : 0;
  invalidate();
}

// Other alignment values count as left. At x 100 with a width of 54, CENTER gives 73 and RIGHT
// gives 46.
int TextSprite::leftEdge() const {
  if (m_nAlignment == CENTER) return m_nX - m_nWidth / 2;
  if (m_nAlignment == RIGHT) return m_nX - m_nWidth;
  return m_nX;
}

Rectangle TextSprite::getBounds() {
  SpriteLock lock(this);
  const int width = m_nWidth + (m_bCaret && m_bCaretPhase ? m_nCaretWidth : 0);
  // The top comes out at m_nY less the font height, where drawText puts the image: a font height
  // of 16 makes m_nHeight 18, and at y 100 the top is 100 - 18 + 2 = 84.
  m_bounds.setBounds(leftEdge(), m_nY - m_nHeight + 2, width, m_nHeight);
  return m_bounds;
}

bool TextSprite::animate(int frame, Rectangle* dirty) {
  SpriteLock lock(this);
  // The caret flips on frames 0, 20, 40 and so on. This runs before Sprite::animate, so the area
  // goes out in the same frame.
  if (m_bCaret && frame % 20 == 0) {
    invalidate();
    m_bCaretPhase = !m_bCaretPhase;
    invalidate();
  }
  return Sprite::animate(frame, dirty);
}

void TextSprite::render() {
  SpriteLock lock(this);
  if (m_bFontSmoothing || m_bShadow || m_text.length() == 0 || !m_pFont || !m_pMetrics) return;
  const plat::FontFace* face = m_pFont->getHandle();
  if (face == nullptr) return;
  const int width = m_nWidth;
  const int height = m_nHeight;

  Ref<Image> target;
  if (m_pImage && m_pImage->isLoaded() && m_pImage->getWidth() == width && m_pImage->getHeight() == height) {
    target = m_pImage;
  } else {
    target = make<Image>(width, height, 1, false);
    if (!target->isLoaded()) return;
    target->setTransparency(true);
  }
  uint32_t* pixels = target->getPixels();
  const uint32_t colour = m_foreground.value & 0x00FFFFFFu;
  // The pixels start fully transparent but already in the text colour; the glyphs then only add
  // alpha.
  for (int i = 0; i < width * height; ++i) pixels[i] = colour;

  const int ascent = m_pMetrics->getAscent();
  int pen = 2;
  plat::GlyphGray64 glyph;
  for (int i = 0; i < m_text.length(); ++i) {
    const unsigned char c = static_cast<unsigned char>(m_text.c_str()[i]);
    // Without the glyph the image would be half drawn: keep what the sprite showed before.
    if (!face->glyphGray64(c, glyph)) return;
    // Glyph rows are padded to a multiple of 4 bytes: a width of 5 takes 8.
    const int pitch = (glyph.blackBoxX + 3) & ~3;
    const bool drawable = c > 32 && glyph.blackBoxX > 0 && glyph.blackBoxY > 0 &&
                          glyph.rows.size() >= static_cast<size_t>(pitch) * glyph.blackBoxY;
    if (drawable) {
      const int left = pen + glyph.originX;
      const int top = ascent - glyph.originY;
      for (int gy = 0; gy < glyph.blackBoxY; ++gy) {
        const int py = top + gy;
        if (py < 0 || py >= height) continue;
        uint32_t* row = pixels + static_cast<size_t>(py) * width;
        const uint8_t* levels = glyph.rows.data() + static_cast<size_t>(gy) * pitch;
        // A glyph that starts left of the image is cut: with left at -2 it begins at gx 2, which
        // lands in column 0.
        for (int gx = left < 0 ? -left : 0; gx < glyph.blackBoxX && left + gx < width; ++gx) {
          const int v = levels[gx] > 64 ? 64 : levels[gx];
          // Grey level v becomes alpha 4 * v - 1: 64 gives 255 and 1 gives 3, while 0 is skipped
          // because it would give -1. The OR keeps overlapping glyphs at least as opaque as either
          // alone.
          if (v > 0) row[left + gx] |= static_cast<uint32_t>(4 * v - 1) << 24;
        }
      }
    }
    pen += glyph.cellIncX;
  }
  if (target.get() != m_pImage.get()) replaceImage(target.get());
}

void TextSprite::drawText(Graphics* g, const String& text) {
  SpriteLock lock(this);
  if (g == nullptr || !m_bShown) return;
  const int left = leftEdge();
  const int descent = m_pMetrics ? m_pMetrics->getDescent() : 0;
  const int fontHeight = m_pMetrics ? m_pMetrics->getHeight() : 0;
  g->setFont(m_pFont.get());
  const Rectangle bounds = TextSprite::getBounds();
  const bool rendered = m_pImage && m_pImage->isLoaded();
  if (text.length() > 0 && !rendered) {
    g->setColor(m_background);
    if (m_bShadow) {
      // Four copies in the background colour at offsets 0 and 2 surround the text itself, which is
      // drawn at offset 1.
      g->drawString(text, left + 2, m_nY - descent + 2);
      g->drawString(text, left, m_nY - descent + 2);
      g->drawString(text, left + 2, m_nY - descent);
      g->drawString(text, left, m_nY - descent);
    } else if (m_bBox) {
      g->fillRect(bounds.x, bounds.y, bounds.width, bounds.height);
    }
    g->setColor(m_foreground);
    g->drawString(text, left + 1, m_nY - descent + 1);
  } else if (text.length() > 0) {
    if (m_bBox) {
      g->setColor(m_background);
      g->fillRect(bounds.x, bounds.y, bounds.width, bounds.height);
    }
    drawWithEffects(g, m_pImage.get(), left, m_nY - fontHeight);
  }
  if (m_bCaret && m_bCaretPhase) {
    g->setColor(m_foreground);
    g->drawString("|", left + m_nWidth - 3, m_nY - descent);
  }
}

void TextSprite::paint(Graphics* g) {
  SpriteLock lock(this);
  drawText(g, m_text);
}

String TextSprite::getText() const {
  SpriteLock lock(this);
  return m_text;
}

bool TextSprite::isEditable() const {
  SpriteLock lock(this);
  return m_bCaret;
}

void TextSprite::setAlignment(int alignment) {
  SpriteLock lock(this);
  m_nAlignment = alignment;
}

int TextSprite::getAlignment() const {
  SpriteLock lock(this);
  return m_nAlignment;
}

bool TextSprite::isCaretVisible() const {
  SpriteLock lock(this);
  return m_bCaretPhase;
}

// Lets go of the image instead of unloading it; until it is rendered again, drawText draws the
// string directly.
void TextSprite::unloadImage() {
  SyncLock lock(this, true);
  m_pImage.reset();
}

void TextSprite::reloadImage() {
  SyncLock lock(this, true);
  if (!m_pImage) render();
}

}  // namespace lang
