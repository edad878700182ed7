/*
 * Tests reading a pack of images from memory: a big-endian count and total length, then for each
 * entry a size and that many bytes. Reading runs the reader in its constructor and keeps the
 * images and the result, so a test builds a pack, constructs a Reading and compares. Sound packs
 * come from plat::buildImagePack; broken ones are put together from header and put32 or made by
 * damaging a good pack. Images read before a failure or a stop are expected to stay.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "base/ByteArrayInputStream.h"
#include "base/Image.h"
#include "base/Ref.h"
#include "engine/ImagePackReader.h"
#include "platform/ImagePack.h"
#include "support/ImageFixtures.h"

using lang::Image;
using lang::ImagePackReader;
using lang::Ref;
using lang::Vector;
using Bytes = std::vector<uint8_t>;

namespace {

// A GIF of width x 1 pixels of palette colour 1.
Bytes gif(int width) {
  fixtures::GifWriter w(width, 1, {0x000000, 0xFF0000});
  w.descriptor(0, 0, width, 1);
  w.image(std::vector<uint8_t>(static_cast<size_t>(width), 1), 2);
  return w.finish();
}

void put32(Bytes& out, uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(v >> shift));
}

// The total covers the whole pack, counting these eight bytes and the four-byte size in front of
// each entry.
Bytes header(uint32_t count, uint32_t total) {
  Bytes out;
  put32(out, count);
  put32(out, total);
  return out;
}

struct Reading {
  // The stream gets a pointer into the member copy, which outlasts the read.
  explicit Reading(const Bytes& pack, std::function<bool()> stopped = {}) : bytes(pack) {
    auto in = lang::make<lang::ByteArrayInputStream>(bytes.data(), static_cast<int>(bytes.size()));
    result = ImagePackReader::read(in.get(), images.get(), stopped);
  }
  // Each image's width, -1 for a null entry, 0 for one without pixels.
  std::vector<int> widths() {
    std::vector<int> out;
    for (int i = 0; i < images->size(); ++i) {
      Image* img = images->elementAs<Image>(i);
      out.push_back(img == nullptr ? -1 : img->isLoaded() ? img->getWidth() : 0);
    }
    return out;
  }
  Bytes bytes;
  Ref<Vector> images = lang::make<Vector>();
  ImagePackReader::Result result;
};

}  // namespace

TEST(ImagePackReader, ReadsWhatTheWriterWrote) {
  Reading r(plat::buildImagePack({gif(3), {}, gif(5), {'n', 'o', 'p', 'e'}}));
  EXPECT_EQ(r.result, ImagePackReader::Complete);
  EXPECT_EQ(r.widths(), (std::vector<int>{3, -1, 5, 0}))
      << "an empty entry is a null image, junk an empty one";
  Image* first = r.images->elementAs<Image>(0);
  EXPECT_EQ(first->getPixels()[0], 0xFFFF0000u) << "unscrambled with the writer's key";
}

TEST(ImagePackReader, RefusesImpossibleHeaders) {
  struct Case {
    const char* name;
    Bytes pack;
  };
  // Five entries need at least 8 + 5 * 4 = 28 bytes, more than 12. For 0x40000001 entries the
  // sizes take 0x100000004 bytes, which wraps to 4 in 32 bits and would seem to fit in 100.
  const Case kCases[] = {
      {"no entries", header(0, 8)},
      {"a negative count", header(0x80000000u, 100)},
      {"five entries in twelve bytes", header(5, 12)},
      {"a count whose room overflows 32 bits", header(0x40000001u, 100)},
      {"a total above the limit", header(1, ImagePackReader::kMaxTotal + 1)},
      {"a negative total", header(1, 0xFFFFFFF0u)},
      {"the header cut short", Bytes{0, 0, 0, 1, 0, 0}},
      {"nothing", Bytes{}},
  };
  for (const Case& c : kCases) {
    Reading r(c.pack);
    EXPECT_EQ(r.result, ImagePackReader::BadHeader) << c.name;
    EXPECT_EQ(r.images->size(), 0) << c.name;
  }
}

TEST(ImagePackReader, EntriesThatRunPastThePackEndIt) {
  const Bytes good = plat::buildImagePack({gif(2), gif(4)});
  struct Case {
    const char* name;
    Bytes pack;
    std::vector<int> widths;
  };
  std::vector<Case> cases;
  {
    Bytes p = header(2, 100);
    put32(p, 0x80000000u);  // a negative size
    cases.push_back({"a negative size", p, {}});
  }
  {
    // A total of 20 leaves room for two sizes (8 + 2 * 4 = 16), so the header passes and the first
    // entry is what fails.
    Bytes p = header(2, 20);
    put32(p, 9);  // 8 + 4 + 9 > 20
    p.resize(p.size() + 9, 0);
    cases.push_back({"a size beyond the total", p, {}});
  }
  {
    Bytes p = good;
    p.resize(p.size() - 3);
    cases.push_back({"the last entry cut short is skipped", p, {2}});
  }
  {
    Bytes p = good;
    // Bytes 4 to 7 hold the total, lowest byte last.
    p[7] = static_cast<uint8_t>(p[7] - 1);  // total one byte short of the second entry
    cases.push_back({"a total one byte too small", p, {2}});
  }
  {
    // The total has exact room for three sizes, but two follow; both are zero and give null
    // images.
    Bytes p = header(3, 8 + 3 * 4);
    put32(p, 0);
    put32(p, 0);
    cases.push_back({"the sizes stop before the count", p, {-1, -1}});
  }
  for (const Case& c : cases) {
    Reading r(c.pack);
    EXPECT_EQ(r.result, ImagePackReader::Truncated) << c.name;
    EXPECT_EQ(r.widths(), c.widths) << c.name;
  }
}

TEST(ImagePackReader, StopsBetweenEntriesWhenAsked) {
  int asked = 0;
  // The first two calls answer false and let two images through; the third answers true before the
  // last entry is read.
  Reading r(plat::buildImagePack({gif(1), gif(2), gif(3)}), [&asked] { return ++asked > 2; });
  EXPECT_EQ(r.result, ImagePackReader::Stopped);
  EXPECT_EQ(r.widths(), (std::vector<int>{1, 2})) << "the images read so far stay";
}
