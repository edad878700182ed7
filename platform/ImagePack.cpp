/*
 * Checks the complete size first, then writes the header and each entry into one buffer,
 * scrambling the image bytes but not the size fields.
 */
#include "platform/ImagePack.h"

namespace plat {
namespace {

void putBigEndian(std::vector<uint8_t>& out, uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(v >> shift));
}

}  // namespace

std::vector<uint8_t> buildImagePack(const std::vector<std::vector<uint8_t>>& images) {
  if (images.empty()) throw ImagePackError("an image pack needs at least one image");
  // Summed in 64 bits so that the limit is tested before narrowing. Images of 3 and 5 bytes give 8
  // + 7 + 9 = 24.
  uint64_t total = 8;
  for (const auto& image : images) total += 4 + image.size();
  if (total > kImagePackMaxTotal) throw ImagePackError("the images are too large for one pack");
  std::vector<uint8_t> out;
  out.reserve(static_cast<size_t>(total));
  putBigEndian(out, static_cast<uint32_t>(images.size()));
  putBigEndian(out, static_cast<uint32_t>(total));
  for (const auto& image : images) {
    putBigEndian(out, static_cast<uint32_t>(image.size()));
    const size_t start = out.size();
    out.insert(out.end(), image.begin(), image.end());
    scrambleImagePackEntry(std::span<uint8_t>(out).subspan(start));
  }
  return out;
}

}  // namespace plat
