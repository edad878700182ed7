#pragma once
#include "engine/AnimateSprite.h"

namespace lang {

// A push or toggle button: an animated sprite whose cells are the button's looks, with a
// state that says which look is shown. The owner feeds it pointer moves (track) for the
// hover look, asks it whether a press hit it, and moves it between unselected, selected
// and disabled; tracking only moves between a state and its hover twin.
class ButtonSprite : public AnimateSprite {
 public:
  enum State { DISABLED = 0, NORMAL = 1, HOVER = 2, SELECTED = 3, SELECTED_HOVER = 4 };

  ButtonSprite();
  // One column of rows cells; no selected looks.
  ButtonSprite(Image* image, int rows, int frame2, int frame1, int frame0);
  ButtonSprite(Image* image, int columns, int rows, int frame2, int frame1, int frame0, int frame3,
               int frame4);

  static const char* className() { return "ButtonSprite"; }
  bool instanceOf(const char* className) const override;

  // objects[0] the image; ints: x, y, columns, rows, hover, normal, disabled look [, state].
  bool init(const ObjectArray& objects, const IntArray& ints) override;
  // Drops a hover look (the pointer is gone when the screen is put away); the image stays.
  void unloadImage() override;
  // Inside and not disabled.
  virtual bool isHit(int x, int y);

  // Cells of the states hover, normal, disabled, selected, selected hover; -1: no look, the
  // button hides in that state.
  void setFrames(int frame2, int frame1, int frame0, int frame3, int frame4);
  // Unknown states are ignored.
  void showState(int state);
  int getState() const;
  void setEnabled(bool enabled);
  // True when the pointer is over an enabled button.
  bool track(int x, int y);

 private:
  int m_nStateFrames[5] = {0, 0, 0, -1, -1};
  int m_nState = DISABLED;
};

}  // namespace lang
