/*
 * Feeds the decoder files written by ImageMagick, compared with that tool's own reading, and small
 * streams assembled with a writer, whose pixels are known beforehand. A stream is built in file
 * order: screen and palette, optional extensions, image descriptor, image data, then the finish.
 * Two kinds of bad input are kept apart. A malformed header or setup is refused with no pixels,
 * while bad or short image data still gives a picture of full size, with the rest filled in.
 */
#include <gtest/gtest.h>

#include "base/GifDecoder.h"
#include "support/ImageFixtures.h"

using fixtures::GifWriter;

namespace {

// Red, green, blue and grey without alpha; decoded pixels have 255 added on top, so index 0 reads
// as 0xFFFF0000.
const std::vector<uint32_t> kFour = {0xFF0000, 0x00FF00, 0x0000FF, 0x808080};

// The success flag is dropped: a refusal shows up as an empty pixel list, which the comparisons
// then catch.
plat::DecodedImage decode(const std::vector<uint8_t>& bytes) {
  plat::DecodedImage out;
  lang::loadGIF(bytes, out);
  return out;
}

// Every GIF ImageMagick writes in these variants decodes to its own reading of it.
TEST(GifDecoder, MatchesReferenceDecoder) {
  struct Case {
    const char* name;
    const char* make;  // convert arguments before the output file
  };
  const Case kCases[] = {
      {"two colours (code size 2)", "-size 13x7 pattern:checkerboard -colors 2"},
      {"full palette", "-size 40x30 plasma:red-blue -colors 256"},
      {"gradient, compressible", "-size 64x48 gradient:yellow-navy -colors 64"},
      {"interlaced", "-size 23x19 plasma:green-orange -colors 32 -interlace GIF"},
      {"transparent colour", "-size 17x11 xc:none -fill red -draw 'circle 8,5 8,1' -colors 8"},
      {"GIF87a", "-size 9x9 gradient:white-black -colors 16 -set gif:version 87a"},
      {"large image, table refills", "-size 300x200 plasma:fractal -colors 256"},
      {"first of several frames", "-size 20x10 xc:blue -size 20x10 xc:red -size 20x10 xc:lime"},
  };
  fixtures::TempDir dir("gif");
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    const std::string path = dir.file("in.gif");
    // The fixed seed makes the random patterns the same on each run. The assertion stops the test
    // when the tool fails, so an older file is not decoded by mistake.
    ASSERT_TRUE(fixtures::convert(std::string("-seed 7 ") + c.make + " '" + path + "'"));
    const fixtures::Reference ref = fixtures::reference(path, dir);
    ASSERT_GT(ref.width, 0);
    const plat::DecodedImage img = decode(fixtures::readFile(path));
    ASSERT_EQ(img.width, ref.width);
    ASSERT_EQ(img.height, ref.height);
    bool anyTransparent = false;
    for (size_t i = 0; i < ref.argb.size(); ++i) {
      // A fully transparent reference pixel may still carry a colour, but the decoder stores plain
      // 0, so the expectation is brought to that form first.
      const uint32_t want = (ref.argb[i] >> 24) == 0 ? 0 : ref.argb[i];
      anyTransparent |= want == 0;
      ASSERT_EQ(img.pixels[i], want) << "pixel " << i;
    }
    // The flag reports whether a transparent pixel really occurs. An opaque pixel is never 0, so 0
    // identifies them.
    EXPECT_EQ(img.alpha, anyTransparent);
  }
}

TEST(GifDecoder, TransparentIndexBecomesZero) {
  GifWriter w(3, 1, kFour);
  w.transparency(1);
  w.descriptor(0, 0, 3, 1);
  w.image({0, 1, 2}, 2);
  const plat::DecodedImage img = decode(w.finish());
  ASSERT_EQ(img.pixels.size(), 3u);
  EXPECT_TRUE(img.alpha);
  EXPECT_EQ(img.pixels[0], 0xFFFF0000u);
  EXPECT_EQ(img.pixels[1], 0u);
  EXPECT_EQ(img.pixels[2], 0xFF0000FFu);
}

TEST(GifDecoder, ShortControlBlockCarriesNoTransparency) {
  GifWriter w(2, 1, kFour);
  // Three bytes end before the transparent index, which is the fourth byte of the block. Index 0
  // must therefore stay opaque red.
  w.transparency(0, 3);
  w.descriptor(0, 0, 2, 1);
  w.image({0, 1}, 2);
  const plat::DecodedImage img = decode(w.finish());
  ASSERT_EQ(img.pixels.size(), 2u);
  EXPECT_FALSE(img.alpha);
  EXPECT_EQ(img.pixels[0], 0xFFFF0000u);
}

