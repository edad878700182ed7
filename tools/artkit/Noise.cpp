/*
 * Turns integers into repeatable pseudo-random values, from single hashes up to layered smooth
 * noise, and steps a separate sequence generator.
 */
#include "tools/artkit/Noise.h"

#include <cmath>

namespace artkit {

uint32_t hash32(uint32_t x) {
  x ^= x >> 16;
  x *= 0x7feb352dU;
  x ^= x >> 15;
  x *= 0x846ca68bU;
  x ^= x >> 16;
  return x;
}

double hashUnit(uint32_t a, uint32_t b, uint32_t c) {
  // Keeps the top 24 bits and divides by 2^24, so the result stays below 1.
  return (hash32(a * 0x9E3779B1u ^ hash32(b * 0x85EBCA77u ^ hash32(c + 0x27D4EB2Fu))) >> 8) *
         (1.0 / 16777216.0);
}

double valueNoise(double x, double y, uint32_t seed) {
  const double fx = std::floor(x), fy = std::floor(y);
  // Going through int32_t lets negative cells wrap: -1 becomes 0xFFFFFFFF and ix + 1 is then 0, so
  // the noise runs on across zero.
  const auto ix = static_cast<uint32_t>(static_cast<int32_t>(fx));
  const auto iy = static_cast<uint32_t>(static_cast<int32_t>(fy));
  double tx = x - fx, ty = y - fy;
  tx = tx * tx * (3 - 2 * tx);
  ty = ty * ty * (3 - 2 * ty);
  const double a = hashUnit(ix, iy, seed), b = hashUnit(ix + 1, iy, seed);
  const double c = hashUnit(ix, iy + 1, seed), d = hashUnit(ix + 1, iy + 1, seed);
  return (a + (b - a) * tx) + ((c + (d - c) * tx) - (a + (b - a) * tx)) * ty;
}

double fractalNoise(double x, double y, int octaves, uint32_t seed) {
  double sum = 0, amp = 1, norm = 0;
  for (int i = 0; i < octaves; ++i) {
    sum += amp * valueNoise(x, y, seed + i * 101);
    norm += amp;
    amp *= 0.5;
    x *= 2;
    y *= 2;
  }
  // Three octaves divide by 1 + 0.5 + 0.25 = 1.75; at least one octave is needed.
  return sum / norm;
}

// A zero state would stay zero for ever, which is why the constructor replaces a zero seed.
uint32_t Rng::next() {
  s_ ^= s_ << 13;
  s_ ^= s_ >> 17;
  s_ ^= s_ << 5;
  return s_;
}

}  // namespace artkit
