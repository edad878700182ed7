#pragma once
#include <memory>

#include "platform/SettingsStore.h"

namespace plat {

// The store on disk: one SQLite database per product in the user's configuration folder
// (folder 0700, file 0600). Several processes may use one database at once: every single
// change commits on its own, and a transaction sees and writes the database as one unit,
// so a crash leaves either all of it or none. A file that is not a database, or a damaged
// one, is moved aside under a timestamped name (reported on stderr) and a fresh one is
// started, so that settings keep working after the damage. A symbolic link is followed to
// the regular file it names.
class SettingsDatabase final : public SettingsStore {
 public:
  static constexpr const char* kFileName = "settings.sqlite";
  // How long a change waits for another process's transaction.
  static constexpr int kBusyTimeoutMs = 5000;

  SettingsDatabase();
  ~SettingsDatabase() override;
  SettingsDatabase(const SettingsDatabase&) = delete;
  SettingsDatabase& operator=(const SettingsDatabase&) = delete;

  // keyPath is the registry path of the product key ("Software\Maker\Product").
  bool open(std::string_view keyPath) override;
  // A database file of its own, outside the configuration folder.
  bool openFile(const std::string& path);
  void close() override;
  bool isOpen() const override;
  std::string path() const;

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
  std::string saveProblem() const override;
  // What the file holds, also when it could not be opened for writing.
  std::shared_ptr<SettingsStore> copyToMemory() override;

  // Called after every change made inside a transaction, before it commits: lets a test
  // stop the process in the middle of one.
  void setChangeHookForTests(std::function<void()> hook);
  // Caps the database at a number of pages, as a full disk does, and tells its size now.
  bool setPageLimitForTests(int pages);
  int pageCountForTests();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace plat
