/*
 * Draws playing cards from a shared strip of cells, and the deck as a group of three child
 * sprites. A card's paint() sets clip and origin, then drawCard() lays down the shadow, the face
 * base and the strip, shifted so that the wanted cell shows through a card-sized clip. Copies of a
 * card share its images, shadow mask and highlight holder. Images should be set first, then the
 * shadow mask and highlights built from them, and only then copies made. Methods lock the sprite
 * and call each other, so the lock must be re-entrant.
 */
#include "engine/CardSprite.h"

#include <algorithm>

#include "base/Graphics.h"

namespace lang {
namespace {

// An image or, when highlighted and its lightened copy exists, that copy.
Image* pick(bool light, const Ref<Image>& plain, const Ref<Image>& lightened) {
  return light && lightened ? lightened.get() : plain.get();
}

void drawIf(Graphics* g, Image* img, int x, int y) {
  if (img != nullptr) g->drawImage(img, x, y);
}

}  // namespace

bool CardSprite::instanceOf(const char* className) const {
  return classNameIs(className, CardSprite::className()) || AnimateSprite::instanceOf(className);
}

void CardSprite::setImage(Image* strip) {
  SpriteLock lock(this);
  Sprite::setImage(strip);
  if (strip != nullptr) {
    // This assumes a strip of 14 columns, so with a separate back setBackImage() has to follow. A
    // strip 923 pixels wide gives 65 here and 71 once divided by 13. A null strip leaves the card
    // size alone.
    m_nCardWidth = strip->getWidth() / 14;
    m_nCardHeight = strip->getHeight() / 4;
    m_nWidth = m_nCardWidth;
    m_nHeight = m_nCardHeight;
  }
  // These were derived from the old strip. With the light strip gone, drawCard() falls back to the
  // plain images until setHighlighted(true) takes new copies.
  m_pLightStrip.reset();
  m_pHighlights.reset();
  m_pShadowMask.reset();
}

void CardSprite::setBackImage(Image* back) {
  SpriteLock lock(this);
  m_pBackImage.reset(back);
  if (!m_pImage) return;
  // A separate back takes the place of the strip's back column, which leaves 13 columns.
  m_nCardWidth = m_pImage->getWidth() / (back != nullptr ? 13 : 14);
  m_nWidth = m_nCardWidth;
}

// The shadow mask and lightened copies are not renewed here, so set the face before building them.
void CardSprite::setFaceImage(Image* face) {
  SpriteLock lock(this);
  m_pFaceBase.reset(face);
}

void CardSprite::buildShadow(bool checker) {
  SpriteLock lock(this);
  if (!m_pImage || !m_pImage->isLoaded()) return;
  // The face base gives the card's outline when it has pixels; otherwise the strip's top left cell
  // does.
  Image* source = m_pFaceBase && m_pFaceBase->isLoaded() ? m_pFaceBase.get() : m_pImage.get();
  Ref<Image> mask = make<Image>(m_nCardWidth, m_nCardHeight, 1, false);
  if (!mask->isLoaded()) return;
  const int w = std::min(m_nCardWidth, source->getWidth());
  const int h = std::min(m_nCardHeight, source->getHeight());
  const uint32_t* from = source->getPixels();
  uint32_t* to = mask->getPixels();
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const uint32_t alpha = from[y * source->getWidth() + x] >> 24;
      if (alpha == 0) continue;
      // The shadow is black with only alpha varying. The checker pattern makes alternate pixels
      // fully opaque, whatever the card's alpha there; the other kind keeps a quarter of the
      // alpha, so 255 becomes 63.
      const uint32_t shadow = checker ? ((x + y) % 2 == 1 ? 255u : 0u) : alpha >> 2;
      to[y * m_nCardWidth + x] = shadow << 24;
    }
  }
  mask->setTransparency(true);
  // The mask is stored only when finished, so an early return above keeps the previous one.
  m_pShadowMask = mask;
}

Ref<Image> CardSprite::makeHighlight(Image* source) {
  if (source == nullptr || !source->isLoaded()) return {};
  const int w = source->getWidth();
  const int h = source->getHeight();
  Ref<Image> light = make<Image>(w, h, 1, false);
  if (!light->isLoaded()) return light;
  const uint32_t* from = source->getPixels();
  uint32_t* to = light->getPixels();
  for (int i = 0; i < w * h; ++i) {
    const uint32_t p = from[i];
    // Averaging with 112 narrows the range: 0 becomes 56, 112 stays and 255 becomes 183. Alpha is
    // kept, so the card's outline does not change.
    const uint32_t r = (((p >> 16) & 255) + 112) / 2;
    const uint32_t g = (((p >> 8) & 255) + 112) / 2;
    const uint32_t b = ((p & 255) + 112) / 2;
    to[i] = (p & 0xFF000000u) | r << 16 | g << 8 | b;
  }
  light->setTransparency(true);
  return light;
}

