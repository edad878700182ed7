#pragma once
#include <atomic>

#include "engine/AnimateSprite.h"

namespace lang {

// An animated sprite shown for a number of frames, then hidden by itself: the glow over a
// line of 21, the burst over a busted card. While it counts down it is busy, so a screen
// waiting for stillness waits for the flash to end.
class FlashSprite : public AnimateSprite {
 public:
  FlashSprite() = default;
  FlashSprite(Image* image, int columns, int rows) : AnimateSprite(image, columns, rows) {}

  static const char* className() { return "FlashSprite"; }
  bool instanceOf(const char* className) const override;

  // Counts the ticks down; the one that reaches 0 hides the sprite.
  bool animate(int frame, Rectangle* dirty) override;
  // The same picture, grid and frame; not flashing.
  Ref<Sprite> clone() override;
  bool isBusy() const override;

  // Shown from now for `ticks` frames (0 or less: shown until hidden by hand).
  void flash(int ticks);
  int getTicksLeft() const { return m_nTicksLeft; }

 private:
  // Set on the input thread, counted down on the render thread.
  std::atomic<int> m_nTicksLeft{0};
};

}  // namespace lang
