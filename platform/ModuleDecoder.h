#pragma once
// Tracker modules (MOD, S3M, XM and the other formats libxmp knows), read whole and rendered
// at the mixer's rate in 16-bit stereo. One pass through the song is the module's length.
#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "platform/SoundDecoder.h"

namespace plat::sound {

std::unique_ptr<SoundDecoder> openModuleDecoder(std::span<const uint8_t> bytes, int rate, std::string* why);
// Whether the bytes look like a module libxmp can load.
bool looksLikeModule(std::span<const uint8_t> bytes);

}  // namespace plat::sound
