#pragma once
// Ogg Vorbis through libvorbisfile, reading the source through its own callbacks.
#include <memory>
#include <string>

#include "platform/SoundDecoder.h"

namespace plat::sound {

std::unique_ptr<SoundDecoder> openVorbisDecoder(std::unique_ptr<SoundSource> source, std::string* why);

}  // namespace plat::sound
