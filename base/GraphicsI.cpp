/*
 * Draws onto an image, either through its device context or directly in its pixels. prepare
 * attaches the context on demand, and m_clip, kept in image coordinates, does the clipping where
 * no context is attached. Positions are shifted by the translation before they touch pixels. The
 * effects helper is made on first need and shared with surfaces that create returns.
 */
#include "base/GraphicsI.h"

#include <vector>

#include "base/CDC.h"
#include "platform/ClipArea.h"
#include "platform/DrawContext.h"

namespace lang {

GraphicsI::GraphicsI(Image* image, FancyHelper* helper) : m_image(image), m_helper(helper) {
  // The clip starts as the whole image; without an image it keeps its default.
  if (m_image) m_clip = Rectangle(0, 0, m_image->getWidth(), m_image->getHeight());
}

GraphicsI::~GraphicsI() {
  // The context's saved state names the image's bitmap: give it back while the
  // image is surely alive.
  releaseTarget();
}

bool GraphicsI::instanceOf(const char* name) const {
  return classNameIs(name, className()) || GraphicsW::instanceOf(name);
}

void GraphicsI::prepare() {
  // Once: a disposed surface does not take the image's context again.
  if (m_dc || !m_image || m_bDisposed) return;
  CDC* dc = m_image->getDC();
  if (dc == nullptr) return;
  // The target has to be attached before it can be clipped. Clipping done earlier was recorded
  // only in m_clip and is carried over to the context here.
  attachTarget(dc);
  if (plat::DrawContext* t = target())
    t->intersectClipRect({m_clip.x, m_clip.y, m_clip.width, m_clip.height});
}

void GraphicsI::dispose() {
  GraphicsW::dispose();
  // Stays set for good, so prepare cannot attach the context again.
  m_bDisposed = true;
}

FancyHelper* GraphicsI::getHelper() {
  if (!m_helper) m_helper = make<FancyHelper>();
  return m_helper.get();
}

bool GraphicsI::drawImage(Image* img, int x, int y) {
  if (m_bDisposed || img == nullptr || !img->isLoaded() || !m_image || !m_image->isLoaded()) return false;
  // Only an opaque source between two bitmaps takes the base class's route; the other cases go
  // through the helper on the raw pixels.
  if (!img->hasTransparency() && img->hasBitmap() && m_image->hasBitmap())
    return GraphicsW::drawImage(img, x, y);

  FancyHelper* fx = getHelper();
  fx->setSource(img);
  uint32_t* pixels = m_image->getPixels();
  const int w = m_image->getWidth(), h = m_image->getHeight();
  const int dx = x + m_translateX, dy = y + m_translateY;
  const bool destinationAlpha = m_image->hasTransparency();
  plat::ClipArea area;
  // The image is drawn once for each clip rectangle, which limits the output to that part. Without
  // a clip on the context, m_clip is the limit instead.
  if (plat::DrawContext* t = target(); t != nullptr && t->getClip(area)) {
    // The device context's clip holds every exclusion; an empty one draws nothing.
    for (const plat::IntRect& r : area.rects()) {
      fx->draw(pixels, w, h, dx, dy, Rectangle(r.x, r.y, r.w, r.h), nullptr, destinationAlpha);
    }
    return true;
  }
  fx->draw(pixels, w, h, dx, dy, m_clip, nullptr, destinationAlpha);
  return true;
}

bool GraphicsI::drawShadow(Image* img, int x, int y) {
  if (m_bDisposed || img == nullptr || !m_image || !m_image->isLoaded()) return true;
  FancyHelper* fx = getHelper();
  // A source the helper refuses draws nothing, yet the result is still true.
  if (!fx->setSource(img)) return true;
  fx->drawShadow(m_image->getPixels(), m_image->getWidth(), m_image->getHeight(), x + m_translateX,
                 y + m_translateY, m_clip, nullptr);
  return true;
}

void GraphicsI::setPixel(int x, int y, int argb) {
  if (m_bDisposed || !m_image || !m_image->isLoaded()) return;
  x += m_translateX;
  y += m_translateY;
  if (x < 0 || y < 0 || x >= m_image->getWidth() || y >= m_image->getHeight()) return;
  uint32_t& d = m_image->getPixels()[static_cast<size_t>(y) * m_image->getWidth() + x];
  const uint32_t s = static_cast<uint32_t>(argb);
  const uint32_t a = s >> 24;
  // Full opacity is copied outright because the blend below would lose a little: 255 over 0 would
  // give 255 * 255 >> 8 = 254.
  if (a == 255) {
    d = s;
    return;
  }
  // The result is always opaque. With alpha 128, a channel of 200 over 100 gives (200 * 128 + 100
  // * 128) >> 8 = 150.
  uint32_t out = 0xFF000000u;
  for (int shift = 0; shift < 24; shift += 8) {
    const uint32_t c = ((((s >> shift) & 255) * a + ((d >> shift) & 255) * (256 - a)) >> 8) & 255;
    out |= c << shift;
  }
  d = out;
}

int GraphicsI::getPixel(int x, int y) {
  if (!m_image || !m_image->isLoaded()) return 0;
  x += m_translateX;
  y += m_translateY;
  if (x < 0 || y < 0 || x >= m_image->getWidth() || y >= m_image->getHeight()) return 0;
  return static_cast<int>(m_image->getPixels()[static_cast<size_t>(y) * m_image->getWidth() + x]);
}

void GraphicsI::clipRect(int x, int y, int w, int h) {
  // Intersecting can only narrow the clip. m_clip takes the translated position, while the base
  // class is given the original one.
  m_clip.intersect(Rectangle(x + m_translateX, y + m_translateY, w, h));
  if (m_dc) GraphicsW::clipRect(x, y, w, h);
}

Rectangle GraphicsI::getClipBounds() {
  if (m_dc) return GraphicsW::getClipBounds();
  return m_clip;
}

Ref<Graphics> GraphicsI::create() {
  Ref<GraphicsI> g = Ref<GraphicsI>::adopt(new GraphicsI(m_image.get(), getHelper()));
  g->m_translateX = m_translateX;
  g->m_translateY = m_translateY;
  // Clip and disposed state are copied along with the translation, so a surface made from a
  // disposed one is disposed too.
  g->m_clip = m_clip;
  g->m_bDisposed = m_bDisposed;
  // The new surface shares the context already attached instead of asking the image for it.
  if (m_dc) g->attachTarget(m_dc.get());
  return g;
}

void GraphicsI::fillRect(int x, int y, int w, int h) {
  if (m_bDisposed || !m_image || !m_image->isLoaded()) return;
  Rectangle r(x + m_translateX, y + m_translateY, w, h);
  // Cut to the clip before any pixel is written; a rectangle wholly outside it ends here.
  r.intersect(m_clip);
  if (r.isEmpty()) return;
  const uint32_t colour = getHelper()->scaleColor(m_color.getRed(), m_color.getGreen(), m_color.getBlue());
  FancyHelper::fillRect(m_image->getPixels(), m_image->getWidth(), m_image->getHeight(), colour, r);
}

}  // namespace lang
