#pragma once
#include <string>
#include <vector>

#include "platform/IntRect.h"

namespace plat {

class Bitmap;

// Where the program's own message box puts its parts inside a frame's client area; automated
// tests click the buttons at these places.
struct MessageBoxLayout {
  IntRect box;    // in the frame's client area
  IntRect title;  // the rest in the box's own coordinates
  IntRect text;
  std::vector<IntRect> buttons;
  std::vector<std::string> labels;
  std::vector<int> answers;
  int defaultAnswer = 0;  // Enter
  int cancelAnswer = 0;   // Escape
};

MessageBoxLayout layoutMessageBox(const IntRect& client, const std::string& text, const std::string& caption,
                                  uint32_t type);

// Draws the box into a bitmap of the box's size; pressed is the index of a held button or -1.
void drawMessageBox(Bitmap& target, const MessageBoxLayout& layout, const std::string& text,
                    const std::string& caption, int pressed);

}  // namespace plat
