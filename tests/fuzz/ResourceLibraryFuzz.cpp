// The resource library reader on arbitrary bytes: every lookup must stay inside them.
#include <cstdint>
#include <string>

#include "platform/ResourceLibrary.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The result is ignored, so bytes with a wrong checksum still go on to the parser below.
  plat::ResourceLibrary::checksumMatches(std::span<const uint8_t>(data, size));
  auto lib = plat::ResourceLibrary::fromBytes(std::span<const uint8_t>(data, size));
  if (!lib) return 0;
  const auto inside = [&](std::span<const uint8_t> found) {
    // An empty span means nothing was found and its pointer is not checked; any other must lie
    // wholly within the input.
    if (!found.empty() && (found.data() < data || found.data() + found.size() > data + size)) __builtin_trap();
  };
  std::string text;
  // Only the reading is exercised here: ids may be absent, and the text is not checked.
  for (unsigned id : {1001u, 1002u, 1003u, 1004u, 0u, 15u}) lib->loadString(id, text);
  for (const char* name : {"optiondat", "TINST", "menudat", "x"}) inside(lib->findFile(name));
  inside(lib->find(plat::ResourceLibrary::Key::of(uint16_t{6}), plat::ResourceLibrary::Key::of(uint16_t{63})));
  lib->forEach([&](const std::string& type, const std::string& name, size_t) {
    if (type.size() > 65535 || name.size() > 65535) __builtin_trap();
  });
  return 0;
}
