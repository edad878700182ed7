#pragma once

namespace plat {

// The user's thousands separator as one character, from the environment's numeric
// locale (LC_ALL, LC_NUMERIC, LANG) without touching the process locale. A single
// ASCII character is used as it is, a non-breaking space becomes ' ', and an empty
// or other multi-byte separator becomes ','.
char thousandSeparator();

// The rule above applied to a separator text as the locale gives it (UTF-8 or a
// single-byte code page).
char thousandSeparatorFromText(const char* text);

// Tests pin the separator; 0 returns to the locale's.
void setThousandSeparatorForTests(char separator);

// The user's decimal separator from the same locale: a single ASCII character as it is, '.' for
// anything else.
char decimalSeparator();
void setDecimalSeparatorForTests(char separator);

}  // namespace plat
