/*
 * Checks String by its text, its length and its capacity, which reveals when a buffer is
 * allocated, reused or grown. Capacity counts the terminating zero, so "card" with two more
 * characters needs 7, and 0 means that the string has no buffer of its own. The tests cover
 * construction, comparison, slicing, appending and number formatting, with null, empty and
 * self-referring input among the cases. The separator test changes platform state and has to put
 * it back before it ends.
 */
#include <gtest/gtest.h>

#include <climits>

#include "base/String.h"
#include "platform/Locale.h"

using lang::String;

TEST(String, WrappedTextIsCopiedOnFirstChange) {
  static const char kText[] = "card";
  // With true as second argument the string points at the caller's characters: same address,
  // capacity 0. The append then has to allocate, as writing in place would change a constant.
  String s(kText, true);
  EXPECT_EQ(s.c_str(), kText);
  EXPECT_EQ(s.capacity(), 0);
  s.append("s!");
  EXPECT_STREQ(kText, "card");
  EXPECT_STREQ(s.c_str(), "cards!");
  EXPECT_EQ(s.capacity(), 7);
}

TEST(String, AssignmentReusesALargeEnoughBuffer) {
  String s("123456789");
  ASSERT_EQ(s.capacity(), 10);
  const char* before = s.c_str();
  // "abc" needs 4 of the 10 bytes, so the address stays the same; the 11 characters below need 12
  // and force a new buffer.
  s = "abc";
  EXPECT_EQ(s.c_str(), before);
  EXPECT_EQ(s.capacity(), 10);
  s = "abcdefghijk";
  EXPECT_EQ(s.capacity(), 12);
  EXPECT_STREQ(s.c_str(), "abcdefghijk");
  // The alias expresses self-assignment without the literal form s = s, which compilers may warn
  // about.
  const String& alias = s;
  s = alias;  // self-assignment
  EXPECT_STREQ(s.c_str(), "abcdefghijk");
}

TEST(String, ConstructorsAndCopies) {
  String empty;
  EXPECT_STREQ(empty.c_str(), "");
  EXPECT_EQ(empty.length(), 0);
  String null(static_cast<const char*>(nullptr));
  EXPECT_EQ(null.length(), 0);
  String copyOfEmpty(empty);
  // A copy allocates room for the terminating zero even when its source has no buffer.
  EXPECT_EQ(copyOfEmpty.capacity(), 1);
  // The capacity passed in is a minimum: 20 beats the 3 that "ab" needs, but 2 loses to the 7 that
  // "abcdef" needs.
  EXPECT_EQ(String(String("ab"), 20).capacity(), 20);
  EXPECT_EQ(String(String("abcdef"), 2).capacity(), 7);
  // Start 3 is included and end 6 is not, giving characters 3, 4 and 5.
  EXPECT_STREQ(String("solitaire", 3, 6).c_str(), "ita");
  // The second argument is a capacity, not a repeat count, and it is raised to 2 when too small
  // for one character and its end.
  String c('x', 8);
  EXPECT_STREQ(c.c_str(), "x");
  EXPECT_EQ(c.capacity(), 8);
  EXPECT_EQ(String('x', 0).capacity(), 2);
  EXPECT_STREQ(String(42).c_str(), "42");
}

TEST(String, DoublesKeepTheirPoint) {
  // As the runtime writes them with 9 significant digits: trailing zeros go, the point stays.
  struct Case {
    double value;
    const char* text;
  };
  // 123456789 has exactly nine digits and stays plain, while 1e10 needs eleven and switches to an
  // exponent. At the small end 0.0001 is still plain and 1.5e-7 is not. Negative zero keeps its
  // sign.
  const Case kCases[] = {
      {3, "3."},
      {-3, "-3."},
      {0, "0."},
      {-0.0, "-0."},
      {12.5, "12.5"},
      {-0.25, "-0.25"},
      {1.0 / 3, "0.333333333"},
      {100, "100."},
      {123456789, "123456789."},
      {1e10, "1.e+10"},
      {1.5e-7, "1.5e-07"},
      {0.0001, "0.0001"},
  };
  for (const Case& c : kCases) EXPECT_STREQ(String(c.value).c_str(), c.text) << c.value;
}

