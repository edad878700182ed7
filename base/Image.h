#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "base/Object.h"
#include "base/Rectangle.h"
#include "base/Ref.h"
#include "base/String.h"

namespace plat {
class Bitmap;
}

namespace lang {

class CDC;
class GraphicsI;

// The one pixel container: 32-bit 0xAARRGGBB pixels (bytes blue, green, red,
// alpha in memory), top-down rows of width * 4 bytes without a gap, not
// premultiplied. Loaded from GIF, PNG or JPEG bytes (the reader is chosen by the
// first bytes), from a file or from the resource library ("+name"), or made
// blank. The pixels live in one heap buffer for the image's whole loaded life;
// "making the DIB section" wraps that buffer as a bitmap that device contexts can
// select, so pixel pointers stay valid across it. Unloading an image while a
// surface still draws on it is the caller's error (the canvas lock orders them).
class Image : public Object {
 public:
  Image(const unsigned char* bytes, int size);
  explicit Image(const String& name);
  // A blank image; clear 1 sets every pixel to 0 (transparent black). Sizes that
  // are not positive or exceed the readers' limits give an empty image of size 0.
  Image(int width, int height, int clear, bool dib);
  ~Image() override;
  Image(const Image&) = delete;
  Image& operator=(const Image&) = delete;

  static const char* className() { return "Image"; }
  bool instanceOf(const char* className) const override;

  // Keeps the name and reads it: "+name" from the resource library, anything else
  // as a file path (a missing file leaves the image empty).
  void load(const String& name);
  // Decodes GIF, PNG or JPEG bytes; data no reader accepts leave the image empty.
  void loadFromMemory(const unsigned char* bytes, int size);
  // Frees the pixels (and the bitmap); size and name stay for ensureLoaded.
  void unload();
  void ensureLoaded();

  bool isLoaded() const { return !m_pixels.empty(); }
  bool hasBitmap() const { return m_bitmap != nullptr; }
  uint32_t* getPixels() { return m_pixels.empty() ? nullptr : m_pixels.data(); }
  const uint32_t* getPixels() const { return m_pixels.empty() ? nullptr : m_pixels.data(); }
  int getWidth() const { return m_nWidth; }
  int getHeight() const { return m_nHeight; }
  int getStride() const { return m_nWidth * 4; }
  const String& getName() const { return m_name; }

  bool hasTransparency() const { return m_bTransparency; }
  void setTransparency(bool transparency);  // kept only while pixels exist

  // Wraps the pixels as the bitmap device contexts select (once; a no-op without pixels).
  void makeDIB();
  plat::Bitmap* getBitmap() const { return m_bitmap.get(); }

  // A new surface drawing into this image, without effects of its own.
  Ref<GraphicsI> getGraphics();
  // The image's own memory device context with its bitmap selected, made once;
  // the image owns it. Null without pixels.
  CDC* getDC();
  // The image's own context when it has one; otherwise its bitmap is selected
  // into dc, which is returned.
  CDC* selectInto(CDC* dc);

  // Zeroes the rectangle, cut to the image on every side.
  void clearRect(int x, int y, int width, int height);

  // Scales the red, green and blue of every pixel in rect by the percentages (each result
  // cut to 0..255; alpha kept). The rectangle is cut to the image. Always true.
  static bool scaleRectColors(Image* image, int redPercent, int greenPercent, int bluePercent,
                              const Rectangle& rect);

  // Largest file or resource the loader reads into memory.
  static constexpr int kMaxEncodedBytes = 64 << 20;

 private:
  void adopt(std::vector<uint32_t>&& pixels, int width, int height, bool transparency);

  std::unique_ptr<plat::Bitmap> m_bitmap;  // over m_pixels, once made
  plat::Bitmap* m_displaced = nullptr;     // what the memory context held before
  Ref<CDC> m_dc;
  std::vector<uint32_t> m_pixels;
  int m_nHeight = 0;
  int m_nWidth = 0;
  bool m_bTransparency = false;
  String m_name;
};

}  // namespace lang
