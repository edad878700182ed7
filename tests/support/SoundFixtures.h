#pragma once
// Sounds made in memory for the sound tests: a mono 16-bit PCM WAV tone.
#include <chrono>
#include <cmath>
#include <cstdint>
#include <functional>
#include <thread>
#include <vector>

namespace fixtures {

inline std::vector<uint8_t> wavTone(int milliseconds, int rate = 22050, double hz = 440.0) {
  const uint32_t samples = static_cast<uint32_t>(int64_t{rate} * milliseconds / 1000);
  const uint32_t dataBytes = samples * 2;
  std::vector<uint8_t> out;
  auto put32 = [&](uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
  };
  auto put16 = [&](uint16_t v) {
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
  };
  auto tag = [&](const char* t) { out.insert(out.end(), t, t + 4); };
  tag("RIFF");
  put32(36 + dataBytes);
  tag("WAVE");
  tag("fmt ");
  put32(16);
  put16(1);  // PCM
  put16(1);  // mono
  put32(static_cast<uint32_t>(rate));
  put32(static_cast<uint32_t>(rate) * 2);
  put16(2);
  put16(16);
  tag("data");
  put32(dataBytes);
  for (uint32_t i = 0; i < samples; ++i) {
    const double s = std::sin(2.0 * 3.14159265358979 * hz * i / rate) * 8000.0;
    put16(static_cast<uint16_t>(static_cast<int16_t>(s)));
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
