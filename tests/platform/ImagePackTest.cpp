/*
 * Builds image packs and reads them back with an independent walk over the stored bytes. A pack is
 * a big-endian entry count and total size, then for each entry a four-byte size and its scrambled
 * data.
 */
#include "platform/ImagePack.h"

#include <gtest/gtest.h>

namespace {

uint32_t bigEndianAt(const std::vector<uint8_t>& b, size_t at) {
  // The top byte is widened first, since shifting a promoted int of 0x80 or more by 24 would
  // overflow it.
  return (static_cast<uint32_t>(b[at]) << 24) | (b[at + 1] << 16) | (b[at + 2] << 8) | b[at + 3];
}

// Walks a pack the way the loader does: consumed starts after the header and each
// entry must fit in what the total leaves.
std::vector<std::vector<uint8_t>> readBack(const std::vector<uint8_t>& pack) {
  std::vector<std::vector<uint8_t>> out;
  const uint32_t count = bigEndianAt(pack, 0), total = bigEndianAt(pack, 4);
  if (count < 1 || total > plat::kImagePackMaxTotal || total < 4 * count) return out;
  size_t consumed = 8, at = 8;
  for (uint32_t i = 0; i < count; ++i) {
    const uint32_t size = bigEndianAt(pack, at);
    at += 4, consumed += 4;
    // The size field is already counted in consumed, so an entry may fill the remainder exactly; a
    // longer one ends the walk with the entries read so far.
    if (size > total - consumed) break;
    std::vector<uint8_t> entry(pack.begin() + static_cast<long>(at), pack.begin() + static_cast<long>(at + size));
    // Running the same scramble over stored bytes restores them.
    plat::scrambleImagePackEntry(entry);
    out.push_back(std::move(entry));
    at += size, consumed += size;
  }
  return out;
}

TEST(ImagePack, EntriesComeBackThroughTheLoadersWalk) {
  const std::vector<std::vector<uint8_t>> images = {
      {'G', 'I', 'F', '8', '9', 'a', 0, 0xFF}, {}, {0x89, 'P', 'N', 'G'}};
  const std::vector<uint8_t> pack = plat::buildImagePack(images);
  EXPECT_EQ(bigEndianAt(pack, 0), 3u);
  EXPECT_EQ(bigEndianAt(pack, 4), pack.size());
  // The first entry's data starts at 12, after the 8-byte header and its own 4-byte size.
  EXPECT_NE(pack[12], 'G') << "entries are scrambled";
  EXPECT_EQ(readBack(pack), images);
}

TEST(ImagePack, RefusesEmptyAndOversizedPacks) {
  EXPECT_THROW(plat::buildImagePack({}), plat::ImagePackError);
  EXPECT_THROW(plat::buildImagePack({std::vector<uint8_t>(plat::kImagePackMaxTotal)}), plat::ImagePackError);
  // Header and size field take 12 bytes, so this pack reaches the maximum total exactly and is
  // still accepted.
  EXPECT_NO_THROW(plat::buildImagePack({std::vector<uint8_t>(plat::kImagePackMaxTotal - 12)}));
}

}  // namespace
