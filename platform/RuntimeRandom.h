#pragma once
#include <cstdint>

namespace plat {

// The C runtime's generator the deals were built on: a linear congruential step
// per thread, state * 214013 + 2531011, answering bits 16..30. glibc's rand()
// is another generator, so every seeded deal goes through these instead.
// A thread that never seeds starts from state 1.
void srand(uint32_t seed);
int rand();  // 0..32767

inline constexpr int kRandMax = 0x7FFF;

}  // namespace plat
