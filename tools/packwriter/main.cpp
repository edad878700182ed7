// Writes an image pack from image files:  packwriter <out.bin> <image> [<image> ...]
// An argument "-" stands for an empty entry (a missing image).
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/ImagePack.h"

// Loads the images in argument order, builds the pack in memory and only then opens the output, so
// an unreadable input or a refused pack leaves an existing output file untouched. Exit status 2
// means wrong usage, 1 a failure.
int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: %s <out.bin> <image> [<image> ...]\n", argv[0]);
    return 2;
  }
  std::vector<std::vector<uint8_t>> images;
  for (int i = 2; i < argc; ++i) {
    if (std::string(argv[i]) == "-") {
      // The empty vector holds the missing image's place: for "a - b", b stays at index 2 instead
      // of moving to 1.
      images.emplace_back();
      continue;
    }
    std::ifstream in(argv[i], std::ios::binary);
    if (!in) {
      std::fprintf(stderr, "packwriter: cannot open %s\n", argv[i]);
      return 1;
    }
    images.emplace_back((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  }
  try {
    const std::vector<uint8_t> pack = plat::buildImagePack(images);
    std::ofstream out(argv[1], std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(pack.data()), static_cast<std::streamsize>(pack.size()));
    if (!out) {
      std::fprintf(stderr, "packwriter: cannot write %s\n", argv[1]);
      return 1;
    }
  } catch (const plat::ImagePackError& e) {
    std::fprintf(stderr, "packwriter: %s\n", e.what());
    return 1;
  }
  return 0;
}
