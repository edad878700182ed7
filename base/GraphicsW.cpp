/*
 * Draws on a device context held by reference, saving the context's state on attaching and
 * restoring it on release. The shape, text and image calls run prepare first, which a subclass can
 * override to attach its context late; they then fetch the target and draw nothing when there is
 * none. The translation is kept here as two offsets and is not set on the context. Images are
 * copied through a second memory context, made on first need and reused by later copies.
 */
#include "base/GraphicsW.h"

#include <memory>
#include <vector>

#include "base/Assert.h"
#include "base/Image.h"
#include "base/Region.h"
#include "base/SyncLock.h"

namespace lang {

GraphicsW::GraphicsW() = default;

GraphicsW::GraphicsW(CDC* dc) {
  if (!check(dc != nullptr, "pDC != null")) return;
  attachTarget(dc);
}

GraphicsW::GraphicsW(plat::WindowHandle window) {
  Ref<CDC> dc = Ref<CDC>::adopt(new CDC(window, plat::getDC(window)));
  if (dc->getSafeHDC()) attachTarget(dc.get());
}

GraphicsW::~GraphicsW() { releaseTarget(); }

bool GraphicsW::instanceOf(const char* name) const {
  return classNameIs(name, className()) || Graphics::instanceOf(name);
}

void GraphicsW::attachTarget(CDC* dc) {
  // The reference is set first because target() reads m_dc. An earlier target's state is not
  // restored here, so a surface that already has one must go through releaseTarget before.
  m_dc.reset(dc);
  if (plat::DrawContext* t = target()) m_nSavedState = t->saveState();
}

void GraphicsW::releaseTarget() {
  SyncLock lock(&gGdiLock);
  // The state goes back before the reference does, because m_dc may hold the last reference to the
  // context.
  if (plat::DrawContext* t = target()) t->restoreState(m_nSavedState);
  m_nSavedState = 0;
  m_dc.reset();
}

void GraphicsW::prepare() {}

bool GraphicsW::drawImage(Image* img, int x, int y) {
  prepare();
  if (!img || !img->isLoaded()) return false;
  plat::DrawContext* t = target();
  CDC* imageDC = getImageDC();
  if (!t || !imageDC) return true;
  // The image's own context when it has one, else ours with the image's bitmap selected.
  CDC* source = img->selectInto(imageDC);
  if (plat::DrawContext* s = CDC::getSafeHDC(source))
    t->bitBlt(x + m_translateX, y + m_translateY, img->getWidth(), img->getHeight(), s, 0, 0);
  // Puts the context's own bitmap back, so that the image's bitmap does not stay selected in the
  // shared context after the copy.
  imageDC->getSafeHDC()->selectBitmap(m_imageDCBitmap);
  return true;
}

bool GraphicsW::drawShadow(Image*, int, int) { return false; }

void GraphicsW::setPixel(int, int, int) {}

int GraphicsW::getPixel(int, int) { return 0; }

void GraphicsW::clipRect(int x, int y, int w, int h) {
  if (plat::DrawContext* t = target()) t->intersectClipRect({x + m_translateX, y + m_translateY, w, h});
}

void GraphicsW::excludeClipRect(int x, int y, int w, int h) {
  prepare();
  if (plat::DrawContext* t = target()) t->excludeClipRect({x + m_translateX, y + m_translateY, w, h});
}

// The region is taken in the context's coordinates, without the translation. getClip returns it
// the same way, so a saved clip can be put back even if the translation has changed in between.
void GraphicsW::setClip(Region* r) {
  prepare();
  if (plat::DrawContext* t = target()) t->selectClipRegion(r ? r->getHandle() : nullptr);
}

Ref<Region> GraphicsW::getClip() {
  prepare();
  auto handle = std::make_unique<plat::NativeRegion>();
  if (plat::DrawContext* t = target()) {
    // When no clip region is delivered, the clip box stands in for it, turned from position and
    // size into edges: x 10 with width 30 becomes 10 and 40.
    if (!t->getClipRegion(*handle)) {
      const plat::IntRect box = t->clipBox();
      *handle = plat::NativeRegion(box.x, box.y, box.right(), box.bottom());
    }
  }
  return make<Region>(std::move(handle));
}

Rectangle GraphicsW::getClipBounds() {
  plat::DrawContext* t = target();
  if (!t) return Rectangle();
  const plat::IntRect box = t->clipBox();
  return Rectangle(box.x, box.y, box.w, box.h);
}

// The new surface shares the context and starts with the same translation, but colour and font are
// not carried over. Its constructor saves the context's state again, so it has its own state to
// return to.
Ref<Graphics> GraphicsW::create() {
  Ref<GraphicsW> g = m_dc ? make<GraphicsW>(m_dc.get()) : make<GraphicsW>();
  g->m_translateX = m_translateX;
  g->m_translateY = m_translateY;
  return g;
}

void GraphicsW::dispose() { releaseTarget(); }

void GraphicsW::fillRect(int x, int y, int w, int h) {
  prepare();
  plat::DrawContext* t = target();
  if (!t || w <= 0 || h <= 0) return;
  t->setBkColor(m_color.toColorRef());
  // An opaque text rectangle is painted in the background colour, so no brush has to be selected.
  t->extTextOutOpaque({x + m_translateX, y + m_translateY, w, h});
}

void GraphicsW::setColor(const Color& c) { m_color = c; }

void GraphicsW::drawString(const String& s, int x, int y) { drawChars(s.c_str(), 0, s.length(), x, y); }

void GraphicsW::drawChars(const char* s, int offset, int length, int x, int y) {
  prepare();
  plat::DrawContext* t = target();
  if (!t || !s || offset < 0 || length <= 0) return;
  t->setTextColor(m_color.toColorRef());
  t->setBkMode(plat::TRANSPARENT);
  // Set on every call because drawStringInRect leaves the same context on top alignment; here y is
  // the baseline.
  t->setTextAlign(plat::TA_BASELINE | plat::TA_LEFT);
  t->textOut(x + m_translateX, y + m_translateY, s + offset, length);
}

void GraphicsW::drawStringInRect(const String& s, const Rectangle& r) {
  prepare();
  plat::DrawContext* t = target();
  if (!t) return;
  t->setTextColor(m_color.toColorRef());
  t->setBkMode(plat::TRANSPARENT);
  t->setTextAlign(plat::TA_TOP | plat::TA_LEFT);
  plat::IntRect box{r.x, r.y, r.width, r.height};
  t->drawText(s.c_str(), s.length(), box, plat::DT_WORD_ELLIPSIS | plat::DT_NOPREFIX);
}

void GraphicsW::setFont(Font* f) {
  prepare();
  if (plat::DrawContext* t = target()) {
    t->selectFont(f ? f->getHandle() : nullptr);
    m_dc->setFontSelected();
  }
  // The old font is let go only after the new one has been selected, while the context no longer
  // needs it.
  m_font.reset(f);
}

// Sums the control points with Bernstein weights. The binomial is stepped along instead of
// recomputed: for four points it runs 1, 3, 3, 1. With points (0,0), (10,20), (20,0), t 0.5 and
// scale 2, the weights 0.25, 0.5, 0.25 give (10,10), stored as (20,20).
void GraphicsW::bezierPoint(const int* points, int count, double t, int scale, int* x, int* y) {
  const int n = count - 1;
  double sx = 0, sy = 0, binomial = 1;
  for (int i = 0; i <= n; ++i) {
    double w = binomial;
    for (int k = 0; k < i; ++k) w *= t;
    for (int k = 0; k < n - i; ++k) w *= 1 - t;
    sx += w * points[2 * i];
    sy += w * points[2 * i + 1];
    binomial = binomial * (n - i) / (i + 1);
  }
  *x = static_cast<int>(sx * scale);
  *y = static_cast<int>(sy * scale);
}

void GraphicsW::drawCurve(int* points, int count, int x, int y, int scale) {
  prepare();
  plat::DrawContext* t = target();
  if (!t || !points || count < 1) return;
  // x and y are in control point units and get scaled, while the translation is in device units:
  // point 3, x 5, scale 2 and translation 10 give 26.
  const int ox = x * scale + m_translateX, oy = y * scale + m_translateY;
  t->moveTo((points[0] + x) * scale + m_translateX, (points[1] + y) * scale + m_translateY);
  for (int k = 0; k < kCurveSteps; ++k) {
    int bx, by;
    bezierPoint(points, count, static_cast<double>(k) / kCurveSteps, scale, &bx, &by);
    t->lineTo(bx + ox, by + oy);
  }
  const int* last = points + 2 * (count - 1);
  // The loop ends at t = 49/50, so the last control point has to be joined here.
  t->lineTo(last[0] * scale + ox, last[1] * scale + oy);
}

void GraphicsW::fillCurve(int* points, int count, int scale) {
  prepare();
  plat::DrawContext* t = target();
  if (!t || !points || count < 1) return;
  std::vector<plat::IntPoint> polygon;
  // The start, 50 samples and the end make 52 points.
  polygon.reserve(kCurveSteps + 2);
  polygon.push_back({points[0] * scale + m_translateX, points[1] * scale + m_translateY});
  for (int k = 0; k < kCurveSteps; ++k) {
    int bx, by;
    bezierPoint(points, count, static_cast<double>(k) / kCurveSteps, scale, &bx, &by);
    polygon.push_back({bx + m_translateX, by + m_translateY});
  }
  const int* last = points + 2 * (count - 1);
  polygon.push_back({last[0] * scale + m_translateX, last[1] * scale + m_translateY});
  // The stock black brush (and the default black pen) stay selected.
  t->setBrushColor(0);
  t->setPenColor(0);
  t->polygon(polygon.data(), static_cast<int>(polygon.size()));
}

void GraphicsW::getTranslate(int* x, int* y) {
  if (x) *x = m_translateX;
  if (y) *y = m_translateY;
}

void GraphicsW::translate(int dx, int dy) {
  m_translateX += dx;
  m_translateY += dy;
}

CDC* GraphicsW::getImageDC() {
  if (!m_imageDC) {
    plat::DrawContext* dc = plat::createCompatibleDC(nullptr);
    if (!dc) return nullptr;
    m_imageDCBitmap = dc->bitmap();  // the context's own bitmap, selected back after each copy
    m_imageDC = Ref<CDC>::adopt(new CDC(0, dc));
  }
  return m_imageDC.get();
}

// Runs prepare so that a surface that attaches late has its context by now; no reference is added
// for the caller.
CDC* GraphicsW::getDC() {
  prepare();
  return m_dc.get();
}

FancyHelper* GraphicsW::getHelper() { return nullptr; }

}  // namespace lang