// Only prepares the holder; the pixel work waits for the first highlight. Call it before copying
// the card, so that the copies share one holder and the lightened images are made once. Clearing
// the old copies makes the next highlight take new ones.
void CardSprite::buildHighlights() {
  SpriteLock lock(this);
  m_pLightStrip.reset();
  m_pLightFaceBase.reset();
  m_pLightBack.reset();
  m_pHighlights = make<CardHighlights>(m_pImage.get(), m_pFaceBase.get(), m_pBackImage.get());
}

void CardSprite::setHighlighted(bool highlighted) {
  SpriteLock lock(this);
  m_bHighlighted = highlighted;
  if (highlighted && !m_pLightStrip) {
    // A card that was given no holder makes its own here.
    if (!m_pHighlights) buildHighlights();
    m_pHighlights->take(&m_pLightStrip, &m_pLightFaceBase, &m_pLightBack);
  }
  invalidate();
}

void CardSprite::setCard(int row, int column) {
  SpriteLock lock(this);
  m_nRow = row;
  m_nColumn = column;
  invalidate();
}

void CardSprite::setShadow(int dx, int dy, int top, int bottom) {
  SpriteLock lock(this);
  if (dx == m_nShadowDx && dy == m_nShadowDy && top == m_nShadowTop && bottom == m_nShadowBottom) return;
  // The area is marked both before and after the size changes, so that the old and the new shadow
  // extent are repainted.
  invalidate();
  m_nWidth = m_nCardWidth + dx;
  m_nHeight = m_nCardHeight + dy;
  m_nShadowDx = dx;
  m_nShadowDy = dy;
  m_nShadowTop = top;
  m_nShadowBottom = bottom;
  invalidate();
}

// Shares the images rather than copying pixels. The row, column, shadow offsets, highlight flag
// and place are not passed on here. Only this sprite's lock is taken, not the target's.
void CardSprite::copyCardTo(CardSprite* target) {
  SpriteLock lock(this);
  Sprite::copyTo(target);
  target->m_nCardWidth = m_nCardWidth;
  target->m_nCardHeight = m_nCardHeight;
  target->m_pShadowMask = m_pShadowMask;
  target->m_pLightStrip = m_pLightStrip;
  target->m_pBackImage = m_pBackImage;
  target->m_pLightBack = m_pLightBack;
  target->m_pFaceBase = m_pFaceBase;
  target->m_pLightFaceBase = m_pLightFaceBase;
  target->m_pHighlights = m_pHighlights;
}

Ref<Sprite> CardSprite::clone() {
  Ref<CardSprite> copy = make<CardSprite>();
  copyCardTo(copy.get());
  return copy;
}

void CardSprite::paint(Graphics* g) {
  SpriteLock lock(this);
  if (!m_pImage || !m_bShown || g == nullptr) return;
  Ref<Graphics> card = g->create();
  // The clip and exclusion are in the parent's coordinates, so they must be applied before the
  // origin moves to the card. The child graphics keeps these changes away from g.
  if (m_pClipRect) card->clipRect(m_pClipRect->x, m_pClipRect->y, m_pClipRect->width, m_pClipRect->height);
  if (m_pExcludeRect) {
    card->excludeClipRect(m_pExcludeRect->x, m_pExcludeRect->y, m_pExcludeRect->width,
                          m_pExcludeRect->height);
  }
  card->translate(m_nX, m_nY);
  drawCard(card.get());
  card->dispose();
}

void CardSprite::drawCard(Graphics* g) {
  SpriteLock lock(this);
  Image* strip = pick(m_bHighlighted, m_pImage, m_pLightStrip);
  Image* face = pick(m_bHighlighted, m_pFaceBase, m_pLightFaceBase);
  Image* back = pick(m_bHighlighted, m_pBackImage, m_pLightBack);

  // The shadow goes first, under the card, and before the card-sized clip below, which would cut
  // off the part that sticks out.
  if (m_pShadowMask && (m_nShadowDx != 0 || m_nShadowDy != 0)) {
    if (m_nShadowTop == 0 && m_nShadowBottom == 0) {
      g->drawImage(m_pShadowMask.get(), m_nShadowDx, m_nShadowDy);
    } else {
      // The trimmed shadow gets its own graphics so that its clip does not narrow the card's. With
      // height 96, top 10 and bottom 6, 80 rows of shadow remain.
      Ref<Graphics> cut = g->create();
      cut->clipRect(m_nShadowDx, m_nShadowDy + m_nShadowTop, m_nCardWidth,
                    m_nCardHeight - m_nShadowTop - m_nShadowBottom);
      cut->drawImage(m_pShadowMask.get(), m_nShadowDx, m_nShadowDy);
      cut->dispose();
    }
  }

  // This clip stays on g after the return, so the caller should pass a graphics it is about to
  // dispose of, as paint() does.
  g->clipRect(0, 0, m_nCardWidth, m_nCardHeight);
  if (m_pBackImage) {
    // With a separate back, column 0 means face down and the row picks one of the backs stacked in
    // that image.
    if (m_nColumn == 0) {
      drawIf(g, back, 0, -m_nRow * m_nCardHeight);
    } else {
      drawIf(g, face, 0, 0);
      // Faces start at column 1 here. For cards of 71 by 96, row 2 and column 3 put the strip at
      // -142, -192.
      drawIf(g, strip, -(m_nColumn - 1) * m_nCardWidth, -m_nRow * m_nCardHeight);
    }
  } else {
    drawIf(g, face, 0, 0);
    drawIf(g, strip, -m_nColumn * m_nCardWidth, -m_nRow * m_nCardHeight);
  }
}

