// The desktop's settings property is outside input: any bytes must be read without a crash or a hang.
#include <cstddef>
#include <cstdint>
#include <span>

#include "platform/XSettings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  (void)plat::xsettingsInt(std::span<const uint8_t>(data, size), "Net/DoubleClickTime");
  return 0;
}
