// Writes the resource library from the asset manifest:
//   dllwriter <manifest> <assets folder> <generated-asset folder> <output.dll> [<depfile>]
// The depfile lists every input, so the build writes the library again when one changes.
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "platform/ResourceLibraryWriter.h"
#include "tools/manifest/Manifest.h"

namespace {

std::string escapeForDepfile(const std::string& path) {
  std::string out;
  for (char c : path) {
    if (c == ' ' || c == '#' || c == '\\') out += '\\';
    if (c == '$') out += '$';
    out += c;
  }
  return out;
}

void writeFile(const std::string& path, const void* data, size_t size) {
  // Written beside the target and renamed, so a failed run never leaves half a library.
  const std::string temporary = path + ".part";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out.write(static_cast<const char*>(data), static_cast<std::streamsize>(size));
    if (!out) throw std::runtime_error("cannot write " + temporary);
  }
  // The end of the block has closed the stream, which matters because buffered bytes must be out
  // and Windows refuses to rename an open file.
  std::filesystem::rename(temporary, path);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 5 && argc != 6) {
    std::fprintf(stderr, "usage: %s <manifest> <assets folder> <generated folder> <output.dll> [<depfile>]\n", argv[0]);
    return 2;
  }
  try {
    const tools::Manifest manifest = tools::Manifest::load(argv[1], argv[2], argv[3]);
    plat::ResourceLibraryWriter writer;
    // Starts one rule in which the library depends on the manifest and then on each input file; it
    // is collected even when no depfile is asked for.
    std::string depends = escapeForDepfile(argv[4]) + ": " + escapeForDepfile(argv[1]);
    for (const auto& file : manifest.files) {
      std::vector<unsigned char> bytes;
      try {
        bytes = tools::readWholeFile(file.path);
      } catch (const std::exception& e) {
        // Adds the manifest line, so the message points to the entry that named the file.
        throw std::runtime_error("manifest line " + std::to_string(file.line) + ": " + e.what());
      }
      try {
        writer.addFile(file.name, std::vector<uint8_t>(bytes.begin(), bytes.end()));
      } catch (const plat::ResourceLibraryWriter::Error& e) {
        throw std::runtime_error("manifest line " + std::to_string(file.line) + ": " + e.what());
      }
      depends += " \\\n  " + escapeForDepfile(file.path);
    }
    for (const auto& entry : manifest.strings) {
      try {
        writer.addString(entry.id, entry.text);
      } catch (const plat::ResourceLibraryWriter::Error& e) {
        throw std::runtime_error("manifest line " + std::to_string(entry.line) + ": " + e.what());
      }
    }
    // Everything has been read and added by now, so a bad entry stops the run before any output is
    // touched.
    const std::vector<uint8_t> image = writer.build();
    writeFile(argv[4], image.data(), image.size());
    if (argc == 6) {
      depends += "\n";
      // The depfile comes after the library, so it is written only once the library is in place.
      writeFile(argv[5], depends.data(), depends.size());
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "dllwriter: %s\n", e.what());
    return 1;
  }
  return 0;
}
