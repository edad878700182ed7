// Writes the sound effects of the card table into a folder:
//   soundgen <folder>            every effect
//   soundgen --check <folder>    reads the WAV files back: format, length, silent ends
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tools/generator/GeneratorMain.h"
#include "tools/soundgen/AudioWriter.h"
#include "tools/soundgen/Sounds.h"

namespace {

// Reads a little-endian number from its highest byte down: 22 56 00 00 gives 0x5622, or 22050. It
// checks no bounds, so callers test the size of b first.
uint32_t le(const std::vector<unsigned char>& b, size_t at, int bytes) {
  uint32_t v = 0;
  for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | b[at + i];
  return v;
}

// Returns an empty string for a good file, otherwise the reason. The fixed offsets match the
// 44-byte header that writeWav produces, so a WAV with additional chunks is refused.
std::string checkWav(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  if (!f) return "missing";
  const std::vector<unsigned char> b{std::istreambuf_iterator<char>(f), {}};
  if (b.size() < 44 || std::string(b.begin(), b.begin() + 4) != "RIFF") return "not a RIFF file";
  if (le(b, 20, 2) != 1 || le(b, 22, 2) != 1 || le(b, 24, 4) != soundgen::kRate || le(b, 34, 2) != 16)
    return "not 16-bit mono PCM at 22050 Hz";
  const uint32_t data = le(b, 40, 4);
  // At least 400 samples, about 18 ms, are required, which also keeps n - 1 below from wrapping.
  if (data + 44 != b.size() || data < 2 * 400) return "bad data size";
  const size_t n = data / 2;
  // A click at either end shows as a sample far from silence.
  const auto sample = [&](size_t i) { return static_cast<int16_t>(le(b, 44 + 2 * i, 2)); };
  if (std::abs(sample(0)) > 64 || std::abs(sample(n - 1)) > 64) return "does not start and end at silence";
  int peak = 0;
  for (size_t i = 0; i < n; ++i) peak = std::max(peak, std::abs(int(sample(i))));
  // 8000 is roughly a quarter of full scale.
  if (peak < 8000) return "too quiet";
  return {};
}

std::string checkOgg(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  if (!f) return "missing";
  const std::vector<unsigned char> b{std::istreambuf_iterator<char>(f), {}};
  if (b.size() < 64 || std::string(b.begin(), b.begin() + 4) != "OggS") return "not an Ogg stream";
  // The first page has a 27-byte header and a one-byte segment table, so its packet starts at 28
  // with a type byte and the name follows at 29. The channel count then falls at 39 and the rate
  // at 40.
  if (std::string(b.begin() + 29, b.begin() + 35) != "vorbis") return "not Vorbis";
  if (b[39] != 1 || le(b, 40, 4) != soundgen::kRate) return "not mono at 22050 Hz";
  return {};
}

// Carries on after a failure, so that one run reports each bad file.
int check(const std::string& dir) {
  int failures = 0;
  for (const soundgen::Sound& s : soundgen::tableSounds()) {
    const std::string path = dir + "/" + s.file;
    const std::string error = s.ogg ? checkOgg(path) : checkWav(path);
    if (!error.empty()) {
      std::fprintf(stderr, "FAIL %s: %s\n", s.name, error.c_str());
      ++failures;
    }
  }
  std::printf("%zu sounds checked, %d failed\n", soundgen::tableSounds().size(), failures);
  return failures ? 1 : 0;
}

int generate(const std::string& dir) {
  for (const soundgen::Sound& s : soundgen::tableSounds()) {
    // The sound is rendered in full before its file is opened; a writer's exception leaves the
    // loop, and later sounds are not written.
    const std::vector<int16_t> pcm = soundgen::toPcm(s.make());
    if (s.ogg)
      soundgen::writeOgg(dir + "/" + s.file, pcm);
    else
      soundgen::writeWav(dir + "/" + s.file, pcm);
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) { return tools::runGenerator("soundgen", argc, argv, generate, check); }
