/*
 * Makes the lightened copies of a deck's three images once, on demand, and hands the same copies
 * to each caller. The lock covers both the making and the handing out, so two sprites highlighted
 * together cannot make them twice.
 */
#include "engine/CardHighlights.h"

#include "base/SyncLock.h"
#include "engine/CardSprite.h"

namespace lang {

CardHighlights::CardHighlights(Image* strip, Image* face, Image* back) {
  m_pStrip.reset(strip);
  m_pFace.reset(face);
  m_pBack.reset(back);
}

bool CardHighlights::instanceOf(const char* className) const {
  return classNameIs(className, CardHighlights::className()) || Object::instanceOf(className);
}

void CardHighlights::take(Ref<Image>* strip, Ref<Image>* face, Ref<Image>* back) {
  SyncLock lock(this);
  if (!m_bMade) {
    m_pLightStrip = CardSprite::makeHighlight(m_pStrip.get());
    m_pLightFace = CardSprite::makeHighlight(m_pFace.get());
    m_pLightBack = CardSprite::makeHighlight(m_pBack.get());
    // The sources are needed no longer; the sprites keep their own.
    m_pStrip.reset();
    m_pFace.reset();
    m_pBack.reset();
    // Set even when a source was null and gave no copy, so later calls do not try again.
    m_bMade = true;
  }
  *strip = m_pLightStrip;
  *face = m_pLightFace;
  *back = m_pLightBack;
}

}  // namespace lang
