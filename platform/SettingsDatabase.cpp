#include "platform/SettingsDatabase.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <map>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "platform/Clock.h"
#include "platform/ConfigFolder.h"
#include "platform/MemorySettingsStore.h"

namespace plat {
namespace {

// Names keep their first spelling and compare as the registry compares them (ASCII case
// folded, which is what NOCASE does). A key's parent is the path before its last backslash.
constexpr const char* kSchema = R"sql(
CREATE TABLE IF NOT EXISTS registry_key(
  path TEXT NOT NULL PRIMARY KEY COLLATE NOCASE,
  parent TEXT NOT NULL COLLATE NOCASE,
  name TEXT NOT NULL COLLATE NOCASE);
CREATE INDEX IF NOT EXISTS registry_key_parent ON registry_key(parent);
CREATE TABLE IF NOT EXISTS registry_value(
  path TEXT NOT NULL COLLATE NOCASE,
  name TEXT NOT NULL COLLATE NOCASE,
  type INTEGER NOT NULL,
  data BLOB NOT NULL,
  PRIMARY KEY(path, name));
PRAGMA user_version = 1;
)sql";

constexpr const char* kKeyExists = "SELECT 1 FROM registry_key WHERE path = ?1";
constexpr const char* kInsertKey =
    "INSERT OR IGNORE INTO registry_key(path, parent, name) VALUES(?1, ?2, ?3)";
constexpr const char* kHasChildren = "SELECT 1 FROM registry_key WHERE parent = ?1 LIMIT 1";
constexpr const char* kChildren = "SELECT name FROM registry_key WHERE parent = ?1 ORDER BY name";
constexpr const char* kDeleteKey = "DELETE FROM registry_key WHERE path = ?1";
constexpr const char* kDeleteKeyValues = "DELETE FROM registry_value WHERE path = ?1";
constexpr const char* kReadValue = "SELECT type, data FROM registry_value WHERE path = ?1 AND name = ?2";
constexpr const char* kWriteValue =
    "INSERT INTO registry_value(path, name, type, data) VALUES(?1, ?2, ?3, ?4) "
    "ON CONFLICT(path, name) DO UPDATE SET type = excluded.type, data = excluded.data";
constexpr const char* kDeleteValue = "DELETE FROM registry_value WHERE path = ?1 AND name = ?2";
constexpr const char* kValues = "SELECT name, type, data FROM registry_value WHERE path = ?1";

constexpr const char* kStatements[] = {kKeyExists,       kInsertKey, kHasChildren, kChildren,    kDeleteKey,
                                       kDeleteKeyValues, kReadValue, kWriteValue,  kDeleteValue, kValues};

bool isDamage(int rc) {
  rc &= 0xff;
  return rc == SQLITE_CORRUPT || rc == SQLITE_NOTADB;
}

std::string_view parentOf(std::string_view path) {
  const size_t slash = path.rfind('\\');
  return slash == std::string_view::npos ? std::string_view() : path.substr(0, slash);
}

std::string_view leafOf(std::string_view path) {
  const size_t slash = path.rfind('\\');
  return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

bool exists(const std::string& path) {
  struct stat st {};
  return lstat(path.c_str(), &st) == 0;
}

// What an errno means, for the player and for stderr.
std::string failure(const std::string& path, int error) { return path + ": " + std::strerror(error); }

// The database file is made by us, not by SQLite, so that it is private from the start. A
// symbolic link (managed dot files) is followed to a regular file, which is then the file
// used; a link to anything else, or to nothing, is refused. `path` becomes the file's real
// path; `problem` says why when it can't be used.
bool createPrivateFile(std::string& path, std::string& problem) {
  struct stat link {};
  if (lstat(path.c_str(), &link) == 0 && S_ISLNK(link.st_mode)) {
    char* real = realpath(path.c_str(), nullptr);
    if (!real) {
      problem = path + ": a link to nothing (" + std::strerror(errno) + ")";
      return false;
    }
    std::string target = real;
    std::free(real);
    struct stat st {};
    if (stat(target.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) {
      problem = path + ": a link to " + target + ", which is not a regular file";
      return false;
    }
    path = target;
  }
  const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0600);
  if (fd < 0) {
    problem = failure(path, errno);
    return false;
  }
  struct stat st {};
  bool ok = fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
  if (!ok) problem = path + ": not a regular file";
  if (ok && st.st_uid == geteuid() && (st.st_mode & 077) != 0 && fchmod(fd, 0600) != 0) {
    problem = failure(path, errno);
    ok = false;
  }
  ::close(fd);
  return ok;
}

// Results that say the disk won't take the change, as opposed to a change refused for
// what it is.
bool isDiskFailure(int rc) {
  switch (rc & 0xff) {
    case SQLITE_FULL:
    case SQLITE_IOERR:
    case SQLITE_READONLY:
    case SQLITE_CANTOPEN:
    case SQLITE_PERM:
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
    case SQLITE_NOLFS:
      return true;
    default:
      return false;
  }
}

// The lock file serialises opening (and repairing) one database among processes. A copy
// stopped or hung while it holds the lock must not keep this one from starting: after as
// long as SQLite waits for another copy's change, the open goes on without it (SQLite's own
// locks still keep the data whole).
class OpenLock {
 public:
  explicit OpenLock(const std::string& path)
      : fd_(::open((path + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600)) {
    if (fd_ < 0) return;
    const auto wait = std::chrono::milliseconds(SettingsDatabase::kBusyTimeoutMs);
    const auto end = std::chrono::steady_clock::now() + wait;
    while (flock(fd_, LOCK_EX | LOCK_NB) != 0) {
      if (errno == EINTR) continue;
      if (errno != EWOULDBLOCK || std::chrono::steady_clock::now() >= end) {
        std::fprintf(stderr, "settings: %s.lock is held by another copy of the game; opening without it\n",
                     path.c_str());
        return;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
  }
  ~OpenLock() {
    if (fd_ >= 0) ::close(fd_);
  }
  OpenLock(const OpenLock&) = delete;
  OpenLock& operator=(const OpenLock&) = delete;

 private:
  int fd_;
};

struct FileId {
  dev_t dev;
  ino_t ino;
  bool operator==(const FileId&) const = default;
};

// Every key and value a database holds, read row by row (a damaged file gives what can be
// read).
struct Contents {
  struct Row {
    std::string path, name;
    uint32_t type;
    std::vector<uint8_t> data;
  };
  std::vector<std::string> keys;
  std::vector<Row> values;

  void read(sqlite3* db) {
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT path FROM registry_key", -1, &stmt, nullptr) == SQLITE_OK) {
      while (sqlite3_step(stmt) == SQLITE_ROW) {
        const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
        if (p) keys.emplace_back(p);
      }
    }
    sqlite3_finalize(stmt);
    stmt = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT path, name, type, data FROM registry_value", -1, &stmt, nullptr) ==
        SQLITE_OK) {
      while (sqlite3_step(stmt) == SQLITE_ROW) {
        const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
        const auto* n = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 1));
        const int64_t type = sqlite3_column_int64(stmt, 2);
        const auto* data = static_cast<const uint8_t*>(sqlite3_column_blob(stmt, 3));
        const int size = sqlite3_column_bytes(stmt, 3);
        if (!p || !n || type < 0 || type > 0xFFFFFFFFll || size < 0 ||
            static_cast<size_t>(size) > kMaxValueBytes)
          continue;
        values.push_back(
            {p, n, static_cast<uint32_t>(type), std::vector<uint8_t>(data, data + (data ? size : 0))});
      }
    }
    sqlite3_finalize(stmt);
  }

  bool empty() const { return keys.empty() && values.empty(); }

  // A value's key may be missing from a damaged file: the copy makes it.
  std::shared_ptr<SettingsStore> toMemory() const {
    auto copy = std::make_shared<MemorySettingsStore>();
    copy->open("");
    for (const std::string& key : keys) copy->createKey(key);
    for (const Row& row : values) {
      copy->createKey(row.path);
      copy->writeValue(row.path, row.name, row.type, row.data);
    }
    return copy;
  }
};

}  // namespace

