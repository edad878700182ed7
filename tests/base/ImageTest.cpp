/*
 * Builds images from files, memory, library resources and plain sizes, and checks what each leaves
 * behind: pixels, size, transparency and bitmap. The picture files are made on the spot by a
 * converter and read back as bytes, which keeps the expected colours in view. An image remembers
 * its name, and that name is what allows it to be unloaded and loaded again. Bad input is expected
 * to leave an image that is simply not loaded, so the tests ask isLoaded after construction.
 */
#include <gtest/gtest.h>

#include "base/Image.h"
#include "base/Ref.h"
#include "base/ResourceLibrary.h"
#include "platform/Debug.h"
#include "platform/ResourceLibraryWriter.h"
#include "support/ImageFixtures.h"

using lang::Image;
using lang::make;
using lang::Ref;
using lang::String;

namespace {

// args ends with the output format ("PNG32:") or a space.
std::vector<uint8_t> makeFile(const fixtures::TempDir& dir, const std::string& name,
                              const std::string& args) {
  // The quoted path is appended directly to the arguments: "PNG32:" becomes a prefix that forces
  // the format, while a trailing space leaves the choice to the file's extension. A failed
  // conversion is recorded, but the read still goes ahead.
  const std::string path = dir.file(name);
  EXPECT_TRUE(fixtures::convert(args + "'" + path + "'")) << args;
  return fixtures::readFile(path);
}

TEST(Image, ReaderIsChosenByTheFirstBytes) {
  fixtures::TempDir dir("image");
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
    bool loaded, transparency, bitmap;
  };
  const std::vector<uint8_t> gif = makeFile(dir, "a.gif", "-size 5x4 xc:none -fill red -draw 'point 1,1' ");
  // Stops the test before byte 3 is changed below if the conversion gave nothing to change.
  ASSERT_GT(gif.size(), 6u);
  std::vector<uint8_t> badVersion = gif;
  badVersion[3] = '9';  // "GIF99a" goes to the JPEG reader, which refuses it
  // Only the GIF comes with a bitmap. The bare GIF header picks the right reader and then has no
  // picture to give, so recognising the format is not enough to count as loaded.
  const Case kCases[] = {
      {"GIF with a transparent colour", gif, true, true, true},
      {"PNG with alpha", makeFile(dir, "a.png", "-size 5x4 xc:'rgba(0,0,255,0.5)' PNG32:"), true, true,
       false},
      {"opaque PNG", makeFile(dir, "b.png", "-size 5x4 xc:blue PNG24:"), true, false, false},
      {"JPEG", makeFile(dir, "a.jpg", "-size 5x4 xc:green JPEG:"), true, false, false},
      {"six bytes of GIF header", {'G', 'I', 'F', '8', '9', 'a'}, false, false, false},
      {"unknown GIF version", badVersion, false, false, false},
      {"nothing at all", {}, false, false, false},
  };
  for (const Case& c : kCases) {
    Ref<Image> img = make<Image>(c.bytes.data(), static_cast<int>(c.bytes.size()));
    EXPECT_EQ(img->isLoaded(), c.loaded) << c.name;
    EXPECT_EQ(img->hasTransparency(), c.transparency) << c.name;
    EXPECT_EQ(img->hasBitmap(), c.bitmap) << c.name;
    if (c.loaded) {
      EXPECT_EQ(img->getWidth(), 5) << c.name;
      EXPECT_EQ(img->getHeight(), 4) << c.name;
      // Five pixels of 4 bytes each, whatever depth the file had.
      EXPECT_EQ(img->getStride(), 20) << c.name;
    }
  }
}

