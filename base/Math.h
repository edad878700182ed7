#pragma once

namespace lang {

// Randomness for effects that need no reproducibility, and a safe abs.
class Math {
 public:
  // In [0, 1), in steps of 1/32768. Each thread seeds its own runtime generator
  // from the tick count on its first call.
  static double random();
  // The most negative int has no positive twin and comes back unchanged.
  static int abs(int x);
};

}  // namespace lang
