// Image packs are files beside the program that anyone can replace: any bytes must read
// without a crash, a hang or more memory than the header's bounded total.
#include <cstddef>
#include <cstdint>

#include "base/ByteArrayInputStream.h"
#include "base/Exception.h"
#include "base/Image.h"
#include "base/Vector.h"
#include "engine/ImagePackReader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1u << 20)) return 0;
  auto in = lang::make<lang::ByteArrayInputStream>(data, static_cast<int>(size));
  auto images = lang::make<lang::Vector>();
  try {
    lang::ImagePackReader::read(in.get(), images.get());
  } catch (lang::Exception* e) {
    lang::caught(e);
  }
  for (int i = 0; i < images->size(); ++i) {
    lang::Image* image = images->elementAs<lang::Image>(i);
    if (image != nullptr && image->isLoaded() && image->getWidth() <= 0) __builtin_trap();
  }
  return 0;
}
