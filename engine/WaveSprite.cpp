/*
 * Makes a picture ripple by sliding its pixel columns up and down, and lets a variant glide in as
 * two copies, fade and hide itself. The image is copied once into a larger buffer; each animation
 * step takes back the shift of the stored phase, advances the phase and applies the new shift. The
 * variant derives both its offset and its alpha from the phase gained since it was shown. Methods
 * that hold the sprite lock call others that take it, so it must be re-enterable by its holder.
 */
#include "engine/WaveSprite.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "base/Graphics.h"
#include "base/Region.h"

namespace lang {
namespace {

// Two copies converge for 400 / 6 frames; the single copy then fades for as long again.
constexpr int kEntryOffset = 400;

}  // namespace

// The 0 is replaced here and not in makeWave, so a 0 given to init as the third integer stays 0
// and leaves the picture flat.
WaveSprite::WaveSprite(Image* source, int amplitude) {
  if (amplitude == 0 && source != nullptr) amplitude = source->getHeight() / 2;
  makeWave(source, amplitude);
}

bool WaveSprite::instanceOf(const char* className) const {
  return classNameIs(className, WaveSprite::className()) || Sprite::instanceOf(className);
}

// Clamping comes before abs, so the most negative int never reaches it; -5000 ends as 4096. The
// phase returns to 0 with the new image, or animate would undo a wave this image never had.
void WaveSprite::makeWave(Image* source, int amplitude) {
  SpriteLock lock(this);
  m_nMargin = kMargin;
  // The amplitude is also the padding above and below, so it is never negative.
  m_nAmplitude = std::abs(std::clamp(amplitude, -kMaxAmplitude, kMaxAmplitude));
  m_nPhase = 0;
  Ref<Image> padded = makePaddedImage(source, m_nMargin, m_nAmplitude, m_nMargin, m_nAmplitude);
  setImage(padded.get());
}

bool WaveSprite::init(const ObjectArray& objects, const IntArray& ints) {
  SpriteLock lock(this);
  if (ints.length < 2) return false;
  Image* source = objects.length > 0 ? cast<Image>(objects[0]) : nullptr;
  int amplitude = 0;
  if (ints.length >= 3) {
    amplitude = ints[2];
  } else if (source != nullptr) {
    amplitude = source->getHeight() / 2;
  }
  // Must precede setLocation, which subtracts the amplitude set here: with amplitude 20, position
  // (100, 80) puts the padded image at (90, 60).
  makeWave(source, amplitude);
  setLocation(layoutCoordinate(ints[0]), layoutCoordinate(ints[1]));
  return true;
}

bool WaveSprite::animate(int frame, Rectangle* dirty) {
  SpriteLock lock(this);
  if (m_bVisible && m_pImage && m_pImage->isLoaded()) {
    // The same phase with the opposite amplitude gives the exact opposite shift, because
    // truncation is symmetric about 0. The padding is as tall as the largest shift, so no picture
    // pixel is pushed out in between.
    if (m_nPhase != 0) shiftColumns(m_pImage.get(), -m_nAmplitude, -10, m_nPhase);
    m_nPhase += 10;
    shiftColumns(m_pImage.get(), m_nAmplitude, -10, m_nPhase);
    invalidate();
  }
  return Sprite::animate(frame, dirty);
}

void WaveSprite::setLocation(int x, int y) {
  SpriteLock lock(this);
  Sprite::setLocation(x - m_nMargin, y - m_nAmplitude);
}

int WaveSprite::getAmplitude() const {
  SpriteLock lock(this);
  return m_nAmplitude;
}

int WaveSprite::getPhase() const {
  SpriteLock lock(this);
  return m_nPhase;
}

Ref<Image> WaveSprite::makePaddedImage(Image* source, int left, int top, int right, int bottom) {
  if (source == nullptr || !source->isLoaded()) return {};
  const int w = source->getWidth();
  const int h = source->getHeight();
  Ref<Image> padded = make<Image>(w + left + right, h + top + bottom, 1, false);
  if (!padded->isLoaded()) return padded;
  padded->setTransparency(true);
  const uint32_t* from = source->getPixels();
  uint32_t* to = padded->getPixels();
  const int stride = padded->getWidth();
  for (int y = 0; y < h; ++y) {
    // Rows go one by one because the strides differ: a 60 by 40 source with margins 10 and 20
    // lands in 80 by 80, its first pixel at 20 * 80 + 10 = 1610.
    std::memcpy(to + static_cast<size_t>(y + top) * stride + left, from + static_cast<size_t>(y) * w,
                static_cast<size_t>(w) * 4);
  }
  return padded;
}

void WaveSprite::shiftColumns(Image* image, int amplitude, int step, int phase) {
  if (image == nullptr || !image->isLoaded()) return;
  const int w = image->getWidth();
  const int h = image->getHeight();
  uint32_t* pixels = image->getPixels();
  for (int c = 0; c < w; ++c) {
    // 64 bits: the phase grows by 10 a frame for as long as the sprite is shown.
    const int angle =
        static_cast<int>(((static_cast<int64_t>(phase) * 10 + static_cast<int64_t>(c) * step) / 10) % 360);
    // With amplitude 50, phase 10 and step -10, column 3 has angle (100 - 30) / 10 = 7 and moves 6
    // pixels down; column 11 has angle -1, which truncates to no move.
    const int s = static_cast<int>(amplitude * std::sin(angle * 3.141592 / 180));
    if (s == 0) continue;
    uint32_t* column = pixels + c;
    if (s > 0) {
      const int n = std::min(s, h);
      // Downward shifts copy from the bottom up, so each pixel is read before it is overwritten;
      // upward shifts run the other way for the same reason.
      for (int y = h - 1; y >= n; --y)
        column[static_cast<size_t>(y) * w] = column[static_cast<size_t>(y - n) * w];
      for (int y = 0; y < n; ++y) column[static_cast<size_t>(y) * w] = 0;
    } else {
      const int n = std::min(-s, h);
      for (int y = 0; y < h - n; ++y)
        column[static_cast<size_t>(y) * w] = column[static_cast<size_t>(y + n) * w];
      for (int y = h - n; y < h; ++y) column[static_cast<size_t>(y) * w] = 0;
    }
  }
}

SuperWave::SuperWave(Image* source) : WaveSprite(source, 0) { m_nStartPhase = m_nPhase; }

bool SuperWave::instanceOf(const char* className) const {
  return classNameIs(className, SuperWave::className()) || WaveSprite::instanceOf(className);
}

int SuperWave::getOffset() const {
  SpriteLock lock(this);
  return (m_nStartPhase - m_nPhase) * 6 / 10 + kEntryOffset;
}

void SuperWave::setVisible(bool visible) {
  SpriteLock lock(this);
  if (visible && !m_bVisible) m_nStartPhase = m_nPhase;
  Sprite::setVisible(visible);
}

Rectangle SuperWave::getBounds() {
  SpriteLock lock(this);
  Rectangle bounds = Sprite::getBounds();
  const int offset = getOffset();
  if (m_bVisible && offset >= 1) {
    bounds.x -= offset;
    bounds.width += 2 * offset;
  }
  return bounds;
}

void SuperWave::paint(Graphics* g) {
  SpriteLock lock(this);
  if (!m_pImage || !m_bShown || g == nullptr) return;
  Ref<Graphics> clipped = clippedGraphics(g);
  Graphics* target = clipped ? clipped.get() : g;
  FancyHelper* helper = target->getHelper();
  if (helper != nullptr) m_pImage->setTransparency(true);
  const int offset = getOffset();
  if (offset > 0) {
    // Alpha falls from 128 to 96 by offset 304 and stays there. The single copy starts at about
    // 120 and reaches 0 at offset -360, before update hides it.
    if (helper != nullptr) helper->setAlpha(std::max(96, 128 - (kEntryOffset - offset) / 3));
    target->drawImage(m_pImage.get(), m_nX - offset, m_nY);
    target->drawImage(m_pImage.get(), m_nX + offset, m_nY);
  } else {
    if (helper != nullptr) helper->setAlpha(std::max(0, 120 + offset / 3));
    target->drawImage(m_pImage.get(), m_nX, m_nY);
  }
  if (helper != nullptr) helper->setAlpha(FancyHelper::kUnit);
  if (clipped) clipped->dispose();
}

bool SuperWave::update(int frame, Rectangle* dirty, Region* region) {
  SpriteLock lock(this);
  Rectangle r;
  const bool changed = animate(frame, &r);
  if (!m_bVisible) {
    if (changed) {
      if (region != nullptr) region->add(r);
      unionRect(dirty, r);
    }
    return changed;
  }
  const int offset = getOffset();
  if (offset > 0) {
    Rectangle left(r);
    left.translate(-offset, 0);
    Rectangle right(r);
    right.translate(offset, 0);
    if (region != nullptr) {
      region->add(left);
      region->add(right);
    }
    unionRect(dirty, left);
    unionRect(dirty, right);
  } else {
    if (region != nullptr) region->add(r);
    unionRect(dirty, r);
    // Passed at the 134th frame: 1340 * 6 / 10 = 804, which gives -404. The rectangle is reported
    // before hiding, so the last copy's area is still included.
    if (offset < -kEntryOffset) setVisible(false);
  }
  return true;
}

}  // namespace lang
