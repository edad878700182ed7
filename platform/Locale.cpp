/*
 * Picks the characters that group and split numbers for the user. A character pinned through a
 * test setter wins; otherwise the environment's numeric locale is asked once, at the first
 * unpinned call, and the answer is kept in a function-local static, so later changes to the
 * environment have no effect. Zero in an atomic means nothing is pinned.
 */
#include "platform/Locale.h"

#include <langinfo.h>
#include <locale.h>

#include <atomic>
#include <cstring>

namespace plat {
namespace {

std::atomic<char> gTestSeparator{0};
std::atomic<char> gTestDecimal{0};

char separatorOfEnvironment() {
  // newlocale reads the environment's locale names; the process locale stays "C".
  locale_t loc = newlocale(LC_NUMERIC_MASK, "", static_cast<locale_t>(0));
  // newlocale fails when the environment names a locale that is not installed.
  if (loc == static_cast<locale_t>(0)) return ',';
  // The text belongs to loc, so it is reduced to one character before freelocale.
  const char sep = thousandSeparatorFromText(nl_langinfo_l(THOUSEP, loc));
  freelocale(loc);
  return sep;
}

char decimalOfEnvironment() {
  locale_t loc = newlocale(LC_NUMERIC_MASK, "", static_cast<locale_t>(0));
  if (loc == static_cast<locale_t>(0)) return '.';
  const char* text = nl_langinfo_l(RADIXCHAR, loc);
  // Only a lone ASCII byte passes: "," gives ',', while a two-byte UTF-8 separator gives '.'.
  const char sep = text != nullptr && text[0] != '\0' && text[1] == '\0' &&
                           static_cast<unsigned char>(text[0]) < 0x80
                       ? text[0]
                       : '.';
  freelocale(loc);
  return sep;
}

}  // namespace

char decimalSeparator() {
  const char pinned = gTestDecimal.load(std::memory_order_relaxed);
  if (pinned != 0) return pinned;
  static const char fromEnvironment = decimalOfEnvironment();
  return fromEnvironment;
}

void setDecimalSeparatorForTests(char separator) { gTestDecimal.store(separator); }

char thousandSeparatorFromText(const char* text) {
  if (text == nullptr || text[0] == '\0') return ',';
  const auto* b = reinterpret_cast<const unsigned char*>(text);
  const size_t n = std::strlen(text);
  if (n == 1) {
    if (b[0] < 0x80) return text[0];
    // Tested only for a one-byte text; in UTF-8 the same byte is the second of a pair.
    if (b[0] == 0xA0) return ' ';  // no-break space of the single-byte code pages
    return ',';
  }
  // U+00A0 no-break space and U+202F narrow no-break space in UTF-8.
  if (n == 2 && b[0] == 0xC2 && b[1] == 0xA0) return ' ';
  if (n == 3 && b[0] == 0xE2 && b[1] == 0x80 && b[2] == 0xAF) return ' ';
  return ',';
}

char thousandSeparator() {
  const char pinned = gTestSeparator.load(std::memory_order_relaxed);
  if (pinned != 0) return pinned;
  static const char fromEnvironment = separatorOfEnvironment();
  return fromEnvironment;
}

void setThousandSeparatorForTests(char separator) { gTestSeparator.store(separator); }

}  // namespace plat
