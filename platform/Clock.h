#pragma once
#include <cstdint>
#include <functional>
#include <string>

namespace plat {

// Milliseconds since an arbitrary start, unsigned 32-bit and wrapping, as the
// game's press times, clocks and seeds expect.
uint32_t tickCount();

// The multimedia clock of the render threads; the same time base.
uint32_t timeGetTime();

// The wall-clock time in UTC as 20261219T054221Z, for names of files and keys set aside.
std::string utcStamp();

// Tests replace the clock; an empty function restores the real one.
void setClockForTests(std::function<uint32_t()> clock);

}  // namespace plat
