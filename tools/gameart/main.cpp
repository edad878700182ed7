// Writes each game table's own pictures into a folder: gameart <folder>
#include <cstdio>
#include <exception>
#include <string>

#include "tools/gameart/GameArt.h"

namespace {

using Drawer = void (*)(const std::string& folder);

// One line per game.
const Drawer kGames[] = {
    gameart::drawSpider,
    gameart::drawAccordion,
    gameart::drawCircle,
    gameart::drawCanfield,
    gameart::drawCross,
    gameart::drawRussian,
    gameart::drawMonte,
    gameart::drawPropeller,
    gameart::drawLucky,
    gameart::drawBlitz,
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: gameart <folder>\n");
    return 2;
  }
  try {
    for (Drawer draw : kGames) draw(argv[1]);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "gameart: %s\n", e.what());
    return 1;
  }
  return 0;
}

// fontconfig keeps its configuration for the life of the process; the sanitized build would
// otherwise report it when the tool exits.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }
extern "C" const char* __lsan_default_options() { return "print_suppressions=0"; }
