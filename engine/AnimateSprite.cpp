/*
 * Shows one cell of a grid image at a time and, on each call of animate, advances the cell, the
 * glide and the fade together. The setters only record targets, step counts and flags; animate
 * consumes them, then hands over to Sprite::animate and clears the busy flag once nothing finite
 * is left running. Painting and hit testing turn the current frame into a column and row of the
 * sheet. Public methods call one another while holding the SpriteLock, so that lock has to allow
 * nesting on one thread.
 */
#include "engine/AnimateSprite.h"

#include <algorithm>
#include <climits>
#include <cstdint>

#include "base/Graphics.h"

namespace lang {
namespace {

// The remainder in 0..n-1, also for negative frames.
int64_t wrap(int64_t frame, int64_t n) {
  // The remainder takes the sign of the dividend: -1 % 4 is -1, which becomes 3, the last of four
  // frames.
  const int64_t r = frame % n;
  return r < 0 ? r + n : r;
}

// The frame arithmetic runs in 64 bits: steps and delays may be anything a caller or the
// layout data gives, and no sum of two of them may overflow.
int negate(int v) { return v == INT_MIN ? INT_MAX : -v; }

}  // namespace

AnimateSprite::AnimateSprite(Image* image, int columns, int rows) { setImage(image, columns, rows); }

bool AnimateSprite::instanceOf(const char* className) const {
  return classNameIs(className, AnimateSprite::className()) || Sprite::instanceOf(className);
}

// Neither invalidates nor touches the current frame, so callers invalidate on both sides of the
// call and the frame may lie beyond a smaller grid.
void AnimateSprite::setGrid(int columns, int rows) {
  SpriteLock lock(this);
  // Grids come from layout data: held to sizes whose frame count cannot overflow.
  m_nColumns = std::clamp(columns, 1, kMaxGrid);
  m_nRows = std::clamp(rows, 1, kMaxGrid);
  m_nFrameCount = m_nColumns * m_nRows;
  m_nLastFrame = m_nFrameCount - 1;
  if (m_pImage) {
    // Whole-number division: a 100 pixel image in 3 columns gives cells of 33, and the last pixel
    // column belongs to no cell.
    m_nWidth = m_pImage->getWidth() / m_nColumns;
    m_nHeight = m_pImage->getHeight() / m_nRows;
  }
}

// A sprite made without a grid, or configured with frame -1, still draws and tests
// a real cell: the first one.
int AnimateSprite::column() const { return m_nColumns > 0 ? std::max(m_nFrame, 0) % m_nColumns : 0; }
// Frames count along the rows, so both methods divide by the columns: with 3 columns, frame 4 is
// column 1, row 1.
int AnimateSprite::row() const { return m_nColumns > 0 ? std::max(m_nFrame, 0) / m_nColumns : 0; }

bool AnimateSprite::init(const ObjectArray& objects, const IntArray& ints) {
  SpriteLock lock(this);
  if (ints.length < 4) return false;
  setImage(objects.length > 0 ? cast<Image>(objects[0]) : nullptr);
  setLocation(layoutCoordinate(ints[0]), layoutCoordinate(ints[1]));
  invalidate();
  // The grid has to be set before the frame below, because setFrame limits the frame to the new
  // frame count.
  setGrid(ints[2], ints[3]);
  invalidate();
  if (ints.length >= 5) {
    setVisible(ints[4] != -1);
    setFrame(ints[4]);
  }
  // Delay, bounce and step are taken only as a full set; with 6 or 7 ints they keep their values.
  if (ints.length >= 8) {
    setDelay(ints[5], 0);
    setBounce(ints[6] != 0);
    setStep(ints[7], true);
  }
  return true;
}

void AnimateSprite::paint(Graphics* g) {
  SpriteLock lock(this);
  if (!m_pImage || !m_bShown || g == nullptr) return;
  Ref<Graphics> cell = g->create();
  cell->clipRect(m_nX, m_nY, m_nWidth, m_nHeight);
  if (m_pClipRect) cell->clipRect(m_pClipRect->x, m_pClipRect->y, m_pClipRect->width, m_pClipRect->height);
  if (m_pExcludeRect) {
    cell->excludeClipRect(m_pExcludeRect->x, m_pExcludeRect->y, m_pExcludeRect->width,
                          m_pExcludeRect->height);
  }
  // Draws the whole sheet, shifted so that the current cell lands on the sprite's position; the
  // clip set above cuts off the other cells.
  drawWithEffects(cell.get(), m_pImage.get(), m_nX - m_nWidth * column(), m_nY - m_nHeight * row());
  cell->dispose();
}

bool AnimateSprite::animate(int frame, Rectangle* dirty) {
  SpriteLock lock(this);
  const int alphaNow = m_pEffects ? m_pEffects->getAlpha() : m_nTargetAlpha;
  const int64_t period = static_cast<int64_t>(m_nDelay) + m_nPause;
  // With delay 3 and pause 2 the frame advances at 0, 5, 10 and so on. A delay of 0 advances on
  // every call whatever the pause is, and the test for period <= 0 keeps the remainder from
  // dividing by zero.
  const bool due = m_nStep != 0 && (m_nDelay == 0 || period <= 0 || frame % period == 0);
  const bool idle = m_nX == m_nTargetX && m_nY == m_nTargetY && alphaNow == m_nTargetAlpha &&
                    m_nMoveSteps <= 0 && m_nFadeSteps <= 0;
  bool stepping = false;
  if (due || !idle) {
    invalidate();
    if (due) {
      int64_t next = static_cast<int64_t>(m_nFrame) + m_nStep;
      if (next > m_nLastFrame || next < 0) {
        // A loop count of 2 wraps at the first overrun, dropping to 1; the second overrun clears
        // the loop flag here and ends the run below.
        if (m_nLoopsLeft == 1) m_bLoop = false;
        if (m_bBounce) {
          // Undoing the step holds the end frame for one more advance before turning back: four
          // frames run 0, 1, 2, 3, 3, 2, 1, 0, 0.
          next -= m_nStep;
          m_nStep = negate(m_nStep);
        } else if (m_bLoop) {
          if (m_nLoopsLeft > 0) --m_nLoopsLeft;
          next = wrap(next, m_nLastFrame + 1);
        } else {
          // Stays on the frame already shown, which need not be the last: four frames with step 2
          // come to rest on frame 2.
          next -= m_nStep;
          m_nStep = 0;  // stops on the end it reached
        }
      }
      setFrame(static_cast<int>(next));
    }
    if (m_nMoveSteps == 1) {
      m_nX = m_nTargetX;
      m_nY = m_nTargetY;
      m_nMoveSteps = 0;
    } else if (m_nMoveSteps > 1) {
      // Dividing the remaining distance by the remaining steps absorbs the rounding: 10 pixels in
      // 3 steps move 3, 3 and then 4, as the last step jumps to the target.
      m_nX += static_cast<int>((static_cast<int64_t>(m_nTargetX) - m_nX) / m_nMoveSteps);
      m_nY += static_cast<int>((static_cast<int64_t>(m_nTargetY) - m_nY) / m_nMoveSteps);
      --m_nMoveSteps;
      stepping = true;
    }
    if (m_nFadeSteps == 1) {
      if (m_pEffects) m_pEffects->setAlpha(m_nTargetAlpha);
      m_nFadeSteps = 0;
    } else if (m_nFadeSteps > 1) {
      if (m_pEffects) {
        m_pEffects->setAlpha(
            static_cast<int>(alphaNow + (static_cast<int64_t>(m_nTargetAlpha) - alphaNow) / m_nFadeSteps));
      }
      --m_nFadeSteps;
      stepping = true;
    }
    invalidate();
  }
  // Endless loops and bounces do not count as running, otherwise a caller polling isBusy would
  // wait forever. The final step of a glide or fade leaves stepping false, so busy can clear in
  // the same call that arrives.
  const bool running = ((!m_bLoop || m_nLoopsLeft > 0) && m_nStep != 0 && !m_bBounce) || stepping;
  const bool changed = Sprite::animate(frame, dirty);
  if (m_bBusy && !running) m_bBusy = false;
  return changed;
}

void AnimateSprite::setLocation(int x, int y) {
  SpriteLock lock(this);
  Sprite::setLocation(x, y);
  // The target follows the position, so a glide still counting its steps has no distance left and
  // does not pull the sprite back.
  m_nTargetX = m_nX;
  m_nTargetY = m_nY;
}

void AnimateSprite::translate(int dx, int dy) {
  SpriteLock lock(this);
  Sprite::translate(dx, dy);
  m_nTargetX = m_nX;
  m_nTargetY = m_nY;
}

Ref<Sprite> AnimateSprite::clone() {
  Ref<AnimateSprite> copy = make<AnimateSprite>();
  copyTo(copy.get());
  return copy;
}

void AnimateSprite::setImage(Image* image) { Sprite::setImage(image); }

void AnimateSprite::setImage(Image* image, int columns, int rows) {
  SpriteLock lock(this);
  invalidate();
  replaceImage(image);
  setGrid(columns, rows);
  invalidate();
}

bool AnimateSprite::hitTest(int x, int y) {
  SpriteLock lock(this);
  if (!m_pImage || !m_pImage->isLoaded()) return false;
  const int dx = x - getX();
  const int dy = y - getY();
  if (dx < 0 || dy < 0 || dx >= m_nWidth || dy >= m_nHeight) return false;
  const int px = dx + m_nWidth * column();
  const int py = dy + m_nHeight * row();
  // A frame left over from a larger grid can point outside the image; this check keeps the pixel
  // read below in bounds.
  if (px >= m_pImage->getWidth() || py >= m_pImage->getHeight()) return false;
  return (m_pImage->getPixels()[py * m_pImage->getWidth() + px] >> 24) != 0;
}

void AnimateSprite::setTint(int alpha, int red, int green, int blue) {
  SpriteLock lock(this);
  // animate treats an alpha that differs from the target as unfinished work and invalidates on
  // every call, so the target moves with the tint.
  m_nTargetAlpha = alpha;
  Sprite::setTint(alpha, red, green, blue);
}

void AnimateSprite::moveTo(int x, int y, int steps) {
  SpriteLock lock(this);
  m_nTargetX = x;
  m_nTargetY = y;
  m_nMoveSteps = steps;
  m_bBusy = true;
}

void AnimateSprite::fadeTo(int alpha, int steps) {
  SpriteLock lock(this);
  m_nTargetAlpha = alpha;
  m_bBusy = true;
  if (steps != -1) m_nFadeSteps = steps;
  // With 0 steps, or -1 and no fade under way, one step remains and the next animate applies the
  // alpha.
  if (m_nFadeSteps == 0) m_nFadeSteps = 1;
}

void AnimateSprite::setFrame(int frame) {
  SpriteLock lock(this);
  if (frame >= m_nFrameCount) frame = m_nFrameCount - 1;
  if (frame == m_nFrame) return;
  m_nFrame = frame;
  invalidate();
}

void AnimateSprite::setDelay(int delay, int pause) {
  SpriteLock lock(this);
  m_nDelay = delay;
  m_nPause = pause;
}

void AnimateSprite::setLoops(int loops) {
  SpriteLock lock(this);
  m_nLoopsLeft = loops;
}

bool AnimateSprite::isBusy() const {
  SpriteLock lock(this);
  return m_bBusy;
}

int AnimateSprite::getTargetX() const {
  SpriteLock lock(this);
  return m_nTargetX;
}

int AnimateSprite::getTargetY() const {
  SpriteLock lock(this);
  return m_nTargetY;
}

int AnimateSprite::getFrame() const {
  SpriteLock lock(this);
  return m_nFrame;
}

int AnimateSprite::getFrameCount() const {
  SpriteLock lock(this);
  return m_nFrameCount;
}

int AnimateSprite::getStep() const {
  SpriteLock lock(this);
  return m_nStep;
}

void AnimateSprite::setBounce(bool bounce) {
  SpriteLock lock(this);
  m_bBounce = bounce;
  m_bBusy = false;
}

void AnimateSprite::setStep(int step, bool loop) {
  SpriteLock lock(this);
  m_nStep = step;
  m_bLoop = loop;
  // Reads the loop count and the bounce flag, so setLoops and setBounce belong before this call;
  // setBounce afterwards would clear busy again.
  if (!((m_bLoop && m_nLoopsLeft < 1) || m_bBounce)) m_bBusy = true;
}

void AnimateSprite::copyTo(AnimateSprite* target) {
  // Locks only the source; clone passes a new sprite that nothing else holds yet.
  SpriteLock lock(this);
  Sprite::copyTo(target);
  target->m_nRows = m_nRows;
  target->m_nColumns = m_nColumns;
  target->m_nMoveSteps = m_nMoveSteps;
  target->m_nTargetX = m_nTargetX;
  target->m_nTargetY = m_nTargetY;
  target->m_nTargetAlpha = m_nTargetAlpha;
  target->m_nFrame = m_nFrame;
  target->m_nDelay = m_nDelay;
  target->m_nPause = m_nPause;
  target->m_nStep = m_nStep;
  target->m_nFrameCount = m_nFrameCount;
  target->m_nLastFrame = m_nLastFrame;
  target->m_bLoop = m_bLoop;
  target->m_bBusy = m_bBusy;
}

}  // namespace lang