TEST(String, HashOrsBytesAtShiftsThatStartOver) {
  EXPECT_EQ(String("").hashCode(), 0);
  EXPECT_EQ(String("A").hashCode(), 65);
  EXPECT_EQ(String("AB").hashCode(), 65 + 66 * 256);
  // The fifth character is ORed in at shift 0 again.
  EXPECT_EQ(String("\x01\x00", true).hashCode(), 1);
  // 65 | 69 is 69, so the first character leaves no trace here and "EBCDE" has the same hash.
  // Equal hashes therefore don't prove equal texts.
  EXPECT_EQ(String("ABCDE").hashCode(), (65 | 69) | 66 << 8 | 67 << 16 | 68 << 24);
  // A byte at or above 0x80 is sign-extended and sets every higher bit.
  EXPECT_EQ(String("\x80").hashCode(), static_cast<int>(0xFFFFFF80u));
}

TEST(String, ComparisonsAndSearches) {
  String abc("abc");
  EXPECT_TRUE(abc.equals("abc"));
  EXPECT_FALSE(abc.equals("ABC"));
  EXPECT_TRUE(abc.equals(String("abc")));
  String other("abc");
  // Passing an Object pointer compares contents if the object is a String; another kind of object
  // is unequal rather than an error.
  EXPECT_TRUE(abc.equals(&other));
  lang::Object notAString;
  EXPECT_FALSE(abc.equals(&notAString));
  EXPECT_EQ(abc.compareIgnoreCase(String("ABC")), 0);
  // This pair proves that case is ignored: by raw codes 'a' (97) would sort after 'B' (66).
  EXPECT_LT(String("apple").compareIgnoreCase(String("Banana")), 0);
  EXPECT_GT(String("pear").compareIgnoreCase(String("Cherry")), 0);
  EXPECT_LT(String("ab").compareIgnoreCase(String("abc")), 0);

  struct Affix {
    const char* text;
    bool starts, ends;
  };
  // An empty affix matches at both ends, the whole text is its own prefix and suffix, and one
  // longer than the text matches neither.
  const Affix kAffixes[] = {{"", true, true},   {"a", true, false},     {"abc", true, true},
                            {"c", false, true}, {"abcd", false, false}, {"bc", false, true}};
  for (const Affix& c : kAffixes) {
    EXPECT_EQ(abc.startsWith(c.text), c.starts) << c.text;
    EXPECT_EQ(abc.endsWith(c.text), c.ends) << c.text;
  }
  EXPECT_TRUE(String().startsWith(""));
  EXPECT_FALSE(String().startsWith("a"));
  EXPECT_EQ(abc.lastIndexOf('x'), -1);
  EXPECT_EQ(String("a/b/c").lastIndexOf('/'), 3);
}

TEST(String, SubstringsClampToTheText) {
  // The end index is exclusive. A negative start counts as 0, an end past the text is cut to its
  // length, and a start past the text or beyond the end gives an empty string.
  String abc("abc");
  EXPECT_STREQ(abc.substring(10).c_str(), "");
  EXPECT_STREQ(abc.substring(1).c_str(), "bc");
  EXPECT_STREQ(abc.substring(-5).c_str(), "abc");
  EXPECT_STREQ(abc.substring(1, 2).c_str(), "b");
  EXPECT_STREQ(abc.substring(2, 99).c_str(), "c");
  EXPECT_STREQ(abc.substring(2, 1).c_str(), "");
  EXPECT_STREQ(String().substring(0).c_str(), "");
}

