#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace soundgen {

// 16-bit mono PCM at the synthesiser's rate.
void writeWav(const std::string& path, const std::vector<int16_t>& pcm);
// Ogg Vorbis, mono, variable bit rate; a fixed stream serial keeps the bytes stable.
void writeOgg(const std::string& path, const std::vector<int16_t>& pcm);

}  // namespace soundgen
