#pragma once
// WAV music streamed from its data chunk: PCM of 8, 16, 24 or 32 bits, IEEE float of 32 or 64,
// A-law and mu-law, in up to eight channels (the extensible header too).
#include <memory>
#include <string>

#include "platform/SoundDecoder.h"

namespace plat::sound {

std::unique_ptr<SoundDecoder> openWaveDecoder(std::unique_ptr<SoundSource> source, std::string* why);

}  // namespace plat::sound
