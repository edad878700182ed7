/*
 * Expands the menu's formats by hand instead of passing them to a printf function, so a format
 * that asks for more than it was given cannot read a missing argument. Both public functions pack
 * their values into an Args, and fill walks the format once, copying text and replacing the
 * conversions it has an argument for.
 */
#include "shell/MenuText.h"

#include <cctype>
#include <cstring>

namespace menu {
namespace {

struct Args {
  const int* numbers;
  int numberCount;
  const char* text;  // null: no text argument
};

std::string fill(const char* format, Args args) {
  std::string out;
  if (format == nullptr) return out;
  int nextNumber = 0;
  bool textUsed = false;
  for (const char* p = format; *p != '\0';) {
    if (*p != '%') {
      out += *p++;
      continue;
    }
    if (p[1] == '%') {
      out += '%';
      p += 2;
      continue;
    }
    const char* q = p + 1;
    const bool left = *q == '-';
    if (left) ++q;
    int width = 0, digits = 0;
    // The width stays below 100. In %123d the 3 stands where the letter is expected, so the
    // conversion stays text.
    while (digits < 2 && std::isdigit(static_cast<unsigned char>(*q))) {
      width = width * 10 + (*q++ - '0');
      ++digits;
    }
    std::string value;
    bool filled = false;
    if ((*q == 'd' || *q == 'i') && nextNumber < args.numberCount) {
      value = std::to_string(args.numbers[nextNumber++]);
      filled = true;
    } else if (*q == 's' && args.text != nullptr && !textUsed) {
      value = args.text;
      textUsed = true;
      filled = true;
    }
    if (!filled) {  // not ours to fill: the percent sign stands, the rest follows as text
      out += *p++;
      continue;
    }
    // The size test keeps the unsigned subtraction from wrapping. For 42, %5d puts three spaces
    // before the value and %-5d after it.
    const std::string pad(value.size() < static_cast<size_t>(width) ? width - value.size() : 0, ' ');
    out += left ? value + pad : pad + value;
    p = q + 1;
  }
  return out;
}

}  // namespace

std::string formatRecord(const char* format, int wins, int losses) {
  const int numbers[2] = {wins, losses};
  return fill(format, {numbers, 2, nullptr});
}

std::string formatDifficulty(const char* format, const char* difficulty) {
  return fill(format, {nullptr, 0, difficulty != nullptr ? difficulty : ""});
}

}  // namespace menu
