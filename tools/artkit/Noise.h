#pragma once

#include <cstdint>

namespace artkit {

// Deterministic noise: the same seed gives the same pictures and sounds on every run.
uint32_t hash32(uint32_t x);
double hashUnit(uint32_t a, uint32_t b = 0, uint32_t c = 0);  // in [0, 1)
// Smooth value noise in [0, 1) at (x, y), one lattice cell per unit.
double valueNoise(double x, double y, uint32_t seed);
// Sum of octaves, in [0, 1).
double fractalNoise(double x, double y, int octaves, uint32_t seed);

// Small linear-congruential-free generator for sequences (xorshift).
class Rng {
 public:
  explicit Rng(uint32_t seed) : s_(seed ? seed : 0x9E3779B9u) {}
  uint32_t next();
  double unit() { return (next() >> 8) * (1.0 / 16777216.0); }
  double range(double lo, double hi) { return lo + (hi - lo) * unit(); }

 private:
  uint32_t s_;
};

}  // namespace artkit
