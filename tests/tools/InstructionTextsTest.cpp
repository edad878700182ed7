// The instruction pages: each text fits one page of the instructions dialog's console,
// measured with the console's own face, and uses only the console's markup.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/FontFace.h"

namespace {

// The dialog's background is 500 x 320 with a 26-pixel band above it and a 56-pixel logo;
// its console is 20 pixels narrower than the background and starts below the logo. The
// page buttons (26 high, 5 above the foot) are drawn over its last lines, so the text must
// end above them; its first line meets the rule under the dialog's title band, so it stays
// empty (the band already names the game).
constexpr int kConsoleWidth = 500 - 20;
constexpr int kConsoleHeight = 320 + 26 - 26 - 5 - 56;

std::string readText(const std::string& name) {
  std::ifstream f(std::string(QB_ASSETS_DIR) + "/texts/" + name);
  return {std::istreambuf_iterator<char>(f), {}};
}

bool isHex(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

// The printable characters of the text with the markup taken out; newlines kept. An empty
// result and a message mean the markup is broken.
std::string plainText(const std::string& text, std::string& error) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c != '`') {
      out += c;
      continue;
    }
    size_t j = i + 1;
    if (j < text.size() && text[j] == '/') ++j;
    if (j >= text.size()) {
      error = "markup cut off at the end";
      return {};
    }
    const char code = text[j];
    size_t digits = 0;
    if (code == 'c') digits = 3;
    if (code == 'C') digits = 6;
    if (code == '`') out += '`';
    if (code == 'l') out += '\n';
    if (std::string("bincCrl`").find(code) == std::string::npos) {
      error = std::string("unknown markup `") + code;
      return {};
    }
    for (size_t k = 1; k <= digits; ++k)
      if (j + k >= text.size() || !isHex(text[j + k])) {
        error = "colour markup without its hex digits";
        return {};
      }
    i = j + digits;
  }
  return out;
}

// Lines the console fills with this text, wrapping words at its width as it does.
std::vector<std::string> wrapLines(const plat::FontFace& font, const std::string& plain, int wrapWidth) {
  std::vector<std::string> lines;
  std::string line;
  auto width = [&](const std::string& s) { return font.textWidth(s.data(), static_cast<int>(s.size())); };
  auto endLine = [&] {
    lines.push_back(line);
    line.clear();
  };
  for (char c : plain) {
    if (c == '\r') continue;
    if (c == '\n') {
      endLine();
      continue;
    }
    line += c;
    if (c != ' ' && width(line) > wrapWidth) {
      // The word that does not fit moves down whole.
      const size_t space = line.rfind(' ');
      const std::string carried = space == std::string::npos ? std::string(1, c) : line.substr(space + 1);
      line.resize(space == std::string::npos ? line.size() - 1 : space);
      endLine();
      line = carried;
    }
  }
  if (!line.empty()) lines.push_back(line);
  return lines;
}

TEST(InstructionTexts, EachFitsOnePageAndUsesKnownMarkup) {
  // Verdana is DejaVu Sans here. The console may pick a smaller size; the full 12 pixels is
  // the widest and tallest it can be, so a text that fits at 12 fits as shown.
  const auto font = plat::FontFace::create({"Verdana", 12, false, false, false});
  ASSERT_TRUE(font);
  const int lineHeight = font->metrics().ascent + font->metrics().descent;
  const int rows = (kConsoleHeight - 4) / lineHeight;
  std::vector<std::string> names = {"tinst.txt"};
  for (int g = 0; g < 10; ++g) names.push_back("tinst" + std::to_string(g) + ".txt");
  for (const std::string& name : names) {
    const std::string text = readText(name);
    ASSERT_FALSE(text.empty()) << name;
    for (unsigned char c : text)
      EXPECT_TRUE(c == '\n' || (c >= 32 && c < 127)) << name << ": character " << int(c);
    EXPECT_EQ(text[0], '\n') << name << ": the first line lies on the title band's rule";
    std::string error;
    const std::string plain = plainText(text, error);
    EXPECT_TRUE(error.empty()) << name << ": " << error;
    const std::vector<std::string> lines = wrapLines(*font, plain, kConsoleWidth - 4);
    std::string shown;
    for (const std::string& l : lines) shown += "  |" + l + "\n";
    EXPECT_LE(static_cast<int>(lines.size()), rows)
        << name << " needs " << lines.size() << " lines; a page holds " << rows << ":\n"
        << shown;
  }
}

}  // namespace
