/*
 * Keeps a button's state and shows the sprite cell that belongs to it. State changes go through
 * showState(), which looks up the cell in the table filled by setFrames() and hides the button
 * when there is none. Methods call each other with the sprite's lock held, so that lock must allow
 * re-entry by the same thread.
 */
#include "engine/ButtonSprite.h"

namespace lang {
// Hidden until the owner shows a state with a look.
ButtonSprite::ButtonSprite() {
  m_bVisible = false;
  m_bShown = false;
}

ButtonSprite::ButtonSprite(Image* image, int rows, int frame2, int frame1, int frame0)
    : ButtonSprite(image, 1, rows, frame2, frame1, frame0, -1, -1) {}

ButtonSprite::ButtonSprite(Image* image, int columns, int rows, int frame2, int frame1, int frame0,
                           int frame3, int frame4)
    : ButtonSprite() {
  setImage(image, columns, rows);
  setFrames(frame2, frame1, frame0, frame3, frame4);
}

bool ButtonSprite::instanceOf(const char* className) const {
  return classNameIs(className, ButtonSprite::className()) || AnimateSprite::instanceOf(className);
}

bool ButtonSprite::init(const ObjectArray& objects, const IntArray& ints) {
  SpriteLock lock(this);
  // Too few numbers are refused before anything is changed.
  if (ints.length < 7) return false;
  setImage(objects.length > 0 ? cast<Image>(objects[0]) : nullptr);
  setLocation(layoutCoordinate(ints[0]), layoutCoordinate(ints[1]));
  invalidate();
  setGrid(ints[2], ints[3]);
  invalidate();
  setFrames(ints[4], ints[5], ints[6], -1, -1);
  // This comes last because showState() reads the cells just set. Without an eighth number the
  // state stays as it was.
  if (ints.length >= 8) showState(ints[7]);
  return true;
}

void ButtonSprite::unloadImage() {
  SpriteLock lock(this);
  if (m_nState == HOVER) showState(NORMAL);
  if (m_nState == SELECTED_HOVER) showState(SELECTED);
}

bool ButtonSprite::isHit(int x, int y) {
  SpriteLock lock(this);
  return contains(x, y) && m_nState != DISABLED;
}

int ButtonSprite::getState() const {
  SpriteLock lock(this);
  return m_nState;
}

// Only stores the cells; the picture changes at the next showState(). The digit in each
// parameter's name is the number of its state.
void ButtonSprite::setFrames(int frame2, int frame1, int frame0, int frame3, int frame4) {
  SpriteLock lock(this);
  m_nStateFrames[HOVER] = frame2;
  m_nStateFrames[NORMAL] = frame1;
  m_nStateFrames[DISABLED] = frame0;
  m_nStateFrames[SELECTED] = frame3;
  m_nStateFrames[SELECTED_HOVER] = frame4;
}

void ButtonSprite::showState(int state) {
  SpriteLock lock(this);
  if (state < DISABLED || state > SELECTED_HOVER) return;
  const int frame = m_nStateFrames[state];
  if (frame == -1) {
    setVisible(false);
  } else {
    setFrame(frame);
    if (!isVisible()) setVisible(true);
  }
  // The state is recorded even when it has no look and the button was hidden.
  m_nState = state;
}

// Enabling goes to NORMAL whatever the state was, so a selected button loses its selection.
void ButtonSprite::setEnabled(bool enabled) { showState(enabled ? NORMAL : DISABLED); }

bool ButtonSprite::track(int x, int y) {
  SpriteLock lock(this);
  if (m_nState == DISABLED) return false;
  const bool selected = m_nState == SELECTED || m_nState == SELECTED_HOVER;
  if (contains(x, y)) {
    if (!selected) {
      showState(HOVER);
    } else if (m_nStateFrames[SELECTED_HOVER] != -1) {
      // Showing a missing hover look would hide the button, so a selected button without one keeps
      // its plain selected look.
      showState(SELECTED_HOVER);
    } else {
      showState(SELECTED);
    }
    return true;
  }
  showState(selected ? SELECTED : NORMAL);
  return false;
}

}  // namespace lang
