/*
 * Picks one of two function pointers by argument count and runs it inside a single try block, so
 * either step can report failure by throwing a std::exception.
 */
#include "tools/generator/GeneratorMain.h"

#include <cstdio>
#include <exception>

namespace tools {

int runGenerator(const char* tool, int argc, char** argv, GeneratorStep generate, GeneratorStep check) {
  try {
    if (argc == 3 && std::string(argv[1]) == "--check") return check(argv[2]);
    if (argc == 2) return generate(argv[1]);
    std::fprintf(stderr, "usage: %s <output-folder> | %s --check <folder>\n", tool, tool);
    return 2;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s: %s\n", tool, e.what());
    return 1;
  }
}

}  // namespace tools
