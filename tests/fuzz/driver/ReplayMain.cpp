// Runs a fuzz target without libFuzzer: every file of the corpus folders given on
// the command line, then each file truncated at every length and with single
// bytes flipped by a fixed generator, so a plain sanitizer build replays the
// interesting cases deterministically.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {

void runOne(const std::vector<uint8_t>& bytes) {
  // A copy of exactly the right size, so ASan sees any read past the end.
  std::vector<uint8_t> exact(bytes);
  LLVMFuzzerTestOneInput(exact.empty() ? nullptr : exact.data(), exact.size());
}

void runVariants(const std::vector<uint8_t>& bytes) {
  runOne(bytes);
  const size_t step = bytes.size() > 4096 ? bytes.size() / 4096 : 1;
  for (size_t n = 0; n < bytes.size(); n += step) {
    runOne(std::vector<uint8_t>(bytes.begin(), bytes.begin() + static_cast<long>(n)));
  }
  std::mt19937 rng(12345);
  for (int i = 0; i < 2000 && !bytes.empty(); ++i) {
    std::vector<uint8_t> mutated(bytes);
    const int flips = 1 + static_cast<int>(rng() % 4);
    for (int f = 0; f < flips; ++f) {
      mutated[rng() % mutated.size()] = static_cast<uint8_t>(rng());
    }
    runOne(mutated);
  }
}

}  // namespace

int main(int argc, char** argv) {
  int files = 0;
  for (int i = 1; i < argc; ++i) {
    std::filesystem::path root(argv[i]);
    if (!std::filesystem::exists(root)) continue;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
      if (!entry.is_regular_file()) continue;
      std::ifstream in(entry.path(), std::ios::binary);
      std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
      runVariants(bytes);
      ++files;
    }
  }
  runOne({});
  std::printf("replayed %d corpus files\n", files);
  return 0;
}