TEST(GifDecoder, InterlacedRowsLandInFourPasses) {
  // Data row r carries colour index r; the plane order is 0, 8, 4, 2, 6, 1, 3, 5, 7, 9.
  std::vector<uint32_t> table;
  // The colour's number equals its index, so the low bits of a pixel tell which data row it came
  // from.
  for (int i = 0; i < 16; ++i) table.push_back(static_cast<uint32_t>(i));
  GifWriter w(1, 10, table);
  w.descriptor(0, 0, 1, 10, true);
  w.image({0, 1, 2, 3, 4, 5, 6, 7, 8, 9}, 4);
  const plat::DecodedImage img = decode(w.finish());
  ASSERT_EQ(img.pixels.size(), 10u);
  // The passes take rows 0 and 8, then 4, then 2 and 6, then the odd ones. Data row 3 thus lands
  // in row 2.
  const int kPlaneRowOfData[10] = {0, 8, 4, 2, 6, 1, 3, 5, 7, 9};
  for (int r = 0; r < 10; ++r) EXPECT_EQ(img.pixels[kPlaneRowOfData[r]] & 0xFFFFFF, uint32_t(r)) << r;
}

TEST(GifDecoder, ImageInsideLargerScreenAndClippedAtItsEdge) {
  // A 3x2 image at (2, 1) of a 4x3 screen: its last column lies outside and is
  // dropped; uncovered pixels take the transparent index.
  GifWriter w(4, 3, kFour);
  w.transparency(3);
  w.descriptor(2, 1, 3, 2);
  // The rows are 0 1 2 and 1 2 0. The third index of each is read but not stored; if it were not
  // consumed, the second row would start with blue instead of green.
  w.image({0, 1, 2, 1, 2, 0}, 2);
  const plat::DecodedImage img = decode(w.finish());
  ASSERT_EQ(img.width, 4);
  ASSERT_EQ(img.height, 3);
  const uint32_t R = 0xFFFF0000, G = 0xFF00FF00, B = 0xFF0000FF;
  const std::vector<uint32_t> want = {0, 0, 0, 0,  //
                                      0, 0, R, G,  //
                                      0, 0, G, B};
  EXPECT_EQ(img.pixels, want);
}

TEST(GifDecoder, UncoveredPixelsTakeIndexZeroWithoutTransparency) {
  GifWriter w(2, 2, kFour);
  w.descriptor(1, 1, 5, 5);  // mostly outside; the data also stop short
  // The one index goes to the image's first pixel, which is the screen's last. The other three
  // keep index 0, red in this palette.
  w.image({2}, 2);
  const plat::DecodedImage img = decode(w.finish());
  const uint32_t R = 0xFFFF0000, B = 0xFF0000FF;
  EXPECT_EQ(img.pixels, (std::vector<uint32_t>{R, R, R, B}));
}

TEST(GifDecoder, LocalTableWinsAndIndicesPastTableAreBlack) {
  GifWriter w(3, 1, kFour);
  // Index 3 lies past this two-entry table and gives black. The global table does have a fourth
  // colour, but it is not used as a fallback.
  w.descriptor(0, 0, 3, 1, false, {0x112233, 0x445566});
  w.image({1, 0, 3}, 2);
  const plat::DecodedImage img = decode(w.finish());
  EXPECT_EQ(img.pixels, (std::vector<uint32_t>{0xFF445566, 0xFF112233, 0xFF000000}));
}

TEST(GifDecoder, ExtensionsAreSkipped) {
  GifWriter w(1, 1, kFour);
  w.comment("made by hand");
  // An extension is a chain of length-prefixed blocks ended by a zero. A miscounted length would
  // leave the reader inside it and the image would be missed.
  w.raw({0x21, 0xFF, 11, 'N', 'E', 'T', 'S', 'C', 'A', 'P', 'E', '2', '.', '0', 3, 1, 0, 0, 0});
  w.descriptor(0, 0, 1, 1);
  w.image({2}, 2);
  EXPECT_EQ(decode(w.finish()).pixels, (std::vector<uint32_t>{0xFF0000FF}));
}

TEST(GifDecoder, FullTableWaitsForClear) {
  // 5000 root codes without a clear: the table fills at 4096 and the decoder
  // keeps reading 12-bit codes without adding entries.
  std::vector<uint8_t> indices(5000);
  // The cast keeps the low byte. As 7 is odd, the values run through all 256 indices before they
  // repeat.
  for (size_t i = 0; i < indices.size(); ++i) indices[i] = static_cast<uint8_t>(i * 7);
  std::vector<uint32_t> table(256);
  for (int i = 0; i < 256; ++i) table[i] = static_cast<uint32_t>(i * 0x010101);
  GifWriter w(100, 50, table);
  w.descriptor(0, 0, 100, 50);
  w.image(indices, 8);
  const plat::DecodedImage img = decode(w.finish());
  ASSERT_EQ(img.pixels.size(), 5000u);
  for (size_t i = 0; i < indices.size(); ++i) {
    // Entry i is a grey whose three bytes are all i, so index 7 must read as 0xFF070707.
    ASSERT_EQ(img.pixels[i], 0xFF000000u | indices[i] * 0x010101u) << i;
  }
}

