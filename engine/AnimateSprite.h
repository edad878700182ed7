#pragma once
#include "engine/Sprite.h"

namespace lang {

// A sprite whose image is a grid of equal cells, one shown at a time (the frame, counted
// row by row from 0). It can step through its frames by itself (looping, a number of
// times, or bouncing between the ends), glide to a target position and fade to a target
// alpha over a number of frames. The screen drives it once per rendered frame with its
// frame counter; game code sets a frame, a motion or a fade and polls isBusy.
class AnimateSprite : public Sprite {
 public:
  static constexpr int kMaxGrid = 1 << 12;  // columns or rows

  AnimateSprite() = default;
  AnimateSprite(Image* image, int columns, int rows);

  static const char* className() { return "AnimateSprite"; }
  bool instanceOf(const char* className) const override;

  // objects[0] the image; ints: x, y, columns, rows [, frame (-1 hidden) [, delay, bounce, step]].
  bool init(const ObjectArray& objects, const IntArray& ints) override;
  void paint(Graphics* g) override;
  bool animate(int frame, Rectangle* dirty) override;
  void setLocation(int x, int y) override;
  void translate(int dx, int dy) override;
  Ref<Sprite> clone() override;
  // The whole image as one cell; the grid stays as it was.
  void setImage(Image* image) override;
  bool hitTest(int x, int y) override;
  void setTint(int alpha, int red, int green, int blue) override;

  // A grid of columns x rows cells (each at least 1); the sprite is one cell in size.
  virtual void setImage(Image* image, int columns, int rows);
  virtual bool isBusy() const;
  // Reaches (x, y) exactly on the steps-th frame from now.
  virtual void moveTo(int x, int y, int steps);
  // Reaches alpha on the steps-th frame from now; -1 keeps the steps left of the current fade.
  virtual void fadeTo(int alpha, int steps);
  virtual int getTargetX() const;
  virtual int getTargetY() const;

  // Frames at or past the frame count show the last one.
  void setFrame(int frame);
  int getFrame() const;
  int getFrameCount() const;
  // Advances on canvas frames whose number is a multiple of delay + pause.
  void setDelay(int delay, int pause);
  // Wraps this many times more, then stops on the last frame (0: no count).
  void setLoops(int loops);
  void setBounce(bool bounce);
  // Frames added per advance (negative runs backwards, 0 stands still).
  void setStep(int step, bool loop);
  int getStep() const;
  void copyTo(AnimateSprite* target);

 protected:
  void setGrid(int columns, int rows);
  int column() const;
  int row() const;

  int m_nMoveSteps = 0;
  int m_nFadeSteps = 0;
  int m_nFrameCount = 0;
  int m_nColumns = 0;
  int m_nRows = 0;
  int m_nTargetX = 0;
  int m_nTargetY = 0;
  int m_nTargetAlpha = FancyHelper::kUnit;
  int m_nFrame = 0;
  int m_nStep = 0;
  int m_nDelay = 0;
  int m_nPause = 0;
  int m_nLoopsLeft = 0;
  int m_nLastFrame = 0;
  bool m_bLoop = true;
  bool m_bBounce = false;
  bool m_bBusy = false;
};

}  // namespace lang