struct SettingsDatabase::Impl {
  enum class Opened { kOk, kDamaged, kFailed };

  // One use of a cached statement: binds, steps, and resets it when done.
  class Query {
   public:
    Query(Impl& impl, const char* sql) : impl_(impl), stmt_(impl.db ? impl.prepare(sql) : nullptr) {
      if (impl.db && !stmt_) impl.failed();
    }
    ~Query() {
      if (stmt_) {
        sqlite3_reset(stmt_);
        sqlite3_clear_bindings(stmt_);
      }
    }
    Query(const Query&) = delete;
    Query& operator=(const Query&) = delete;

    explicit operator bool() const { return stmt_ != nullptr; }

    Query& text(int index, std::string_view s) {
      if (stmt_)
        sqlite3_bind_text(stmt_, index, s.data() ? s.data() : "", static_cast<int>(s.size()),
                          SQLITE_TRANSIENT);
      return *this;
    }
    Query& integer(int index, int64_t v) {
      if (stmt_) sqlite3_bind_int64(stmt_, index, v);
      return *this;
    }
    Query& blob(int index, std::span<const uint8_t> data) {
      if (!stmt_) return *this;
      if (data.empty()) {
        sqlite3_bind_zeroblob(stmt_, index, 0);  // a null pointer would bind NULL
      } else {
        sqlite3_bind_blob(stmt_, index, data.data(), static_cast<int>(data.size()), SQLITE_TRANSIENT);
      }
      return *this;
    }

