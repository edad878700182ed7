#pragma once

namespace lang {

// Static questions to the platform.
class Toolkit {
 public:
  static const char* getDefaultFontName() { return "Arial"; }
  // Off here: the text sprites then render their own anti-aliased text.
  static bool isFontSmoothing();
  // The user's separators, written into buffer (size characters, at least 2 for a result);
  // returns the number of characters written, the terminating zero included, or 0.
  static int getDecimalSeparator(char* buffer, int size);
  static int getThousandSeparator(char* buffer, int size);
  // Bits per pixel of the screen.
  static int getScreenDepth();
};

}  // namespace lang
