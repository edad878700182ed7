/*
 * Compares the JPEG reader with an external decoder and checks how it treats damaged or
 * unsupported input. Pictures are generated at run time by a convert command into a temporary
 * folder, then decoded both by the reader and by the reference helper, and compared pixel by
 * pixel.
 */
#include <gtest/gtest.h>

#include "platform/JpegReader.h"
#include "support/ImageFixtures.h"

namespace {

TEST(JpegReader, MatchesReferenceDecoder) {
  struct Case {
    const char* name;
    const char* make;
  };
  const Case kCases[] = {
      {"colour", "-size 37x21 plasma:red-blue -quality 90"},
      {"colour, 4:2:0 sampling", "-size 40x24 gradient:yellow-navy -sampling-factor 2x2 -quality 75"},
      {"progressive", "-size 30x30 plasma:green-orange -interlace JPEG"},
      {"grey", "-size 19x13 gradient:white-black -colorspace Gray"},
  };
  fixtures::TempDir dir("jpeg");
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    const std::string path = dir.file("in.jpg");
    // The fixed seed makes the random plasma pictures repeatable. Each case overwrites the same
    // file.
    ASSERT_TRUE(fixtures::convert(std::string("-seed 5 ") + c.make + " JPEG:'" + path + "'"));
    const fixtures::Reference ref = fixtures::reference(path, dir);
    ASSERT_GT(ref.width, 0);
    plat::DecodedImage img;
    ASSERT_TRUE(plat::loadJpeg(fixtures::readFile(path), img));
    // The sizes must agree before the loop below, which indexes the decoded pixels by the
    // reference's count. A failed ASSERT also leaves the test, so the later cases do not run.
    ASSERT_EQ(img.width, ref.width);
    ASSERT_EQ(img.height, ref.height);
    EXPECT_FALSE(img.alpha);
    for (size_t i = 0; i < ref.argb.size(); ++i) {
      // JPEG decoders may round differently, so a distance of up to 2 is accepted.
      ASSERT_LE(fixtures::channelDistance(img.pixels[i], ref.argb[i]), 2)
          << "pixel " << i << std::hex << " got " << img.pixels[i] << " want " << ref.argb[i];
    }
  }
}

TEST(JpegReader, DataThatStopEarlyStillDecode) {
  fixtures::TempDir dir("jpeg");
  const std::string path = dir.file("in.jpg");
  ASSERT_TRUE(fixtures::convert("-size 64x64 plasma:red-blue JPEG:'" + path + "'"));
  std::vector<uint8_t> bytes = fixtures::readFile(path);
  // Losing the last third costs picture data only; the reader must still succeed and deliver the
  // full 64 x 64 pixels.
  bytes.resize(bytes.size() * 2 / 3);
  plat::DecodedImage img;
  ASSERT_TRUE(plat::loadJpeg(bytes, img));
  EXPECT_EQ(img.width, 64);
  EXPECT_EQ(img.pixels.size(), 64u * 64u);
}

TEST(JpegReader, Refusals) {
  fixtures::TempDir dir("jpeg");
  const std::string cmyk = dir.file("cmyk.jpg");
  // CMYK gives a file with four components, which is valid JPEG but outside what the reader
  // accepts.
  ASSERT_TRUE(fixtures::convert("-size 8x8 xc:red -colorspace CMYK JPEG:'" + cmyk + "'"));
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
  };
  const Case kCases[] = {
      {"empty", {}},
      {"not a JPEG", {'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd'}},
      {"marker only", {0xFF, 0xD8}},
      {"four components", fixtures::readFile(cmyk)},
  };
  for (const Case& c : kCases) {
    plat::DecodedImage img;
    EXPECT_FALSE(plat::loadJpeg(c.bytes, img)) << c.name;
    // A refusal must leave no partly decoded pixels behind.
    EXPECT_TRUE(img.pixels.empty()) << c.name;
  }
}

}  // namespace