    // SQLITE_ROW, SQLITE_DONE, or an error (which also dooms an open transaction).
    int step() {
      if (!stmt_) return SQLITE_MISUSE;
      // After a failure SQLite may have rolled the transaction back already; anything run
      // now would commit on its own.
      if (impl_.depth > 0 && impl_.doomed) return SQLITE_ABORT;
      const int rc = sqlite3_step(stmt_);
      if (rc != SQLITE_ROW && rc != SQLITE_DONE) {
        impl_.failed();
        impl_.noteFailure(rc);
      }
      return rc;
    }

    // Runs a change to its end; true when it succeeded.
    bool run() {
      if (step() != SQLITE_DONE) return false;
      impl_.changed();
      return true;
    }

    std::string columnText(int col) const {
      const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, col));
      return p ? std::string(p, static_cast<size_t>(sqlite3_column_bytes(stmt_, col))) : std::string();
    }

    // A value as stored; false when it is larger than any value may be.
    bool columnValue(int typeCol, int dataCol, StoredValue& out) const {
      const int64_t type = sqlite3_column_int64(stmt_, typeCol);
      out.type = (type >= 0 && type <= 0xFFFFFFFFll) ? static_cast<uint32_t>(type) : 0;
      const auto* p = static_cast<const uint8_t*>(sqlite3_column_blob(stmt_, dataCol));
      const int n = sqlite3_column_bytes(stmt_, dataCol);
      if (n < 0 || static_cast<size_t>(n) > kMaxValueBytes) return false;
      out.data.assign(p, p + (p ? n : 0));
      return true;
    }

   private:
    Impl& impl_;
    sqlite3_stmt* stmt_;
  };

  mutable std::recursive_mutex mutex;
  sqlite3* db = nullptr;
  std::string path;
  std::map<const char*, sqlite3_stmt*> statements;
  int depth = 0;        // transaction nesting
  bool doomed = false;  // something in the open transaction failed: it must not commit
  std::function<void()> changeHook;
  std::string problem;              // why changes can't be kept; empty while they can
  std::optional<Contents> rescued;  // what a file taken away held, when it can't be made again
  std::vector<std::pair<const char*, FileId>> journals;

  ~Impl() { closeDb(); }

  // The first refusal of the disk is kept: from then on the store can't be trusted to save.
  void noteFailure(int rc) {
    if (!problem.empty() || !isDiskFailure(rc)) return;
    problem = path + ": " + (db ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
    std::fprintf(stderr, "settings: can't save to %s\n", problem.c_str());
  }

  void closeDb() {
    for (auto& [sql, stmt] : statements) sqlite3_finalize(stmt);
    statements.clear();
    if (db) sqlite3_close(db);
    db = nullptr;
    depth = 0;
    doomed = false;
  }

  sqlite3_stmt* prepare(const char* sql) {
    auto it = statements.find(sql);
    if (it != statements.end()) return it->second;
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &stmt, nullptr) != SQLITE_OK) {
      sqlite3_finalize(stmt);
      return nullptr;
    }
    statements.emplace(sql, stmt);
    return stmt;
  }

  // A failure inside a transaction leaves it unfit to commit (SQLite may even have rolled
  // it back already, and later statements would then commit one by one).
  void failed() {
    if (depth > 0) doomed = true;
  }

  void changed() {
    if (depth > 0 && changeHook) changeHook();
  }

  int exec(const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr); }

  Opened tryOpen(std::string& reason) {
    int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
    auto verdict = [&](int code) {
      reason = db ? sqlite3_errmsg(db) : sqlite3_errstr(code);
      closeDb();
      return isDamage(code) ? Opened::kDamaged : Opened::kFailed;
    };
    if (rc != SQLITE_OK) return verdict(rc);
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, kBusyTimeoutMs);
    sqlite3_limit(db, SQLITE_LIMIT_LENGTH, static_cast<int>(kMaxValueBytes + 64 * 1024));
    if ((rc = exec("PRAGMA journal_mode = WAL")) != SQLITE_OK) return verdict(rc);
    if ((rc = exec("PRAGMA synchronous = FULL")) != SQLITE_OK) return verdict(rc);

    sqlite3_stmt* check = nullptr;
    rc = sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &check, nullptr);
    if (rc == SQLITE_OK) rc = sqlite3_step(check);
    if (rc == SQLITE_ROW) {
      const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(check, 0));
      const std::string answer = text ? text : "";
      sqlite3_finalize(check);
      if (answer != "ok") {
        reason = answer;
        closeDb();
        return Opened::kDamaged;
      }
    } else {
      sqlite3_finalize(check);
      return verdict(rc);
    }

    if ((rc = exec("BEGIN IMMEDIATE")) != SQLITE_OK) return verdict(rc);
    rc = exec(kSchema);
    if (rc != SQLITE_OK) {
      exec("ROLLBACK");
      return verdict(rc);
    }
    if ((rc = exec("COMMIT")) != SQLITE_OK) return verdict(rc);

    // Tables of the right names but another shape: a file of some other program.
    for (const char* sql : kStatements) {
      if (!prepare(sql)) {
        rc = sqlite3_errcode(db);
        reason = std::string("not a settings database: ") + sqlite3_errmsg(db);
        closeDb();
        return (rc & 0xff) == SQLITE_ERROR || isDamage(rc) ? Opened::kDamaged : Opened::kFailed;
      }
    }
    return Opened::kOk;
  }

  bool moveAside(const std::string& reason) {
    const std::string base = path + ".damaged-" + plat::utcStamp();
    std::string target = base;
    for (int n = 2; exists(target); ++n) target = base + "-" + std::to_string(n);
    if (rename(path.c_str(), target.c_str()) != 0) return false;
    // The journals belong to the damaged file; a fresh database must not replay them.
    for (const char* suffix : {"-wal", "-journal"}) {
      if (exists(path + suffix)) rename((path + suffix).c_str(), (target + suffix).c_str());
    }
    unlink((path + "-shm").c_str());
    std::fprintf(stderr, "settings: %s is damaged (%s); moved it to %s and started a fresh one\n",
                 path.c_str(), reason.c_str(), target.c_str());
    return true;
  }

  bool openFile(const std::string& file) {
    closeDb();
    path = file;
    problem.clear();
    rescued.reset();
    if (!createPrivateFile(path, problem)) return refused();
    OpenLock lock(path);
    return openLocked();
  }

  // The journal files of the open database, as they were when it was opened.
  void noteJournals() {
    journals.clear();
    for (const char* suffix : {"-wal", "-shm"}) {
      struct stat st {};
      if (stat((path + suffix).c_str(), &st) == 0)
        journals.emplace_back(suffix, FileId{st.st_dev, st.st_ino});
    }
  }

  // With the open lock held and `path` made.
  bool openLocked() {
    std::string reason;
    Opened opened = tryOpen(reason);
    if (opened == Opened::kDamaged) {
      if (!moveAside(reason)) {
        problem = failure(path, errno);
        return refused();
      }
      if (!createPrivateFile(path, problem)) return refused();
      opened = tryOpen(reason);
    }
    if (opened != Opened::kOk) {
      closeDb();
      problem = path + ": " + reason;
      return refused();
    }
    noteJournals();
    return true;
  }

  // The file open is no longer the one at its path (deleted, renamed or replaced, or its
  // folder removed): every change from now on would go into a file no one reaches again. It
  // is opened again at its path, and a file found empty there (made anew, or in place of a
  // damaged one) is given everything this one held. Called before a change, outside any
  // transaction.
  void followMoved() {
    if (!db || depth > 0) return;
    int moved = 0;
    if (sqlite3_file_control(db, "main", SQLITE_FCNTL_HAS_MOVED, &moved) != SQLITE_OK || !moved) return;
    Contents held;
    held.read(db);
    const std::string file = path;
    const size_t slash = file.rfind('/');
    const std::string folder =
        slash == std::string::npos || slash == 0 ? std::string() : file.substr(0, slash);
    // Only a folder that is gone is made (the folder of a linked file is the user's own).
    if (!folder.empty() && !exists(folder) && !makePrivateFolder(folder)) {
      lostFile(held, failure(folder, errno));
      return;
    }
    OpenLock lock(file);
    closeDb();
    // SQLite leaves the journal of a moved file where it is. Those under the name that are
    // still the ones this store used belong to the old file: a new file must not replay them.
    for (const auto& [suffix, id] : journals) {
      struct stat st {};
      if (stat((file + suffix).c_str(), &st) == 0 && FileId{st.st_dev, st.st_ino} == id)
        unlink((file + suffix).c_str());
    }
    problem.clear();
    if (!createPrivateFile(path, problem) || !openLocked()) {
      const std::string why = problem;
      problem.clear();
      lostFile(held, why);
      return;
    }
    if (isEmpty()) {
      if (!restore(held)) {
        lostFile(held,
                 path + ": " + (problem.empty() ? std::string("the file could not be written") : problem));
        return;
      }
      std::fprintf(stderr,
                   "settings: %s was taken away while the game ran; made it again with what it held\n",
                   path.c_str());
    } else {
      std::fprintf(stderr, "settings: %s was replaced while the game ran; going on with the file there now\n",
                   path.c_str());
    }
  }

  // The file could not be made again: changes fail from now on with the reason, and what it
  // held stays readable for a copy in memory.
  void lostFile(const Contents& held, const std::string& why) {
    closeDb();
    problem = why;
    rescued = held;
    std::fprintf(stderr, "settings: can't save to %s\n", problem.c_str());
  }

  bool isEmpty() {
    sqlite3_stmt* stmt = nullptr;
    bool empty = false;
    if (sqlite3_prepare_v2(
            db, "SELECT (SELECT count(*) FROM registry_key) + (SELECT count(*) FROM registry_value)", -1,
            &stmt, nullptr) == SQLITE_OK &&
        sqlite3_step(stmt) == SQLITE_ROW) {
      empty = sqlite3_column_int64(stmt, 0) == 0;
    }
    sqlite3_finalize(stmt);
    return empty;
  }

  // Everything held, written in one transaction.
  bool restore(const Contents& held) {
    if (const int rc = exec("BEGIN IMMEDIATE"); rc != SQLITE_OK) {
      noteFailure(rc);
      return false;
    }
    bool ok = true;
    auto insertKey = [&](std::string_view key) {
      for (std::string_view p = key; ok && !p.empty(); p = parentOf(p)) {
        Query q(*this, kInsertKey);
        ok = q.text(1, p).text(2, parentOf(p)).text(3, leafOf(p)).step() == SQLITE_DONE;
      }
    };
    for (const std::string& key : held.keys) insertKey(key);
    for (const Contents::Row& row : held.values) {
      insertKey(row.path);
      if (!ok) break;
      Query q(*this, kWriteValue);
      ok = q.text(1, row.path).text(2, row.name).integer(3, row.type).blob(4, row.data).step() == SQLITE_DONE;
    }
    if (ok) {
      const int rc = exec("COMMIT");
      if (rc == SQLITE_OK) return true;
      noteFailure(rc);
    }
    if (!sqlite3_get_autocommit(db)) exec("ROLLBACK");
    return false;
  }

  bool refused() {
    std::fprintf(stderr, "settings: can't open %s\n", problem.c_str());
    return false;
  }

  // Every key and value of the database at `file`, read without changing anything there
  // (the folder may be read-only: a database whose journal can't be opened is read as it
  // lies in its file).
  static std::shared_ptr<SettingsStore> readOnlyCopy(sqlite3* open, const std::string& file) {
    sqlite3* db = open;
    if (!db) {
      struct stat st {};
      // No file yet: nothing to read, nothing lost.
      if (stat(file.c_str(), &st) != 0 && (errno == ENOENT || errno == ENOTDIR)) return Contents().toMemory();
      if (!S_ISREG(st.st_mode)) return nullptr;
      for (const std::string& name : {file, "file:" + file + "?immutable=1"}) {
        const int flags = SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_URI;
        if (sqlite3_open_v2(name.c_str(), &db, flags, nullptr) == SQLITE_OK &&
            sqlite3_exec(db, "SELECT count(*) FROM registry_value", nullptr, nullptr, nullptr) == SQLITE_OK) {
          break;
        }
        sqlite3_close(db);
        db = nullptr;
      }
      if (!db) return nullptr;
      sqlite3_limit(db, SQLITE_LIMIT_LENGTH, static_cast<int>(kMaxValueBytes + 64 * 1024));
    }
    Contents contents;
    contents.read(db);
    if (db != open) sqlite3_close(db);
    return contents.toMemory();
  }
};

