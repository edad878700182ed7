// Writes the pictures of the card table into a folder:
//   tableart <folder>            every picture and contactsheet.png
//   tableart --check <folder>    reads the pictures back and checks their grids
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#include "tools/artkit/ImageWriter.h"
#include "tools/generator/GeneratorMain.h"
#include "tools/tableart/Assets.h"
#include "tools/tableart/ContactSheet.h"

namespace {

using tableart::Asset;
using tableart::Format;

// Throws when the file can't be opened, which check() turns into a failure for that one picture.
std::vector<unsigned char> readFile(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  if (!f) throw std::runtime_error("cannot read " + path);
  return {std::istreambuf_iterator<char>(f), {}};
}

// Width and height from a GIF screen descriptor or a JPEG frame header.
bool headerSize(const std::vector<unsigned char>& b, Format format, int& w, int& h) {
  if (format == Format::Gif) {
    // Ten bytes cover the signature and both sizes, which are stored low byte first: 0x2C 0x01
    // gives 44 + 256 = 300. A GIF87a file is refused.
    if (b.size() < 10 || std::memcmp(b.data(), "GIF89a", 6) != 0) return false;
    w = b[6] | (b[7] << 8);
    h = b[8] | (b[9] << 8);
    return true;
  }
  // Starts past the two-byte start marker and steps from segment to segment; the bound keeps b[i +
  // 8], the furthest byte read, inside the file.
  for (size_t i = 2; i + 9 < b.size();) {
    if (b[i] != 0xFF) return false;
    const int marker = b[i + 1];
    const size_t len = (b[i + 2] << 8) | b[i + 3];
    // These markers open a frame header, where a precision byte at i + 4 comes before the sizes,
    // height first, high byte first.
    if (marker >= 0xC0 && marker <= 0xC3) {
      h = (b[i + 5] << 8) | b[i + 6];
      w = (b[i + 7] << 8) | b[i + 8];
      return true;
    }
    // The length counts its own two bytes but not the marker's two, so a segment at 2 with length
    // 16 leads to 20. Even a zero length moves on.
    i += 2 + len;
  }
  return false;
}

// Goes through the whole list even after a failure, so one run reports each bad picture; the
// result is 1 if there was one.
int check(const std::string& dir) {
  int failures = 0;
  for (const Asset& a : tableart::tableAssets()) {
    const std::string path = dir + "/" + a.file;
    std::string error;
    try {
      if (a.format == Format::Png) {
        auto c = artkit::Canvas::fromPng(path);
        error = tableart::checkGrid(a, *c);
      } else {
        int w = 0, h = 0;
        // Zero sizes need their own test, since 0 divides evenly into any grid.
        if (!headerSize(readFile(path), a.format, w, h))
          error = std::string(a.name) + ": unreadable header";
        else if (w % a.columns || h % a.rows || w == 0 || h == 0)
          error = std::string(a.name) + ": " + std::to_string(w) + "x" + std::to_string(h) +
                  " does not fit its grid";
      }
    } catch (const std::exception& e) {
      error = e.what();
    }
    if (!error.empty()) {
      std::fprintf(stderr, "FAIL %s\n", error.c_str());
      ++failures;
    }
  }
  std::printf("%zu pictures checked, %d failed\n", tableart::tableAssets().size(), failures);
  return failures ? 1 : 0;
}

// Stops at the first picture that doesn't fit its grid, before writing it; pictures written
// earlier stay in the folder.
int generate(const std::string& dir) {
  tableart::AssetImages images;
  for (const Asset& a : tableart::tableAssets()) {
    auto c = a.make();
    const std::string error = tableart::checkGrid(a, *c);
    if (!error.empty()) throw std::runtime_error(error);
    const std::string path = dir + "/" + a.file;
    switch (a.format) {
      case Format::Png:
        artkit::writePng(*c, path);
        break;
      case Format::Gif:
        artkit::writeGif(*c, path);
        break;
      case Format::Jpeg:
        artkit::writeJpeg(*c, path, 92);
        break;
    }
    // Moved only after writing, as c is empty from here on; the contact sheet is drawn from these
    // kept canvases.
    images[a.name] = std::move(c);
  }
  auto sheet = tableart::makeContactSheet(images);
  artkit::writePngQuick(*sheet, dir + "/contactsheet.png");
  return 0;
}

}  // namespace

int main(int argc, char** argv) { return tools::runGenerator("tableart", argc, argv, generate, check); }

// fontconfig keeps its parsed configuration until exit by design; that is not ours to free.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }
// Keeps LeakSanitizer from printing its list of matched suppressions at exit.
extern "C" const char* __lsan_default_options() { return "print_suppressions=0"; }
