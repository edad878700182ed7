#pragma once
#include "engine/Sprite.h"

namespace lang {

// An image whose pixel columns ride on a travelling sine wave: each frame every column
// moves up or down by amplitude * sin(angle), the angle advancing 10 degrees a frame and
// changing by one degree from column to column. The source is copied once into a padded
// image whose transparent margins leave room for the movement; the wave of the last frame
// is undone before the next one is applied, so the picture never drifts.
class WaveSprite : public Sprite {
 public:
  static constexpr int kMargin = 10;
  static constexpr int kMaxAmplitude = 1 << 12;

  WaveSprite() = default;
  // An amplitude of 0 is half the image's height; a negative one counts as its size. The
  // source is copied, not kept.
  WaveSprite(Image* source, int amplitude);

  static const char* className() { return "WaveSprite"; }
  bool instanceOf(const char* className) const override;

  // objects[0] the source; ints: x, y [, amplitude (else half the source's height)].
  bool init(const ObjectArray& objects, const IntArray& ints) override;
  bool animate(int frame, Rectangle* dirty) override;
  // (x, y) is where the source's top-left goes; the padded image lies around it.
  void setLocation(int x, int y) override;

  int getAmplitude() const;
  int getPhase() const;

  // A new cleared image with the transparency flag, the source's pixels at (left, top) and
  // the given margins around them; empty when the source has no pixels.
  static Ref<Image> makePaddedImage(Image* source, int left, int top, int right, int bottom);
  // Moves column c by trunc(a * sin(((phase * 10 + c * step) / 10) mod 360 degrees)) pixels
  // down (up when negative); vacated pixels become transparent.
  static void shiftColumns(Image* image, int amplitude, int step, int phase);

 protected:
  void makeWave(Image* source, int amplitude);

  int m_nMargin = kMargin;
  int m_nAmplitude = 0;
  int m_nPhase = 0;  // degrees; 0 until the first wave is applied
};

// A wave that, when shown, enters as two half-transparent copies 400 pixels left and right
// of its place sliding together at 6 pixels a frame, then fades as one copy and hides
// itself. The screens show it as the title of a deal.
class SuperWave : public WaveSprite {
 public:
  explicit SuperWave(Image* source);

  static const char* className() { return "SuperWave"; }
  bool instanceOf(const char* className) const override;

  void paint(Graphics* g) override;
  bool update(int frame, Rectangle* dirty, Region* region) override;
  void setVisible(bool visible) override;
  Rectangle getBounds() override;

  // 400 when shown, then 6 less each frame.
  int getOffset() const;

 private:
  int m_nStartPhase = 0;
};

}  // namespace lang