SettingsDatabase::SettingsDatabase() : impl_(std::make_unique<Impl>()) {}

SettingsDatabase::~SettingsDatabase() = default;

bool SettingsDatabase::open(std::string_view keyPath) {
  std::lock_guard lock(impl_->mutex);
  impl_->closeDb();
  const std::string folder = folderForKeyPath(keyPath);
  impl_->problem.clear();
  if (folder.empty()) {
    impl_->path.clear();
    impl_->problem = "no configuration folder (HOME and XDG_CONFIG_HOME are unset)";
    return impl_->refused();
  }
  impl_->path = folder + "/" + kFileName;
  impl_->rescued.reset();
  if (!makePrivateFolder(folder)) {
    impl_->problem = failure(folder, errno);
    return impl_->refused();
  }
  return impl_->openFile(folder + "/" + kFileName);
}

bool SettingsDatabase::openFile(const std::string& path) {
  std::lock_guard lock(impl_->mutex);
  return impl_->openFile(path);
}

void SettingsDatabase::close() {
  std::lock_guard lock(impl_->mutex);
  impl_->closeDb();
}

bool SettingsDatabase::isOpen() const {
  std::lock_guard lock(impl_->mutex);
  return impl_->db != nullptr;
}

std::string SettingsDatabase::path() const {
  std::lock_guard lock(impl_->mutex);
  return impl_->path;
}

