#pragma once

#include <memory>
#include <string>
#include <vector>

#include "tools/artkit/Canvas.h"

namespace tableart {

enum class Format { Png, Gif, Jpeg };

// One picture of the table and the grid its users cut it into.
struct Asset {
  const char* name;  // resource name (the asset name without its prefix)
  const char* file;
  Format format;
  int columns, rows;
  const char* purpose;
  std::unique_ptr<artkit::Canvas> (*make)();
};

// Every picture this tool writes (tools/tableart/README.md lists them for the layout data).
const std::vector<Asset>& tableAssets();

// Checks one canvas against its grid: the sizes divide and every cell has ink.
// Returns an empty string when it holds, otherwise what is wrong.
std::string checkGrid(const Asset& a, artkit::Canvas& c);

}  // namespace tableart
