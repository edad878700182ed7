#include "engine/ImagePackReader.h"

#include <cstdint>
#include <span>
#include <vector>

#include "base/Image.h"
#include "base/Ref.h"
#include "platform/ImagePack.h"

namespace lang {

bool ImagePackReader::readInt(InputStream* in, int* out) {
  uint32_t value = 0;
  for (int i = 0; i < 4; ++i) {
    const int b = in->read();
    if (b < 0) return false;
    value = (value << 8) | static_cast<uint32_t>(b);
  }
  *out = static_cast<int>(value);
  return true;
}

ImagePackReader::Result ImagePackReader::read(InputStream* in, Vector* images,
                                              const std::function<bool()>& stopped) {
  int count = 0;
  int total = 0;
  if (!readInt(in, &count) || !readInt(in, &total)) return BadHeader;
  // 64-bit product: a count near the int limit must not wrap into a passing test.
  if (count < 1 || total > kMaxTotal || total < 4 * static_cast<int64_t>(count)) return BadHeader;

  int consumed = 8;
  std::vector<uint8_t> bytes;
  bool skipped = false;
  for (int i = 0; i < count; ++i) {
    if (stopped && stopped()) return Stopped;
    int size = 0;
    if (!readInt(in, &size)) return Truncated;
    consumed += 4;
    // A negative size would pass the room test below and then ask for a huge buffer.
    if (size < 0 || size > total - consumed) return Truncated;
    if (size == 0) {
      images->addElement(nullptr);
      continue;
    }
    bytes.resize(static_cast<size_t>(size));
    int got = 0;
    while (got < size) {
      const int n = in->read(bytes.data(), got, size - got);
      if (n <= 0) break;
      got += n;
    }
    consumed += got;
    if (got < size) {
      skipped = true;  // the stream ended inside the entry: skip it
      continue;
    }
    plat::scrambleImagePackEntry(std::span<uint8_t>(bytes.data(), bytes.size()));
    Ref<Image> image = make<Image>(bytes.data(), size);
    images->addElement(image.get());
  }
  return skipped ? Truncated : Complete;
}

}  // namespace lang
