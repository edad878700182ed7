#pragma once
#include <cstdint>

namespace plat {

// A small number naming the calling thread: never 0 (0 marks a free monitor), unique
// among the threads of the process for its lifetime.
uint32_t currentThreadId();

}  // namespace plat
