#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace plat {

// Type tags of stored values; the numbers are the registry's, so values keep the
// meaning they had there (a string read through the integer getter is not a number).
enum ValueType : uint32_t {
  kValueString = 1,   // text and its terminating zero
  kValueBytes = 3,    // raw bytes
  kValueInteger = 4,  // 4 bytes, little-endian
};

// Larger values are refused both ways: the registry's own limit, and a bound on what a
// damaged or hostile store can make us allocate.
constexpr size_t kMaxValueBytes = 1024 * 1024;

struct StoredValue {
  uint32_t type = 0;
  std::vector<uint8_t> data;
};

struct NamedValue {
  std::string name;
  StoredValue value;
};

// A small registry: a root key (path "") with subkeys named by backslash-separated paths,
// each holding typed values. Key and value names compare without regard to ASCII case and
// keep the case they were created with. Every call is safe from any thread; a failed call
// changes nothing.
class SettingsStore {
 public:
  virtual ~SettingsStore() = default;

  // Opens the store of a product; an open store is closed first. False leaves it closed,
  // and every later call fails.
  virtual bool open(std::string_view product) = 0;
  virtual void close() = 0;
  virtual bool isOpen() const = 0;

  // Creates the key and every missing ancestor; true when the key exists afterwards.
  virtual bool createKey(std::string_view path) = 0;
  virtual bool keyExists(std::string_view path) = 0;
  // Deletes a key without subkeys together with its values; false when it is missing,
  // has subkeys, or is the root.
  virtual bool deleteKey(std::string_view path) = 0;
  // Names of the direct subkeys of a key.
  virtual std::optional<std::vector<std::string>> subkeys(std::string_view path) = 0;

  virtual std::optional<StoredValue> readValue(std::string_view path, std::string_view name) = 0;
  virtual bool writeValue(std::string_view path, std::string_view name, uint32_t type,
                          std::span<const uint8_t> data) = 0;
  // False when there was no such value.
  virtual bool deleteValue(std::string_view path, std::string_view name) = 0;
  // Every value of one key, in no particular order.
  virtual std::optional<std::vector<NamedValue>> values(std::string_view path) = 0;

  // Runs body as one atomic change: what it wrote stays only when it returns true and the
  // change is committed; otherwise none of it does. Other users of the store (threads, and
  // for a store on disk other processes) see it whole or not at all, and cannot change
  // the store between the body's reads and its writes. Nested calls join the outer one.
  virtual bool transaction(const std::function<bool()>& body) = 0;

  // Why the store can't keep changes ("<file>: <reason>"), empty while it can: set when it
  // could not be opened and by the first write the disk refused (full, read-only, failing).
  virtual std::string saveProblem() const { return {}; }
  // Everything that can still be read of the store, in a store in memory (opened): the
  // stand-in for a session whose changes can't be kept. Null when nothing can be read.
  virtual std::shared_ptr<SettingsStore> copyToMemory();
};

// Copies every key and value of an open store into another; false when a read fails.
bool copyStore(SettingsStore& from, SettingsStore& to);

// True when the two names are equal without regard to ASCII case.
bool sameName(std::string_view a, std::string_view b);

// Orders names without regard to ASCII case.
struct NameLess {
  bool operator()(std::string_view a, std::string_view b) const;
};

}  // namespace plat
