/*
 * Exercises the pointer array and the string array built on it: resizing, element access, type
 * tests and sorting. The arrays are filled with bare addresses, so the tests keep the strings
 * alive themselves, as locals or through a vector of Refs. Both sort tests go through one helper,
 * which builds the strings, sorts an array of pointers to them and copies the texts out before
 * their owners go.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/ObjectArray.h"
#include "base/Ref.h"
#include "base/StringArray.h"
#include "platform/Debug.h"

using lang::String;
using lang::StringArray;

TEST(ObjectArray, PlainPointersKeptAcrossResizes) {
  String a("a"), b("b");
  lang::ObjectArray arr(2);
  EXPECT_EQ(arr[0], nullptr);
  arr[0] = &a;
  arr[1] = &b;
  arr.setSize(3);
  EXPECT_EQ(arr[0], &a);
  EXPECT_EQ(arr[2], nullptr);
  arr.setSize(1);
  EXPECT_EQ(arr.length, 1);
  EXPECT_EQ(b.refCount(), 1);  // dropped, never released
  lang::ObjectArray copy;
  copy = arr;
  EXPECT_EQ(copy.length, 1);
  EXPECT_EQ(copy[0], &a);
  {
    // The recorder must be in scope when the negative size is passed, so that the failed check
    // lands in its list. The call leaves the array as it was, with length 1.
    plat::AssertRecorder recorder;
    arr.setSize(-2);
    EXPECT_EQ(recorder.expressions(), std::vector<std::string>{"nSize >= 0"});
  }
  EXPECT_EQ(arr.length, 1);
}

TEST(StringArray, TypedAccessAndTypeTest) {
  StringArray names(2);
  String s("+ibg");
  names.set(1, &s);
  EXPECT_EQ(names.at(1), &s);
  EXPECT_EQ(names.at(0), nullptr);
  EXPECT_TRUE(names.instanceOf("stringarray"));
  EXPECT_TRUE(names.instanceOf("ObjectArray"));
  EXPECT_TRUE(names.instanceOf("Object"));
  EXPECT_FALSE(names.instanceOf("SpriteArray"));
}

namespace {
std::vector<std::string> sorted(std::vector<const char*> texts) {
  // The array gets bare pointers from get(), so these Refs have to live until the texts have been
  // copied to out.
  std::vector<lang::Ref<String>> owned;
  StringArray arr(static_cast<int>(texts.size()));
  for (size_t i = 0; i < texts.size(); ++i) {
    owned.push_back(lang::make<String>(texts[i]));
    arr.set(static_cast<int>(i), owned.back().get());
  }
  lang::sortStrings(&arr);
  std::vector<std::string> out;
  for (int i = 0; i < arr.length; ++i) out.push_back(arr.at(i)->c_str());
  return out;
}
}  // namespace

TEST(SortStrings, AscendingIgnoringCase) {
  std::vector<std::string> fruit = sorted({"pear", "Apple", "apple", "Cherry"});
  ASSERT_EQ(fruit.size(), 4u);
  // Apple and apple compare equal without case and may come out in either order, so the first two
  // places are checked ignoring case and the others exactly.
  EXPECT_EQ(String(fruit[0].c_str()).compareIgnoreCase(String("apple")), 0);
  EXPECT_EQ(String(fruit[1].c_str()).compareIgnoreCase(String("apple")), 0);
  EXPECT_EQ(fruit[2], "Cherry");
  EXPECT_EQ(fruit[3], "pear");
  EXPECT_EQ(sorted({}), std::vector<std::string>{});
  EXPECT_EQ(sorted({"one"}), std::vector<std::string>{"one"});
  EXPECT_EQ(sorted({"b.mod", "A.ogg", "c.s3m", "a.wav", "B.mp3", "d.ogg", "C.wav"}),
            (std::vector<std::string>{"A.ogg", "a.wav", "b.mod", "B.mp3", "c.s3m", "C.wav", "d.ogg"}));
}

TEST(SortStrings, ManyTextsIncludingDuplicates) {
  std::vector<std::string> texts;
  // 37 and 50 share no factor, so the remainder runs through all 50 values (0, 37, 24, ...) before
  // it repeats; 200 rounds give each text four times.
  for (int i = 0; i < 200; ++i) texts.push_back("track" + std::to_string((i * 37) % 50));
  std::vector<const char*> pointers;
  // Pointers are taken once texts is complete, because a growing vector moves its strings and
  // would leave earlier c_str() results dangling.
  for (const std::string& t : texts) pointers.push_back(t.c_str());
  std::vector<std::string> out = sorted(pointers);
  ASSERT_EQ(out.size(), 200u);
  for (size_t i = 1; i < out.size(); ++i) {
    EXPECT_LE(String(out[i - 1].c_str()).compareIgnoreCase(String(out[i].c_str())), 0) << i;
  }
}
