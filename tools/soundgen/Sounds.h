#pragma once

#include <string>
#include <vector>

#include "tools/soundgen/Synth.h"

namespace soundgen {

struct Sound {
  const char* name;  // resource name
  const char* file;
  bool ogg;
  const char* purpose;
  Buffer (*make)();
};

// Every effect of the card table.
const std::vector<Sound>& tableSounds();

}  // namespace soundgen
