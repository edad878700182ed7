#pragma once
#include "base/Color.h"
#include "base/Font.h"
#include "base/FontMetrics.h"
#include "base/Ref.h"
#include "base/String.h"
#include "engine/Sprite.h"

namespace lang {

class Graphics;

// One line of text in a font and a colour, with an outline halo or a filled box in the
// background colour, aligned on its x position, with an optional blinking caret for name
// entry. The sprite's y is the bottom of its box less 2 (the box covers y - height + 2 to
// y + 2). While the system does not smooth screen fonts, the text is rendered once into
// the sprite's own image with anti-aliased glyphs, so it looks the same on every desktop;
// otherwise (and with the halo) it is drawn as plain text at every paint.
class TextSprite : public Sprite {
 public:
  static constexpr int LEFT = 0;
  static constexpr int CENTER = 1;
  static constexpr int RIGHT = 2;

  // font is referenced; a null font shows nothing.
  TextSprite(Font* font, const Color& foreground, const Color& background, bool shadow, bool box);
  ~TextSprite() override;

  static const char* className() { return "TextSprite"; }
  bool instanceOf(const char* className) const override;

  void setText(const char* text);
  void setText(const String& text);
  String getText() const;
  void setEditable(bool editable);
  bool isEditable() const;
  // 0 left (x is the left edge), 1 centred on x, 2 right (x is the right edge).
  void setAlignment(int alignment);
  int getAlignment() const;
  bool isCaretVisible() const;

  // Renders the text into the sprite's image; keeps the old image when a glyph cannot be had.
  void render();
  void drawText(Graphics* g, const String& text);

  void paint(Graphics* g) override;
  bool animate(int frame, Rectangle* dirty) override;
  Rectangle getBounds() override;
  void unloadImage() override;
  void reloadImage() override;

 protected:
  // The left edge of the text box after the alignment.
  int leftEdge() const;

  String m_text;
  Ref<Font> m_pFont;
  Ref<FontMetrics> m_pMetrics;
  Color m_foreground;
  Color m_background;
  bool m_bShadow;
  bool m_bBox;
  int m_nAlignment = LEFT;
  bool m_bFontSmoothing;
  bool m_bCaret = false;
  bool m_bCaretPhase = false;
  int m_nCaretWidth = 0;
};

}  // namespace lang
