/*
 * Draws a playing card turned about its centre and keeps the finished picture, so that later
 * frames only copy it. The setters that change the picture mark it stale; the next animate of a
 * visible card calls render, which looks for an equal picture among those shared with the card's
 * copies and calls draw only when there is none. paint then puts the picture on the screen with
 * the card's alpha. Once rendered, the card's size and bounds are those of the turned picture.
 */
#include "engine/RotateCardSprite.h"

#include "base/Graphics.h"
#include "base/GraphicsI.h"
#include "base/SyncLock.h"
#include "engine/BitmapScaler.h"

namespace lang {

// One lock for all cards: copies share a CardPictures but each has its own monitor, so this keeps
// two of them from searching and filling it at once. Take it after the card's monitor; the reverse
// order could deadlock.
Object gCardLock;

bool RotateCardSprite::instanceOf(const char* className) const {
  return classNameIs(className, RotateCardSprite::className()) || CardSprite::instanceOf(className);
}

void RotateCardSprite::setAngle(int degrees) {
  SpriteLock lock(this);
  m_nAngle = degrees;
  m_bRenderedValid = false;
}

void RotateCardSprite::setTint(int alpha, int, int, int) {
  SpriteLock lock(this);
  // The fade target follows, or the next frame would fade the card straight back to it.
  m_nAlpha = alpha;
  m_nTargetAlpha = alpha;
  invalidate();
}

void RotateCardSprite::setHighlighted(bool highlighted) {
  SpriteLock lock(this);
  // A repeated true still goes through while there is no light strip; other repeats change nothing
  // and keep the picture.
  if (highlighted == m_bHighlighted && (!highlighted || m_pLightStrip)) return;
  CardSprite::setHighlighted(highlighted);
  m_bRenderedValid = false;
}

void RotateCardSprite::setCard(int row, int column) {
  SpriteLock lock(this);
  if (row == m_nRow && column == m_nColumn) return;
  m_nRow = row;
  m_nColumn = column;
  invalidate();
  m_bRenderedValid = false;
}

void RotateCardSprite::setShadow(int dx, int dy, int top, int bottom) {
  SpriteLock lock(this);
  if (dx == m_nShadowDx && dy == m_nShadowDy && top == m_nShadowTop && bottom == m_nShadowBottom) return;
  CardSprite::setShadow(dx, dy, top, bottom);
  m_bRenderedValid = false;
}

// The key under which a picture is shared. Whatever changes the drawn card must be in it, or two
// different cards would show one picture. Alpha is left out because paint applies it.
CardPictures::Look RotateCardSprite::look() const {
  auto pick = [this](const Ref<Image>& plain, const Ref<Image>& light) {
    return m_bHighlighted && light ? light.get() : plain.get();
  };
  CardPictures::Look l;
  l.strip = pick(m_pImage, m_pLightStrip);
  l.face = pick(m_pFaceBase, m_pLightFaceBase);
  l.back = pick(m_pBackImage, m_pLightBack);
  l.shadow = m_pShadowMask.get();
  l.cardWidth = m_nCardWidth;
  l.cardHeight = m_nCardHeight;
  l.row = m_nRow;
  l.column = m_nColumn;
  l.shadowDx = m_nShadowDx;
  l.shadowDy = m_nShadowDy;
  l.shadowTop = m_nShadowTop;
  l.shadowBottom = m_nShadowBottom;
  l.angle = m_nAngle;
  return l;
}

Ref<Image> RotateCardSprite::draw() {
  Ref<Image> flat = make<Image>(m_nCardWidth + m_nShadowDx, m_nCardHeight + m_nShadowDy, 1, false);
  if (!flat->isLoaded()) return {};
  flat->setTransparency(true);
  {
    Ref<Graphics> g = flat->getGraphics();
    drawCard(g.get());
    g->dispose();
  }
  if (m_nAngle == 0) return flat;
  BitmapScaler scaler(flat.get());
  const double radians = m_nAngle * 3.14159265358979 * (1.0 / 180);
  // Quarter turns map whole pixels onto whole pixels and need no smoothing: 90 takes kNearest, 45
  // takes kSmooth.
  const bool quarter = m_nAngle == -270 || m_nAngle == -180 || m_nAngle == -90 || m_nAngle == 90 ||
                       m_nAngle == 180 || m_nAngle == 270;
  return scaler.rotate(radians, nullptr, quarter ? BitmapScaler::kNearest : BitmapScaler::kSmooth);
}

void RotateCardSprite::render() {
  SpriteLock lock(this);
  SyncLock turning(&gCardLock, true);
  Ref<Image> previous = m_pRendered;
  // Set before the drawing, so when there is no memory for the picture, animate does not try again
  // each frame but waits for the next change.
  m_bRenderedValid = true;
  if (!m_pPictures) m_pPictures = make<CardPictures>();
  const CardPictures::Look l = look();
  Ref<Image> picture = m_pPictures->find(l);
  if (!picture) {
    picture = draw();
    m_pPictures->keep(l, picture.get());
  }
  m_pRendered = picture;
  if (!m_pRendered) return;
  m_nWidth = m_pRendered->getWidth();
  m_nHeight = m_pRendered->getHeight();
}

bool RotateCardSprite::animate(int frame, Rectangle* dirty) {
  SpriteLock lock(this);
  // A hidden card stays stale until the first animate after it is shown. The new picture may
  // differ in size, so the area is invalidated with the old size and again with the new one.
  if (!m_bRenderedValid && m_bVisible) {
    invalidate();
    render();
    invalidate();
  }
  if (m_nAlpha != m_nTargetAlpha) {
    invalidate();
    if (m_nFadeSteps > 1) {
      m_nAlpha += (m_nTargetAlpha - m_nAlpha) / m_nFadeSteps;
    } else {
      m_nAlpha = m_nTargetAlpha;
    }
  }
  return AnimateSprite::animate(frame, dirty);
}

void RotateCardSprite::paint(Graphics* g) {
  SpriteLock lock(this);
  if (!m_bShown || !m_pRendered || g == nullptr) return;
  Ref<Graphics> card = g->create();
  if (m_pClipRect) card->clipRect(m_pClipRect->x, m_pClipRect->y, m_pClipRect->width, m_pClipRect->height);
  if (m_pExcludeRect) {
    card->excludeClipRect(m_pExcludeRect->x, m_pExcludeRect->y, m_pExcludeRect->width,
                          m_pExcludeRect->height);
  }
  FancyHelper* helper = m_nAlpha != FancyHelper::kUnit ? card->getHelper() : nullptr;
  int savedAlpha = FancyHelper::kUnit;
  if (helper != nullptr) {
    savedAlpha = helper->getAlpha();
    helper->setAlpha(m_nAlpha);
  }
  // The location is the centre: at x 100 a picture 71 wide starts at 100 - 35 = 65.
  card->drawImage(m_pRendered.get(), m_nX - m_pRendered->getWidth() / 2, m_nY - m_pRendered->getHeight() / 2);
  if (helper != nullptr) helper->setAlpha(savedAlpha);
  card->dispose();
}

Rectangle RotateCardSprite::getBounds() {
  SpriteLock lock(this);
  if (m_nWidth == -1 || m_nHeight == -1) {
    m_bounds.setBounds(m_nX, m_nY, 0, 0);
    return m_bounds;
  }
  m_bounds.setBounds(m_nX - m_nWidth / 2, m_nY - m_nHeight / 2, m_nWidth, m_nHeight);
  if (m_pClipRect) m_bounds.intersect(*m_pClipRect);
  return m_bounds;
}

bool RotateCardSprite::contains(int x, int y) {
  SpriteLock lock(this);
  if (!Sprite::contains(x, y)) return false;
  if (!m_pRendered || !m_pRendered->isLoaded()) return true;
  // Turns the point into picture coordinates: with a width of 100 at x 200, a point at 150 gives
  // column 0.
  const int px = x + m_nWidth / 2 - m_nX;
  const int py = y + m_nHeight / 2 - m_nY;
  if (px < 0 || py < 0 || px >= m_pRendered->getWidth() || py >= m_pRendered->getHeight()) return false;
  return (m_pRendered->getPixels()[py * m_pRendered->getWidth() + px] >> 24) != 0;
}

int RotateCardSprite::getAngle() const {
  SpriteLock lock(this);
  return m_nAngle;
}

int RotateCardSprite::getCardAlpha() const {
  SpriteLock lock(this);
  return m_nAlpha;
}

bool RotateCardSprite::isRendered() const {
  SpriteLock lock(this);
  return m_bRenderedValid;
}

Image* RotateCardSprite::getRenderedImage() const {
  SpriteLock lock(this);
  return m_pRendered.get();
}

CardPictures* RotateCardSprite::getPictures() const {
  SpriteLock lock(this);
  return m_pPictures.get();
}

Ref<Sprite> RotateCardSprite::clone() {
  SpriteLock lock(this);
  Ref<RotateCardSprite> copy = make<RotateCardSprite>();
  copyCardTo(copy.get());
  // The copies of a card share the pictures they show alike.
  if (!m_pPictures) m_pPictures = make<CardPictures>();
  // The copy still has to render, since its own picture starts out stale, but an equal look can
  // then be found here instead of drawn.
  copy->m_pPictures = m_pPictures;
  copy->m_nAngle = m_nAngle;
  copy->m_nAlpha = m_nAlpha;
  return copy;
}

}  // namespace lang
