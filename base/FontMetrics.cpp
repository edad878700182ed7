/*
 * Measures text by selecting the font into a temporary main device context and asking that
 * context; both stringWidth overloads end in charsWidth, which measures afresh on each call.
 */
#include "base/FontMetrics.h"

#include <cstring>

#include "base/CDC.h"
#include "base/Font.h"

namespace lang {

FontMetrics::FontMetrics(Font* font) : m_font(font) {
  CMainDC dc;
  plat::DrawContext* hdc = dc.getSafeHDC();
  hdc->selectFont(font ? font->getHandle() : nullptr);
  m_tm = hdc->textMetrics();
  hdc->selectFont(nullptr);
}

int FontMetrics::charsWidth(const char* s, int offset, int length) const {
  // offset is not checked against the string, so the caller must keep offset + length inside it.
  if (length < 1 || !s) return 0;
  CMainDC dc;
  plat::DrawContext* hdc = dc.getSafeHDC();
  hdc->selectFont(m_font ? m_font->getHandle() : nullptr);
  int cx = 0, cy = 0;
  hdc->textExtent(s + offset, length, cx, cy);
  // The font is deselected before dc goes out of scope.
  hdc->selectFont(nullptr);
  return cx;
}

int FontMetrics::stringWidth(const String& s) const {
  if (s.length() == 0) return 0;
  return charsWidth(s.c_str(), 0, s.length());
}

int FontMetrics::stringWidth(const char* s) const {
  return s ? charsWidth(s, 0, static_cast<int>(std::strlen(s))) : 0;
}

bool FontMetrics::instanceOf(const char* name) const {
  return classNameIs(name, className()) || Object::instanceOf(name);
}

}  // namespace lang
