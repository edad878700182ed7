#pragma once
#include <functional>

#include "base/InputStream.h"
#include "base/Vector.h"

namespace lang {

// Reads image packs (".bin"): a big-endian entry count and total size, then each entry as
// a big-endian size and that many scrambled bytes of a GIF, PNG or JPEG file. The layout
// and the key are shared with the pack writer (platform/ImagePack.h).
class ImagePackReader {
 public:
  enum Result {
    Complete,   // every entry was read
    BadHeader,  // the count or total is impossible; nothing appended
    Truncated,  // an entry's size or bytes ran past the pack; the entries before it stay
    Stopped,    // stopped() answered true before an entry
  };

  // Appends one Image per entry to images (null for an empty entry; an image without
  // pixels for bytes no reader accepts). Asks stopped, when given, before each entry.
  // Never reads past the total the header announces, so a damaged pack costs at most
  // that much memory.
  static Result read(InputStream* in, Vector* images, const std::function<bool()>& stopped = {});

  // Four bytes, most significant first. False at the end of the stream (out untouched).
  static bool readInt(InputStream* in, int* out);

  static constexpr int kMaxTotal = 10000000;
};

}  // namespace lang
