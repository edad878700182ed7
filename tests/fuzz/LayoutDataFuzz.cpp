// Layout data may come from a loose file beside the program: any text must read into
// lists of bounded size without a crash.
#include <cstddef>
#include <cstdint>

#include "base/ByteArrayInputStream.h"
#include "base/Exception.h"
#include "engine/LayoutData.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using lang::LayoutData;
  auto in = lang::make<lang::ByteArrayInputStream>(data, static_cast<int>(size));
  lang::Ref<lang::StreamTokenizer> tok = LayoutData::makeTokenizer(in.get());
  lang::StringArray images, sounds, strings;
  lang::IntArray integers;
  try {
    LayoutData::read(tok.get(), &images, &sounds, &integers, &strings);
  } catch (lang::Exception* e) {
    lang::caught(e);
  }
  for (lang::StringArray* list : {&images, &sounds, &strings}) {
    if (list->length > LayoutData::kMaxItems) __builtin_trap();
    LayoutData::resetStrings(list, 0);
  }
  if (integers.length > LayoutData::kMaxItems) __builtin_trap();
  return 0;
}
