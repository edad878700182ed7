#pragma once
// MP3 (MPEG audio layers I-III) through libmpg123, reading the source through its own callbacks.
#include <memory>
#include <string>

#include "platform/SoundDecoder.h"

namespace plat::sound {

std::unique_ptr<SoundDecoder> openMp3Decoder(std::unique_ptr<SoundSource> source, std::string* why);

}  // namespace plat::sound
