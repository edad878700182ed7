#pragma once

#include <string>

#include "tools/artkit/Canvas.h"

namespace artkit {

// Each writer throws std::runtime_error when the file cannot be written.
void writePng(Canvas& c, const std::string& path);
// The same with light compression, for large review pictures that are written often.
void writePngQuick(Canvas& c, const std::string& path);
// GIF keeps one transparent index: pixels under half opacity become transparent, the
// rest are opaque, so it suits pictures with hard edges. Colours are reduced to 255 by
// median cut.
void writeGif(Canvas& c, const std::string& path);
// Opaque pictures only (alpha is dropped).
void writeJpeg(Canvas& c, const std::string& path, int quality);

}  // namespace artkit
