// Instruction texts are outside input: any bytes must print and paint without a crash,
// and the console must keep its shape.
#include <cstddef>
#include <cstdint>

#include "base/Color.h"
#include "base/GraphicsI.h"
#include "base/Image.h"
#include "base/String.h"
#include "engine/RichTextSprite.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using lang::Ref;
  using lang::RichTextSprite;
  // Making the four fonts costs far more than printing, so the consoles live across inputs:
  // four widths, with and without history. Their text only grows and scrolls, as a page's does.
  static Ref<RichTextSprite> consoles[8];
  // The first byte picks the console; the rest is the text.
  const int pick = size > 0 ? data[0] & 7 : 0;
  const char* text = reinterpret_cast<const char*>(size > 0 ? data + 1 : data);
  const int length = size > 0 ? static_cast<int>(size - 1) : 0;
  if (!consoles[pick]) {
    const int widths[4] = {20, 90, 240, 480};
    consoles[pick] =
        lang::make<RichTextSprite>(widths[pick & 3], 60, 12, lang::Color::white, nullptr, pick >= 4);
  }
  RichTextSprite* console = consoles[pick].get();
  console->print(lang::String(text, 0, length));
  if (console->getLineCount() > RichTextSprite::kMaxLines || console->getCursorLine() >= console->getRows() ||
      console->getCursorLine() < 0)
    __builtin_trap();
  for (int i = 0; i < console->getLineCount(); ++i)
    if (console->getStoredLine(i)->length > RichTextSprite::kColumns) __builtin_trap();

  static lang::Ref<lang::Image> target = lang::make<lang::Image>(64, 64, 1, false);
  console->setTopLine(length % 7 - 2);
  console->paint(target->getGraphics().get());
  return 0;
}
