#pragma once
#include <atomic>

#include "base/FancyHelper.h"
#include "base/Image.h"
#include "base/IntArray.h"
#include "base/Object.h"
#include "base/ObjectArray.h"
#include "base/Rectangle.h"
#include "base/Ref.h"
#include "platform/ThreadId.h"

namespace lang {

class Event;
class Graphics;
class Region;

// The drawable of every screen: an image at a position, with visibility, an optional clip
// and exclude rectangle, optional drawing effects (tint, alpha, drop shadow) and a pending
// dirty rectangle. Every change to what a sprite shows invalidates its area before and
// after, so a screen redraws only what changed. Game threads change sprites at any time;
// the render thread collects the dirty area once per frame (update/animate) and paints.
// Every change a game thread makes and every update and paint of the render thread runs
// under the sprite's own monitor (SpriteLock), so the painter never sees half a change and
// never draws an image that is being let go; a container's monitor is taken before its
// children's. The pending rectangle keeps a lock of its own as well.
class Sprite : public Object {
 public:
  // Positions and sizes read from layout data are held within this distance of the screen,
  // so that no sum of them overflows.
  static constexpr int kMaxCoordinate = 1 << 20;

  Sprite() = default;
  ~Sprite() override;
  Sprite(const Sprite&) = delete;
  Sprite& operator=(const Sprite&) = delete;

  static const char* className() { return "Sprite"; }
  bool instanceOf(const char* className) const override;

  // Configuration from layout data: objects[0] is the image, ints[0..1] the position.
  // False (nothing changed) when ints is too short.
  virtual bool init(const ObjectArray& objects, const IntArray& ints);
  virtual void paint(Graphics* g);
  // Hands the area changed since the last frame to dirty (a union) and region; true when
  // something changed.
  virtual bool update(int frame, Rectangle* dirty, Region* region);
  virtual bool animate(int frame, Rectangle* dirty);
  virtual void setLocation(int x, int y);
  virtual void translate(int dx, int dy);
  virtual void setVisible(bool visible);
  // In the bounds of the last getBounds.
  virtual bool contains(int x, int y);
  // The sprite's rectangle cut by its clip rectangle; (x, y, 0, 0) without an extent. Also
  // kept for contains. A copy: the render thread may compute it again at any time.
  virtual Rectangle getBounds();
  virtual bool isVisible() const;
  virtual int getX() const;
  virtual int getY() const;
  virtual int getWidth() const;
  virtual int getHeight() const;
  virtual void setZ(int z);
  // A new sprite with the same image, size, flags and clip; at (0, 0) and without effects.
  virtual Ref<Sprite> clone();
  virtual void setClipRect(const Rectangle* clip);
  virtual Ref<Rectangle> getClipRect();
  virtual void setExcludeRect(const Rectangle* exclude);
  virtual bool handleEvent(Event* e);
  virtual void reset(int how);
  virtual void setImage(Image* image);
  // Whether the image pixel under the point is not fully transparent.
  virtual bool hitTest(int x, int y);
  // Scales with 128 = unchanged.
  virtual void setTint(int alpha, int red, int green, int blue);
  virtual bool setDropShadow(int dx, int dy, bool on);
  virtual int getAlpha();
  virtual void unloadImage();
  virtual void reloadImage();
  virtual void invalidateRect(const Rectangle* r);
  virtual void invalidate();

  int getZ() const;
  // Borrowed: it stays alive only while the sprite keeps it.
  Image* getImage() const;
  // The effects, made on first use.
  FancyHelper* getFancyHelper();
  bool hasFancyHelper() const;
  bool isShown() const;
  void copyTo(Sprite* target);

  // into grows to hold add; an empty into becomes add; an add of no size changes a real into nothing.
  static void unionRect(Rectangle* into, const Rectangle& add);
  // a cut by b.
  static Rectangle transformBounds(const Rectangle& a, const Rectangle& b);

 protected:
  static int layoutCoordinate(int v);
  // Draws the image at (x, y) through g, with the sprite's effects when g has an effects record.
  void drawWithEffects(Graphics* g, Image* image, int x, int y);
  // Keeps image (referenced) in place of the old one, without invalidating.
  void replaceImage(Image* image);
  // A copy of g narrowed to the clip rectangle and without the exclude rectangle; null when
  // neither is set (then g itself is drawn on).
  Ref<Graphics> clippedGraphics(Graphics* g);

  Ref<Image> m_pImage;
  Ref<Rectangle> m_pClipRect;
  Ref<Rectangle> m_pExcludeRect;
  bool m_bShown = true;
  int m_nX = 0;
  int m_nY = 0;
  int m_nZ = 0;
  int m_nWidth = 0;
  int m_nHeight = 0;
  Rectangle m_bounds;
  Ref<FancyHelper> m_pEffects;
  bool m_bVisible = true;
  std::atomic<bool> m_bDirty{false};
  Rectangle m_pendingRect;  // its monitor guards it and m_bDirty
};

// Holds a sprite's own monitor for a block (without a reference). Nested inside a block
// that holds it already, it costs only the look at the owner: a sprite's operations call
// one another, and the render thread holds each sprite for its whole update and paint.
class SpriteLock {
 public:
  explicit SpriteLock(const Sprite* sprite) {
    Sprite* s = const_cast<Sprite*>(sprite);
    if (s->monitorOwner() == plat::currentThreadId()) return;
    s->sync();
    m_sprite = s;
  }
  ~SpriteLock() {
    if (m_sprite != nullptr) m_sprite->unsync();
  }
  SpriteLock(const SpriteLock&) = delete;
  SpriteLock& operator=(const SpriteLock&) = delete;

 private:
  Sprite* m_sprite = nullptr;
};

}  // namespace lang
