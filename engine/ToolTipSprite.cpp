/*
 * Paints a line of text in a bordered box standing above the sprite's position. The base class
 * holds the text, font, colours and image; getBounds and drawToolTip must use the same outer
 * rectangle, or the bounds would no longer cover the border.
 */
#include "engine/ToolTipSprite.h"

#include "base/Graphics.h"
#include "base/Image.h"
#include "base/SyncLock.h"

namespace lang {

ToolTipSprite::ToolTipSprite(const String& text, Font* font)
    : TextSprite(font, Color::black, Color::yellow, false, true) {
  setText(text);
}

ToolTipSprite::~ToolTipSprite() = default;

bool ToolTipSprite::instanceOf(const char* className) const {
  return classNameIs(className, ToolTipSprite::className()) || TextSprite::instanceOf(className);
}

Rectangle ToolTipSprite::getBounds() {
  SpriteLock lock(this);
  m_bounds.setBounds(leftEdge() - 2, m_nY - m_nHeight - 2, m_nWidth + 4, m_nHeight + 4);
  return m_bounds;
}

void ToolTipSprite::paint(Graphics* g) { drawToolTip(g); }

void ToolTipSprite::drawToolTip(Graphics* g) {
  SpriteLock lock(this);
  if (g == nullptr || !m_bShown) return;
  if (m_text.length() == 0) return;
  Ref<Graphics> copy = g->create();
  if (!copy) return;
  const int left = leftEdge();
  copy->setColor(m_foreground);
  // The border is what the second, smaller fill leaves uncovered: a 40 by 12 text gets fills of 44
  // by 16 and 42 by 14, one pixel apart on each side.
  copy->fillRect(left - 2, m_nY - m_nHeight - 2, m_nWidth + 4, m_nHeight + 4);
  copy->setColor(m_background);
  copy->fillRect(left - 1, m_nY - m_nHeight - 1, m_nWidth + 2, m_nHeight + 2);
  if (m_pImage && m_pImage->isLoaded()) {
    drawWithEffects(copy.get(), m_pImage.get(), left, m_nY - (m_pMetrics ? m_pMetrics->getHeight() : 0));
  } else {
    copy->setFont(m_pFont.get());
    copy->setColor(m_foreground);
    copy->drawString(m_text, left + 1, m_nY - (m_pMetrics ? m_pMetrics->getDescent() : 0) + 1);
  }
  copy->dispose();
}

}  // namespace lang
