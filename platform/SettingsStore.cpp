/*
 * Compares names with ASCII case folded, and copies one store into another by walking its keys
 * depth first from the root. Below the root, each key is created in the target, then gets its
 * values, then its subkeys; the first failed read or write ends the walk and leaves what was
 * already copied in place.
 */
#include "platform/SettingsStore.h"

#include <algorithm>

#include "platform/MemorySettingsStore.h"

namespace plat {
namespace {

unsigned char fold(char c) {
  const auto u = static_cast<unsigned char>(c);
  // Bytes from 128 up pass unchanged, so accented letters in UTF-8 still differ by case.
  return (u >= 'A' && u <= 'Z') ? static_cast<unsigned char>(u + ('a' - 'A')) : u;
}

}  // namespace

bool sameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (fold(a[i]) != fold(b[i])) return false;
  }
  return true;
}

bool NameLess::operator()(std::string_view a, std::string_view b) const {
  return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                      [](char x, char y) { return fold(x) < fold(y); });
}

namespace {

bool copyKey(SettingsStore& from, SettingsStore& to, const std::string& path) {
  if (!path.empty() && !to.createKey(path)) return false;
  auto values = from.values(path);
  if (!values) return false;
  for (const NamedValue& v : *values) {
    if (!to.writeValue(path, v.name, v.value.type, v.value.data)) return false;
  }
  auto children = from.subkeys(path);
  if (!children) return false;
  for (const std::string& child : *children) {
    // A child "Sound" of "Game" becomes "Game\Sound"; a child of the root keeps its bare name,
    // with no leading backslash.
    if (!copyKey(from, to, path.empty() ? child : path + "\\" + child)) return false;
  }
  return true;
}

}  // namespace

bool copyStore(SettingsStore& from, SettingsStore& to) { return from.isOpen() && copyKey(from, to, ""); }

std::shared_ptr<SettingsStore> SettingsStore::copyToMemory() {
  auto copy = std::make_shared<MemorySettingsStore>();
  copy->open("");
  if (!copyStore(*this, *copy)) return nullptr;
  return copy;
}

}  // namespace plat