int CardSprite::getCardWidth() const {
  SpriteLock lock(this);
  return m_nCardWidth;
}

int CardSprite::getCardHeight() const {
  SpriteLock lock(this);
  return m_nCardHeight;
}

int CardSprite::getRow() const {
  SpriteLock lock(this);
  return m_nRow;
}

int CardSprite::getColumn() const {
  SpriteLock lock(this);
  return m_nColumn;
}

bool CardSprite::isHighlighted() const {
  SpriteLock lock(this);
  return m_bHighlighted;
}

// The pointer is borrowed; setImage() and buildShadow() can release the mask behind it.
Image* CardSprite::getShadowMask() const {
  SpriteLock lock(this);
  return m_pShadowMask.get();
}

int CardSprite::getPile() const {
  SpriteLock lock(this);
  return m_nPile;
}

int CardSprite::getPosition() const {
  SpriteLock lock(this);
  return m_nPosition;
}

void CardSprite::setPile(int pile) {
  SpriteLock lock(this);
  m_nPile = pile;
}

void CardSprite::setPosition(int position) {
  SpriteLock lock(this);
  m_nPosition = position;
}

void CardSprite::setPlace(int pile, int position) {
  SpriteLock lock(this);
  m_nPile = pile;
  m_nPosition = position;
}

DeckSprite::DeckSprite(const ObjectArray& images, int* index) {
  // A position outside the array gives a null image, so a short list still builds a deck.
  auto imageAt = [&](int i) { return i >= 0 && i < images.length ? cast<Image>(images[i]) : nullptr; };
  const int first = index != nullptr ? *index : 0;
  // The caller's index moves past the three images even when some are missing, ready for the next
  // sprite.
  if (index != nullptr) *index += 3;
  m_pPicture = make<Sprite>();
  m_pPicture->setImage(imageAt(first));
  m_pDeal = make<AnimateSprite>(imageAt(first + 1), 1, 2);
  m_pDeal->setFrame(0);
  m_pSchemes = make<AnimateSprite>(imageAt(first + 2), 1, 5);
  m_pSchemes->setFrame(1);
  m_nWidth = m_pDeal->getWidth() + 89;
  m_nHeight = m_pDeal->getHeight();
  // The table's bottom edge: the deck slides in from below it.
  const Rectangle table(0, 0, 640, 441);
  m_pPicture->setClipRect(&table);
  m_pDeal->setClipRect(&table);
  m_pSchemes->setClipRect(&table);
}

bool DeckSprite::instanceOf(const char* className) const {
  return classNameIs(className, DeckSprite::className()) || AnimateSprite::instanceOf(className);
}

void DeckSprite::paint(Graphics* g) {
  SpriteLock lock(this);
  // From 441 down the deck lies wholly below the clip set on its children, so nothing would show.
  if (!m_bVisible || m_nY > 440 || g == nullptr) return;
  // Children are placed only when the deck has moved, so that painting marks nothing dirty.
  auto place = [](Sprite* s, int x, int y) {
    if (s->getX() != x || s->getY() != y) s->setLocation(x, y);
  };
  place(m_pPicture.get(), m_nX, m_nY + 2);
  m_pPicture->paint(g);
  place(m_pSchemes.get(), m_nX + 62, m_nY + 24);
  m_pSchemes->paint(g);
  place(m_pDeal.get(), m_nX + 90, m_nY);
  m_pDeal->paint(g);
}

bool DeckSprite::animate(int frame, Rectangle* dirty) {
  SpriteLock lock(this);
  bool changed = m_pDeal->animate(frame, dirty);
  // A child is asked only when those before it reported no change, so at most one change among the
  // children is handled per call.
  if (!changed) changed = m_pSchemes->animate(frame, dirty);
  if (!changed) changed = m_pPicture->animate(frame, dirty);
  // The base call stands on the left of || so that it runs even when a child has changed.
  return AnimateSprite::animate(frame, dirty) || changed;
}

void DeckSprite::startAnimation() {
  SpriteLock lock(this);
  m_pDeal->setDelay(2, 0);
  m_pDeal->setFrame(0);
  m_pDeal->setLoops(2);
  m_pDeal->setStep(-1, true);
}

int DeckSprite::getVariant() const {
  SpriteLock lock(this);
  return m_pSchemes->getFrame();
}

void DeckSprite::setVariant(int n) {
  SpriteLock lock(this);
  const int count = m_pSchemes->getFrameCount();
  // The remainder lets callers step past the end: with five cells, 7 gives 2. The test avoids
  // dividing by zero. A negative n would stay negative, so count from 0.
  if (count > 0) m_pSchemes->setFrame(n % count);
}

}  // namespace lang
