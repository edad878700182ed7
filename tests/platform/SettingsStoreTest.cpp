/*
 * Puts the in-memory store and the SQLite store through the same tests, so that code tried on one
 * can count on the other behaving alike. Each test is run once for each entry of kBackends; the
 * fixture makes a new store in its own temporary folder, and the tests reach it through the
 * SettingsStore interface alone. They cover the naming of keys and values, the key tree, the size
 * limit, transactions and a closed store.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

#include "platform/MemorySettingsStore.h"
#include "platform/SettingsDatabase.h"
#include "platform/SettingsStore.h"
#include "support/TempFolder.h"

// The rules both stores keep: the game's tests run on the one in memory, the game on disk.
namespace {

std::vector<uint8_t> bytes(std::string_view s) { return {s.begin(), s.end()}; }

// A name for the test report and a function that returns an opened store. What the opening
// returned is dropped there, so SetUp checks isOpen() instead.
struct Backend {
  const char* name;
  std::function<std::unique_ptr<plat::SettingsStore>(const TempFolder&)> make;
};

const Backend kBackends[] = {
    {"memory",
     [](const TempFolder&) {
       auto s = std::make_unique<plat::MemorySettingsStore>();
       s->open("Software\\Kestavane\\test");
       return std::unique_ptr<plat::SettingsStore>(std::move(s));
     }},
    {"sqlite",
     [](const TempFolder& dir) {
       auto s = std::make_unique<plat::SettingsDatabase>();
       s->openFile(dir / "settings.sqlite");
       return std::unique_ptr<plat::SettingsStore>(std::move(s));
     }},
};

// googletest finds this by argument-dependent lookup, so it must stay in Backend's namespace;
// without it a failing parameter would be printed as raw bytes.
void PrintTo(const Backend& b, std::ostream* os) { *os << b.name; }

class SettingsStoreTest : public testing::TestWithParam<Backend> {
 protected:
  void SetUp() override {
    store = GetParam().make(dir);
    ASSERT_TRUE(store->isOpen());
  }
  bool put(std::string_view path, std::string_view name, std::string_view data,
           uint32_t type = plat::kValueBytes) {
    const auto b = bytes(data);
    return store->writeValue(path, name, type, b);
  }
  std::string get(std::string_view path, std::string_view name) {
    auto v = store->readValue(path, name);
    return v ? std::string(v->data.begin(), v->data.end()) : "<none>";
  }

  // Declared before store and so destroyed after it: the database is closed before its folder
  // object goes.
  TempFolder dir;
  std::unique_ptr<plat::SettingsStore> store;
};

TEST_P(SettingsStoreTest, NamesIgnoreAsciiCaseAndKeepTheirFirstSpelling) {
  ASSERT_TRUE(store->createKey("Games\\Spider"));
  ASSERT_TRUE(put("games\\SPIDER", "Volume", "1"));
  ASSERT_TRUE(put("GAMES\\spider", "VOLUME", "2"));
  EXPECT_EQ(get("Games\\Spider", "volume"), "2");
  auto all = store->values("gAmEs\\sPiDeR");
  ASSERT_TRUE(all);
  ASSERT_EQ(all->size(), 1u);
  EXPECT_EQ((*all)[0].name, "Volume");
  // Only ASCII letters fold: bytes above 0x7f are compared as they are.
  ASSERT_TRUE(put("", "\xC4X", "a"));
  // 0xC4 and 0xE4 differ by 0x20, just as 'X' and 'x' do, so a fold that flips that bit on any
  // byte would wrongly match them. The next line shows that the X beside the high byte still
  // folds.
  EXPECT_EQ(get("", "\xE4x"), "<none>");
  EXPECT_EQ(get("", "\xC4x"), "a");
}

TEST_P(SettingsStoreTest, ValuesKeepTypeAndExactBytes) {
  const std::string withZeros("a\0b\0", 4);
  ASSERT_TRUE(put("", "BIN", withZeros, plat::kValueBytes));
  ASSERT_TRUE(put("", "EMPTY", "", plat::kValueString));
  ASSERT_TRUE(put("", "ODD", "xyz", 77));  // an unknown tag is kept, not refused
  auto bin = store->readValue("", "BIN");
  ASSERT_TRUE(bin);
  EXPECT_EQ(bin->type, plat::kValueBytes);
  EXPECT_EQ(std::string(bin->data.begin(), bin->data.end()), withZeros);
  auto empty = store->readValue("", "EMPTY");
  ASSERT_TRUE(empty);
  EXPECT_EQ(empty->type, plat::kValueString);
  EXPECT_TRUE(empty->data.empty());
  EXPECT_EQ(store->readValue("", "ODD")->type, 77u);
}

TEST_P(SettingsStoreTest, KeysFormATree) {
  EXPECT_TRUE(store->keyExists(""));
  EXPECT_FALSE(store->keyExists("A"));
  EXPECT_FALSE(put("A", "V", "x")) << "a value needs its key";
  // Creates the missing parents as well, which is why "a\\b" exists two lines on. The lists below
  // name direct children only.
  ASSERT_TRUE(store->createKey("A\\B\\C"));
  ASSERT_TRUE(store->createKey("D"));
  EXPECT_TRUE(store->keyExists("a\\b"));
  EXPECT_EQ(*store->subkeys(""), (std::vector<std::string>{"A", "D"}));
  EXPECT_EQ(*store->subkeys("A"), (std::vector<std::string>{"B"}));
  EXPECT_FALSE(store->subkeys("missing"));

  ASSERT_TRUE(put("A\\B", "V", "x"));
  EXPECT_FALSE(store->deleteKey("A\\B")) << "it has a subkey";
  EXPECT_FALSE(store->deleteKey("")) << "the root stays";
  EXPECT_FALSE(store->deleteKey("missing"));
  EXPECT_TRUE(store->deleteKey("A\\B\\C"));
  EXPECT_TRUE(store->deleteKey("a\\b"));
  EXPECT_FALSE(store->keyExists("A\\B"));
  ASSERT_TRUE(store->createKey("A\\B"));
  EXPECT_EQ(get("A\\B", "V"), "<none>") << "the key's values went with it";
}

TEST_P(SettingsStoreTest, DeleteValueTellsWhetherThereWasOne) {
  ASSERT_TRUE(put("", "X", "1"));
  EXPECT_TRUE(store->deleteValue("", "x"));
  EXPECT_FALSE(store->deleteValue("", "X"));
  EXPECT_EQ(get("", "X"), "<none>");
}

TEST_P(SettingsStoreTest, OversizedValuesAreRefused) {
  // One byte over the limit. A value of exactly kMaxValueBytes is still taken, as the next check
  // shows.
  const std::string big(plat::kMaxValueBytes + 1, 'x');
  EXPECT_FALSE(put("", "BIG", big));
  EXPECT_TRUE(put("", "MAX", std::string(plat::kMaxValueBytes, 'y')));
  EXPECT_EQ(store->readValue("", "MAX")->data.size(), plat::kMaxValueBytes);
}

TEST_P(SettingsStoreTest, TransactionKeepsAllOrNothing) {
  ASSERT_TRUE(put("", "A", "old"));
  struct Case {
    const char* name;
    std::function<bool()> body;
    bool kept;
  };
  // A refusal anywhere dooms the whole transaction. In the third case the inner part returns
  // false, its result is ignored and the outer body returns true, yet "A", written before it, and
  // "B", written after it, are both undone. In the second case both writes succeed first, so there
  // is something to undo.
  const Case cases[] = {
      {"body succeeds", [&] { return put("", "A", "new") && put("", "B", "new"); }, true},
      {"body refuses", [&] { return put("", "A", "new") && put("", "B", "new") && false; }, false},
      {"nested part refuses",
       [&] {
         put("", "A", "new");
         store->transaction([] { return false; });
         return put("", "B", "new");
       },
       false},
      {"nested parts succeed",
       [&] { return store->transaction([&] { return put("", "A", "new"); }) && put("", "B", "new"); }, true},
  };
  for (const Case& c : cases) {
    // Puts the starting state back, as the cases share one store and some of them leave their
    // changes in it.
    put("", "A", "old");
    store->deleteValue("", "B");
    EXPECT_EQ(store->transaction(c.body), c.kept) << c.name;
    EXPECT_EQ(get("", "A"), c.kept ? "new" : "old") << c.name;
    EXPECT_EQ(get("", "B"), c.kept ? "new" : "<none>") << c.name;
  }
}

TEST_P(SettingsStoreTest, ExceptionInTransactionUndoesIt) {
  ASSERT_TRUE(put("", "A", "old"));
  EXPECT_THROW(store->transaction([&]() -> bool {
    put("", "A", "new");
    throw std::runtime_error("stop");
  }),
               std::runtime_error);
  EXPECT_EQ(get("", "A"), "old");
  // A plain write afterwards shows that the exception left no transaction open and no failure mark
  // behind.
  EXPECT_TRUE(put("", "A", "after"));
  EXPECT_EQ(get("", "A"), "after");
}

TEST_P(SettingsStoreTest, ClosedStoreRefusesEverything) {
  ASSERT_TRUE(put("", "A", "1"));
  store->close();
  EXPECT_FALSE(store->isOpen());
  EXPECT_FALSE(store->readValue("", "A"));
  EXPECT_FALSE(put("", "A", "2"));
  EXPECT_FALSE(store->createKey("K"));
  EXPECT_FALSE(store->keyExists(""));
  EXPECT_FALSE(store->values(""));
  // The body would succeed, so the false comes from the store being closed. Even the root key,
  // present in any open store, is reported missing above.
  EXPECT_FALSE(store->transaction([] { return true; }));
}

// The last argument names the runs "memory" and "sqlite" instead of by number. googletest allows
// only letters, digits and underscores there, and the names must differ.
INSTANTIATE_TEST_SUITE_P(Both, SettingsStoreTest, testing::ValuesIn(kBackends),
                         [](const testing::TestParamInfo<Backend>& info) { return info.param.name; });

}  // namespace
