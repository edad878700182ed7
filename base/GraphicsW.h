#pragma once
#include "base/CDC.h"
#include "base/Font.h"
#include "base/Graphics.h"
#include "platform/Window.h"

namespace plat {
class Bitmap;
}

namespace lang {

// Drawing through a device context: on a window, or (for GraphicsI) on an image's memory context.
// The context's state is saved at construction and restored when the surface gives it back.
class GraphicsW : public Graphics {
 public:
  static const char* className() { return "GraphicsW"; }
  static constexpr int kCurveSteps = 50;  // straight pieces of a curve

  GraphicsW();
  explicit GraphicsW(CDC* dc);                    // dc must not be null; referenced
  explicit GraphicsW(plat::WindowHandle window);  // on the window's own context
  ~GraphicsW() override;
  GraphicsW(const GraphicsW&) = delete;
  GraphicsW& operator=(const GraphicsW&) = delete;

  bool instanceOf(const char* name) const override;

  bool drawImage(Image* img, int x, int y) override;
  bool drawShadow(Image* img, int x, int y) override;
  void setPixel(int x, int y, int argb) override;
  int getPixel(int x, int y) override;
  void clipRect(int x, int y, int w, int h) override;
  void excludeClipRect(int x, int y, int w, int h) override;
  void setClip(Region* r) override;
  Ref<Region> getClip() override;
  Rectangle getClipBounds() override;
  Ref<Graphics> create() override;
  void dispose() override;
  void fillRect(int x, int y, int w, int h) override;
  void setColor(const Color& c) override;
  void drawString(const String& s, int x, int y) override;
  void drawChars(const char* s, int offset, int length, int x, int y) override;
  void drawStringInRect(const String& s, const Rectangle& r) override;
  void setFont(Font* f) override;
  void drawCurve(int* points, int count, int x, int y, int scale) override;
  void fillCurve(int* points, int count, int scale) override;
  void getTranslate(int* x, int* y) override;
  void translate(int dx, int dy) override;
  CDC* getImageDC() override;
  CDC* getDC() override;
  FancyHelper* getHelper() override;
  // Makes sure there is a target before drawing; nothing to do on a window.
  virtual void prepare();

  const Color& getColor() const { return m_color; }
  Font* getFont() const { return m_font.get(); }

  // The Bezier point of parameter t for count control points (x, y pairs), each coordinate times
  // scale, truncated toward zero.
  static void bezierPoint(const int* points, int count, double t, int scale, int* x, int* y);

 protected:
  // Takes a reference to dc and saves its state (GraphicsI attaches its image's context late).
  void attachTarget(CDC* dc);
  // Restores the target's state and gives it back, under the drawing lock.
  void releaseTarget();
  plat::DrawContext* target() const { return CDC::getSafeHDC(m_dc.get()); }

  Color m_color;
  Ref<CDC> m_dc;
  int m_nSavedState = 0;
  plat::Bitmap* m_imageDCBitmap = nullptr;
  Ref<Font> m_font;
  Ref<CDC> m_imageDC;
  int m_translateX = 0;
  int m_translateY = 0;
};

}  // namespace lang
