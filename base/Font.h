#pragma once
#include <memory>

#include "base/Object.h"
#include "base/Ref.h"
#include "platform/FontFace.h"

namespace lang {

class FontMetrics;

// One platform font made from a face name, a style and a size in pixels.
class Font : public Object {
 public:
  static const char* className() { return "Font"; }
  static constexpr int PLAIN = 0;
  static constexpr int BOLD = 1;
  static constexpr int ITALIC = 2;
  static constexpr int UNDERLINE = 4;

  // size is the character height in pixels; the character set, output precision and pitch are
  // what the callers pass to the platform (1, 0, 0) and change nothing here.
  Font(const char* face, int style, int size, int charset = 1, int outPrecision = 0, int pitchAndFamily = 0);
  ~Font() override;
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  // The metrics, made on the first call; every call hands the caller a reference.
  Ref<FontMetrics> getFontMetrics();
  // The platform font the drawing surfaces select; null when no font is installed at all.
  plat::FontFace* getHandle() const { return m_hFont.get(); }
  int getStyle() const { return m_nStyle; }
  int getSize() const { return m_nSize; }

  bool instanceOf(const char* name) const override;

 private:
  std::unique_ptr<plat::FontFace> m_hFont;
  Ref<FontMetrics> m_metrics;
  int m_nStyle;
  int m_nSize;
};

}  // namespace lang
