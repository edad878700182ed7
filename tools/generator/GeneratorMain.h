#pragma once
#include <string>

namespace tools {

using GeneratorStep = int (*)(const std::string& folder);

// The command line of a generator that can check what it wrote:
//   <tool> <folder>            generate: writes every output into the folder
//   <tool> --check <folder>    check: reads the outputs back
// Returns the step's exit status, 2 for any other call, 1 (with the reason on stderr) when
// the step throws.
int runGenerator(const char* tool, int argc, char** argv, GeneratorStep generate, GeneratorStep check);

}  // namespace tools
