#pragma once
#include <string>

namespace menu {

// Fills the main menu's two text lines from their formats in the resource library. The
// formats are outside bytes: only %d and %i (taking the next number) and %s (taking the
// text) are filled, with an optional width of up to two digits; %% is a percent sign; every
// other conversion, and one without its argument left, stands as written.
std::string formatRecord(const char* format, int wins, int losses);
std::string formatDifficulty(const char* format, const char* difficulty);

}  // namespace menu
