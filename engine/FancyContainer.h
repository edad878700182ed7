#pragma once
#include "base/Vector.h"
#include "engine/Sprite.h"

namespace lang {

// A sprite that holds other sprites, placed relative to its own top-left corner, and shows
// them as one unit that can fade in and out: the popup menu and the dialogs. The screen
// holds only the container, which forwards frames to its children, collects their changes
// in its own coordinates and paints them clipped to its rectangle. While it fades, the
// children are rendered into an off-screen image with transparency (the sprite's image
// while it exists) that is drawn with the fading alpha. The container's monitor is held
// before its list's, and the list's before a child's.
class FancyContainer : public Sprite {
 public:
  static constexpr int kFadeStep = 20;

  FancyContainer() : FancyContainer(1, 1) {}
  FancyContainer(int width, int height);
  ~FancyContainer() override;

  static const char* className() { return "FancyContainer"; }
  bool instanceOf(const char* className) const override;

  // ints: x, y, width, height.
  bool init(const ObjectArray& objects, const IntArray& ints) override;
  void paint(Graphics* g) override;
  bool update(int frame, Rectangle* dirty, Region* region) override;
  // For a container inside a container.
  bool animate(int frame, Rectangle* dirty) override;
  // Tints the children; the container's own effects carry only its fade.
  void setTint(int alpha, int red, int green, int blue) override;
  // Paints the children that meet area (container coordinates), or, without one, those that
  // meet the area changed since the last paint.
  virtual void paintChildren(Graphics* g, Region* area);

  // Adds a sprite, or moves one already there to the top; false for anything but a sprite.
  bool add(Sprite* s);
  void removeAll();
  int childCount();
  // Borrowed; null outside the list.
  Sprite* childAt(int index);
  void setSize(int width, int height);
  // Drops the off-screen image; the next fade makes a new one.
  void dropBuffer();
  void invalidateAll();
  // r in container coordinates.
  void invalidateChild(const Rectangle* r);
  void fadeIn();
  void fadeOut();
  bool isFading() const;
  void reloadImages();
  void unloadImages();

 private:
  int m_nFadeStep = kFadeStep;
  Vector m_children{10};  // drawing order, last on top; its monitor guards it
  bool m_bFadingIn = false;
  bool m_bFadingOut = false;
  Rectangle m_childDirty;
};

}  // namespace lang
