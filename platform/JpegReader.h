#pragma once
#include <cstdint>
#include <span>

#include "platform/DecodedImage.h"

namespace plat {

// Decodes a baseline or progressive JPEG held in memory into opaque 32-bit
// pixels; greyscale images come out as grey pixels. Data that stop early still
// decode (the missing part is supplied as an end-of-image marker). When the
// library gives up after the first rows were produced, the image keeps those rows
// (the rest stays opaque black) and the result is still true; false means no
// pixels at all. Four-component (CMYK) images are refused.
bool loadJpeg(std::span<const uint8_t> data, DecodedImage& out);

}  // namespace plat
