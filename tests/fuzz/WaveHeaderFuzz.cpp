// The music folder's WAV header check on arbitrary bytes: it reads only inside them, and what
// it lets through has the channels, rate, bits and alignment the mixer divides by.
#include <cstdint>
#include <string>

#include "platform/SoundFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string why;
  if (!plat::sound::checkWaveHeader(std::span<const uint8_t>(data, size), &why) && why.empty()) __builtin_trap();
  return 0;
}
