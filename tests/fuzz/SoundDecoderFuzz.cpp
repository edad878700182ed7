// The sound decoders on arbitrary bytes, as the music folder and the resource library hand
// them over: opened by what the bytes look like, decoded to their end (or a bounded length),
// played again from the start, and decoded whole as an effect. Nothing may crash, hang or read
// outside the bytes.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/SampleDecoder.h"
#include "platform/SoundDecoder.h"

namespace {

constexpr int kMaxFrames = 16384;  // enough to reach into any seed's sound

void decodeSome(plat::sound::SoundDecoder& decoder) {
  std::vector<int16_t> piece(1024 * static_cast<size_t>(decoder.channels()));
  for (int frames = 0; frames < kMaxFrames;) {
    const int n = decoder.read(piece.data(), 1024);
    if (n < 0 && decoder.error()[0] == '\0') __builtin_trap();  // a failure must say why
    if (n <= 0) break;
    frames += n;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::vector<uint8_t> bytes(data, data + size);
  std::string why;
  auto decoder = plat::sound::openSoundDecoder(plat::sound::SoundSource::fromMemory(bytes),
                                               plat::sound::SoundFormat::Unknown, 22050, &why);
  if (!decoder && why.empty()) __builtin_trap();
  if (decoder) {
    const int channels = decoder->channels(), rate = decoder->rate();
    if (channels < 1 || channels > plat::sound::kMaxSoundChannels || rate < plat::sound::kMinRate ||
        rate > plat::sound::kMaxRate) {
      __builtin_trap();
    }
    decodeSome(*decoder);
    if (decoder->rewind()) decodeSome(*decoder);
  }
  if (size <= 65536) {
    std::vector<int16_t> sample;
    why.clear();
    if (!plat::sound::decodeSample(std::span<const uint8_t>(data, size), 22050, &sample, &why) && why.empty()) {
      __builtin_trap();
    }
  }
  return 0;
}
