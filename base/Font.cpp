#include "base/Font.h"

#include "base/FontMetrics.h"
#include "base/SyncLock.h"

namespace lang {

Font::Font(const char* face, int style, int size, int, int, int) : m_nStyle(style), m_nSize(size) {
  plat::FontRequest request;
  request.face = face ? face : "";
  request.pixelSize = size;
  request.bold = (style & BOLD) != 0;
  request.italic = (style & ITALIC) != 0;
  request.underline = (style & UNDERLINE) != 0;
  m_hFont = plat::FontFace::create(request);
}

Font::~Font() = default;

Ref<FontMetrics> Font::getFontMetrics() {
  // The render threads and the window thread may ask at once: both get the same metrics. The
  // test is made under the monitor too, or a reader could see the reference half written.
  SyncLock lock(this, true);
  if (!m_metrics) m_metrics = make<FontMetrics>(this);
  return m_metrics;
}

bool Font::instanceOf(const char* name) const {
  return classNameIs(name, className()) || Object::instanceOf(name);
}

}  // namespace lang
