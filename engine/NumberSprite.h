#pragma once
#include <vector>

#include "engine/AnimateSprite.h"

namespace lang {

// An integer drawn from a strip of glyph cells: scores and counters, money amounts with
// thousands separators and two decimals, and clock times (h:mm:ss). The plain strip holds
// the digits 0-9; the full strip holds the colon, minus, currency, comma and point, then
// the digits (15 glyphs). Separators are half a glyph wide and follow the user's locale.
class NumberSprite : public AnimateSprite {
 public:
  enum Mode { NORMAL = 0, PLAIN = 1, MONEY = 2, TIME = 3 };
  enum Alignment { LEFT = 0, CENTER = 1, RIGHT = 2 };
  // Glyphs of the full strip.
  enum Glyph { COLON = 0, MINUS = 1, CURRENCY = 2, COMMA = 3, POINT = 4, DIGITS = 5 };
  static constexpr int kMaxDigits = 32;

  // PLAIN, MONEY or TIME; anything else is NORMAL.
  explicit NumberSprite(int mode = NORMAL);
  NumberSprite(bool money, bool plain);

  static const char* className() { return "NumberSprite"; }
  bool instanceOf(const char* className) const override;

  // objects[0] the strip; ints: x, y [, alignment [, value]].
  bool init(const ObjectArray& objects, const IntArray& ints) override;
  void paint(Graphics* g) override;
  Rectangle getBounds() override;
  Ref<Sprite> clone() override;
  // The strip: the sprite is one glyph wide.
  void setImage(Image* image) override;

  // In time mode v is a number of seconds.
  void setValue(int v);
  int getValue() const;
  int getDisplayValue() const;
  // The width in half glyphs the value is laid out in (what paint draws, except for money
  // padded past its cents); stored as the units.
  int countDigits();
  int getUnits() const;
  int getTextWidth() const;
  void copyTo(NumberSprite* target);

  // Applies the locale's separators to every number sprite: a decimal "," is drawn with the
  // comma glyph (else the point), a thousands "." with the point glyph (else the comma).
  static void setSeparators(const char* decimal, const char* thousands);
  static int decimalGlyph();
  static int thousandsGlyph();

  // Set directly by the owner.
  int m_nMinDigits = 0;
  int m_nAlignment = LEFT;
  int m_nOverlap = 0;  // pixels each full cell moves back toward the previous one

 private:
  struct Cell {
    int glyph;
    bool half;
  };
  // The cells of the current value from right to left, as paint draws them.
  std::vector<Cell> layout() const;

  int m_nValue = 0;
  int m_nUnits = 0;
  bool m_bMoney = false;
  bool m_bPlain = false;
  bool m_bTime = false;
};

}  // namespace lang
