/*
 * Compares the PNG reader with an external decoder over several colour types, bit depths and
 * interlacing, then checks that it refuses damaged or oversized files. Source pictures are made at
 * run time with a convert command in a temporary folder. The size test edits a valid header by
 * hand and recomputes its checksum, so the file remains well formed apart from its claim.
 */
#include <gtest/gtest.h>

#include "platform/PngReader.h"
#include "support/ImageFixtures.h"

namespace {

TEST(PngReader, MatchesReferenceDecoder) {
  struct Case {
    const char* name;
    const char* make;  // convert arguments; the output is written as PNG
    const char* format;
    bool alpha;
    int tolerance;  // 16-bit samples are cut to their high byte, ImageMagick rounds
  };
  const char* kPicture = "-size 11x7 gradient:red-blue -fill lime -draw 'rectangle 2,2 5,4'";
  const char* kSeeThrough =
      "-size 11x7 xc:none -fill 'rgba(255,0,0,0.5)' -draw 'rectangle 0,0 5,6' -fill blue -draw 'circle 7,3 "
      "9,3'";
  const Case kCases[] = {
      {"palette", kPicture, "PNG8", false, 0},
      {"palette with transparency", kSeeThrough, "PNG8", true, 0},
      {"grey", "-size 9x5 gradient:white-black -define png:color-type=0 -depth 8", "PNG", false, 0},
      {"grey, 2 bits", "-size 9x5 gradient:white-black -colorspace Gray -depth 2", "PNG", false, 0},
      {"grey with alpha",
       "-size 9x5 gradient:white-black -alpha set -channel A -evaluate set 40% "
       "-define png:color-type=4 -depth 8",
       "PNG", true, 0},
      {"RGB", kPicture, "PNG24", false, 0},
      {"RGBA", kSeeThrough, "PNG32", true, 0},
      {"16-bit RGB", kPicture, "PNG48", false, 1},
      {"16-bit RGBA", kSeeThrough, "PNG64", true, 1},
      {"interlaced", "-size 33x17 plasma:red-green", "PNG24", false, 0},
  };
  fixtures::TempDir dir("png");
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    const std::string path = dir.file("in.png");
    // Interlacing is chosen by the case's name, so renaming that case would silently turn it into
    // a plain one.
    std::string interlace = std::string(c.name) == "interlaced" ? " -interlace PNG " : " ";
    ASSERT_TRUE(
        fixtures::convert(std::string("-seed 3 ") + c.make + interlace + c.format + ":'" + path + "'"));
    const fixtures::Reference ref = fixtures::reference(path, dir);
    // A reference that failed to decode must not pass as a picture to compare with.
    ASSERT_GT(ref.width, 0);
    const std::vector<uint8_t> bytes = fixtures::readFile(path);
    ASSERT_TRUE(plat::isPngSignature(bytes));
    plat::DecodedImage img;
    ASSERT_TRUE(plat::loadPng(bytes, img));
    ASSERT_EQ(img.width, ref.width);
    ASSERT_EQ(img.height, ref.height);
    // The flag is checked as well as the pixels: opaque pictures must report no alpha.
    EXPECT_EQ(img.alpha, c.alpha);
    for (size_t i = 0; i < ref.argb.size(); ++i) {
      ASSERT_LE(fixtures::channelDistance(img.pixels[i], ref.argb[i]), c.tolerance)
          << "pixel " << i << std::hex << " got " << img.pixels[i] << " want " << ref.argb[i];
    }
  }
}

TEST(PngReader, GreyValueBecomesThreeEqualChannels) {
  fixtures::TempDir dir("png");
  const std::string path = dir.file("grey.png");
  ASSERT_TRUE(fixtures::convert("-size 2x1 'xc:rgb(100,100,100)' -define png:color-type=0 -depth 8 PNG:'" +
                                path + "'"));
  plat::DecodedImage img;
  ASSERT_TRUE(plat::loadPng(fixtures::readFile(path), img));
  // 100 is 0x64, repeated in red, green and blue under an opaque alpha byte.
  EXPECT_EQ(img.pixels, (std::vector<uint32_t>{0xFF646464, 0xFF646464}));
  EXPECT_FALSE(img.alpha);
}

TEST(PngReader, BrokenDataIsRefused) {
  fixtures::TempDir dir("png");
  const std::string path = dir.file("in.png");
  ASSERT_TRUE(fixtures::convert("-size 16x16 plasma:red-blue PNG24:'" + path + "'"));
  const std::vector<uint8_t> bytes = fixtures::readFile(path);
  // Cuts go in steps of seven and never reach the full size. The last one drops at most seven
  // bytes, so losing just part of the closing chunk is already enough for refusal.
  for (size_t n = 0; n < bytes.size(); n += 7) {
    plat::DecodedImage img;
    const std::vector<uint8_t> cut(bytes.begin(), bytes.begin() + static_cast<long>(n));
    EXPECT_FALSE(plat::loadPng(cut, img)) << n;
    EXPECT_TRUE(img.pixels.empty());
  }
  // Three correct bytes are still too few for the eight-byte signature.
  EXPECT_FALSE(plat::isPngSignature(std::vector<uint8_t>{0x89, 'P', 'N'}));
}

// Computes the CRC-32 that PNG chunks carry, bit by bit and low bit first. It starts from all ones
// and returns the complement.
uint32_t crc32(const uint8_t* p, size_t n) {
  uint32_t c = 0xFFFFFFFFu;
  for (size_t i = 0; i < n; ++i) {
    c ^= p[i];
    // 0u - (c & 1) is all ones when the low bit is set and zero otherwise, so the polynomial is
    // mixed in without a branch.
    for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1)));
  }
  return ~c;
}

TEST(PngReader, HugeDimensionsAreRefused) {
  // A well-formed header claiming 20000 x 20000: refused before anything is allocated.
  fixtures::TempDir dir("png");
  const std::string path = dir.file("small.png");
  ASSERT_TRUE(fixtures::convert("-size 1x1 xc:white PNG24:'" + path + "'"));
  std::vector<uint8_t> bytes = fixtures::readFile(path);
  // Signature (8), length (4), type (4), header data (13) and checksum (4) make 33 bytes, which
  // the edits below stay within.
  ASSERT_GT(bytes.size(), 33u);
  uint8_t* ihdr = bytes.data() + 12;  // chunk type, then width and height
  ASSERT_EQ(std::string(ihdr, ihdr + 4), "IHDR");
  // Width is at offset 4 and height at 8, both big-endian; 20000 is stored as 0, 0, 78, 32, since
  // 78 * 256 + 32 = 20000.
  for (int i : {4, 8}) {
    ihdr[i] = 0;
    ihdr[i + 1] = 0;
    ihdr[i + 2] = 20000 >> 8;
    ihdr[i + 3] = 20000 & 255;
  }
  // The checksum covers the type and the data, 4 + 13 = 17 bytes, but not the length. Left stale,
  // it could cause the refusal instead of the size.
  const uint32_t crc = crc32(ihdr, 17);
  // The checksum follows those 17 bytes, highest byte first.
  for (int i = 0; i < 4; ++i) ihdr[17 + i] = static_cast<uint8_t>(crc >> (24 - 8 * i));
  plat::DecodedImage img;
  EXPECT_FALSE(plat::loadPng(bytes, img));
  EXPECT_TRUE(img.pixels.empty());
}

}  // namespace
