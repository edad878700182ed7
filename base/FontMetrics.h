#pragma once
#include "base/Object.h"
#include "base/String.h"
#include "platform/FontFace.h"

namespace lang {

class Font;

// Measures text in one font; the metrics are read once, at construction.
class FontMetrics : public Object {
 public:
  static const char* className() { return "FontMetrics"; }

  explicit FontMetrics(Font* font);  // font owns the metrics: a plain back pointer

  int getHeight() const { return m_tm.height; }
  int getAscent() const { return m_tm.ascent; }
  int getDescent() const { return m_tm.descent; }
  const plat::TextMetrics& getTextMetrics() const { return m_tm; }

  int charsWidth(const char* s, int offset, int length) const;
  int stringWidth(const String& s) const;
  int stringWidth(const char* s) const;
  Font* getFont() const { return m_font; }

  bool instanceOf(const char* name) const override;

 private:
  Font* m_font;
  plat::TextMetrics m_tm;
};

}  // namespace lang
