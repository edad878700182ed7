/*
 * Keeps settings as a sorted set of key paths and a sorted map from (path, name) to value, with
 * backslashes between path parts and the empty path as the root. Each public operation takes the
 * one mutex, and all but opening and closing fail while the store is closed. Values exist only
 * under existing keys: writing needs the key, and deleting a key drops its values. A transaction
 * copies the whole contents first and puts the copy back on failure.
 */
#include "platform/MemorySettingsStore.h"

namespace plat {
namespace {

// "A\B\C" gives "A\B", and "A" gives the empty root path, which ends the walk in createKey.
std::string_view parentOf(std::string_view path) {
  const size_t slash = path.rfind('\\');
  return slash == std::string_view::npos ? std::string_view() : path.substr(0, slash);
}

std::string_view leafOf(std::string_view path) {
  const size_t slash = path.rfind('\\');
  return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

}  // namespace

// Orders by path first, then by value name, both through NameLess, so lookups here follow the same
// name rule as the key set.
bool MemorySettingsStore::ValueKeyLess::operator()(const std::pair<std::string, std::string>& a,
                                                   const std::pair<std::string, std::string>& b) const {
  NameLess less;
  if (less(a.first, b.first)) return true;
  if (less(b.first, a.first)) return false;
  return less(a.second, b.second);
}

bool MemorySettingsStore::open(std::string_view) {
  std::lock_guard lock(mutex_);
  open_ = true;
  return true;
}

void MemorySettingsStore::close() {
  std::lock_guard lock(mutex_);
  open_ = false;
}

bool MemorySettingsStore::isOpen() const {
  std::lock_guard lock(mutex_);
  return open_;
}

// Takes no lock itself: the callers already hold it. The root is never stored, yet counts as
// present.
bool MemorySettingsStore::hasKey(std::string_view path) const {
  return path.empty() || contents_.keys.count(std::string(path)) != 0;
}

bool MemorySettingsStore::createKey(std::string_view path) {
  std::lock_guard lock(mutex_);
  if (!open_) return false;
  // For "A\B\C" this inserts "A\B\C", "A\B" and "A", so no key lacks its parent. A key already
  // there keeps its first spelling.
  for (std::string_view p = path; !p.empty(); p = parentOf(p)) contents_.keys.insert(std::string(p));
  return true;
}

bool MemorySettingsStore::keyExists(std::string_view path) {
  std::lock_guard lock(mutex_);
  return open_ && hasKey(path);
}

bool MemorySettingsStore::deleteKey(std::string_view path) {
  std::lock_guard lock(mutex_);
  if (!open_ || path.empty() || !hasKey(path)) return false;
  // A key that still has direct subkeys is refused, which keeps their parent in place. The check
  // comes before any erasing, so a refusal changes nothing.
  for (const std::string& k : contents_.keys) {
    if (sameName(parentOf(k), path)) return false;
  }
  contents_.keys.erase(std::string(path));
  for (auto it = contents_.values.begin(); it != contents_.values.end();) {
    it = sameName(it->first.first, path) ? contents_.values.erase(it) : std::next(it);
  }
  return true;
}

std::optional<std::vector<std::string>> MemorySettingsStore::subkeys(std::string_view path) {
  std::lock_guard lock(mutex_);
  if (!open_ || !hasKey(path)) return std::nullopt;
  std::vector<std::string> names;
  for (const std::string& k : contents_.keys) {
    if (sameName(parentOf(k), path)) names.emplace_back(leafOf(k));
  }
  return names;
}

std::optional<StoredValue> MemorySettingsStore::readValue(std::string_view path, std::string_view name) {
  std::lock_guard lock(mutex_);
  if (!open_) return std::nullopt;
  // No hasKey check is needed, because a missing key has no values.
  auto it = contents_.values.find({std::string(path), std::string(name)});
  if (it == contents_.values.end()) return std::nullopt;
  return it->second;
}

bool MemorySettingsStore::writeValue(std::string_view path, std::string_view name, uint32_t type,
                                     std::span<const uint8_t> data) {
  std::lock_guard lock(mutex_);
  if (!open_ || data.size() > kMaxValueBytes || !hasKey(path)) return false;
  StoredValue v{type, std::vector<uint8_t>(data.begin(), data.end())};
  // v is passed as an lvalue and therefore copied, so it is still whole for the assignment when
  // the name already exists.
  auto [it, inserted] = contents_.values.try_emplace({std::string(path), std::string(name)}, v);
  if (!inserted) it->second = std::move(v);  // the first spelling of the name stays, as on disk
  return true;
}

bool MemorySettingsStore::deleteValue(std::string_view path, std::string_view name) {
  std::lock_guard lock(mutex_);
  if (!open_) return false;
  return contents_.values.erase({std::string(path), std::string(name)}) != 0;
}

std::optional<std::vector<NamedValue>> MemorySettingsStore::values(std::string_view path) {
  std::lock_guard lock(mutex_);
  if (!open_ || !hasKey(path)) return std::nullopt;
  std::vector<NamedValue> out;
  for (const auto& [k, v] : contents_.values) {
    if (sameName(k.first, path)) out.push_back({k.second, v});
  }
  return out;
}

// The lock is held while body runs: other threads wait, and the recursive mutex lets body call the
// store's methods on this thread.
bool MemorySettingsStore::transaction(const std::function<bool()>& body) {
  std::lock_guard lock(mutex_);
  if (!open_) return false;
  // A nested call takes no copy of its own. Its failure dooms the outermost change, and later
  // nested calls then return false even when their own body succeeds.
  if (depth_ > 0) {
    const bool ok = body();
    if (!ok) doomed_ = true;
    return ok && !doomed_;
  }
  Contents before = contents_;
  ++depth_;
  doomed_ = false;
  bool ok = false;
  try {
    ok = body();
  } catch (...) {
    // doomed_ may stay set on this path; the next outermost call clears it before its body runs.
    --depth_;
    contents_ = std::move(before);
    throw;
  }
  --depth_;
  ok = ok && !doomed_;
  doomed_ = false;
  if (!ok) contents_ = std::move(before);
  return ok;
}

}  // namespace plat
