/*
 * Answers questions about font smoothing, number separators and screen depth by passing them to
 * the platform layer.
 */
#include "base/Toolkit.h"

#include "platform/Locale.h"
#include "platform/Window.h"

namespace lang {
namespace {

// Needs two bytes, for the separator and the terminator; with less, nothing is written.
int writeSeparator(char c, char* buffer, int size) {
  if (!buffer || size < 2) return 0;
  buffer[0] = c;
  buffer[1] = '\0';
  return 2;
}

}  // namespace

bool Toolkit::isFontSmoothing() { return plat::isFontSmoothingOn(); }

int Toolkit::getDecimalSeparator(char* buffer, int size) {
  return writeSeparator(plat::decimalSeparator(), buffer, size);
}

int Toolkit::getThousandSeparator(char* buffer, int size) {
  return writeSeparator(plat::thousandSeparator(), buffer, size);
}

int Toolkit::getScreenDepth() { return plat::getDesktopDepth(); }

}  // namespace lang
