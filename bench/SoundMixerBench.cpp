// The audio callback's work for one device buffer: N looping effects and, in the music slot,
// a track of each kind (WAV resampled from 44.1 kHz stereo, Ogg Vorbis, a tracker module).
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <vector>

#include "platform/SoundMixer.h"
#include "platform/SoundMixerProbe.h"

namespace sound = plat::sound;

namespace {

// The mixer's output rate. The effect is generated at the same rate, while the WAV track at 44100
// has to be converted. One buffer of 1024 frames lasts about 46 ms.
constexpr int kRate = 22050;
constexpr int kBufferFrames = 1024;  // the device buffer the program asks for

// Builds a 16-bit PCM file in memory. 700 ms at 22050 Hz mono gives 15435 frames and 30870 data
// bytes; the integer division drops any part of a frame.
std::vector<uint8_t> wav(int rate, int channels, int ms, double hz) {
  const uint32_t frames = static_cast<uint32_t>(rate * ms / 1000);
  const uint32_t bytes = frames * static_cast<uint32_t>(channels) * 2;
  std::vector<uint8_t> out;
  // Writes the low n bytes of v, lowest first, as RIFF needs: 22050 (0x5622) in four bytes is 22
  // 56 00 00.
  auto put = [&](uint32_t v, int n) {
    for (int i = 0; i < n; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
  };
  auto tag = [&](const char* t) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(t[i]));
  };
  tag("RIFF");
  // The RIFF size leaves out its own eight-byte header: 4 for WAVE, 24 for the format chunk and 8
  // for the data chunk's header make 36.
  put(36 + bytes, 4);
  tag("WAVE");
  tag("fmt ");
  put(16, 4);
  put(1, 2);
  put(static_cast<uint32_t>(channels), 2);
  put(static_cast<uint32_t>(rate), 4);
  put(static_cast<uint32_t>(rate * channels * 2), 4);
  put(static_cast<uint32_t>(channels * 2), 2);
  put(16, 2);
  tag("data");
  put(bytes, 4);
  for (uint32_t f = 0; f < frames; ++f) {
    const auto v = static_cast<int16_t>(std::sin(6.283185307 * hz * f / rate) * 6000.0);
    for (int c = 0; c < channels; ++c) put(static_cast<uint16_t>(v), 2);
  }
  return out;
}

// A four-channel module: a square-wave sample struck on every channel each row.
std::vector<uint8_t> module() {
  std::vector<uint8_t> out(20, 0);
  for (int s = 0; s < 31; ++s) {
    std::vector<uint8_t> header(30, 0);
    if (s == 0) {
      // Module lengths are big-endian and count words, unlike the WAV fields: 0x03E8 is 1000
      // words, matching the 2000 sample bytes appended at the end.
      header[22] = 0x03;  // 1000 words
      header[23] = 0xE8;
      header[25] = 64;
      header[28] = 0x03;  // looped whole
      header[29] = 0xE8;
    } else {
      header[29] = 1;
    }
    out.insert(out.end(), header.begin(), header.end());
  }
  out.push_back(1);
  out.push_back(127);
  // The order table is all zero, so the song's single position plays pattern 0, the one pattern
  // written below.
  out.resize(out.size() + 128, 0);
  for (char c : {'M', '.', 'K', '.'}) out.push_back(static_cast<uint8_t>(c));
  for (int row = 0; row < 64; ++row) {
    for (int ch = 0; ch < 4; ++ch) {
      // The first two bytes hold the period: 0x1AC is 428 on channel 0, then 420, 412 and 404, so
      // the channels differ slightly in pitch. The 0x10 selects sample 1.
      for (int b : {0x01, 0xAC - 8 * ch, 0x10, 0x00}) out.push_back(static_cast<uint8_t>(b));
    }
  }
  // Signed levels of -64 and +64 alternate every 25 bytes. The 50-byte wave fits 40 times into
  // 2000, so the loop joins without a jump.
  for (int i = 0; i < 2000; ++i) out.push_back(static_cast<uint8_t>((i / 25) % 2 ? 0x40 : 0xC0));
  return out;
}

void BM_MixCallback(benchmark::State& state) {
  const int voices = static_cast<int>(state.range(0));
  const int music = static_cast<int>(state.range(1));  // 0 none, 1 WAV 44.1 kHz stereo, 2 Ogg, 3 module
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  if (!sound::init(kRate, 32, -1)) {
    state.SkipWithError("no audio device");
    return;
  }
  {
    // The inner block destroys the track, voices and effect before sound::close runs.
    auto effect = sound::loadSample(wav(kRate, 1, 700, 440.0));
    std::vector<sound::Voice> playing;
    // Looping keeps the number of voices constant however many buffers are mixed.
    for (int i = 0; i < voices; ++i) playing.push_back(sound::play(*effect, true));
    std::unique_ptr<sound::Music> track;
    if (music == 1) track = sound::loadMusic(wav(44100, 2, 5000, 330.0));
    if (music == 2) {
      std::ifstream in(std::string(QB_SOURCE_DIR) + "/tests/data/sound/tone.ogg", std::ios::binary);
      const std::vector<uint8_t> ogg{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
      track = sound::loadMusic(ogg);
    }
    if (music == 3) track = sound::loadMusic(module());
    if (music != 0 && !track) {
      state.SkipWithError("the track did not load");
    } else {
      if (track) sound::play(*track, true);
      // Two samples per frame, left and right; mixInto is given the count in frames.
      std::vector<int16_t> buffer(2 * kBufferFrames);
      for (auto _ : state) {
        sound::probe::mixInto(buffer.data(), kBufferFrames);
        benchmark::DoNotOptimize(buffer.data());
      }
      state.SetItemsProcessed(state.iterations() * kBufferFrames);
    }
  }
  sound::close();
}
// The runs with 4 voices and a track compare with {4, 0}: the difference is the cost of that kind
// of music.
BENCHMARK(BM_MixCallback)
    ->ArgNames({"voices", "music"})
    ->Args({0, 0})
    ->Args({4, 0})
    ->Args({32, 0})
    ->Args({4, 1})
    ->Args({4, 2})
    ->Args({4, 3})
    ->Args({32, 1});

}  // namespace
