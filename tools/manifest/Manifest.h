#pragma once
#include <stdexcept>
#include <string>
#include <vector>

namespace tools {

// assets/manifest.txt: what goes into the resource library, one entry per line.
//   file <name> <path>       a "FILE" resource; the path is relative to the assets
//                            folder, or "$GEN/<file>" for a generator's output
//   string <id> "<text>"     a string-table entry (UTF-8; \" \\ \n \t escapes)
// '#' starts a comment line; blank lines are ignored.
struct Manifest {
  struct File {
    std::string name;
    std::string path;  // resolved against the assets or generated-asset folder
    int line = 0;
  };
  struct String {
    unsigned id = 0;
    std::u16string text;
    int line = 0;
  };
  std::vector<File> files;
  std::vector<String> strings;

  struct Error : std::runtime_error {
    using std::runtime_error::runtime_error;
  };

  // Throws Error naming the line of the first entry it cannot read.
  static Manifest parse(const std::string& text, const std::string& assetsDir, const std::string& genDir);
  static Manifest load(const std::string& manifestPath, const std::string& assetsDir, const std::string& genDir);
};

std::vector<unsigned char> readWholeFile(const std::string& path);  // throws std::runtime_error

}  // namespace tools
