// Layout data is outside input: any bytes must tokenize without a crash or a hang.
#include <cstddef>
#include <cstdint>

#include "base/ByteArrayInputStream.h"
#include "base/Exception.h"
#include "base/StreamTokenizer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using lang::StreamTokenizer;
  // The first byte picks whether ends of line are tokens; the rest is the text.
  const bool eol = size > 0 && (data[0] & 1) != 0;
  const uint8_t* text = size > 0 ? data + 1 : data;
  const int length = size > 0 ? static_cast<int>(size - 1) : 0;
  lang::Ref<lang::ByteArrayInputStream> stream = lang::make<lang::ByteArrayInputStream>(text, length);
  lang::Ref<StreamTokenizer> tok = lang::make<StreamTokenizer>(stream.get());
  tok->eolIsSignificant(eol);
  tok->commentChar(';');
  tok->quoteChar('"');
  tok->parseNumbers();
  try {
    // Every token consumes at least one byte, so the end comes within length + 1 tokens.
    for (int i = 0; i <= length + 1; ++i) {
      const int type = tok->nextToken();
      (void)tok->toString();
      if (type == StreamTokenizer::TT_EOF) return 0;
    }
    __builtin_trap();  // a token that consumed nothing
  } catch (lang::Exception* e) {
    lang::caught(e);
  }
  return 0;
}
