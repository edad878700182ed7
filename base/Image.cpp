/*
 * Turns encoded picture bytes, or a given size, into one pixel vector and lends that memory to
 * device contexts. Loading by name gathers the whole stream, then hands it to the in-memory
 * loader, which picks a decoder and adopts its pixels. The bitmap is made over the vector and the
 * memory context over the bitmap, each on demand, so they have to be taken down in the reverse
 * order.
 */
#include "base/Image.h"

#include <algorithm>
#include <cstring>

#include "base/Assert.h"
#include "base/ByteArrayInputStream.h"
#include "base/CDC.h"
#include "base/Exception.h"
#include "base/FileInputStream.h"
#include "base/Files.h"
#include "base/GifDecoder.h"
#include "base/GraphicsI.h"
#include "base/Ref.h"
#include "platform/Bitmap.h"
#include "platform/DrawContext.h"
#include "platform/JpegReader.h"
#include "platform/PngReader.h"

namespace lang {

Image::Image(const unsigned char* bytes, int size) { loadFromMemory(bytes, size); }

Image::Image(const String& name) : m_name(name) { load(name); }

Image::Image(int width, int height, int clear, bool dib) {
  if (!plat::imageSizeAcceptable(width, height)) return;
  m_nWidth = width;
  m_nHeight = height;
  // A vector's pixels are always initialised; "undefined contents" are zero too.
  (void)clear;
  m_pixels.assign(static_cast<size_t>(width) * height, 0u);
  if (dib) makeDIB();
}

Image::~Image() { unload(); }

bool Image::instanceOf(const char* name) const {
  return classNameIs(name, className()) || Object::instanceOf(name);
}

void Image::load(const String& name) {
  // ensureLoaded passes m_name itself, so the comparison also avoids assigning the string to
  // itself.
  if (!name.equals(m_name)) m_name = name;
  Ref<InputStream> stream;
  try {
    if (name.startsWith("+")) {
      stream = make<ByteArrayInputStream>(name);
    } else {
      if (!fileExists(name.c_str())) return;
      stream = make<FileInputStream>(name);
    }
  } catch (Exception* e) {
    caught(e);  // unreadable: the image stays empty
    return;
  }

  // Read the whole stream, doubling the buffer each time a read fills it.
  std::vector<unsigned char> buffer(8192);
  int used = 0;
  try {
    for (;;) {
      const int free = static_cast<int>(buffer.size()) - used;
      const int n = stream->read(buffer.data(), used, free);
      if (n <= 0) break;
      used += n;
      // A read that fills the buffer may have more behind it. Doubling from 8192 reaches
      // kMaxEncodedBytes exactly after 13 steps; a read that fills even that drops everything, so
      // a stream of exactly the limit is refused too.
      if (n == free) {
        if (buffer.size() >= static_cast<size_t>(kMaxEncodedBytes)) {
          used = 0;  // too large to be one of our pictures
          break;
        }
        buffer.resize(buffer.size() * 2);
      }
    }
  } catch (Exception* e) {
    caught(e);
    // A partly read picture is dropped rather than decoded.
    used = 0;
  }
  stream->close();
  stream.reset();
  if (used > 0) loadFromMemory(buffer.data(), used);
}

void Image::loadFromMemory(const unsigned char* bytes, int size) {
  check(getPixels() == nullptr, "m_lpBuffer == NULL");
  unload();
  m_nWidth = 0;
  m_nHeight = 0;
  // The size test also keeps the six-byte signature comparisons below inside the buffer.
  if (bytes == nullptr || size < 7) return;
  const std::span<const uint8_t> data(bytes, static_cast<size_t>(size));
  plat::DecodedImage decoded;
  bool dib = false;
  if (std::memcmp(bytes, "GIF89a", 6) == 0 || std::memcmp(bytes, "GIF87a", 6) == 0) {
    loadGIF(data, decoded);
    dib = true;  // the GIF reader delivers its picture as a bitmap
  } else if (plat::isPngSignature(data)) {
    plat::loadPng(data, decoded);
  } else {
    // JPEG is the fallback for whatever has neither a GIF nor a PNG signature; a failed decode
    // shows as empty pixels below.
    plat::loadJpeg(data, decoded);
  }
  if (decoded.pixels.empty()) return;
  adopt(std::move(decoded.pixels), decoded.width, decoded.height, decoded.alpha);
  if (dib) makeDIB();
}

// Expects no bitmap to exist, since one would still wrap the previous buffer; loadFromMemory
// unloads first for this reason.
void Image::adopt(std::vector<uint32_t>&& pixels, int width, int height, bool transparency) {
  m_pixels = std::move(pixels);
  m_nWidth = width;
  m_nHeight = height;
  m_bTransparency = transparency;
}

void Image::unload() {
  m_bTransparency = false;
  if (m_dc) {
    // The displaced bitmap goes back first, so ours is no longer selected when it is destroyed.
    // The bitmap must in turn go before the pixels it wraps.
    if (m_displaced != nullptr) m_dc->getSafeHDC()->selectBitmap(m_displaced);
    m_displaced = nullptr;
    m_dc.reset();
  }
  m_bitmap.reset();
  // Swapping with an empty vector gives the memory back; clear() would keep the capacity.
  std::vector<uint32_t>().swap(m_pixels);
}

void Image::ensureLoaded() {
  if (!isLoaded() && m_name.length() > 0) load(m_name);
}

void Image::setTransparency(bool transparency) {
  if (isLoaded()) m_bTransparency = transparency;
}

void Image::makeDIB() {
  if (m_bitmap || !isLoaded()) return;
  // No pixels are copied, so the vector must not be resized while the bitmap exists.
  m_bitmap = plat::Bitmap::wrap(m_pixels.data(), m_nWidth, m_nHeight, m_nWidth);
}

Ref<GraphicsI> Image::getGraphics() { return Ref<GraphicsI>::adopt(new GraphicsI(this, nullptr)); }

CDC* Image::getDC() {
  if (m_dc) return m_dc.get();
  makeDIB();
  if (!m_bitmap) return nullptr;
  std::unique_ptr<plat::DrawContext> dc = plat::DrawContext::createMemory();
  // The bitmap that was selected before is remembered for unload to put back.
  m_displaced = dc->selectBitmap(m_bitmap.get());
  m_dc = Ref<CDC>::adopt(new CDC(0, dc.release()));
  return m_dc.get();
}

CDC* Image::selectInto(CDC* dc) {
  // GDI lets a bitmap be selected into only one device context at a time, so once the image has
  // its own context, that one must serve as the source.
  if (m_dc) return m_dc.get();
  makeDIB();
  if (dc != nullptr && dc->getSafeHDC() != nullptr && m_bitmap)
    dc->getSafeHDC()->selectBitmap(m_bitmap.get());
  return dc;
}

bool Image::scaleRectColors(Image* image, int redPercent, int greenPercent, int bluePercent,
                            const Rectangle& rect) {
  if (image == nullptr || !image->isLoaded()) return true;
  const int left = std::max(rect.x, 0);
  const int top = std::max(rect.y, 0);
  // Added in 64 bits so a large x plus width cannot overflow before the cut: x -5 with width 20
  // gives columns 0 to 14.
  const int right = static_cast<int>(std::min<int64_t>(int64_t{rect.x} + rect.width, image->m_nWidth));
  const int bottom = static_cast<int>(std::min<int64_t>(int64_t{rect.y} + rect.height, image->m_nHeight));
  auto scale = [](uint32_t channel, int percent) {
    // Truncates, then clamps: 200 at 150 percent gives 300, stored as 255, and 33 at 50 percent
    // gives 16.
    return static_cast<uint32_t>(std::clamp<int64_t>(int64_t{channel} * percent / 100, 0, 255));
  };
  for (int y = top; y < bottom; ++y) {
    uint32_t* row = image->m_pixels.data() + static_cast<size_t>(y) * image->m_nWidth;
    for (int x = left; x < right; ++x) {
      const uint32_t p = row[x];
      row[x] = (p & 0xFF000000u) | scale((p >> 16) & 0xFF, redPercent) << 16 |
               scale((p >> 8) & 0xFF, greenPercent) << 8 | scale(p & 0xFF, bluePercent);
    }
  }
  return true;
}

void Image::clearRect(int x, int y, int width, int height) {
  if (!isLoaded()) return;
  const int left = std::max(x, 0);
  const int top = std::max(y, 0);
  const int right = std::min<int64_t>(int64_t{x} + width, m_nWidth);
  const int bottom = std::min<int64_t>(int64_t{y} + height, m_nHeight);
  // Also covers a rectangle wholly beside the image or with no width.
  if (right <= left) return;
  for (int row = top; row < bottom; ++row) {
    std::fill_n(m_pixels.data() + static_cast<size_t>(row) * m_nWidth + left, right - left, 0u);
  }
}

}  // namespace lang
