#pragma once
// A sound effect decoded whole at load: a WAV in any encoding SDL reads (PCM, float, A-law,
// mu-law, IMA and MS ADPCM), or Ogg Vorbis or MP3, converted once to the mixer's 16-bit stereo.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace plat::sound {

// More than any effect needs (about six minutes at 44.1 kHz); a larger one is refused.
inline constexpr size_t kMaxDecodedSampleBytes = 64u << 20;

// Interleaved stereo frames at `rate` into *out; false with *why for bytes that are no sound.
bool decodeSample(std::span<const uint8_t> bytes, int rate, std::vector<int16_t>* out, std::string* why);

}  // namespace plat::sound
