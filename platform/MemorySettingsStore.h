#pragma once
#include <map>
#include <mutex>
#include <set>
#include <utility>

#include "platform/SettingsStore.h"

namespace plat {

// The store kept in memory only, for headless tests and for running without a disk: the
// same rules as the database on disk, gone with the object. Reopening keeps the contents.
class MemorySettingsStore final : public SettingsStore {
 public:
  bool open(std::string_view product) override;
  void close() override;
  bool isOpen() const override;

  bool createKey(std::string_view path) override;
  bool keyExists(std::string_view path) override;
  bool deleteKey(std::string_view path) override;
  std::optional<std::vector<std::string>> subkeys(std::string_view path) override;

  std::optional<StoredValue> readValue(std::string_view path, std::string_view name) override;
  bool writeValue(std::string_view path, std::string_view name, uint32_t type,
                  std::span<const uint8_t> data) override;
  bool deleteValue(std::string_view path, std::string_view name) override;
  std::optional<std::vector<NamedValue>> values(std::string_view path) override;

  bool transaction(const std::function<bool()>& body) override;

 private:
  struct ValueKeyLess {
    bool operator()(const std::pair<std::string, std::string>& a,
                    const std::pair<std::string, std::string>& b) const;
  };
  struct Contents {
    std::set<std::string, NameLess> keys;  // full paths of every key but the root
    std::map<std::pair<std::string, std::string>, StoredValue, ValueKeyLess> values;
  };

  bool hasKey(std::string_view path) const;

  mutable std::recursive_mutex mutex_;
  bool open_ = false;
  int depth_ = 0;
  bool doomed_ = false;  // a nested part failed: the whole change is undone
  Contents contents_;
};

}  // namespace plat
