/*
 * Puts arbitrary bytes through the PNG loader; success must mean exactly width times height
 * pixels.
 */
#include <cstddef>
#include <cstdint>

#include "platform/PngReader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  plat::DecodedImage out;
  if (plat::loadPng({data, size}, out) && out.pixels.size() != size_t(out.width) * out.height)
    __builtin_trap();
  return 0;
}
