// Checks every layout data file before it goes into the resource library:
//   layoutcheck <manifest> <assets folder> <generated-asset folder>
// Each manifest entry whose file ends in ".dat" is checked against what its screen
// reads, and its '+' and '@' names against the manifest's resources; any other *.dat
// under the assets folder is checked for its format alone.
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <set>

#include "tools/layoutcheck/LayoutCheck.h"
#include "tools/manifest/Manifest.h"

namespace {

bool isLayout(const std::filesystem::path& path) { return path.extension() == ".dat"; }

int report(const std::string& path, const std::vector<std::string>& problems) {
  for (const std::string& p : problems) std::fprintf(stderr, "%s: %s\n", path.c_str(), p.c_str());
  return problems.empty() ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: %s <manifest> <assets folder> <generated folder>\n", argv[0]);
    return 2;
  }
  int failures = 0;
  try {
    const tools::Manifest manifest = tools::Manifest::load(argv[1], argv[2], argv[3]);
    std::set<std::string> resources;
    for (const auto& file : manifest.files) {
      std::string key;
      for (char c : file.name) key += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
      resources.insert(key);
    }
    std::set<std::filesystem::path> checked;
    for (const auto& file : manifest.files) {
      if (!isLayout(file.path)) continue;
      const auto bytes = tools::readWholeFile(file.path);
      failures += report(file.path, tools::checkLayout(file.name, bytes, &resources));
      checked.insert(std::filesystem::weakly_canonical(file.path));
    }
    for (const auto& entry : std::filesystem::recursive_directory_iterator(argv[2])) {
      if (!entry.is_regular_file() || !isLayout(entry.path())) continue;
      if (checked.count(std::filesystem::weakly_canonical(entry.path()))) continue;
      const auto bytes = tools::readWholeFile(entry.path().string());
      failures += report(entry.path().string(), tools::checkLayout("", bytes));
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "layoutcheck: %s\n", e.what());
    return 1;
  }
  return failures == 0 ? 0 : 1;
}
