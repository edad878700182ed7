/*
 * Runs the JPEG loader on arbitrary bytes; an accepted image must hold width times height pixels.
 */
#include <cstddef>
#include <cstdint>

#include "platform/JpegReader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  plat::DecodedImage out;
  if (plat::loadJpeg({data, size}, out) && out.pixels.size() != size_t(out.width) * out.height)
    __builtin_trap();
  return 0;
}