TEST(String, AppendGrowsExactly) {
  String s;
  s.append("");
  EXPECT_EQ(s.capacity(), 0);  // nothing appended, nothing allocated
  s.append("ab");
  EXPECT_EQ(s.capacity(), 3);
  // Growth has no slack: 4 characters take 5 bytes, and the 8 at the end take 9.
  s += String("cd");
  EXPECT_EQ(s.capacity(), 5);
  s += 12;
  s += '!';
  s += "?";
  EXPECT_STREQ(s.c_str(), "abcd12!?");
  EXPECT_EQ(s.capacity(), 9);
  s.append(static_cast<const char*>(nullptr));
  EXPECT_EQ(s.length(), 8);
}

TEST(String, AppendAndAssignFromItsOwnText) {
  String s("abc");
  // The source is the very buffer being replaced: 6 characters don't fit in 4 bytes, so the old
  // text must stay readable until it has been copied.
  s.append(s);
  EXPECT_STREQ(s.c_str(), "abcabc");
  s += s;
  EXPECT_STREQ(s.c_str(), "abcabcabcabc");
  s = s.c_str() + 9;  // a text inside the buffer, copied in place
  EXPECT_STREQ(s.c_str(), "abc");
  String small("xy");
  small.append(small.c_str() + 1);  // a part of the buffer, across a reallocation
  EXPECT_STREQ(small.c_str(), "xyy");
}

TEST(String, EnsureCapacityNeverCutsTheText) {
  String s("hello");
  s.ensureCapacity(2);
  EXPECT_STREQ(s.c_str(), "hello");
  EXPECT_EQ(s.capacity(), 6);
  s.ensureCapacity(40);
  EXPECT_EQ(s.capacity(), 40);
  EXPECT_STREQ(s.c_str(), "hello");
  String none;
  // A fresh buffer has to be terminated at once, or the text would be whatever the memory held.
  none.ensureCapacity(8);
  EXPECT_STREQ(none.c_str(), "");
  EXPECT_EQ(none.capacity(), 8);
}

TEST(String, IntegerTexts) {
  struct Case {
    int value;
    const char* text;
  };
  // INT_MIN has no positive counterpart in int, so a conversion that merely negates the value
  // would overflow.
  const Case kCases[] = {{-45, "-45"}, {0, "0"}, {INT_MIN, "-2147483648"}, {INT_MAX, "2147483647"}};
  for (const Case& c : kCases) {
    String s("old text");
    s.setInt(c.value);
    EXPECT_STREQ(s.c_str(), c.text);
  }
  String ch;
  ch = 'q';
  EXPECT_STREQ(ch.c_str(), "q");
}

TEST(String, NumbersWithSeparators) {
  // Fixes the separator so that the results don't depend on the machine's locale.
  plat::setThousandSeparatorForTests(',');
  struct Case {
    int value;
    const char* text;
  };
  // -999999 has six digits, so a separator placed by counting the sign as a digit would give
  // "-,999,999".
  const Case kCases[] = {
      {999, "999"},           {1000, "1,000"},       {-1000, "-1,000"},           {0, "0"},
      {1234567, "1,234,567"}, {-999999, "-999,999"}, {INT_MIN, "-2,147,483,648"}, {INT_MAX, "2,147,483,647"}};
  for (const Case& c : kCases) {
    String s;
    s.setNumberWithSeparators(c.value);
    EXPECT_STREQ(s.c_str(), c.text) << c.value;
  }
  plat::setThousandSeparatorForTests('.');
  String dotted;
  dotted.setNumberWithSeparators(1234567);
  EXPECT_STREQ(dotted.c_str(), "1.234.567");
  plat::setThousandSeparatorForTests(0);
}

TEST(String, Concatenation) {
  String a("Score: ");
  String joined = a + String("12");
  EXPECT_STREQ(joined.c_str(), "Score: 12");
  // Nine characters and the terminating zero: the sum is allocated at its exact size.
  EXPECT_EQ(joined.capacity(), 10);
  EXPECT_STREQ((a + "x").c_str(), "Score: x");
  EXPECT_STREQ((a + -7).c_str(), "Score: -7");
  EXPECT_STREQ(a.c_str(), "Score: ");
  EXPECT_TRUE(a.instanceOf("string"));
  EXPECT_STREQ(a.toString().c_str(), "Score: ");
}
