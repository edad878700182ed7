#pragma once
#include <cstdint>
#include <span>
#include <stdexcept>
#include <vector>

namespace plat {

// Image packs (".bin" files beside the program): big-endian count and total, then
// each entry as its size and its bytes. Total is the length of the whole file, so a
// reader that counts the header and every size field stops exactly at the end.
constexpr uint8_t kImagePackKey = 0xA7;  // every entry byte is combined with it (exclusive or)
constexpr uint32_t kImagePackMaxTotal = 10000000;

// Scrambles or unscrambles an entry in place (the operation is its own inverse).
inline void scrambleImagePackEntry(std::span<uint8_t> bytes) {
  for (uint8_t& b : bytes) b ^= kImagePackKey;
}

struct ImagePackError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// A pack of the given encoded images (GIF, PNG or JPEG files; an empty entry stands
// for a missing image). Throws ImagePackError when there is no entry or the pack would
// exceed kImagePackMaxTotal.
std::vector<uint8_t> buildImagePack(const std::vector<std::vector<uint8_t>>& images);

}  // namespace plat
