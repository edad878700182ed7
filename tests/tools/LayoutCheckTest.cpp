/*
 * Feeds layout texts to checkLayout and judges the list of problems it returns, where an empty
 * list means a sound layout. Three of the tests build their texts in memory, the longer ones
 * through helpers that vary a single number. The last test runs the same checker over the .dat
 * files named in the asset manifest, with the manifest's own names as the set of known resources.
 */
#include "tools/layoutcheck/LayoutCheck.h"

#include <gtest/gtest.h>

#include <cctype>

#include "tools/manifest/Manifest.h"

namespace {

// The span only views the bytes of text, so text has to outlive the call.
std::vector<std::string> check(const std::string& name, const std::string& text) {
  return tools::checkLayout(name, std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
}

std::string joined(const std::vector<std::string>& problems) {
  std::string out;
  for (const auto& p : problems) out += p + "\n";
  return out;
}

// Circle's layout: 12 images, no sounds, 29 integers of which the last is the page count.
std::string circleWithPages(int pages) {
  // The counts must match what follows: 28 zeros and the page count make the 29 integers, and the
  // closing 0 is an empty fourth list.
  std::string text = "12";
  for (int i = 0; i < 12; ++i) text += " img" + std::to_string(i);
  text += " 0 29";
  for (int i = 0; i < 28; ++i) text += " 0";
  return text + " " + std::to_string(pages) + " 0";
}

// The main menu with every button a 1 x 3 grid; button 4's disabled look is given.
std::string menuWithFrame(int disabled) {
  std::string text = "16";
  for (int i = 0; i < 16; ++i) text += " img" + std::to_string(i);
  text += " 0 110";
  // Seven integers for each of 12 buttons make 84, and the loop below adds 26 to reach the
  // promised 110. The fifth value is the disabled look: a 1 x 3 grid has frames 0 to 2, so 3 falls
  // outside it, while -1 stands for none.
  for (int n = 0; n < 12; ++n) text += " 1 3 1 0 " + std::to_string(n == 4 ? disabled : 2) + " 10 20";
  for (int i = 84; i < 110; ++i) text += " 5";
  return text + " 0";
}

TEST(LayoutCheck, FindsEachKindOfMistake) {
  struct Case {
    const char* name;
    const char* resource;
    std::string text;
    const char* problem;  // null: sound; else a part of the first problem
  };
  const Case kCases[] = {
      {"four lists", "", "2 +ibg \"+i logo; x\" ; images\r\n1 *smusic\r\n3 -12 7 0\r\n1 \"a b\"\r\n", nullptr},
      {"empty lists", "", "0 0 0 0", nullptr},
      {"count as a word", "", "two +a +b 0 0 0", "not a number"},
      {"LF alone", "", "0 ; no images\n0 0 0", "LF alone"},
      {"list ends early", "", "3 +a +b", "ends after 2 of 3"},
      {"text after the lists", "", "0 0 1 5 0 extra", "text after the last list"},
      {"name given as a number", "", "1 12 0 0 0", "is a number"},
      {"integer given as a word", "", "0 0 2 5 x 0", "not a number"},
      {"fractional integer", "", "0 0 1 2.5 0", "not a whole number"},
      {"negative count", "", "-1 0 0 0", "not a whole number"},
      {"main menu short of images", "menudat", "1 +ibg 0 0 0", "the screen reads 16"},
      {"Blitz short of sounds", "blitzdat", "0 2 +a +b 0 0", "the screen reads 6"},
      {"options without game blocks", "optiondat",
       "36 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0", "block of game 0"},
      {"options: a block past the end", "optiondat",
       "38 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 5 1", "runs past the end"},
      {"options: Spider's block too small", "optiondat",
       "46 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0",
       "suits selector"},
      {"options: too few values", "optiondat", "3 1 2 3", "the screen reads 36"},
      {"instructions without a page", "circledat", circleWithPages(0), "page count"},
      {"instructions with a page", "circledat", circleWithPages(1), nullptr},
      {"menu button frame outside its grid", "menudat", menuWithFrame(3), "outside its grid"},
      {"menu button without a disabled look", "menudat", menuWithFrame(-1), nullptr},
  };
  for (const Case& c : kCases) {
    const auto problems = check(c.resource, c.text);
    if (!c.problem) {
      EXPECT_TRUE(problems.empty()) << c.name << ":\n" << joined(problems);
    } else {
      ASSERT_FALSE(problems.empty()) << c.name;
      // The words are sought in all problems together, so a row also passes when another problem
      // comes before the expected one.
      EXPECT_NE(joined(problems).find(c.problem), std::string::npos) << c.name << ":\n" << joined(problems);
    }
  }
}

TEST(LayoutCheck, AssetNamesMustBeInTheLibrary) {
  const std::set<std::string> resources = {"IBG", "ICARDS", "SCLICK"};
  const auto check = [&](const std::string& text) {
    return tools::checkLayout("", std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(text.data()), text.size()),
                              &resources);
  };
  // Sound although the case differs from the set's: "+ibg" and "*+IBG" both match IBG. The
  // unmarked cards.bin is not looked up, nor is the string in the fourth list, even with its plus
  // sign.
  EXPECT_TRUE(check("4 +ibg @icards *+IBG cards.bin 1 *+sclick 0 1 \"+not a resource\"").empty());
  const auto problems = check("2 +ibg +icard 1 @sclik 0 0");
  ASSERT_EQ(problems.size(), 2u) << joined(problems);
  EXPECT_NE(problems[0].find("\"+icard\""), std::string::npos) << problems[0];
  EXPECT_NE(problems[1].find("\"@sclik\""), std::string::npos) << problems[1];
}

TEST(LayoutCheck, NamesTheLineOfAProblem) {
  const auto problems = check("", "1\r\n+ibg\r\n0\r\nx 0\r\n");
  ASSERT_FALSE(problems.empty());
  // rfind from position 0 can match only at the start of the message. The stray x stands where the
  // integer count belongs, on the fourth line.
  EXPECT_EQ(problems[0].rfind("line 4:", 0), 0u) << problems[0];
}

TEST(LayoutCheck, ShippedLayoutDataIsSound) {
  const auto manifest = tools::Manifest::load(std::string(QB_ASSETS_DIR) + "/manifest.txt", QB_ASSETS_DIR, "/none");
  std::set<std::string> resources;
  for (const auto& file : manifest.files) {
    std::string key;
    // The set is keyed in upper case, as in the test above. toupper is undefined for negative
    // values, hence the cast to unsigned char.
    for (char c : file.name) key += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    resources.insert(key);
  }
  int layouts = 0;
  for (const auto& file : manifest.files) {
    // The length test comes first because size() - 4 would wrap around for a shorter path and
    // substr would throw.
    if (file.path.size() < 4 || file.path.substr(file.path.size() - 4) != ".dat") continue;
    ++layouts;
    const auto bytes = tools::readWholeFile(file.path);
    EXPECT_TRUE(tools::checkLayout(file.name, bytes, &resources).empty()) << file.name;
    EXPECT_NE(tools::layoutNeeds(file.name), nullptr) << file.name << " is read by no screen";
  }
  // Without this the test would pass having checked nothing if the manifest listed no .dat file.
  EXPECT_GE(layouts, 1);
}

}  // namespace
