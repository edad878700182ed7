#include "engine/FlashSprite.h"

namespace lang {

bool FlashSprite::instanceOf(const char* className) const {
  return classNameIs(className, FlashSprite::className()) || AnimateSprite::instanceOf(className);
}

bool FlashSprite::animate(int frame, Rectangle* dirty) {
  int left = m_nTicksLeft.load();
  // A flash started meanwhile on another thread is not cut short by this count.
  while (left > 0 && !m_nTicksLeft.compare_exchange_weak(left, left - 1)) {
  }
  if (left == 1) setVisible(false);
  return AnimateSprite::animate(frame, dirty);
}

Ref<Sprite> FlashSprite::clone() {
  Ref<FlashSprite> copy = make<FlashSprite>();
  copyTo(copy.get());
  return copy;
}

bool FlashSprite::isBusy() const { return m_nTicksLeft.load() > 0 || AnimateSprite::isBusy(); }

void FlashSprite::flash(int ticks) {
  setVisible(true);
  m_nTicksLeft = ticks > 0 ? ticks : 0;
}

}  // namespace lang
