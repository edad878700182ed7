#include "engine/NumberSprite.h"

#include <algorithm>
#include <atomic>
#include <climits>
#include <cstdint>

#include "base/Graphics.h"
#include "base/Toolkit.h"

namespace lang {
namespace {

// -1 until the first number sprite asks the locale.
std::atomic<int> gDecimalGlyph{-1};
std::atomic<int> gThousandsGlyph{-1};

void initSeparators() {
  if (gDecimalGlyph.load() != -1 && gThousandsGlyph.load() != -1) return;
  char decimal[8] = {};
  char thousands[8] = {};
  Toolkit::getDecimalSeparator(decimal, sizeof decimal);
  Toolkit::getThousandSeparator(thousands, sizeof thousands);
  NumberSprite::setSeparators(decimal, thousands);
}

// |v| without overflow for the most negative int.
unsigned magnitude(int v) { return v < 0 ? 0u - static_cast<unsigned>(v) : static_cast<unsigned>(v); }

}  // namespace

NumberSprite::NumberSprite(int mode)
    : m_bMoney(mode == MONEY), m_bPlain(mode == PLAIN), m_bTime(mode == TIME) {
  initSeparators();
}

NumberSprite::NumberSprite(bool money, bool plain) : m_bMoney(money), m_bPlain(plain) { initSeparators(); }

bool NumberSprite::instanceOf(const char* className) const {
  return classNameIs(className, NumberSprite::className()) || AnimateSprite::instanceOf(className);
}

void NumberSprite::setSeparators(const char* decimal, const char* thousands) {
  gDecimalGlyph.store(decimal != nullptr && decimal[0] == ',' && decimal[1] == 0 ? COMMA : POINT);
  gThousandsGlyph.store(thousands != nullptr && thousands[0] == '.' && thousands[1] == 0 ? POINT : COMMA);
}

int NumberSprite::decimalGlyph() { return gDecimalGlyph.load(); }
int NumberSprite::thousandsGlyph() { return gThousandsGlyph.load(); }

bool NumberSprite::init(const ObjectArray& objects, const IntArray& ints) {
  SpriteLock lock(this);
  if (ints.length < 2) return false;
  setImage(objects.length > 0 ? cast<Image>(objects[0]) : nullptr);
  setLocation(layoutCoordinate(ints[0]), layoutCoordinate(ints[1]));
  if (ints.length > 2) m_nAlignment = ints[2];
  if (ints.length > 3) setValue(ints[3]);
  return true;
}

void NumberSprite::setImage(Image* image) {
  SpriteLock lock(this);
  invalidate();
  replaceImage(image);
  setGrid(m_bPlain ? 10 : 15, 1);
  invalidate();
}

void NumberSprite::setValue(int v) {
  SpriteLock lock(this);
  invalidate();
  if (m_bTime) {
    // Beyond 59,652 hours the packed form leaves the int range: held at its end.
    const int64_t packed = static_cast<int64_t>(v / 3600) * 10000 + v / 60 % 60 * 100 + v % 60;
    v = static_cast<int>(std::clamp<int64_t>(packed, INT_MIN, INT_MAX));
  }
  m_nValue = v;
  countDigits();
  invalidate();
}

int NumberSprite::getValue() const {
  SpriteLock lock(this);
  return m_nValue;
}

int NumberSprite::getUnits() const {
  SpriteLock lock(this);
  return m_nUnits;
}

int NumberSprite::getDisplayValue() const {
  SpriteLock lock(this);
  int v = m_nValue;
  if (m_bTime) {
    if (v >= 10000) v %= 10000;
    if (v >= 1000) v %= 1000;
  }
  return v;
}

std::vector<NumberSprite::Cell> NumberSprite::layout() const {
  std::vector<Cell> cells;
  unsigned v = magnitude(m_nValue);
  int count = 0;
  // Whole amounts of money are shown without cents and without the decimal point.
  if (m_bMoney && v > 99 && v % 100 == 0) {
    v /= 100;
    count = 3;
  }
  const int digitBase = m_bPlain ? 0 : DIGITS;
  // More digits than any int has are only padding; the owner's value is held to a sane width.
  const int minDigits = std::min(m_nMinDigits, kMaxDigits);
  for (;;) {
    cells.push_back({static_cast<int>(v % 10) + digitBase, false});
    ++count;
    const unsigned q = v / 10;
    if (!m_bTime) {
      if (m_bMoney && count == 2) {
        cells.push_back({decimalGlyph(), true});
        count = 3;
      } else if (!m_bPlain && count % 3 == 0 && (q > 0 || count < minDigits)) {
        cells.push_back({thousandsGlyph(), true});
      }
    } else if (count % 2 == 0 && (q > 0 || count < minDigits)) {
      cells.push_back({COLON, false});
    }
    v = q;
    // Cents are drawn for any amount below a whole one, negative ones too.
    const bool moreCents = m_bMoney && count < 3 && m_nValue != 0;
    if (!(q > 0 || moreCents || count < minDigits)) break;
  }
  if (m_bMoney) cells.push_back({CURRENCY, false});
  if (m_nValue < 0 && !m_bPlain) cells.push_back({MINUS, false});
  return cells;
}

int NumberSprite::countDigits() {
  SpriteLock lock(this);
  // Two units a digit (at least the minimum digits), then each mode's separators and signs.
  // Money padded past its cents by the minimum digits counts more than paint draws (5 with
  // four digits: 13 units for the 9 of "$0.05"); the text then keeps to the right of its width.
  // The count is never less than what is drawn: clocks of 100 hours and more, clocks padded to
  // seven digits and negative clocks have more colons than it knows of, and a text wider than
  // its bounds would be painted outside them and never cleaned away.
  int drawn = 0;
  for (const Cell& cell : layout()) drawn += cell.half ? 1 : 2;
  const unsigned v = magnitude(m_nValue);
  int digits = 1;
  for (unsigned q = v / 10; q > 0; q /= 10) ++digits;
  int n = 2 * std::max(digits, std::clamp(m_nMinDigits, 0, kMaxDigits));
  if (m_bMoney) {
    const int s = n + (n - 6) / 6;
    if (v % 100 != 0) {
      n = v < 10 ? s + 5 : s + 3;
    } else {
      n = v == 0 ? s + 2 : s - 2;
    }
  } else if (m_bTime) {
    if (m_nValue >= 100 || m_nMinDigits >= 3) n += 2;
    if (m_nValue >= 10000 || m_nMinDigits >= 5) n += 2;
  } else if (!m_bPlain) {
    n += (n - 2) / 6;
  }
  if (m_nValue < 0 && !m_bPlain) n += 2;
  m_nUnits = std::max(n, drawn);
  return m_nUnits;
}

int NumberSprite::getTextWidth() const {
  SpriteLock lock(this);
  return (m_nWidth * m_nUnits + 1) / 2 - std::max(0, (m_nUnits - 2) * m_nOverlap / 2);
}

Rectangle NumberSprite::getBounds() {
  SpriteLock lock(this);
  const int w = getTextWidth();
  switch (m_nAlignment) {
    case LEFT:
      m_bounds.setBounds(m_nX, m_nY, w, m_nHeight);
      break;
    case CENTER:
      m_bounds.setBounds(m_nX + w / 2 - w, m_nY, w, m_nHeight);
      break;
    case RIGHT:
      m_bounds.setBounds(m_nX - w, m_nY, w, m_nHeight);
      break;
    default:
      break;
  }
  return m_bounds;
}

void NumberSprite::paint(Graphics* g) {
  SpriteLock lock(this);
  if (!m_pImage || !m_bShown || g == nullptr) return;
  if (m_nAlignment < LEFT || m_nAlignment > RIGHT) return;
  const int w = getTextWidth();
  int right = m_nAlignment == LEFT ? m_nX + w : m_nAlignment == CENTER ? m_nX + w / 2 : m_nX;
  const int glyphWidth = m_nWidth;
  FancyHelper* helper = m_pEffects ? g->getHelper() : nullptr;
  if (helper != nullptr) {
    m_pImage->setTransparency(true);
    helper->copyFrom(*m_pEffects);
  }
  for (const Cell& cell : layout()) {
    const int cellWidth = cell.half ? glyphWidth / 2 : glyphWidth;
    right -= cellWidth;
    Ref<Graphics> clipped = g->create();
    clipped->clipRect(right, m_nY, cellWidth, m_nHeight);
    clipped->drawImage(m_pImage.get(), right - cell.glyph * glyphWidth, m_nY);
    clipped->dispose();
    right += cell.half ? m_nOverlap / 2 : m_nOverlap;
  }
  if (helper != nullptr) helper->reset();
}

Ref<Sprite> NumberSprite::clone() {
  SpriteLock lock(this);
  Ref<NumberSprite> copy = make<NumberSprite>(m_bMoney, m_bPlain);
  copy->m_bTime = m_bTime;
  copyTo(copy.get());
  return copy;
}

void NumberSprite::copyTo(NumberSprite* target) {
  SpriteLock lock(this);
  AnimateSprite::copyTo(target);
  target->m_nAlignment = m_nAlignment;
  target->m_nMinDigits = m_nMinDigits;
  target->m_nOverlap = m_nOverlap;
  target->m_nValue = m_nValue;
  target->m_nUnits = m_nUnits;
  target->m_bMoney = m_bMoney;
  target->m_bPlain = m_bPlain;
  target->m_bTime = m_bTime;
}

}  // namespace lang
