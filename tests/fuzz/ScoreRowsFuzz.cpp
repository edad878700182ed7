// Stored values in any shape (names, type tags, bytes) as a score store might hold them
// after damage or a hand edit: loading them and saving a change must never fail, and the
// save must leave whole rows that load back as the same lists.
#include <cstdint>
#include <cstring>
#include <string>

#include "engine/User.h"
#include "platform/MemorySettingsStore.h"

namespace {

void check(bool ok) {
  if (!ok) __builtin_trap();
}

bool isRowName(const std::string& name) {
  for (const char* word : {"SCORE", "LEVEL", "SCORENAME", "SCOREMODE", "SCORESETTING"}) {
    const size_t n = std::strlen(word);
    if (name.size() <= n || !plat::sameName(name.substr(0, n), word)) continue;
    if (name.substr(n).find_first_not_of("0123456789") != std::string::npos) continue;
    if (name.size() > n + 1 && name[n] == '0') continue;
    return true;
  }
  return false;
}

}  // namespace

// Records: name length, name, type tag, data length, data (lengths one byte each).
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  auto store = std::make_shared<plat::MemorySettingsStore>();
  store->open("");
  size_t pos = 0;
  auto take = [&](size_t n) -> const uint8_t* {
    if (size - pos < n) return nullptr;
    const uint8_t* p = data + pos;
    pos += n;
    return p;
  };
  while (pos < size) {
    const uint8_t* nameLen = take(1);
    const uint8_t* name = nameLen ? take(*nameLen) : nullptr;
    const uint8_t* type = name ? take(1) : nullptr;
    const uint8_t* dataLen = type ? take(1) : nullptr;
    const uint8_t* bytes = dataLen ? take(*dataLen) : nullptr;
    if (!bytes) break;
    store->writeValue("", std::string(reinterpret_cast<const char*>(name), *nameLen), *type,
                      std::span<const uint8_t>(bytes, *dataLen));
  }

  using lang::Ref;
  using lang::String;
  Ref<lang::User> user = lang::make<lang::User>(store);
  user->open("fuzz");
  const String mode = user->getString("SCOREMODE0", "");
  for (int i = 0; i < 12; ++i) {
    user->getScoreName(mode, i);
    user->getScoreLevel(mode, i);
  }
  user->addScore("fuzz", mode, 1, 50, 0);

  // The save left whole rows only, and they load back as the lists it kept.
  int rows = 0;
  while (user->getInt(String("SCORE") + rows, -1) != -1) ++rows;
  int rowValues = 0;
  const auto stored = store->values("");
  check(stored.has_value());
  for (const auto& v : *stored) rowValues += isRowName(v.name) ? 1 : 0;
  check(rowValues == 5 * rows);
  Ref<lang::User> again = lang::make<lang::User>(store);
  again->open("fuzz");
  for (int i = 0; i <= 10; ++i) {
    check(again->getScore(mode, i) == user->getScore(mode, i));
    check(again->getScoreName(mode, i).equals(user->getScoreName(mode, i)));
  }
  check(user->getScore(mode, 10) == -1);

  again->removeScores(mode);
  check(again->getScore(mode, 0) == -1);
  return 0;
}
