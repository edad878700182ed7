#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "base/ByteArray.h"
#include "base/Hashtable.h"
#include "base/Object.h"
#include "base/Ref.h"
#include "base/String.h"
#include "base/StringArray.h"
#include "base/Vector.h"

namespace plat {
class SettingsStore;
struct NamedValue;
}  // namespace plat

namespace lang {

// One row of a high-score list.
class ScoreEntry : public Object {
 public:
  ScoreEntry(const String& name, int score, int level, int setting)
      : name(name), score(score), level(level), setting(setting) {}

  String name;
  int score;
  int level;
  int setting;  // a game's variant or option value, kept as given
};

// The program's only persistent store: integers, strings and byte arrays under text keys
// ("A\B\VALUE" names VALUE in the subkey A\B, made on first use), and the ten-row score
// lists of every game mode, kept as flat numbered values ("SCORE0", "SCORENAME0", ...)
// beside the others. Plain values are not cached: each call reads or writes the store at
// once.
//
// Every score change is one transaction on the store that starts from the lists as
// stored, so another running copy's scores are merged, never overwritten, and a crash
// leaves the old lists or the new ones; counters are added to as increments the same way.
// Safe to use from any thread.
//
// A store that can't be opened, or whose disk refuses a write (read-only, full), is
// replaced for the rest of the session by a copy in memory of what could be read, so the
// session's changes are kept until it ends; saveProblem then says why, and the handler set
// with onSaveProblem hears of it once.
class User : public Object {
 public:
  static constexpr int kMaxScores = 10;
  static constexpr int kDefaultCredits = 500000;
  // Beyond any score (either way) or level play reaches: rows read from the store are held
  // to them.
  static constexpr int kMaxScore = 999999999;
  static constexpr int kMaxLevel = 999999;

  // The store on disk, in the user's configuration folder.
  User();
  // Another store: the one in memory for tests, or one shared by several Users.
  explicit User(std::shared_ptr<plat::SettingsStore> store);
  ~User() override;
  User(const User&) = delete;
  User& operator=(const User&) = delete;

  // A User on a fresh store in memory, already open: game logic without a disk.
  static Ref<User> createInMemory(const String& product = "quillbrook");

  static const char* className() { return "User"; }
  bool instanceOf(const char* className) const override;

  // Opens the product's store (closing one already open) and loads the score lists.
  virtual void open(const String& product);

  virtual int getInt(const String& key, int defaultValue);
  virtual void setInt(const String& key, int value);
  // A value of any type whose bytes (with their terminating zero) fit in 1023 gives its
  // text; anything else the default.
  virtual String getString(const String& key, const String& defaultValue);
  virtual void setString(const String& key, const String& value);
  // Deletes the value, or when there is none a subkey of that name without subkeys.
  virtual void remove(const String& key);
  virtual void setBytes(const String& key, const ByteArray& value);
  // Any type; false (and out untouched) when there is no such value.
  virtual bool getBytes(const String& key, ByteArray& out);
  // Names of the product key's subkeys, each a new String the caller releases; out is
  // left alone when the store cannot list them.
  virtual void listKeys(StringArray& out);

  // Inserts below every entry with a score at least as high; returns the place (0 = top),
  // or -1 when a full list has no place for it (nothing changes then).
  virtual int addScore(const String& name, const String& mode, int level, int score, int setting);
  virtual int addScore(const String& name, int level, int score, int setting);
  // Gives the row addScore placed at `row` under `oldName` the name `newName`. The row is
  // looked for as stored: another copy's scores may have moved it, and among equal rows the
  // one nearest `row` is taken. A row that is gone (the list was cleared meanwhile) is added
  // again as addScore adds it. Returns its place, or -1 when the list has none for it.
  virtual int renameScore(const String& mode, int row, const String& oldName, const String& newName, int level,
                          int score, int setting);
  // Reads the lists again as stored, taking in what other running copies wrote since.
  virtual void reloadScores();
  // Readers of the lists: a missing mode or row gives "", level 0, score -1, setting 0.
  // The name comes back as a copy, so a row dropped meanwhile by another thread is harmless.
  virtual String getScoreName(const String& mode, int index);
  virtual String getScoreName(int index);
  virtual int getScoreLevel(const String& mode, int index);
  virtual int getScoreLevel(int index);
  virtual int getScore(const String& mode, int index);
  virtual int getScore(int index);
  // Drops one mode's list; a mode without a list changes nothing.
  virtual void removeScores(const String& mode);
  // Drops every list and every stored score row.
  virtual void clearStoredScores();
  virtual int getScoreSetting(const String& mode, int index);