bool SettingsDatabase::keyExists(std::string_view path) {
  std::lock_guard lock(impl_->mutex);
  if (!impl_->db) return false;
  if (path.empty()) return true;
  Impl::Query q(*impl_, kKeyExists);
  return q.text(1, path).step() == SQLITE_ROW;
}

bool SettingsDatabase::createKey(std::string_view path) {
  std::lock_guard lock(impl_->mutex);
  impl_->followMoved();
  if (!impl_->db) return false;
  // Reads create their key too, so the common case (it exists) must not take the write lock.
  if (keyExists(path)) return true;
  return transaction([&] {
    for (std::string_view p = path; !p.empty(); p = parentOf(p)) {
      Impl::Query q(*impl_, kInsertKey);
      if (!q.text(1, p).text(2, parentOf(p)).text(3, leafOf(p)).run()) return false;
    }
    return true;
  });
}

bool SettingsDatabase::deleteKey(std::string_view path) {
  std::lock_guard lock(impl_->mutex);
  impl_->followMoved();
  if (!impl_->db || path.empty()) return false;
  return transaction([&] {
    if (!keyExists(path)) return false;
    {
      Impl::Query children(*impl_, kHasChildren);
      if (children.text(1, path).step() != SQLITE_DONE) return false;
    }
    Impl::Query values(*impl_, kDeleteKeyValues);
    if (!values.text(1, path).run()) return false;
    Impl::Query key(*impl_, kDeleteKey);
    return key.text(1, path).run();
  });
}

