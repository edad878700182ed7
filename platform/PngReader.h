#pragma once
#include <cstdint>
#include <span>

#include "platform/DecodedImage.h"

namespace plat {

// The first four bytes are those of the PNG signature (0x89 'P' 'N' 'G').
bool isPngSignature(std::span<const uint8_t> data);

// Decodes a whole PNG held in memory into 32-bit pixels. Palette, grey and
// 16-bit images are expanded to 8-bit samples; `alpha` is set when the result
// has an alpha channel (its own or one made from a transparency chunk). On any
// error `out` is left empty and false is returned.
bool loadPng(std::span<const uint8_t> data, DecodedImage& out);

}  // namespace plat
