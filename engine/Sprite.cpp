/*
 * Keeps an image at a position and records which screen area must be redrawn when it changes.
 * Moving the sprite, hiding it or replacing its image calls invalidate before and after, which
 * adds getBounds to the pending rectangle. Once a frame animate hands that rectangle over and
 * empties it, and update passes it on to the region. paint then draws through clippedGraphics and
 * drawWithEffects. Because invalidate asks the virtual getBounds, a subclass with another extent
 * overrides that one method to have the right area redrawn.
 */
#include "engine/Sprite.h"

#include <algorithm>

#include "base/Graphics.h"
#include "base/Region.h"
#include "base/SyncLock.h"
#include "engine/AnimateSprite.h"
#include "engine/ButtonSprite.h"
#include "engine/Class.h"
#include "engine/FancyContainer.h"
#include "engine/NumberSprite.h"
#include "engine/WaveSprite.h"

namespace lang {
namespace {

// The class objects of the configurable sprites live here, beside the base every one of
// them links, so that a program with any sprite has the whole table.
const ClassOf<Sprite> gSpriteClass("Sprite");
const ClassOf<AnimateSprite> gAnimateSpriteClass("AnimateSprite");
const ClassOf<ButtonSprite> gButtonSpriteClass("ButtonSprite");
const ClassOf<WaveSprite> gWaveSpriteClass("WaveSprite");
const ClassOf<NumberSprite> gNumberSpriteClass("NumberSprite");
const ClassOf<FancyContainer> gFancyContainerClass("FancyContainer");

}  // namespace

Sprite::~Sprite() = default;

bool Sprite::instanceOf(const char* className) const {
  return classNameIs(className, Sprite::className()) || classNameIs(className, "SpriteBase") ||
         Object::instanceOf(className);
}

// The clamp leaves room for sums: 2000000 becomes 1048576, and two such values still add up far
// inside an int.
int Sprite::layoutCoordinate(int v) { return std::clamp(v, -kMaxCoordinate, kMaxCoordinate); }

bool Sprite::init(const ObjectArray& objects, const IntArray& ints) {
  if (ints.length < 2) return false;
  SpriteLock lock(this);
  setImage(objects.length > 0 ? cast<Image>(objects[0]) : nullptr);
  setLocation(layoutCoordinate(ints[0]), layoutCoordinate(ints[1]));
  return true;
}

// The clips go on a copy so that g stays as the caller had it; whoever receives the copy must
// dispose it.
Ref<Graphics> Sprite::clippedGraphics(Graphics* g) {
  if (!m_pClipRect && !m_pExcludeRect) return {};
  Ref<Graphics> copy = g->create();
  if (m_pClipRect) copy->clipRect(m_pClipRect->x, m_pClipRect->y, m_pClipRect->width, m_pClipRect->height);
  if (m_pExcludeRect) {
    copy->excludeClipRect(m_pExcludeRect->x, m_pExcludeRect->y, m_pExcludeRect->width,
                          m_pExcludeRect->height);
  }
  return copy;
}

void Sprite::drawWithEffects(Graphics* g, Image* image, int x, int y) {
  FancyHelper* helper = m_pEffects ? g->getHelper() : nullptr;
  if (helper == nullptr) {
    g->drawImage(image, x, y);
    return;
  }
  // Effects only apply on the blending road, which the transparency flag selects.
  image->setTransparency(true);
  helper->copyFrom(*m_pEffects);
  g->drawImage(image, x, y);
  // The effects record belongs to g, so it is cleared again, or later drawing through g would take
  // on this sprite's effects.
  helper->reset();
}

void Sprite::paint(Graphics* g) {
  SpriteLock lock(this);
  if (!m_pImage || !m_bShown || g == nullptr) return;
  Ref<Graphics> clipped = clippedGraphics(g);
  drawWithEffects(clipped ? clipped.get() : g, m_pImage.get(), m_nX, m_nY);
  if (clipped) clipped->dispose();
}

bool Sprite::update(int frame, Rectangle* dirty, Region* region) {
  SpriteLock lock(this);
  const bool changed = animate(frame, dirty);
  if (changed && region != nullptr) region->add(*dirty);
  return changed;
}

bool Sprite::animate(int, Rectangle* dirty) {
  SpriteLock lock(this);
  // paint looks at m_bShown only, so a change of visibility takes effect here, in the frame that
  // also hands out its area.
  m_bShown = m_bVisible;
  // An unchanged sprite leaves without taking the second monitor. The flag is cleared under that
  // monitor together with the rectangle, so an area added by another thread is either taken now or
  // raises the flag again for the next frame.
  if (!m_bDirty.load(std::memory_order_acquire)) return false;
  SyncLock pending(&m_pendingRect, true);
  m_bDirty.store(false, std::memory_order_relaxed);
  unionRect(dirty, m_pendingRect);
  m_pendingRect.setBounds(0, 0, 0, 0);
  return true;
}

// With a width of 10, a move from x 0 to 30 leaves a pending area from 0 to 40, covering the old
// place and the new one.
void Sprite::setLocation(int x, int y) {
  SpriteLock lock(this);
  invalidate();
  m_nX = x;
  m_nY = y;
  invalidate();
}

void Sprite::translate(int dx, int dy) {
  SpriteLock lock(this);
  invalidate();
  m_nX += dx;
  m_nY += dy;
  invalidate();
}

// invalidate does nothing for an invisible sprite, so just one of the two calls counts: the first
// when hiding, the second when showing.
void Sprite::setVisible(bool visible) {
  SpriteLock lock(this);
  if (visible == m_bVisible) return;
  invalidate();
  m_bVisible = visible;
  invalidate();
}

bool Sprite::contains(int x, int y) {
  SpriteLock lock(this);
  return m_bounds.contains(x, y);
}

bool Sprite::isVisible() const {
  SpriteLock lock(this);
  return m_bVisible;
}

int Sprite::getX() const {
  SpriteLock lock(this);
  return m_nX;
}

int Sprite::getY() const {
  SpriteLock lock(this);
  return m_nY;
}

int Sprite::getWidth() const {
  SpriteLock lock(this);
  return m_nWidth;
}

int Sprite::getHeight() const {
  SpriteLock lock(this);
  return m_nHeight;
}

int Sprite::getZ() const {
  SpriteLock lock(this);
  return m_nZ;
}

Image* Sprite::getImage() const {
  SpriteLock lock(this);
  return m_pImage.get();
}

bool Sprite::hasFancyHelper() const {
  SpriteLock lock(this);
  return static_cast<bool>(m_pEffects);
}

bool Sprite::isShown() const {
  SpriteLock lock(this);
  return m_bShown;
}

Rectangle Sprite::getBounds() {
  SpriteLock lock(this);
  if (m_nWidth != -1 && m_nHeight != -1) {
    m_bounds.setBounds(m_nX, m_nY, m_nWidth, m_nHeight);
    if (m_pClipRect) m_bounds.intersect(*m_pClipRect);
  } else {
    m_bounds.setBounds(m_nX, m_nY, 0, 0);
  }
  return m_bounds;
}

void Sprite::setZ(int z) {
  SpriteLock lock(this);
  invalidate();
  m_nZ = z;
  invalidate();
}

Ref<Sprite> Sprite::clone() {
  Ref<Sprite> copy = make<Sprite>();
  copyTo(copy.get());
  return copy;
}

// The copy shares the image but gets clip and exclude rectangles of its own, because the setters
// write into an existing rectangle and would otherwise change both sprites. Nothing is invalidated
// here.
void Sprite::copyTo(Sprite* target) {
  SpriteLock lock(this);  // the target is a new sprite nobody else sees yet
  target->m_bShown = m_bShown;
  target->m_bVisible = m_bVisible;
  target->m_nWidth = m_nWidth;
  target->m_nHeight = m_nHeight;
  target->m_pImage = m_pImage;
  target->m_pClipRect = m_pClipRect ? make<Rectangle>(*m_pClipRect) : Ref<Rectangle>();
  target->m_pExcludeRect = m_pExcludeRect ? make<Rectangle>(*m_pExcludeRect) : Ref<Rectangle>();
}

void Sprite::setClipRect(const Rectangle* clip) {
  SpriteLock lock(this);
  invalidate();
  if (clip == nullptr) {
    m_pClipRect.reset();
  } else if (m_pClipRect) {
    *m_pClipRect = *clip;
  } else {
    m_pClipRect = make<Rectangle>(*clip);
  }
  invalidate();
}

Ref<Rectangle> Sprite::getClipRect() {
  SpriteLock lock(this);
  return m_pClipRect;
}

void Sprite::setExcludeRect(const Rectangle* exclude) {
  SpriteLock lock(this);
  if (exclude == nullptr) {
    m_pExcludeRect.reset();
  } else if (m_pExcludeRect) {
    *m_pExcludeRect = *exclude;
  } else {
    m_pExcludeRect = make<Rectangle>(*exclude);
  }
}

bool Sprite::handleEvent(Event*) { return true; }

void Sprite::reset(int) {}

// A null image leaves the old size in place, so the bounds still cover the area the old image
// filled.
void Sprite::replaceImage(Image* image) {
  SpriteLock lock(this);
  m_pImage.reset(image);
  if (image != nullptr) {
    m_nWidth = image->getWidth();
    m_nHeight = image->getHeight();
  }
}

void Sprite::setImage(Image* image) {
  SpriteLock lock(this);
  invalidate();
  replaceImage(image);
  invalidate();
}

bool Sprite::hitTest(int x, int y) {
  SpriteLock lock(this);
  if (!m_pImage || !m_pImage->isLoaded()) return false;
  const int dx = x - getX();
  const int dy = y - getY();
  if (dx < 0 || dy < 0 || dx >= m_pImage->getWidth() || dy >= m_pImage->getHeight()) return false;
  // Pixels lie row by row with alpha in the top byte: for an image 10 wide at (5, 5), the point
  // (8, 7) reads index 2 * 10 + 3 = 23.
  return (m_pImage->getPixels()[dy * m_pImage->getWidth() + dx] >> 24) != 0;
}

void Sprite::setTint(int alpha, int red, int green, int blue) {
  SpriteLock lock(this);
  getFancyHelper()->setColor(alpha, red, green, blue);
  invalidate();
}

bool Sprite::setDropShadow(int dx, int dy, bool on) {
  SpriteLock lock(this);
  getFancyHelper()->setShadow(on, dx, dy);
  return true;
}

// Answers without making an effects record, since having one sends later drawing down the blending
// road.
int Sprite::getAlpha() {
  SpriteLock lock(this);
  return m_pEffects ? m_pEffects->getAlpha() : FancyHelper::kUnit;
}

void Sprite::unloadImage() {
  SpriteLock lock(this);
  if (m_pImage) m_pImage->unload();
}

void Sprite::reloadImage() {
  SpriteLock lock(this);
  if (m_pImage) m_pImage->ensureLoaded();
}

void Sprite::invalidateRect(const Rectangle* r) {
  if (r == nullptr) return;
  SyncLock lock(&m_pendingRect, true);
  if (m_pendingRect.width == 0) {
    m_pendingRect = *r;
  } else {
    unionRect(&m_pendingRect, *r);
  }
  // Raised after the rectangle is written, with release order to match the acquire in animate.
  m_bDirty.store(true, std::memory_order_release);
}

void Sprite::invalidate() {
  SpriteLock lock(this);
  if (!m_bVisible) return;
  const Rectangle bounds = getBounds();
  if (bounds.width > 0) invalidateRect(&bounds);
}

FancyHelper* Sprite::getFancyHelper() {
  SpriteLock lock(this);
  if (!m_pEffects) m_pEffects = make<FancyHelper>();
  return m_pEffects.get();
}

// An empty into is replaced rather than extended, or its corner would count: (0, 0, 0, 0) and (50,
// 60, 10, 10) give (50, 60, 10, 10), not an area reaching from the origin.
void Sprite::unionRect(Rectangle* into, const Rectangle& add) {
  if (into->width != 0 && into->height != 0) {
    if (add.width < 1 && add.height < 1) return;
    into->add(add);
  } else {
    *into = add;
  }
}

Rectangle Sprite::transformBounds(const Rectangle& a, const Rectangle& b) {
  Rectangle r(a);
  r.intersect(b);
  return r;
}

}  // namespace lang