std::optional<std::vector<std::string>> SettingsDatabase::subkeys(std::string_view path) {
  std::lock_guard lock(impl_->mutex);
  if (!keyExists(path)) return std::nullopt;
  Impl::Query q(*impl_, kChildren);
  q.text(1, path);
  std::vector<std::string> names;
  int rc;
  while ((rc = q.step()) == SQLITE_ROW) names.push_back(q.columnText(0));
  if (rc != SQLITE_DONE) return std::nullopt;
  return names;
}

std::optional<StoredValue> SettingsDatabase::readValue(std::string_view path, std::string_view name) {
  std::lock_guard lock(impl_->mutex);
  if (!impl_->db) return std::nullopt;
  Impl::Query q(*impl_, kReadValue);
  if (q.text(1, path).text(2, name).step() != SQLITE_ROW) return std::nullopt;
  StoredValue v;
  if (!q.columnValue(0, 1, v)) {
    impl_->failed();
    return std::nullopt;
  }
  return v;
}

bool SettingsDatabase::writeValue(std::string_view path, std::string_view name, uint32_t type,
                                  std::span<const uint8_t> data) {
  std::lock_guard lock(impl_->mutex);
  impl_->followMoved();
  if (!impl_->db || (impl_->depth > 0 && impl_->doomed)) return false;
  if (data.size() > kMaxValueBytes || !keyExists(path)) return false;
  Impl::Query q(*impl_, kWriteValue);
  return q.text(1, path).text(2, name).integer(3, type).blob(4, data).run();
}

