#pragma once
#include "base/FancyHelper.h"
#include "base/GraphicsW.h"
#include "base/Image.h"
#include "base/Rectangle.h"
#include "base/Ref.h"

namespace lang {

// Drawing into an Image. Images, pixels, filled rectangles and clipping are done
// in software with the effects record (FancyHelper); text and curves go through
// GraphicsW on the image's memory device context, which is made the first time
// one of them (or an exclusion) needs it. Every coordinate is moved by the
// translation, and no write leaves the image. After dispose it draws nothing.
class GraphicsI : public GraphicsW {
 public:
  static const char* className() { return "GraphicsI"; }
  // Takes references to both; helper may be null (made on first use).
  GraphicsI(Image* image, FancyHelper* helper);
  ~GraphicsI() override;
  bool instanceOf(const char* name) const override;

  // Blends the image through the effects record, once per rectangle of the
  // device context's clip when there is one; an opaque image onto an image that
  // both have bitmaps is copied straight (the effects do not apply there).
  bool drawImage(Image* img, int x, int y) override;
  bool drawShadow(Image* img, int x, int y) override;
  // Stores an opaque colour; a lower alpha blends it over the pixel (result opaque).
  void setPixel(int x, int y, int argb) override;
  int getPixel(int x, int y) override;  // 0 outside the image
  void clipRect(int x, int y, int w, int h) override;
  Rectangle getClipBounds() override;
  Ref<Graphics> create() override;
  // The current colour, through the effects' channel scales, opaque, within the clip rectangle.
  void fillRect(int x, int y, int w, int h) override;
  FancyHelper* getHelper() override;
  void prepare() override;
  // Gives the image's context back; from then on nothing is drawn, by any road.
  void dispose() override;

  virtual Image* getImage() const { return m_image.get(); }
  const Rectangle& getClipRect() const { return m_clip; }

 private:
  Ref<Image> m_image;
  Ref<FancyHelper> m_helper;
  Rectangle m_clip;  // image coordinates
  bool m_bDisposed = false;
};

}  // namespace lang
