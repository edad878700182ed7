#pragma once
// Sounds made in memory for the sound tests: a mono 16-bit PCM WAV tone.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <functional>
#include <thread>
#include <vector>

namespace fixtures {

// A WAV file's header with the fields as given (a hostile or broken one as well as a sane
// one). Defaults: mono 16-bit PCM at 22050 Hz.
struct WavFields {
  uint16_t encoding = 1;
  uint16_t channels = 1;
  uint32_t rate = 22050;
  uint16_t bits = 16;
  int align = -1;  // -1: what the other fields ask for
  uint32_t fmtSize = 16;
  uint32_t dataBytes = 4410;
};
inline std::vector<uint8_t> wavHeader(const WavFields& f) {
  std::vector<uint8_t> out;
  auto put32 = [&](uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
  };
  auto put16 = [&](uint16_t v) {
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
  };
  auto tag = [&](const char* t) { out.insert(out.end(), t, t + 4); };
  const uint16_t align =
      f.align >= 0 ? static_cast<uint16_t>(f.align) : static_cast<uint16_t>(f.channels * (f.bits / 8));
  tag("RIFF");
  put32(4 + 8 + f.fmtSize + 8 + f.dataBytes);
  tag("WAVE");
  tag("fmt ");
  put32(f.fmtSize);
  put16(f.encoding);
  put16(f.channels);
  put32(f.rate);
  put32(f.rate * align);
  put16(align);
  put16(f.bits);
  for (uint32_t i = 16; i < f.fmtSize; ++i) out.push_back(0);
  tag("data");
  put32(f.dataBytes);
  return out;
}

// The header, then dataBytes of silence.
inline std::vector<uint8_t> wavWith(const WavFields& f) {
  std::vector<uint8_t> out = wavHeader(f);
  out.resize(out.size() + f.dataBytes, 0);
  return out;
}

// The tone lasts `milliseconds`, then `silentMs` of silence follow.
inline std::vector<uint8_t> wavTone(int milliseconds, int rate = 22050, double hz = 440.0, int silentMs = 0) {
  const uint32_t toneSamples = static_cast<uint32_t>(int64_t{rate} * milliseconds / 1000);
  const uint32_t samples = toneSamples + static_cast<uint32_t>(int64_t{rate} * silentMs / 1000);
  WavFields fields;
  fields.rate = static_cast<uint32_t>(rate);
  fields.dataBytes = samples * 2;
  std::vector<uint8_t> out = wavHeader(fields);
  for (uint32_t i = 0; i < samples; ++i) {
    const double s = i < toneSamples ? std::sin(2.0 * 3.14159265358979 * hz * i / rate) * 8000.0 : 0.0;
    const auto v = static_cast<uint16_t>(static_cast<int16_t>(s));
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
  }
  return out;
}

// Polls `done` until it holds or `timeoutMs` passes; the audio thread of a
// loaded machine may run late, never early, so tests wait for ends this way.
inline bool eventually(const std::function<bool()>& done, int timeoutMs = 5000) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  while (std::chrono::steady_clock::now() < until) {
    if (done()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return done();
}

inline void pause(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

}  // namespace fixtures

namespace fixtures {

// A four-channel ProTracker module of one short pattern: one square-wave sample
// struck on the first row, the pattern broken off after `rows` rows.
inline std::vector<uint8_t> trackerModule(int rows = 4) {
  std::vector<uint8_t> out(20, 0);
  const char* title = "test tune";
  std::copy(title, title + 9, out.begin());
  const int sampleBytes = 2000;
  for (int s = 0; s < 31; ++s) {
    std::vector<uint8_t> header(30, 0);
    if (s == 0) {
      header[22] = static_cast<uint8_t>((sampleBytes / 2) >> 8);
      header[23] = static_cast<uint8_t>((sampleBytes / 2) & 255);
      header[25] = 64;  // volume
    }
    header[29] = 1;  // repeat length 1 word: no loop
    out.insert(out.end(), header.begin(), header.end());
  }
  out.push_back(1);    // song length
  out.push_back(127);  // restart
  std::vector<uint8_t> order(128, 0);
  out.insert(out.end(), order.begin(), order.end());
  out.insert(out.end(), {'M', '.', 'K', '.'});
  std::vector<uint8_t> pattern(64 * 4 * 4, 0);
  pattern[0] = 0x01;  // sample 1 (high bits 0), period 428 (C-2)
  pattern[1] = 0xAC;
  pattern[2] = 0x10;
  const int breakRow = std::max(0, rows - 1);
  pattern[breakRow * 16 + 2] |= 0x0D;  // pattern break on channel 0
  out.insert(out.end(), pattern.begin(), pattern.end());
  for (int i = 0; i < sampleBytes; ++i) out.push_back(static_cast<uint8_t>((i / 25) % 2 ? 0x40 : 0xC0));
  return out;
}

}  // namespace fixtures

namespace fixtures {

// MPEG-1 layer III frames of silence (44.1 kHz mono, 128 kbit/s: 417 bytes, 1152 samples each),
// which any MP3 decoder reads: a header, side information of zeros, no main data.
inline std::vector<uint8_t> silentMp3(int frames) {
  std::vector<uint8_t> out;
  for (int f = 0; f < frames; ++f) {
    const size_t at = out.size();
    out.resize(at + 417, 0);
    out[at] = 0xFF;
    out[at + 1] = 0xFB;
    out[at + 2] = 0x90;
    out[at + 3] = 0xC0;
  }
  return out;
}

// A WAV of 16-bit PCM frames as given (interleaved when channels > 1).
inline std::vector<uint8_t> wavOf(const std::vector<int16_t>& samples, int rate = 22050, int channels = 1) {
  WavFields f;
  f.channels = static_cast<uint16_t>(channels);
  f.rate = static_cast<uint32_t>(rate);
  f.dataBytes = static_cast<uint32_t>(samples.size() * 2);
  std::vector<uint8_t> out = wavWith(f);
  for (size_t i = 0; i < samples.size(); ++i) {
    out[out.size() - f.dataBytes + 2 * i] = static_cast<uint8_t>(samples[i]);
    out[out.size() - f.dataBytes + 2 * i + 1] = static_cast<uint8_t>(static_cast<uint16_t>(samples[i]) >> 8);
  }
  return out;
}

}  // namespace fixtures
