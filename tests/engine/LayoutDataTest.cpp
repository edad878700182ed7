/*
 * Tests the reader that turns a screen's text into four lists: images, sounds, integers and
 * strings, each written as a count followed by its items. Lists owns the four arrays and feeds
 * text through a memory stream and the tokenizer into LayoutData::read, so a test reads and then
 * compares plain vectors. The cases cover odd tokens, numbers out of range, huge counts, text that
 * ends early, a second reading into the same lists, and a stream that throws midway.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "base/ByteArrayInputStream.h"
#include "base/Exception.h"
#include "engine/LayoutData.h"

using lang::IntArray;
using lang::LayoutData;
using lang::Ref;
using lang::String;
using lang::StringArray;

namespace {

using Texts = std::vector<std::string>;

// The four lists of one reading, owned by the test.
struct Lists {
  Lists() = default;
  // Resizing to 0 empties the three string lists; the integer list is left to its own destructor.
  ~Lists() {
    for (StringArray* list : {&images, &sounds, &strings}) LayoutData::resetStrings(list, 0);
  }
  static Texts texts(const StringArray& list) {
    Texts out;
    // A slot that was never filled shows as "<null>", which keeps it apart from the blank string
    // stored when the text runs out.
    for (int i = 0; i < list.length; ++i) out.push_back(list.at(i) ? list.at(i)->c_str() : "<null>");
    return out;
  }
  static std::vector<int> ints(const IntArray& list) {
    return std::vector<int>(list.data, list.data + list.length);
  }

  // The text is copied into a member because the stream is given a pointer into it. The lists are
  // not cleared first, so a second call shows what the reader itself replaces.
  void read(const std::string& text) {
    bytes = text;
    auto stream = lang::make<lang::ByteArrayInputStream>(reinterpret_cast<const lang::byte*>(bytes.data()),
                                                         static_cast<int>(bytes.size()));
    Ref<lang::StreamTokenizer> tok = LayoutData::makeTokenizer(stream.get());
    LayoutData::read(tok.get(), &images, &sounds, &integers, &strings);
  }

  std::string bytes;
  StringArray images;
  StringArray sounds;
  IntArray integers;
  StringArray strings;
};

}  // namespace

TEST(LayoutData, ReadsTheFourListsInOrder) {
  struct Case {
    const char* name;
    const char* text;
    Texts images;
    Texts sounds;
    std::vector<int> ints;
    Texts strings;
  };
  // The four counts are taken in turn even after an odd one. In "-3 +a 0 0" the count -3 gives no
  // images, so "+a" is taken as the sound count and reads as 0, and the two zeros serve the
  // integers and strings. In "0 0 4 1" the integer list still gets its four items, the missing
  // three as 0.
  const Case kCases[] = {
      {"a screen's data with CRLF lines and comments",
       "; main menu\r\n2 +ibg @icardbacks ; pictures\r\n1 *+smusic\r\n3 10 -12 2.9\r\n1 \"Deal again\"\r\n",
       {"+ibg", "@icardbacks"},
       {"*+smusic"},
       {10, -12, 2},
       {"Deal again"}},
      {"empty lists", "0 0 0 0", {}, {}, {}, {}},
      {"a count written as a word reads as 0 and the word is consumed",
       "lots 1 +sclick 0 0",
       {},
       {"+sclick"},
       {},
       {}},
      {"quotes keep blanks and ';'",
       "1 \"my cards; big.png\" 0 0 1 \"a ; b\"",
       {"my cards; big.png"},
       {},
       {},
       {"a ; b"}},
      {"';' outside quotes hides the rest of its line", "2 +a ; +b\r+c 0 0 0", {"+a", "+c"}, {}, {}, {}},
      {"a number where a name is expected is its text, a whole one with its point",
       "1 12 0 0 2 2.5 -7",
       {"12."},
       {},
       {},
       {"2.5", "-7."}},
      {"a word where an integer is expected reads as 0", "0 0 3 1 x 3 0", {}, {}, {1, 0, 3}, {}},
      {"text after the fourth list is ignored", "0 0 1 7 1 end 5 +more stuff", {}, {}, {7}, {"end"}},
      {"a negative count reads as an empty list", "-3 +a 0 0", {}, {}, {}, {}},
      {"the text ends inside a list: the rest read as blanks", "3 +a +b", {"+a", "+b", ""}, {}, {}, {}},
      {"the text ends before the integers", "0 0 4 1", {}, {}, {1, 0, 0, 0}, {}},
      {"nothing at all", "", {}, {}, {}, {}},
      {"a decimal count is truncated", "1.9 +a 0 0 0", {"+a"}, {}, {}, {}},
  };
  for (const Case& c : kCases) {
    Lists lists;
    lists.read(c.text);
    EXPECT_EQ(Lists::texts(lists.images), c.images) << c.name;
    EXPECT_EQ(Lists::texts(lists.sounds), c.sounds) << c.name;
    EXPECT_EQ(Lists::ints(lists.integers), c.ints) << c.name;
    EXPECT_EQ(Lists::texts(lists.strings), c.strings) << c.name;
  }
}

TEST(LayoutData, NumbersAreHeldToTheIntRangeBeforeConversion) {
  const double inf = std::numeric_limits<double>::infinity();
  struct Case {
    double value;
    int expected;
  };
  // Converting a double outside the int range is undefined in C++, so the value has to be limited
  // while it is still a double. Fractions are cut toward zero (-2.9 gives -2), and NaN, which no
  // range comparison would catch, becomes 0.
  const Case kCases[] = {
      {2.9, 2},
      {-2.9, -2},
      {0.0, 0},
      {-0.0, 0},
      {2147483647.0, INT_MAX},
      {2147483648.5, INT_MAX},
      {1e300, INT_MAX},
      {inf, INT_MAX},
      {-2147483648.0, INT_MIN},
      {-1e300, INT_MIN},
      {-inf, INT_MIN},
      {std::nan(""), 0},
  };
  for (const Case& c : kCases) EXPECT_EQ(LayoutData::toInt(c.value), c.expected) << c.value;

  // From the text: 400 digits make the tokenizer's value infinite.
  Lists lists;
  // The third number is finite but still above INT_MAX, so the limit is also reached without an
  // infinity. The closing 0 is the string count.
  lists.read("0 0 3 " + std::string(400, '9') + " -" + std::string(400, '9') + " 99999999999 0");
  EXPECT_EQ(Lists::ints(lists.integers), (std::vector<int>{INT_MAX, INT_MIN, INT_MAX}));
}

TEST(LayoutData, HugeCountsCostNoMoreThanTheTextHolds) {
  Lists lists;
  // The count is held to kMaxItems; the two names fill the first slots and the others become blank
  // strings.
  lists.read(std::string(400, '9') + " +a +b");
  EXPECT_EQ(lists.images.length, LayoutData::kMaxItems);
  EXPECT_STREQ(lists.images.at(1)->c_str(), "+b");
  EXPECT_STREQ(lists.images.at(LayoutData::kMaxItems - 1)->c_str(), "");
  EXPECT_EQ(lists.sounds.length, 0) << "the text ended in the first list";

  // Items past the limit are still consumed, so the next list starts where it should.
  std::string text = std::to_string(LayoutData::kMaxItems + 2);
  // Two names more than the limit are written. If they were left unread, the first would be taken
  // as the sound count, read as 0, and "+sclick" would never reach the sound list.
  for (int i = 0; i < LayoutData::kMaxItems + 2; ++i) text += " +i" + std::to_string(i);
  Lists big;
  big.read(text + " 1 +sclick 0 0");
  EXPECT_EQ(big.images.length, LayoutData::kMaxItems);
  EXPECT_EQ(Lists::texts(big.sounds), Texts{"+sclick"});
}

TEST(LayoutData, RereadingReplacesOnlyTheListsReached) {
  Lists lists;
  lists.read("1 +old 1 +sold 1 5 1 old");
  // After "+b" the text is used up, so the sound count reads as 0 and the earlier "+sold" goes.
  lists.read("2 +a +b");  // ends in the first list
  EXPECT_EQ(Lists::texts(lists.images), (Texts{"+a", "+b"}));
  EXPECT_EQ(lists.sounds.length, 0) << "its count was read (as the end: 0)";
}

namespace {

// A stream that fails after a number of bytes, as a file read error does.
class FailingStream : public lang::InputStream {
 public:
  FailingStream(std::string text, int failAt) : m_text(std::move(text)), m_failAt(failAt) {}
  // Bytes are fetched through the single-byte read, so the error also comes out of a block read
  // that crosses the failing position.
  int read(lang::byte* buffer, int offset, int length) override {
    int n = 0;
    while (n < length) {
      const int c = read();
      if (c < 0) break;
      buffer[offset + n++] = static_cast<lang::byte>(c);
    }
    return n;
  }
  int read() override {
    // The failing position is checked before the end of the text, so the error wins where both
    // fall together.
    if (m_pos >= m_failAt) throw new lang::Exception("File error");
    // Going through unsigned char keeps a byte of 0xFF from looking like the -1 that marks the
    // end.
    return m_pos < static_cast<int>(m_text.size()) ? static_cast<unsigned char>(m_text[m_pos++]) : -1;
  }
  void close() override {}
  void reset() override { m_pos = 0; }
  int skip(int) override { return 0; }

 private:
  std::string m_text;
  int m_failAt;
  int m_pos = 0;
};

}  // namespace

TEST(LayoutData, AReadErrorKeepsWhatWasReadBefore) {
  Lists lists;
  // The first reading fills the integers and strings, so a list left alone can be told from one
  // that was emptied.
  lists.read("0 0 1 5 1 kept");
  const std::string text = "2 +a +b 2 +s1 +s2 0 0";
  // The stream fails at the "+" of "+s2", after the sound count 2 and the whole of "+s1" have been
  // delivered.
  auto stream = lang::make<FailingStream>(text, static_cast<int>(text.find("+s2")));
  Ref<lang::StreamTokenizer> tok = LayoutData::makeTokenizer(stream.get());
  bool thrown = false;
  try {
    LayoutData::read(tok.get(), &lists.images, &lists.sounds, &lists.integers, &lists.strings);
  } catch (lang::Exception* e) {
    thrown = true;
    EXPECT_STREQ(e->message.c_str(), "File error");
    // The exception is thrown as a pointer; its message is read before it is handed over here.
    lang::caught(e);
  }
  EXPECT_TRUE(thrown);
  // The list was already sized to 2 when the error came, so its second slot is null and not blank.
  EXPECT_EQ(Lists::texts(lists.images), (Texts{"+a", "+b"}));
  EXPECT_EQ(Lists::texts(lists.sounds), (Texts{"+s1", "<null>"}))
      << "the list being read keeps its first item";
  EXPECT_EQ(Lists::ints(lists.integers), std::vector<int>{5}) << "not reached";
  EXPECT_EQ(Lists::texts(lists.strings), Texts{"kept"}) << "not reached";
}