TEST(Image, FilesOfAnySizeAreReadWhole) {
  // The read buffer starts at 8192 bytes and doubles whenever a read fills it.
  fixtures::TempDir dir("image");
  std::vector<uint8_t> png = makeFile(dir, "p.png", "-size 3x2 xc:red PNG24:");
  // The sizes sit around the first buffer limit: 8191 leaves room, 8192 fills it exactly and so
  // needs another read, and 8193 has one byte left over. At 40000 the buffer doubles three times,
  // from 8192 to 65536.
  for (size_t size : {png.size(), size_t{8191}, size_t{8192}, size_t{8193}, size_t{40000}}) {
    std::vector<uint8_t> padded = png;
    padded.resize(size, 0);  // bytes after the end chunk are ignored by the reader
    const std::string path = dir.file("padded.png");
    fixtures::writeFile(path, padded);
    Ref<Image> img = make<Image>(String(path.c_str()));
    ASSERT_TRUE(img->isLoaded()) << size;
    // Index 5 is the last pixel of the 3 x 2 picture, so the decoding got to its end.
    EXPECT_EQ(img->getPixels()[5], 0xFFFF0000u) << size;
  }
}

TEST(Image, UnloadKeepsSizeAndNameForReloading) {
  fixtures::TempDir dir("image");
  const std::string path = dir.file("x.png");
  ASSERT_TRUE(fixtures::convert("-size 6x3 xc:'rgba(255,0,0,0.5)' PNG32:'" + path + "'"));
  Ref<Image> img = make<Image>(String(path.c_str()));
  ASSERT_TRUE(img->isLoaded());
  img->unload();
  EXPECT_FALSE(img->isLoaded());
  EXPECT_FALSE(img->hasTransparency());
  EXPECT_EQ(img->getPixels(), nullptr);
  EXPECT_EQ(img->getWidth(), 6);
  EXPECT_EQ(img->getHeight(), 3);
  // Reads the file again by its stored name, so the file must still be there. The transparency
  // flag was cleared by the unload and has to come back from the decoding.
  img->ensureLoaded();
  EXPECT_TRUE(img->isLoaded());
  EXPECT_TRUE(img->hasTransparency());

  const std::vector<uint8_t> bytes = fixtures::readFile(path);
  Ref<Image> memory = make<Image>(bytes.data(), static_cast<int>(bytes.size()));
  memory->unload();
  memory->ensureLoaded();
  EXPECT_FALSE(memory->isLoaded()) << "an image made in memory has no name to reload";
}

TEST(Image, ResourcesLoadByAssetName) {
  fixtures::TempDir dir("image");
  plat::ResourceLibraryWriter writer;
  // Stored in upper case but asked for as "+icards": the plus sign sends the name to the library,
  // and the rest must match without regard to case.
  writer.addFile("ICARDS", makeFile(dir, "c.gif", "-size 7x3 xc:red "));
  writer.addFile("IBROKEN", {'G', 'I', 'F', '8', '9', 'a', 1, 2, 3});
  const std::string library = dir.file("test.dll");
  fixtures::writeFile(library, writer.build());
  lang::setResourceLibraryName(String(library.c_str()));

  Ref<Image> img = make<Image>(String("+icards"));
  EXPECT_TRUE(img->isLoaded());
  EXPECT_EQ(img->getWidth(), 7);
  EXPECT_EQ(img->getPixels()[0], 0xFFFF0000u);
  img->unload();
  img->ensureLoaded();
  EXPECT_TRUE(img->isLoaded()) << "reloaded by its name";
  // This entry is found but cannot be decoded, while the next name is not in the library at all.
  // Both end as an image that is not loaded.
  EXPECT_FALSE(make<Image>(String("+ibroken"))->isLoaded());
  EXPECT_FALSE(make<Image>(String("+imissing"))->isLoaded());
  // The library name is shared by the whole process and would otherwise carry over into later
  // tests. The checks above do not leave the test when they fail, so this line is still reached.
  lang::setResourceLibraryName(String());
}

TEST(Image, MissingFileLeavesItEmpty) {
  Ref<Image> img = make<Image>(String("/nonexistent/picture.png"));
  EXPECT_FALSE(img->isLoaded());
  // The name is kept although nothing was loaded from it.
  EXPECT_TRUE(img->getName().equals("/nonexistent/picture.png"));
  fixtures::TempDir dir("image");
  Ref<Image> folder = make<Image>(String(dir.file("").c_str()));
  EXPECT_FALSE(folder->isLoaded()) << "a folder exists but reads as nothing";
}

