/*
 * Animates and paints a group of child sprites as one sprite. Children and m_childDirty are
 * measured from the container's corner, while what is reported outwards is shifted by m_nX and
 * m_nY. Changes gather in m_childDirty until paint uses and empties it. Outside a fade, paint
 * draws the children straight to the target; during one it redraws the changed part of an
 * off-screen image and lets Sprite::paint show that. fadeIn and fadeOut set the direction and
 * starting alpha, and update moves the alpha and ends the fade.
 */
#include "engine/FancyContainer.h"

#include <algorithm>

#include "base/Graphics.h"
#include "base/GraphicsI.h"
#include "base/Region.h"
#include "base/ResourceLibrary.h"
#include "base/SyncLock.h"

namespace lang {
FancyContainer::FancyContainer(int width, int height) {
  m_nWidth = width;
  m_nHeight = height;
  m_childDirty.setBounds(0, 0, width, height);
}

FancyContainer::~FancyContainer() = default;

bool FancyContainer::instanceOf(const char* className) const {
  return classNameIs(className, FancyContainer::className()) || Sprite::instanceOf(className);
}

bool FancyContainer::init(const ObjectArray&, const IntArray& ints) {
  if (ints.length < 4) return false;
  SpriteLock lock(this);
  m_nWidth = std::clamp(ints[2], 0, kMaxCoordinate);
  m_nHeight = std::clamp(ints[3], 0, kMaxCoordinate);
  setLocation(layoutCoordinate(ints[0]), layoutCoordinate(ints[1]));
  return true;
}

bool FancyContainer::add(Sprite* s) {
  if (s == nullptr || !s->instanceOf(Sprite::className())) return false;
  SpriteLock lock(this);
  {
    SyncLock lock(&m_children, true);
    // Taking s out first keeps it in the list only once, so it is not animated and painted twice a
    // frame.
    m_children.removeElement(s);
    m_children.addElement(s);
  }
  if (s->isVisible()) {
    const Rectangle bounds = s->getBounds();
    invalidateChild(&bounds);
  }
  return true;
}

void FancyContainer::removeAll() {
  SpriteLock lock(this);
  invalidate();
  {
    SyncLock lock(&m_children, true);
    m_children.removeAllElements();
    // The whole area counts as changed, so a fade image still in use is cleared of the removed
    // sprites too.
    m_childDirty.setBounds(0, 0, m_nWidth, m_nHeight);
  }
  invalidate();
}

int FancyContainer::childCount() {
  SpriteLock lock(this);
  return m_children.size();
}

bool FancyContainer::isFading() const {
  SpriteLock lock(this);
  return m_bFadingIn || m_bFadingOut;
}

Sprite* FancyContainer::childAt(int index) {
  SpriteLock lock(this);
  SyncLock listLock(&m_children, true);
  if (index < 0 || index >= m_children.size()) return nullptr;
  return static_cast<Sprite*>(m_children.elementAt(index));
}

// The child dirty rectangle is shared by the game threads that change children and the
// render thread that paints them; the list's monitor guards it with the list.
void FancyContainer::invalidateAll() {
  SpriteLock lock(this);
  {
    SyncLock lock(&m_children, true);
    m_childDirty.setBounds(0, 0, m_nWidth, m_nHeight);
  }
  invalidate();
}

void FancyContainer::invalidateChild(const Rectangle* r) {
  if (r == nullptr) return;
  SpriteLock lock(this);
  Rectangle onScreen;
  {
    SyncLock lock(&m_children, true);
    // The union stays pending until a paint, and all of it is reported, not just r. With (0, 0,
    // 10, 10) pending, r = (20, 0, 10, 10) and the container at (100, 50), the union is (0, 0, 30,
    // 10) and (100, 50, 30, 10) goes to the screen.
    unionRect(&m_childDirty, *r);
    onScreen = m_childDirty;
  }
  onScreen.translate(m_nX, m_nY);
  invalidateRect(&onScreen);
}

void FancyContainer::dropBuffer() {
  SpriteLock lock(this);
  m_pImage.reset();
  invalidateAll();
}

void FancyContainer::setSize(int width, int height) {
  SpriteLock lock(this);
  // Marks the old rectangle before its size is lost; the last call marks the new one, so shrinking
  // leaves no remains.
  invalidate();
  m_nWidth = width;
  m_nHeight = height;
  dropBuffer();
  invalidate();
}

void FancyContainer::fadeIn() {
  SpriteLock lock(this);
  if (m_bFadingIn) return;
  // A fade out under way turns round at its present alpha; only a fade in from rest starts at 0.
  if (!m_bFadingOut) getFancyHelper()->setAlpha(0);
  m_bFadingOut = false;
  m_bFadingIn = true;
  setVisible(true);
  // Direct paints empty m_childDirty without updating an image left from an earlier fade. Marking
  // everything makes this fade redraw it in full instead of showing old children.
  invalidateAll();
}

void FancyContainer::fadeOut() {
  SpriteLock lock(this);
  if (m_bFadingOut) return;
  if (!m_bFadingIn) getFancyHelper()->setAlpha(FancyHelper::kUnit);
  m_bFadingIn = false;
  m_bFadingOut = true;
  setVisible(true);
  invalidateAll();
}

bool FancyContainer::update(int frame, Rectangle* dirty, Region* region) {
  SpriteLock lock(this);
  if (m_bFadingIn) {
    const int alpha = getFancyHelper()->getAlpha() + m_nFadeStep;
    getFancyHelper()->setAlpha(std::min(alpha, FancyHelper::kUnit));
    if (alpha >= FancyHelper::kUnit) m_bFadingIn = false;
    invalidate();
  } else if (m_bFadingOut) {
    const int alpha = getFancyHelper()->getAlpha() - m_nFadeStep;
    getFancyHelper()->setAlpha(std::max(alpha, 0));
    // With a step of 20, an alpha of 50 goes to 30, 10 and then -10, which is stored as 0 and
    // hides the container.
    if (alpha < 1) {
      setVisible(false);
      m_bFadingOut = false;
    } else {
      invalidate();
    }
  }

  bool changed = Sprite::animate(frame, dirty);
  if (changed && region != nullptr) region->add(*dirty);

  bool childChanged = false;
  const Rectangle inside(0, 0, m_nWidth, m_nHeight);
  Rectangle onScreen;
  {
    SyncLock lock(&m_children, true);
    for (int i = 0; i < m_children.size(); ++i) {
      auto* child = static_cast<Sprite*>(m_children.elementAt(i));
      if (child == nullptr) continue;
      SpriteLock childLock(child);
      Rectangle r;
      if (!child->animate(frame, &r)) continue;
      r.intersect(inside);
      if (r.width <= 0) continue;
      // Collected even while the container is hidden, so the change is still pending when it is
      // shown; only the report to the screen depends on m_bShown.
      unionRect(&m_childDirty, r);
      r.translate(m_nX, m_nY);
      if (m_bShown && region != nullptr) region->add(r);
      childChanged = true;
    }
    onScreen = m_childDirty;
  }
  if (childChanged && m_bShown) {
    onScreen.translate(m_nX, m_nY);
    unionRect(dirty, onScreen);
    changed = true;
  }
  return changed;
}

bool FancyContainer::animate(int frame, Rectangle* dirty) {
  Region scratch;
  return update(frame, dirty, &scratch);
}

void FancyContainer::setTint(int alpha, int red, int green, int blue) {
  SpriteLock lock(this);
  SyncLock listLock(&m_children, true);
  for (int i = 0; i < m_children.size(); ++i) {
    if (auto* child = static_cast<Sprite*>(m_children.elementAt(i))) child->setTint(alpha, red, green, blue);
  }
}

// The caller must hold the list's monitor, as paint does: this method reads the list and
// m_childDirty without taking it.
void FancyContainer::paintChildren(Graphics* g, Region* area) {
  SpriteLock lock(this);
  for (int i = 0; i < m_children.size(); ++i) {
    auto* child = static_cast<Sprite*>(m_children.elementAt(i));
    if (child == nullptr) continue;
    SpriteLock childLock(child);
    const Rectangle b = child->getBounds();
    const bool meets = area != nullptr ? area->intersects(b) : b.intersects(m_childDirty);
    if (meets) child->paint(g);
  }
}

void FancyContainer::paint(Graphics* g) {
  SpriteLock lock(this);
  if (!m_bShown || g == nullptr) return;
  if (!isFading()) {
    Ref<Graphics> inner = g->create();
    inner->clipRect(m_nX, m_nY, m_nWidth, m_nHeight);
    inner->translate(m_nX, m_nY);
    Ref<Region> area = inner->getClip();
    // Moves the clip into the coordinates of the children's bounds: with the container at (100,
    // 50), a clip starting at (110, 60) starts at (10, 10).
    if (area) area->translate(-m_nX, -m_nY);
    {
      SyncLock lock(&m_children, true);
      paintChildren(inner.get(), area.get());
      m_childDirty.setBounds(0, 0, 0, 0);
    }
    inner->dispose();
    return;
  }
  bool fresh = false;
  if (!m_pImage || !m_pImage->isLoaded()) {
    m_pImage = make<Image>(m_nWidth, m_nHeight, 1, true);
    if (!m_pImage->isLoaded()) {
      m_pImage.reset();
      return;
    }
    m_pImage->setTransparency(true);
    fresh = true;
  }
  {
    SyncLock lock(&m_children, true);
    if (fresh) m_childDirty.setBounds(0, 0, m_nWidth, m_nHeight);
    if (!m_childDirty.isEmpty()) {
      Ref<Graphics> buffer = m_pImage->getGraphics();
      buffer->clipRect(m_childDirty.x, m_childDirty.y, m_childDirty.width, m_childDirty.height);
      // Old pixels must go first, or they would stay wherever no child now paints. A frame in
      // which only the alpha moved skips this block and reuses the image.
      m_pImage->clearRect(m_childDirty.x, m_childDirty.y, m_childDirty.width, m_childDirty.height);
      paintChildren(buffer.get(), nullptr);
      buffer->dispose();
      m_childDirty.setBounds(0, 0, 0, 0);
    }
  }
  Sprite::paint(g);
}

void FancyContainer::reloadImages() {
  SpriteLock lock(this);
  // One open library for every child's reload.
  auto library = loadResourceLibrary();
  SyncLock listLock(&m_children, true);
  for (int i = 0; i < m_children.size(); ++i) {
    if (auto* child = m_children.elementAs<Sprite>(i)) child->reloadImage();
  }
}

void FancyContainer::unloadImages() {
  SpriteLock lock(this);
  SyncLock listLock(&m_children, true);
  for (int i = 0; i < m_children.size(); ++i) {
    if (auto* child = m_children.elementAs<Sprite>(i)) child->unloadImage();
  }
}

}  // namespace lang