  // The stored balance; 0 means unset.
  virtual int getCreditsValue();
  // The balance; an unset one becomes 500000 first (and is stored).
  virtual int getCredits();
  // Stored at once as an increment (another copy's changes add up), saturating at the
  // ends of int; the new balance.
  virtual int addCredits(int n);
  virtual int subtractCredits(int n);
  virtual void resetCredits();
  virtual int getReserved(int);

  // Whether the store could be opened (false: defaults only, writes are lost).
  bool isOpen() const;

  // Runs body's reads and writes as one change: another copy of the program sees all of it
  // or none, and changes nothing between its reads and its writes. Calls nest.
  bool update(const std::function<bool()>& body);
  // Adds delta to the integer under key (0 when unset) as one change, the stored value and
  // the sum both held to lo..hi; returns the new value.
  int addToInt(const String& key, int64_t delta, int lo, int hi);

  // False once changes can't be kept on disk any more (this session's stay in memory).
  bool canSave() const;
  // The player's text for why: the file and the reason; empty while changes are kept.
  String saveProblem() const;
  // Called once, on the thread whose write failed (or at once when it already has), with
  // the text of saveProblem; it must not block. An empty function removes it.
  void onSaveProblem(std::function<void(const String& text)> handler);

 private:
  // The subkey path a key names, made when missing; valueName receives the rest. Empty
  // when the store is closed or the key names no usable subkey.
  static std::optional<std::string> openSubKey(plat::SettingsStore& store, const String& key,
                                               std::string& valueName);
  // The store in use; another thread may swap it for its copy in memory meanwhile.
  std::shared_ptr<plat::SettingsStore> store() const;
  // Runs a write on the store; when the disk refused it, once more on the copy in memory.
  bool write(const std::function<bool(plat::SettingsStore&)>& op);
  // Swaps a store whose disk failed for its copy in memory; false when it did not fail (a
  // write refused for what it is) or the copy is made already.
  bool switchToMemory(const std::shared_ptr<plat::SettingsStore>& failed);
  // Runs one change of the lists as a transaction on the stored lists (see the class
  // comment); change answers whether it changed anything worth writing.
  void changeScores(const std::function<bool(Hashtable&)>& change);
  // Writes the lists as flat rows after deleting every flat row there is; inside a transaction.
  static bool saveScores(plat::SettingsStore& store, Hashtable& table, const std::vector<plat::NamedValue>& stored,
                         int& written);
  // The score table (mode -> Vector of ScoreEntry, highest first) held in the flat rows.
  static Ref<Hashtable> loadScores(const std::vector<plat::NamedValue>& stored, int& count);
  static void capLists(Hashtable& table);
  // The mode's list, made empty when create is set and there is none.
  static Vector* listOf(Hashtable& table, const String& mode, bool create);
  ScoreEntry* entryAt(const String& mode, int index);

  mutable std::mutex m_storeMutex;  // guards the swap of m_store and the problem
  std::shared_ptr<plat::SettingsStore> m_store;
  std::string m_problem;
  std::function<void(const String&)> m_onProblem;
  int m_depth = 0;  // nested update calls, under this object's monitor
  Ref<Hashtable> m_scores;
  int m_storedCount = 0;  // flat entries last written or read
  int m_credits = 0;      // the balance last read or written; 0: unset
};

}  // namespace lang
