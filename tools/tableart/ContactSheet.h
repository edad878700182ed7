#pragma once

#include <map>
#include <memory>
#include <string>

#include "tools/artkit/Canvas.h"

namespace tableart {

using AssetImages = std::map<std::string, std::unique_ptr<artkit::Canvas>>;

// One row per colour scheme: a mock table as a player sees it, and every picture
// laid out on that scheme's felt.
std::unique_ptr<artkit::Canvas> makeContactSheet(const AssetImages& images);

// The lightened look of a highlighted card: each colour channel becomes (c + 112) / 2.
void lighten(artkit::Canvas& c);

}  // namespace tableart