bool SettingsDatabase::deleteValue(std::string_view path, std::string_view name) {
  std::lock_guard lock(impl_->mutex);
  impl_->followMoved();
  if (!impl_->db || (impl_->depth > 0 && impl_->doomed)) return false;
  Impl::Query q(*impl_, kDeleteValue);
  return q.text(1, path).text(2, name).run() && sqlite3_changes(impl_->db) > 0;
}

std::optional<std::vector<NamedValue>> SettingsDatabase::values(std::string_view path) {
  std::lock_guard lock(impl_->mutex);
  if (!keyExists(path)) return std::nullopt;
  Impl::Query q(*impl_, kValues);
  q.text(1, path);
  std::vector<NamedValue> out;
  int rc;
  while ((rc = q.step()) == SQLITE_ROW) {
    NamedValue nv{q.columnText(0), {}};
    if (!q.columnValue(1, 2, nv.value)) {
      impl_->failed();
      return std::nullopt;
    }
    out.push_back(std::move(nv));
  }
  if (rc != SQLITE_DONE) return std::nullopt;
  return out;
}

bool SettingsDatabase::transaction(const std::function<bool()>& body) {
  std::lock_guard lock(impl_->mutex);
  Impl& d = *impl_;
  d.followMoved();
  if (!d.db) return false;
  if (d.depth > 0) {
    const bool ok = body();
    if (!ok) d.doomed = true;
    return ok && !d.doomed;
  }
  // IMMEDIATE takes the write lock at once (waiting for another process's transaction), so
  // what the body reads is still the truth when it writes.
  if (const int rc = d.exec("BEGIN IMMEDIATE"); rc != SQLITE_OK) {
    d.noteFailure(rc);
    return false;
  }
  d.depth = 1;
  d.doomed = false;
  bool ok = false;
  try {
    ok = body();
  } catch (...) {
    d.depth = 0;
    if (!sqlite3_get_autocommit(d.db)) d.exec("ROLLBACK");
    throw;
  }
  d.depth = 0;
  const bool commit = ok && !d.doomed;
  d.doomed = false;
  if (commit) {
    const int rc = d.exec("COMMIT");
    if (rc == SQLITE_OK) return true;
    d.noteFailure(rc);
  }
  if (!sqlite3_get_autocommit(d.db)) d.exec("ROLLBACK");
  return false;
}

std::string SettingsDatabase::saveProblem() const {
  std::lock_guard lock(impl_->mutex);
  return impl_->problem;
}

std::shared_ptr<SettingsStore> SettingsDatabase::copyToMemory() {
  std::lock_guard lock(impl_->mutex);
  if (impl_->path.empty()) return nullptr;
  if (!impl_->db && impl_->rescued) return impl_->rescued->toMemory();
  return Impl::readOnlyCopy(impl_->db, impl_->path);
}

bool SettingsDatabase::setPageLimitForTests(int pages) {
  std::lock_guard lock(impl_->mutex);
  if (!impl_->db) return false;
  const std::string sql = "PRAGMA max_page_count = " + std::to_string(pages);
  return impl_->exec(sql.c_str()) == SQLITE_OK;
}

int SettingsDatabase::pageCountForTests() {
  std::lock_guard lock(impl_->mutex);
  if (!impl_->db) return 0;
  sqlite3_stmt* stmt = nullptr;
  int pages = 0;
  if (sqlite3_prepare_v2(impl_->db, "PRAGMA page_count", -1, &stmt, nullptr) == SQLITE_OK &&
      sqlite3_step(stmt) == SQLITE_ROW) {
    pages = sqlite3_column_int(stmt, 0);
  }
  sqlite3_finalize(stmt);
  return pages;
}

void SettingsDatabase::setChangeHookForTests(std::function<void()> hook) {
  std::lock_guard lock(impl_->mutex);
  impl_->changeHook = std::move(hook);
}

}  // namespace plat