TEST(GifDecoder, ClearCodesRestartTheTable) {
  std::vector<uint8_t> indices(600);
  for (size_t i = 0; i < indices.size(); ++i) indices[i] = static_cast<uint8_t>(i % 4);
  GifWriter w(30, 20, kFour);
  w.descriptor(0, 0, 30, 20);
  // The last argument makes the writer send clear codes along the way. If the decoder kept old
  // entries or the old code width after one, the indices behind it would come out wrong.
  w.image(indices, 2, 50);
  const plat::DecodedImage img = decode(w.finish());
  ASSERT_EQ(img.pixels.size(), 600u);
  for (size_t i = 0; i < indices.size(); ++i) ASSERT_EQ(img.pixels[i] & 0xFFFFFF, kFour[i % 4]) << i;
}

TEST(GifDecoder, BadCodesEndDecodingEarly) {
  struct Case {
    const char* name;
    // Written as they are, without encoding, which allows sequences that a proper encoder would
    // not produce.
    std::vector<int> codes;
    std::vector<uint32_t> want;  // of a 4x1 image
  };
  const uint32_t R = 0xFFFF0000, G = 0xFF00FF00;
  // After code 1, code 6 is the entry about to be made: the previous string plus its own first
  // index, so two more greens follow. Code 7 at that point has no meaning and ends the decoding,
  // and the pixels left over keep index 0, red. The codes behind the bad one are not read.
  const Case kCases[] = {
      // clear = 4, end = 5, first free = 6
      {"first code after clear above it", {4, 6, 0, 5}, {R, R, R, R}},
      {"code beyond next free", {4, 1, 7, 0, 5}, {G, R, R, R}},
      {"string not yet in the table", {4, 1, 6, 5}, {G, G, G, R}},
      {"surplus indices ignored", {4, 1, 1, 1, 1, 1, 1, 1, 5}, {G, G, G, G}},
  };
  for (const Case& c : kCases) {
    GifWriter w(4, 1, kFour);
    w.descriptor(0, 0, 4, 1);
    w.codes(c.codes, 2);
    EXPECT_EQ(decode(w.finish()).pixels, c.want) << c.name;
  }
}

TEST(GifDecoder, Refusals) {
  auto withCodeSize = [](int m) {
    GifWriter w(1, 1, kFour);
    w.descriptor(0, 0, 1, 1);
    // The clear code is 1 << size. For size 12 it would be 4096, which needs 13 bits, so it is
    // held at 2048 to stay writable; the size is what gets refused.
    w.codes({1 << std::min(m, 11), 0}, m);
    return w.finish();
  };
  GifWriter noTable(1, 1, {});
  noTable.descriptor(0, 0, 1, 1);
  noTable.image({0}, 2);
  GifWriter onlyExtensions(1, 1, kFour);
  onlyExtensions.comment("nothing to see");
  GifWriter zeroScreen(0, 5, kFour);
  zeroScreen.descriptor(0, 0, 1, 1);
  zeroScreen.image({0}, 2);
  std::vector<uint8_t> badVersion = withCodeSize(2);
  // Position 4 is the second digit of the version in the signature.
  badVersion[4] = '8';  // "GIF88a"

  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
  };
  const Case kCases[] = {
      {"code size 1", withCodeSize(1)},
      {"code size 12", withCodeSize(12)},
      {"no colour table", noTable.finish()},
      {"only extensions and the trailer", onlyExtensions.finish()},
      {"empty logical screen", zeroScreen.finish()},
      {"unknown version", badVersion},
      {"header only", {'G', 'I', 'F', '8', '9', 'a'}},
  };
  for (const Case& c : kCases) {
    // A new object for each case, so that empty pixels really show that the refusal stored
    // nothing.
    plat::DecodedImage out;
    EXPECT_FALSE(lang::loadGIF(c.bytes, out)) << c.name;
    EXPECT_TRUE(out.pixels.empty()) << c.name;
  }
  // The largest size accepted: its clear code is 2048 and the codes are 12 bits wide from the
  // start, which is the format's maximum.
  EXPECT_TRUE(lang::loadGIF(withCodeSize(11), *std::make_unique<plat::DecodedImage>()));
}

TEST(GifDecoder, EveryTruncationIsSafe) {
  GifWriter w(8, 8, kFour);
  w.transparency(2);
  w.descriptor(0, 0, 8, 8, true);
  std::vector<uint8_t> indices(64);
  // Index 2 is among them, so the cut streams also exercise transparency together with
  // interlacing.
  for (size_t i = 0; i < 64; ++i) indices[i] = static_cast<uint8_t>(i % 3);
  w.image(indices, 2);
  const std::vector<uint8_t> bytes = w.finish();
  // Runs from no bytes at all up to the complete stream. Each cut may be refused or decoded, but a
  // decoded one must have all 64 pixels, because callers index by width and height.
  for (size_t n = 0; n <= bytes.size(); ++n) {
    std::vector<uint8_t> cut(bytes.begin(), bytes.begin() + static_cast<long>(n));
    plat::DecodedImage out;
    if (lang::loadGIF(cut, out)) {
      EXPECT_EQ(out.pixels.size(), 64u);
    }
  }
}

}  // namespace
