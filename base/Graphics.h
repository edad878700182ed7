#pragma once
#include "base/Color.h"
#include "base/Object.h"
#include "base/Rectangle.h"
#include "base/Ref.h"
#include "base/String.h"

namespace lang {

class CDC;
class FancyHelper;
class Font;
class Image;
class Region;

// A drawing surface: on a window (GraphicsW) or on an image (GraphicsI). Positions are in the
// surface's coordinates plus its translation unless an operation says otherwise.
class Graphics : public Object {
 public:
  static const char* className() { return "Graphics"; }
  bool instanceOf(const char* name) const override;

  virtual bool drawImage(Image* img, int x, int y) = 0;
  virtual bool drawShadow(Image* img, int x, int y) = 0;
  virtual void setPixel(int x, int y, int argb) = 0;
  virtual int getPixel(int x, int y) = 0;
  virtual void clipRect(int x, int y, int w, int h) = 0;
  virtual void excludeClipRect(int x, int y, int w, int h) = 0;
  // Replaces the clip by the region (not translated); a region without a handle removes it.
  virtual void setClip(Region* r) = 0;
  // A copy of the clip, or a rectangle region of the clip box when there is no clip.
  virtual Ref<Region> getClip() = 0;
  // The clip box in the target's coordinates (the translation is not subtracted).
  virtual Rectangle getClipBounds() = 0;
  // A new surface on the same target with the same translation.
  virtual Ref<Graphics> create() = 0;
  virtual void dispose() = 0;
  virtual void fillRect(int x, int y, int w, int h) = 0;
  virtual void setColor(const Color& c) = 0;
  // Text at its baseline-left point.
  virtual void drawString(const String& s, int x, int y) = 0;
  virtual void drawChars(const char* s, int offset, int length, int x, int y) = 0;
  // Text from the rectangle's top-left, cut at whole words with an ellipsis; r is not translated.
  virtual void drawStringInRect(const String& s, const Rectangle& r) = 0;
  virtual void setFont(Font* f) = 0;
  // Bezier polyline through count control points (x, y pairs), moved by (x, y), all times scale.
  virtual void drawCurve(int* points, int count, int x, int y, int scale) = 0;
  // Bezier polygon filled black.
  virtual void fillCurve(int* points, int count, int scale) = 0;
  virtual void getTranslate(int* x, int* y) = 0;
  virtual void translate(int dx, int dy) = 0;
  virtual CDC* getImageDC() = 0;
  virtual CDC* getDC() = 0;
  virtual FancyHelper* getHelper() = 0;
};

}  // namespace lang
