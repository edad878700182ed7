#pragma once
#include <cstdint>
#include <set>
#include <span>
#include <string>
#include <vector>

namespace tools {

// What a screen reads from its layout data: at least this many items in each list.
struct LayoutNeeds {
  const char* name;  // the resource name (asset name without '+')
  bool singleIntList;  // "+optiondat": one list of integers
  int images, sounds, ints, strings;
  int pagesAt;  // index of the instructions page count among the integers (at least 1); -1: none
};

// The needs of every screen that has layout data; null for a name no screen reads.
const LayoutNeeds* layoutNeeds(const std::string& resourceName);

// Reads layout data with the program's own tokenizer, as the screens set it up, and
// lists every problem: a count or integer that is not a number, a name given as a
// number, a list that ends early, text after the last list, a line that ends in LF
// alone (a ';' comment would run on to the next CR), and lists shorter than the
// screen's needs. With the library's resource names (upper-cased), every image and
// sound named '+name' or '@name' must be one of them: a typo would otherwise load
// nothing, silently. An empty result means the data is sound.
std::vector<std::string> checkLayout(const std::string& resourceName, std::span<const uint8_t> bytes,
                                     const std::set<std::string>* resources = nullptr);

}  // namespace tools
