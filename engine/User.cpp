/*
 * Keeps a program's settings, score lists and credit balance in a key-value store and carries on
 * in memory once that store fails. Plain reads go straight to the store; plain writes pass through
 * write, which tries again on a memory copy after a disk failure. update groups several calls into
 * one transaction, and changeScores does the same for the score lists, loading them from the store
 * before it changes them. The object's monitor serialises writes and the cached lists, while
 * m_storeMutex guards just the store pointer and the problem text. open comes first, since it
 * opens the store and loads the lists the score readers use.
 */
#include "engine/User.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <map>

#include "base/SyncLock.h"
#include "platform/MemorySettingsStore.h"
#include "platform/SettingsDatabase.h"

namespace lang {
namespace {

constexpr const char* kProductRoot = "Software\\Kestavane\\";
constexpr const char* kCredits = "CREDITS";
// The five row words are both written and searched for, so a changed one would leave values
// already stored neither loaded nor deleted.
constexpr const char* kScore = "SCORE";
constexpr const char* kLevel = "LEVEL";
constexpr const char* kScoreName = "SCORENAME";
constexpr const char* kScoreMode = "SCOREMODE";
constexpr const char* kScoreSetting = "SCORESETTING";
// A string value must fit a 1024-byte buffer of which 1023 bytes may be filled.
constexpr size_t kMaxStringBytes = 1023;

std::string_view view(const String& s) { return {s.c_str(), static_cast<size_t>(s.length())}; }

std::string numbered(const char* word, int i) { return word + std::to_string(i); }

// Reads four bytes, lowest first: 20 A1 07 00 in hex gives 0x0007A120, which is 500000. A missing
// value, another type or another size gives the default.
int decodeInt(const plat::StoredValue* v, int defaultValue) {
  if (!v || v->type != plat::kValueInteger || v->data.size() != 4) return defaultValue;
  const uint32_t u = static_cast<uint32_t>(v->data[0]) | static_cast<uint32_t>(v->data[1]) << 8 |
                     static_cast<uint32_t>(v->data[2]) << 16 | static_cast<uint32_t>(v->data[3]) << 24;
  return static_cast<int>(u);
}

std::vector<uint8_t> encodeInt(int value) {
  const auto u = static_cast<uint32_t>(value);
  return {static_cast<uint8_t>(u), static_cast<uint8_t>(u >> 8), static_cast<uint8_t>(u >> 16),
          static_cast<uint8_t>(u >> 24)};
}

// The text up to the first zero byte; the stored type does not matter.
String decodeString(const plat::StoredValue* v, const String& defaultValue) {
  if (!v || v->data.size() > kMaxStringBytes) return defaultValue;
  std::string text(v->data.begin(), v->data.end());
  return String(text.c_str());
}

// The zero counts towards the size decodeString checks: 1022 bytes of text make 1023 and read
// back, one byte more gives the default.
std::vector<uint8_t> encodeString(const String& s) {
  std::vector<uint8_t> out(s.c_str(), s.c_str() + s.length());
  out.push_back(0);
  return out;
}

// A flat score row's name: one of the five words and a row number in plain decimal.
bool isScoreRowName(std::string_view name) {
  // SCORE also begins SCORENAME3, but the rest, NAME3, is not all digits, so the loop goes on to
  // the longer word.
  for (const char* word : {kScore, kLevel, kScoreName, kScoreMode, kScoreSetting}) {
    const size_t n = std::strlen(word);
    if (name.size() <= n || name.size() > n + 9 || !plat::sameName(name.substr(0, n), word)) continue;
    const std::string_view digits = name.substr(n);
    // numbered never writes leading zeros, so SCORE07 is not a row while SCORE0 is.
    if (digits.size() > 1 && digits[0] == '0') continue;
    bool allDigits = true;
    for (char c : digits) allDigits = allDigits && c >= '0' && c <= '9';
    if (allDigits) return true;
  }
  return false;
}

using ValueIndex = std::map<std::string_view, const plat::StoredValue*, plat::NameLess>;

// The index holds views of the names and pointers to the values, so the vector must stay alive and
// unchanged while it is used. Of two equal names the first is kept, as emplace does not replace.
ValueIndex indexValues(const std::vector<plat::NamedValue>& values) {
  ValueIndex index;
  for (const plat::NamedValue& v : values) index.emplace(v.name, &v.value);
  return index;
}

const plat::StoredValue* lookUp(const ValueIndex& index, const std::string& name) {
  auto it = index.find(name);
  return it == index.end() ? nullptr : it->second;
}

// The lists hold only ScoreEntry objects, which have no type test of their own.
ScoreEntry* entryOf(Vector* list, int i) { return static_cast<ScoreEntry*>(list->elementAt(i)); }

// Below every entry with an equal or higher score; the place, or -1 when a full list has
// none (the list is left as it was).
int insertScore(Vector* list, const String& name, int level, int score, int setting) {
  // Equal scores are passed over, so the earlier entry stays ahead: 7 put into 9, 7, 5 lands at
  // place 2.
  int at = 0;
  while (at < list->size() && entryOf(list, at)->score >= score) ++at;
  // A full list refuses the new entry only when it would come last. Otherwise the list grows past
  // its limit until capLists cuts it before saving.
  if (at == list->size() && list->size() >= User::kMaxScores) return -1;
  list->insertElementAt(make<ScoreEntry>(name, score, level, setting).get(), at);
  return at;
}

}  // namespace

User::User() : User(std::make_shared<plat::SettingsDatabase>()) {}

User::User(std::shared_ptr<plat::SettingsStore> store)
    : m_store(std::move(store)), m_scores(make<Hashtable>()) {}

User::~User() = default;

Ref<User> User::createInMemory(const String& product) {
  Ref<User> user = make<User>(std::make_shared<plat::MemorySettingsStore>());
  user->open(product);
  return user;
}

bool User::instanceOf(const char* name) const {
  return classNameIs(name, className()) || Object::instanceOf(name);
}

bool User::isOpen() const { return store()->isOpen(); }

// Hands out a shared pointer, so a store swapped out meanwhile stays alive until the caller is
// done with it.
std::shared_ptr<plat::SettingsStore> User::store() const {
  std::lock_guard lock(m_storeMutex);
  return m_store;
}

bool User::canSave() const {
  std::lock_guard lock(m_storeMutex);
  return m_problem.empty();
}

String User::saveProblem() const {
  std::lock_guard lock(m_storeMutex);
  if (m_problem.empty()) return String();
  const std::string text =
      "Settings and games can't be saved.\n" + m_problem + "\nThis session's changes are kept until you quit.";
  return String(text.c_str());
}

void User::onSaveProblem(std::function<void(const String& text)> handler) {
  SyncLock lock(this, true);
  m_onProblem = std::move(handler);
  if (m_onProblem && !canSave()) m_onProblem(saveProblem());
}

bool User::switchToMemory(const std::shared_ptr<plat::SettingsStore>& failed) {
  std::string problem = failed->saveProblem();
  if (problem.empty()) return false;
  std::shared_ptr<plat::SettingsStore> copy = failed->copyToMemory();
  if (!copy) {
    copy = std::make_shared<plat::MemorySettingsStore>();
    copy->open("");
    problem += " (what it held could not be read)";
  }
  {
    std::lock_guard lock(m_storeMutex);
    // Only a caller that still finds the failed store in place swaps it, so one failure is
    // reported once and a copy already in use is not replaced by another.
    if (m_store != failed) return false;  // swapped already
    m_store = copy;
    m_problem = problem;
  }
  failed->close();
  // Called after m_storeMutex is released, since saveProblem locks it and one thread can't lock a
  // std::mutex twice.
  if (m_onProblem) m_onProblem(saveProblem());
  return true;
}

// op can run twice, first on the current store and then on the memory copy, so it must use the
// store it is handed and set its results afresh each time.
bool User::write(const std::function<bool(plat::SettingsStore&)>& op) {
  SyncLock lock(this, true);
  std::shared_ptr<plat::SettingsStore> s = store();
  if (op(*s)) return true;
  // Inside an update the outermost call decides, for the change as a whole.
  if (m_depth > 0 || !switchToMemory(s)) return false;
  return op(*store());
}

bool User::update(const std::function<bool()>& body) {
  SyncLock lock(this, true);
  auto run = [&](plat::SettingsStore& s) {
    ++m_depth;
    bool ok = false;
    try {
      ok = s.transaction(body);
    } catch (...) {
      // The depth must come down on this path too, or later updates would take themselves for
      // nested ones and skip the transaction.
      --m_depth;
      throw;
    }
    // Back to 0 before write looks at it, so a failed outermost transaction may still switch
    // stores and run the body again.
    --m_depth;
    return ok;
  };
  // A nested call joins the transaction already running, and its result goes back to the enclosing
  // body to judge.
  if (m_depth > 0) return body();
  return write(run);
}

// total is worked out inside the body, so a second run on the memory copy starts from what is
// stored there. With limits 0 to 100, a stored 150 and a delta of -20, the value is held to 100
// first and the result is 80.
int User::addToInt(const String& key, int64_t delta, int lo, int hi) {
  int total = 0;
  update([&] {
    const int64_t stored = std::clamp<int64_t>(getInt(key, 0), lo, hi);
    total = static_cast<int>(std::clamp<int64_t>(stored + delta, lo, hi));
    std::string name;
    auto s = store();
    auto path = openSubKey(*s, key, name);
    return path && s->writeValue(*path, name, plat::kValueInteger, encodeInt(total));
  });
  return total;
}

void User::open(const String& product) {
  SyncLock lock(this, true);
  m_scores = make<Hashtable>();  // opening again must not add the stored rows a second time
  m_storedCount = 0;
  m_credits = 0;
  std::shared_ptr<plat::SettingsStore> s = store();
  // The store closes what it had open itself; a store shared by several Users stays open.
  if (!s->open(std::string(kProductRoot) + product.c_str())) {
    // What can be read is read; the session goes on in memory.
    if (!switchToMemory(s)) return;
    s = store();
  }
  if (auto stored = s->values("")) m_scores = loadScores(*stored, m_storedCount);
  m_credits = getInt(kCredits, 0);
}

// "A\X" gives the path "A" and the name "X"; "X" alone gives the empty path, which is the product
// key. Reads come through here as well, so even a lookup creates the subkey it names.
std::optional<std::string> User::openSubKey(plat::SettingsStore& store, const String& key,
                                            std::string& valueName) {
  const std::string_view k = view(key);
  const size_t slash = k.rfind('\\');
  if (slash == std::string_view::npos) {
    valueName = k;
    return store.isOpen() ? std::optional<std::string>("") : std::nullopt;
  }
  valueName = k.substr(slash + 1);
  const std::string path(k.substr(0, slash));
  // "\X" names X in the product key itself; an empty part inside a path names no key.
  if (!path.empty() &&
      (path.front() == '\\' || path.back() == '\\' || path.find("\\\\") != std::string::npos)) {
    return std::nullopt;
  }
  if (!store.createKey(path)) return std::nullopt;
  return path;
}

int User::getInt(const String& key, int defaultValue) {
  std::string name;
  auto s = store();
  auto path = openSubKey(*s, key, name);
  if (!path) return defaultValue;
  auto v = s->readValue(*path, name);
  return decodeInt(v ? &*v : nullptr, defaultValue);
}

void User::setInt(const String& key, int value) {
  write([&](plat::SettingsStore& s) {
    std::string name;
    auto path = openSubKey(s, key, name);
    return path && s.writeValue(*path, name, plat::kValueInteger, encodeInt(value));
  });
}

String User::getString(const String& key, const String& defaultValue) {
  std::string name;
  auto s = store();
  auto path = openSubKey(*s, key, name);
  if (!path) return defaultValue;
  auto v = s->readValue(*path, name);
  return decodeString(v ? &*v : nullptr, defaultValue);
}

void User::setString(const String& key, const String& value) {
  write([&](plat::SettingsStore& s) {
    std::string name;
    auto path = openSubKey(s, key, name);
    return path && s.writeValue(*path, name, plat::kValueString, encodeString(value));
  });
}

void User::remove(const String& key) {
  write([&](plat::SettingsStore& s) {
    std::string name;
    auto path = openSubKey(s, key, name);
    // An empty name, from a key ending in a backslash, stops here and never reaches deleteKey.
    if (!path || s.deleteValue(*path, name) || name.empty()) return true;
    s.deleteKey(path->empty() ? name : *path + "\\" + name);
    // Nothing to delete is no failure; a refusing disk shows in its problem.
    return s.saveProblem().empty();
  });
}

void User::setBytes(const String& key, const ByteArray& value) {
  write([&](plat::SettingsStore& s) {
    std::string name;
    auto path = openSubKey(s, key, name);
    if (!path) return false;
    const std::span<const uint8_t> data(value.data, value.data ? static_cast<size_t>(value.length) : 0);
    return s.writeValue(*path, name, plat::kValueBytes, data);
  });
}

bool User::getBytes(const String& key, ByteArray& out) {
  std::string name;
  auto s = store();
  auto path = openSubKey(*s, key, name);
  if (!path) return false;
  auto v = s->readValue(*path, name);
  if (!v) return false;
  out.setSize(static_cast<int>(v->data.size()));
  if (!v->data.empty()) std::memcpy(out.data, v->data.data(), v->data.size());
  return true;
}

void User::listKeys(StringArray& out) {
  auto s = store();
  if (!s->isOpen()) return;
  auto names = s->subkeys("");
  if (!names) return;
  out.setSize(static_cast<int>(names->size()));
  for (size_t i = 0; i < names->size(); ++i) out[static_cast<int>(i)] = new String((*names)[i].c_str());
}

// --- score lists ---

Vector* User::listOf(Hashtable& table, const String& mode, bool create) {
  auto* list = cast<Vector>(table.get(&mode));
  if (!list && create) {
    Ref<Vector> fresh = make<Vector>(kMaxScores);
    table.put(mode, fresh.get());
    list = fresh.get();  // the table holds it now
  }
  return list;
}

// Sorts the flat rows into one list per mode: scores 900, 700 and 500 with modes A, B and A give A
// the rows 900 and 500, B the row 700, and a count of 3.
Ref<Hashtable> User::loadScores(const std::vector<plat::NamedValue>& stored, int& count) {
  const ValueIndex index = indexValues(stored);
  Ref<Hashtable> table = make<Hashtable>();
  int i = 0;
  // A missing "SCORE" + i (or one of -1) ends the rows; the order is kept as stored.
  for (;; ++i) {
    int score = decodeInt(lookUp(index, numbered(kScore, i)), -1);
    if (score == -1) break;
    score = std::clamp(score, -kMaxScore, kMaxScore);
    const String name = decodeString(lookUp(index, numbered(kScoreName, i)), String());
    const String mode = decodeString(lookUp(index, numbered(kScoreMode, i)), String());
    const int setting = decodeInt(lookUp(index, numbered(kScoreSetting, i)), 0);
    const int level = std::clamp(decodeInt(lookUp(index, numbered(kLevel, i)), 0), 0, kMaxLevel);
    listOf(*table, mode, true)->addElement(make<ScoreEntry>(name, score, level, setting).get());
  }
  count = i;
  return table;
}

void User::capLists(Hashtable& table) {
  Ref<Enumeration> modes = table.keys();
  while (modes->hasMoreElements()) {
    if (auto* list = cast<Vector>(table.get(modes->nextElement())); list && list->size() > kMaxScores) {
      list->setSize(kMaxScores);
    }
  }
}

// A refused delete or write ends it with false, which the surrounding transaction's body passes on
// as its own result; written is set only on success.
bool User::saveScores(plat::SettingsStore& store, Hashtable& table, const std::vector<plat::NamedValue>& stored,
                      int& written) {
  // Every flat row goes first, not only those below the last count: rows left behind a
  // shorter set would come back as ghost rows once the gap before them is filled.
  for (const plat::NamedValue& v : stored) {
    if (isScoreRowName(v.name) && !store.deleteValue("", v.name)) return false;
  }
  // Row numbers run on across the modes: ten rows of one and three of another take 0 to 12, and
  // written becomes 13. A gap in the numbers would end loadScores early.
  int i = 0;
  Ref<Enumeration> modes = table.keys();
  while (modes->hasMoreElements()) {
    auto* mode = cast<String>(modes->nextElement());
    auto* list = cast<Vector>(table.get(mode));
    if (!mode || !list) continue;
    for (int n = 0; n < list->size() && n < kMaxScores; ++n, ++i) {
      const ScoreEntry* e = entryOf(list, n);
      if (!store.writeValue("", numbered(kScoreName, i), plat::kValueString, encodeString(e->name)) ||
          !store.writeValue("", numbered(kScoreMode, i), plat::kValueString, encodeString(*mode)) ||
          !store.writeValue("", numbered(kScore, i), plat::kValueInteger, encodeInt(e->score)) ||
          !store.writeValue("", numbered(kLevel, i), plat::kValueInteger, encodeInt(e->level)) ||
          !store.writeValue("", numbered(kScoreSetting, i), plat::kValueInteger, encodeInt(e->setting))) {
        return false;
      }
    }
  }
  written = i;
  return true;
}

// change works on lists just loaded and can run again on the memory copy or the cached lists, so
// it must set its results on each run. When it returns false no rows are written, yet the loaded
// lists still replace the cached ones.
void User::changeScores(const std::function<bool(Hashtable&)>& change) {
  SyncLock lock(this, true);
  Ref<Hashtable> fresh;
  int written = 0;
  auto save = [&](plat::SettingsStore& s) {
    // Cleared on each try, so that a null fresh afterwards means the last store tried gave no
    // lists to start from.
    fresh.reset();
    return s.isOpen() && s.transaction([&] {
      auto stored = s.values("");
      if (!stored) return false;
      int count = 0;
      fresh = loadScores(*stored, count);
      m_storedCount = count;
      if (!change(*fresh)) return false;  // nothing to write
      capLists(*fresh);
      return saveScores(s, *fresh, *stored, written);
    });
  };
  std::shared_ptr<plat::SettingsStore> s = store();
  bool committed = save(*s);
  // Inside an update the outermost call swaps the store.
  if (!committed && m_depth == 0 && switchToMemory(s)) committed = save(*store());
  if (committed) {
    m_storedCount = written;
  } else if (!fresh) {
    // The store gave nothing to start from: the change lives in memory only.
    fresh = m_scores;
    change(*fresh);
    capLists(*fresh);
  }
  // After a failed save the change stays in memory too, as the game expects of a write
  // that is lost.
  m_scores = std::move(fresh);
}

// The change answers false, so no rows are written; changeScores still takes over the lists it
// loaded.
void User::reloadScores() {
  changeScores([](Hashtable&) { return false; });
}

int User::addScore(const String& name, const String& mode, int level, int score, int setting) {
  int place = -1;
  changeScores([&](Hashtable& table) {
    place = insertScore(listOf(table, mode, true), name, level, score, setting);
    return place >= 0;
  });
  return place;
}

int User::addScore(const String& name, int level, int score, int setting) {
  return addScore(name, String(), level, score, setting);
}

int User::renameScore(const String& mode, int row, const String& oldName, const String& newName, int level,
                      int score, int setting) {
  int place = -1;
  changeScores([&](Hashtable& table) {
    Vector* list = listOf(table, mode, true);
    const auto ours = [&](int i) {
      const ScoreEntry* e = entryOf(list, i);
      return e->score == score && e->level == level && e->setting == setting && e->name.equals(oldName);
    };
    int found = -1;
    // The strict comparison keeps the upper of two equally distant rows. With row 2 and matches at
    // 1 and 4, the distances are 1 and 2, so 1 is taken.
    for (int i = 0; i < list->size(); ++i)
      if (ours(i) && (found < 0 || std::abs(i - row) < std::abs(found - row))) found = i;
    if (found >= 0) {
      // A rename leaves the score alone, so the row keeps its place and the list its order.
      entryOf(list, found)->name = newName;
      place = found;
      return true;
    }
    place = insertScore(list, newName, level, score, setting);
    return place >= 0;
  });
  return place;
}

void User::removeScores(const String& mode) {
  changeScores([&](Hashtable& table) {
    if (!table.containsKey(&mode)) return false;
    table.remove(&mode);
    return true;
  });
}

// With an empty table saveScores deletes the stored rows and writes none.
void User::clearStoredScores() {
  changeScores([](Hashtable& table) {
    table.clear();
    return true;
  });
}

// The caller must hold the monitor while it uses the entry, because changeScores replaces m_scores
// and can free it. This reads the cached lists, so other copies' scores appear only after a reload
// or a change.
ScoreEntry* User::entryAt(const String& mode, int index) {
  Vector* list = listOf(*m_scores, mode, false);
  if (!list || index < 0 || index >= list->size()) return nullptr;
  return entryOf(list, index);
}

String User::getScoreName(const String& mode, int index) {
  SyncLock lock(this, true);
  const ScoreEntry* e = entryAt(mode, index);
  return e ? e->name : String();
}

String User::getScoreName(int index) { return getScoreName(String(), index); }

int User::getScoreLevel(const String& mode, int index) {
  SyncLock lock(this, true);
  const ScoreEntry* e = entryAt(mode, index);
  return e ? e->level : 0;
}

int User::getScoreLevel(int index) { return getScoreLevel(String(), index); }

int User::getScore(const String& mode, int index) {
  SyncLock lock(this, true);
  const ScoreEntry* e = entryAt(mode, index);
  return e ? e->score : -1;
}

int User::getScore(int index) { return getScore(String(), index); }

int User::getScoreSetting(const String& mode, int index) {
  SyncLock lock(this, true);
  const ScoreEntry* e = entryAt(mode, index);
  return e ? e->setting : 0;
}

// --- credits ---
// The balance lives in the store, not in this object: every change is written as an
// increment at once, so two running copies add up and a kill loses nothing.

int User::getCreditsValue() {
  SyncLock lock(this, true);
  m_credits = getInt(kCredits, 0);
  return m_credits;
}

int User::getCredits() {
  SyncLock lock(this, true);
  // One transaction covers the test and the write, so another copy can't change the balance in
  // between. A balance spent down to exactly 0 counts as unset too and becomes 500000.
  update([&] {
    m_credits = getInt(kCredits, 0);
    if (m_credits != 0) return true;
    m_credits = kDefaultCredits;
    setInt(kCredits, m_credits);
    return true;
  });
  return m_credits;
}

int User::addCredits(int n) {
  SyncLock lock(this, true);
  m_credits = addToInt(kCredits, n, INT32_MIN, INT32_MAX);
  return m_credits;
}

int User::subtractCredits(int n) {
  SyncLock lock(this, true);
  // Widened before the sign is changed, since the negative of INT32_MIN, 2147483648, does not fit
  // in an int.
  m_credits = addToInt(kCredits, -static_cast<int64_t>(n), INT32_MIN, INT32_MAX);
  return m_credits;
}

// Writes a fixed balance rather than an increment, so changes made by other copies are replaced.
void User::resetCredits() {
  SyncLock lock(this, true);
  m_credits = kDefaultCredits;
  setInt(kCredits, m_credits);
}

int User::getReserved(int) { return 0; }

}  // namespace lang
