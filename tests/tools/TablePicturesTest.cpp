// The table's pictures as the program reads them: out of this build's tovrin.dll, through
// the program's own PNG, JPEG and GIF readers, each the size its grid needs and with ink in
// every cell.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "base/GifDecoder.h"
#include "platform/JpegReader.h"
#include "platform/PngReader.h"
#include "platform/ResourceLibrary.h"

namespace {

enum class Kind { Png, Jpeg, Gif };

struct Picture {
  const char* name;
  Kind kind;
  int columns, rows, cellWidth, cellHeight;
};

// What the tables, the menu and the dialogs cut these pictures into.
const Picture kPictures[] = {
    {"icards", Kind::Png, 13, 4, 58, 80},     {"icardbacks", Kind::Png, 1, 5, 58, 80},
    {"icardface", Kind::Png, 1, 1, 58, 80},   {"ismcards", Kind::Png, 13, 4, 11, 15},
    {"ismcardbks", Kind::Png, 1, 5, 11, 15},  {"ismcardface", Kind::Png, 1, 1, 11, 15},
    {"iminicards", Kind::Png, 14, 4, 11, 15}, {"ibg", Kind::Jpeg, 1, 1, 640, 480},
    {"inames", Kind::Png, 1, 13, 220, 30},    {"ibmenu", Kind::Png, 1, 2, 84, 26},
    {"ibdeal", Kind::Png, 1, 4, 100, 26},     {"ibundo", Kind::Png, 1, 2, 84, 26},
    {"ibyesno", Kind::Png, 1, 4, 76, 26},     {"iconfirm", Kind::Gif, 1, 4, 300, 128},
    {"idigits", Kind::Png, 15, 1, 14, 22},    {"igameover", Kind::Png, 1, 1, 320, 76},
    {"ideckcase", Kind::Png, 1, 1, 90, 104},  {"ideckdeal", Kind::Png, 1, 2, 64, 112},
    {"ideckstack", Kind::Png, 1, 5, 64, 86},  {"imainbg", Kind::Png, 1, 1, 640, 480},
    {"imgame0", Kind::Png, 1, 3, 184, 42},    {"imgame9", Kind::Png, 1, 3, 184, 42},
    {"imenu", Kind::Png, 1, 1, 136, 190},     {"ibmute", Kind::Png, 1, 2, 106, 22},
    {"ibexit", Kind::Png, 1, 2, 106, 22},     {"iodlg", Kind::Png, 1, 1, 500, 320},
    {"ilogo", Kind::Png, 1, 1, 56, 56},       {"iocheck", Kind::Png, 1, 2, 20, 20},
    {"iocolors", Kind::Png, 1, 5, 64, 26},    {"iobreset", Kind::Png, 1, 3, 130, 26},
    {"iosuits", Kind::Png, 1, 3, 110, 26},
};

bool decodeGif(std::span<const uint8_t> bytes, plat::DecodedImage& out) {
  lang::GifDecoder gif;
  if (!gif.setData(bytes)) return false;
  out.width = gif.getWidth();
  out.height = gif.getHeight();
  std::vector<uint8_t> plane(static_cast<size_t>(out.width) * out.height);
  std::vector<uint32_t> palette(256, 0);
  lang::GifDecoder::Frame frame;
  if (!gif.readFrame(plane.data(), palette.data(), out.width, &frame)) return false;
  out.pixels.resize(plane.size());
  for (size_t i = 0; i < plane.size(); ++i)
    out.pixels[i] = plane[i] == gif.getTransparentIndex() ? 0 : (palette[plane[i]] | 0xFF000000u);
  out.alpha = true;
  return true;
}

TEST(TablePictures, ReadBackWithTheirGrids) {
  auto library = plat::ResourceLibrary::load(std::string(QB_BIN_DIR) + "/tovrin.dll");
  ASSERT_TRUE(library);
  for (const Picture& p : kPictures) {
    const std::span<const uint8_t> bytes = library->findFile(p.name);
    ASSERT_FALSE(bytes.empty()) << p.name;
    plat::DecodedImage image;
    const bool read = p.kind == Kind::Png    ? plat::loadPng(bytes, image)
                      : p.kind == Kind::Jpeg ? plat::loadJpeg(bytes, image)
                                             : decodeGif(bytes, image);
    ASSERT_TRUE(read) << p.name;
    EXPECT_EQ(image.width, p.columns * p.cellWidth) << p.name;
    EXPECT_EQ(image.height, p.rows * p.cellHeight) << p.name;
    if (image.width != p.columns * p.cellWidth || image.height != p.rows * p.cellHeight) continue;
    for (int row = 0; row < p.rows; ++row)
      for (int col = 0; col < p.columns; ++col) {
        bool ink = false;
        for (int y = row * p.cellHeight; y < (row + 1) * p.cellHeight && !ink; ++y)
          for (int x = col * p.cellWidth; x < (col + 1) * p.cellWidth && !ink; ++x)
            ink = !image.alpha || (image.pixels[static_cast<size_t>(y) * image.width + x] >> 24) != 0;
        EXPECT_TRUE(ink) << p.name << " cell " << col << ", " << row << " is empty";
      }
  }
}

// Cards need a transparent outside (the rounded corners) and an opaque body: the shadow
// and the hit test are taken from the alpha of the blank card.
TEST(TablePictures, CardOutlineComesFromTheBlankCard) {
  auto library = plat::ResourceLibrary::load(std::string(QB_BIN_DIR) + "/tovrin.dll");
  ASSERT_TRUE(library);
  plat::DecodedImage base;
  ASSERT_TRUE(plat::loadPng(library->findFile("icardface"), base));
  ASSERT_EQ(base.width * base.height, static_cast<int>(base.pixels.size()));
  auto alphaAt = [&](int x, int y) { return base.pixels[static_cast<size_t>(y) * base.width + x] >> 24; };
  EXPECT_TRUE(base.alpha);
  EXPECT_EQ(alphaAt(0, 0), 0u);
  EXPECT_EQ(alphaAt(base.width - 1, base.height - 1), 0u);
  EXPECT_EQ(alphaAt(base.width / 2, base.height / 2), 255u);
  EXPECT_EQ(alphaAt(base.width / 2, 0), 255u);
}

// The minus stands right before the digits: "-1", not "- 1".
TEST(TablePictures, TheMinusSitsAgainstTheDigitsItPrecedes) {
  auto library = plat::ResourceLibrary::load(std::string(QB_BIN_DIR) + "/tovrin.dll");
  ASSERT_TRUE(library);
  // The full strips: the score's and counters' digits, Blitz's bonus.
  for (const char* name : {"idigits", "iblbonus"}) {
    plat::DecodedImage image;
    ASSERT_TRUE(plat::loadPng(library->findFile(name), image)) << name;
    const int w = image.width / 15;
    // The blank columns right of a glyph's ink.
    const auto inked = [&](int x) {
      for (int y = 0; y < image.height; ++y)
        if ((image.pixels[static_cast<size_t>(y) * image.width + x] >> 24) > 64) return true;
      return false;
    };
    const auto blankRight = [&](int glyph) {
      int n = 0;
      for (int x = (glyph + 1) * w - 1; x >= glyph * w && !inked(x); --x) ++n;
      return n;
    };
    // "-1" is spaced as "71" or "11" is, at most.
    int widestAfterADigit = 0;
    for (int d = 5; d < 15; ++d) widestAfterADigit = std::max(widestAfterADigit, blankRight(d));
    EXPECT_LE(blankRight(1), widestAfterADigit) << name << ": the minus stands apart from the digits";
  }
}

// Each row of a figure's face (its light part, not the dark rim or the shadow) as blank columns
// left and right of it in its cell; rows without face are left out.
struct FaceRow {
  int left, right;
};
std::vector<FaceRow> faceRows(const plat::DecodedImage& image, int glyph, int w) {
  std::vector<FaceRow> rows;
  for (int y = 0; y < image.height; ++y) {
    int first = -1, last = -1;
    for (int x = 0; x < w; ++x) {
      const uint32_t p = image.pixels[static_cast<size_t>(y) * image.width + glyph * w + x];
      const int grey = static_cast<int>(((p >> 16) & 0xFF) + ((p >> 8) & 0xFF) + (p & 0xFF)) / 3;
      if ((p >> 24) <= 128 || grey <= 128) continue;
      if (first < 0) first = x;
      last = x;
    }
    if (first >= 0) rows.push_back({first, w - 1 - last});
  }
  return rows;
}

// A strip's cells are as wide as its widest figure: two figures side by side read as one number
// ("10", not "1 0") only when the figures fill their cells and the narrow 1 reaches, with its
// flag and foot, as far to each side as a 0 does.
TEST(TablePictures, FiguresSideBySideReadAsOneNumber) {
  auto library = plat::ResourceLibrary::load(std::string(QB_BIN_DIR) + "/tovrin.dll");
  ASSERT_TRUE(library);
  const struct {
    const char* name;
    int glyphs;
  } kStrips[] = {{"ibltotals", 10}, {"idigits", 15}, {"iblbonus", 15}};
  for (const auto& strip : kStrips) {
    plat::DecodedImage image;
    ASSERT_TRUE(plat::loadPng(library->findFile(strip.name), image)) << strip.name;
    const int w = image.width / strip.glyphs, zero = strip.glyphs - 10;
    const std::vector<FaceRow> zeros = faceRows(image, zero, w), ones = faceRows(image, zero + 1, w);
    ASSERT_FALSE(zeros.empty() || ones.empty()) << strip.name;
    // The space between two 0s, row by row where both have face.
    double gap = 0;
    for (const FaceRow& r : zeros) gap += r.right + r.left;
    gap /= static_cast<double>(zeros.size());
    EXPECT_LE(gap, 0.45 * w) << strip.name << ": the figures stand apart in their cells";
    const auto widest = [](const std::vector<FaceRow>& rows) {
      FaceRow m{1 << 30, 1 << 30};
      for (const FaceRow& r : rows) m = {std::min(m.left, r.left), std::min(m.right, r.right)};
      return m;
    };
    const FaceRow zeroBox = widest(zeros), oneBox = widest(ones);
    EXPECT_LE(oneBox.left, zeroBox.left) << strip.name << ": the 1 stops short of its cell's left";
    EXPECT_LE(oneBox.right, zeroBox.right) << strip.name << ": the 1 stops short of its cell's right";
  }
}

}  // namespace