TEST(Image, BlankImages) {
  Ref<Image> img = make<Image>(10, 5, 1, false);
  ASSERT_TRUE(img->isLoaded());
  EXPECT_FALSE(img->hasBitmap());
  const uint32_t* before = img->getPixels();
  EXPECT_EQ(std::count(before, before + 50, 0u), 50);
  // Adds a bitmap over the existing pixels, so pointers from getPixels() stay good across the
  // call.
  img->makeDIB();
  EXPECT_TRUE(img->hasBitmap());
  EXPECT_EQ(img->getPixels(), before) << "the pixels stay where they are";
  EXPECT_TRUE(make<Image>(4, 4, 0, true)->hasBitmap());

  struct Size {
    int w, h;
  };
  // 100000 x 100000 is ten thousand million pixels, too many for a 32-bit product. 65536 x 2 is a
  // small area, so there it is the width alone that is refused. The reported width is 0 even when
  // only the height is bad.
  for (Size s : {Size{0, 5}, Size{-3, 5}, Size{5, -1}, Size{100000, 100000}, Size{65536, 2}}) {
    Ref<Image> bad = make<Image>(s.w, s.h, 1, true);
    EXPECT_FALSE(bad->isLoaded()) << s.w << "x" << s.h;
    EXPECT_FALSE(bad->hasBitmap());
    EXPECT_EQ(bad->getWidth(), 0);
  }
}

TEST(Image, ClearRectIsCutToTheImage) {
  struct Case {
    const char* name;
    int x, y, w, h;
    std::vector<int> cleared;  // pixel indices of a 10 x 3 image
  };
  // The index is y * 10 + x. Columns 8 and 9 of rows 0 and 1 are thus 8, 9, 18 and 19, and a 2 x 2
  // rectangle from (-1, -1) keeps only its last pixel, index 0.
  const Case kCases[] = {
      {"past the right edge", 8, 0, 5, 2, {8, 9, 18, 19}},
      {"past the bottom", 0, 2, 2, 9, {20, 21}},
      {"negative origin", -1, -1, 2, 2, {0}},
      {"wholly outside", 10, 0, 4, 4, {}},
      {"empty", 3, 1, 0, 1, {}},
  };
  for (const Case& c : kCases) {
    Ref<Image> img = make<Image>(10, 3, 1, false);
    std::fill_n(img->getPixels(), 30, 0xFFFFFFFFu);
    img->clearRect(c.x, c.y, c.w, c.h);
    std::vector<int> cleared;
    for (int i = 0; i < 30; ++i) {
      if (img->getPixels()[i] == 0) cleared.push_back(i);
    }
    EXPECT_EQ(cleared, c.cleared) << c.name;
  }
}

TEST(Image, TransparencyFlagNeedsPixels) {
  Ref<Image> img = make<Image>(2, 2, 1, false);
  img->setTransparency(true);
  EXPECT_TRUE(img->hasTransparency());
  img->unload();
  // With the pixels gone the request is ignored, so the flag cannot describe a picture that is not
  // there.
  img->setTransparency(true);
  EXPECT_FALSE(img->hasTransparency());
}

TEST(Image, DecodingOverPixelsIsReportedAndReplacesThem) {
  fixtures::TempDir dir("image");
  const std::vector<uint8_t> png = makeFile(dir, "c.png", "-size 2x2 xc:lime PNG24:");
  Ref<Image> img = make<Image>(3, 3, 1, true);
  // Has to exist before the load in order to catch the assertion. Execution continues after it,
  // and the 3 x 3 image with its bitmap gives way to the 2 x 2 picture without one.
  plat::AssertRecorder recorder;
  img->loadFromMemory(png.data(), static_cast<int>(png.size()));
  EXPECT_EQ(recorder.expressions(), std::vector<std::string>{"m_lpBuffer == NULL"});
  EXPECT_EQ(img->getWidth(), 2);
  EXPECT_FALSE(img->hasBitmap());
  EXPECT_EQ(img->getPixels()[3], 0xFF00FF00u);
}

}  // namespace
