/*
 * Runs the tokenizer over texts held in memory and compares the tokens with expected lists. A
 * helper owns the text, the stream over it and the tokenizer, and turns the tokens into short
 * strings, so a whole input can be checked in one comparison. Tests that care about number values,
 * line counts or the settings work on the tokenizer directly. The settings must be in place before
 * the first token is read, since they decide how the characters are split.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/ByteArrayInputStream.h"
#include "base/Exception.h"
#include "base/StreamTokenizer.h"

using lang::Ref;
using lang::StreamTokenizer;

namespace {

// A tokenizer over a copy of text, set up as the layout data readers do.
struct Tokens {
  explicit Tokens(std::string text, bool layout = true) : bytes(std::move(text)) {
    // The length is passed along, so a NUL inside the text counts as a byte of input and does not
    // end it.
    stream = lang::make<lang::ByteArrayInputStream>(reinterpret_cast<const lang::byte*>(bytes.data()),
                                                    static_cast<int>(bytes.size()));
    tok = lang::make<StreamTokenizer>(stream.get());
    // Without layout the tokenizer keeps its default settings, which lets a test see those or
    // apply its own.
    if (layout) {
      tok->eolIsSignificant(false);
      tok->commentChar(';');
      tok->quoteChar('"');
      tok->parseNumbers();
    }
  }
  // Every token up to the end as "W:text", "N:value" or "EOL".
  std::vector<std::string> all() {
    std::vector<std::string> out;
    // The limit of 1000 calls ends the loop even if the end of input were never reported.
    for (int guard = 0; guard < 1000; ++guard) {
      const int t = tok->nextToken();
      if (t == StreamTokenizer::TT_EOF) break;
      if (t == StreamTokenizer::TT_WORD) out.push_back(std::string("W:") + tok->sval.c_str());
      // Numbers are listed by their text and not by nval, so a whole number appears with its
      // point, as in "N:3.".
      if (t == StreamTokenizer::TT_NUMBER) out.push_back(std::string("N:") + tok->toString().c_str());
      if (t == StreamTokenizer::TT_EOL) out.push_back("EOL");
    }
    return out;
  }
  // Members are destroyed in reverse order, so declaring the text first keeps it until the
  // tokenizer and the stream have gone.
  std::string bytes;
  Ref<lang::ByteArrayInputStream> stream;
  Ref<StreamTokenizer> tok;
};

using List = std::vector<std::string>;

}  // namespace

TEST(StreamTokenizer, LayoutDataTokens) {
  struct Case {
    const char* name;
    std::string text;
    List tokens;
  };
  // Some results are surprising. In "5-3" the sign applies to the whole number and the digits run
  // on, giving -53; in "1.2.3" the digits 123 keep only the last point, giving 12.3. A comment
  // ends at CR and not at LF, so the 2 and 3 in "1 ; a\n2\n3\r4" vanish with it. The text with a
  // NUL needs its length of 9, or the string would stop there. Of 5000 letters the first 4096 are
  // kept and the other 904 are dropped, without starting a second word.
  const Case kCases[] = {
      {"mixed line", "3 +ibg ; comment\r\n-12.5 \"two words\"", {"N:3.", "W:+ibg", "N:-12.5", "W:two words"}},
      {"word keeps digits, '-' and '.'", "abc-1.5 x9", {"W:abc-1.5", "W:x9"}},
      {"'-' anywhere negates", "5-3 1-2", {"N:-53.", "N:-12."}},
      {"last point wins", "1.2.3", {"N:12.3"}},
      {"lone signs", "- .", {"N:-0.", "N:0."}},
      {"comment runs over LF up to CR", "1 ; a\n2\n3\r4", {"N:1.", "N:4."}},
      {"comment to the end", "7;;\n8", {"N:7."}},
      {"comment right after a token", "+sclick;x\r9", {"W:+sclick", "N:9."}},
      {"quote may hold ';' and blanks", "\"a ; b\" c", {"W:a ; b", "W:c"}},
      {"unclosed quote runs to the end", "\"open ended", {"W:open ended"}},
      {"quote ends a word", "ab\"cd\"ef", {"W:ab", "W:cd", "W:ef"}},
      {"empty quote", "\"\" 1", {"W:", "N:1."}},
      {"number ends at a letter", "12ab", {"N:12.", "W:ab"}},
      {"high bytes are word characters", "\xFF\x80z \xE9", {"W:\xFF\x80z", "W:\xE9"}},
      {"control characters are blanks", "\t1\x01\x7F", {"N:1.", "W:\x7F"}},
      {"a NUL inside a quote adds nothing", std::string("\"ab\0cd\" e", 9), {"W:abcd", "W:e"}},
      {"a word is kept up to its limit", std::string(5000, 'w') + " 2", {"W:" + std::string(4096, 'w'), "N:2."}},
      {"an endless quote too", "\"" + std::string(9000, 'q'), {"W:" + std::string(4096, 'q')}},
      {"nothing", "", {}},
      {"only blanks and comments", " \r\n ;x\r ", {}},
  };
  for (const Case& c : kCases) EXPECT_EQ(Tokens(c.text).all(), c.tokens) << c.name;
}

TEST(StreamTokenizer, NumbersAndTheirText) {
  Tokens t("2.9 -0.25 007 1e5");
  ASSERT_EQ(t.tok->nextToken(), StreamTokenizer::TT_NUMBER);
  EXPECT_DOUBLE_EQ(t.tok->nval, 2.9);
  t.tok->nextToken();
  EXPECT_DOUBLE_EQ(t.tok->nval, -0.25);
  t.tok->nextToken();
  EXPECT_DOUBLE_EQ(t.tok->nval, 7);
  // The text comes from the value and not from the input, so the leading zeros of 007 are gone.
  EXPECT_STREQ(t.tok->toString().c_str(), "7.") << "a whole number keeps its point";
  EXPECT_EQ(t.tok->nextToken(), StreamTokenizer::TT_NUMBER);  // 1, then the word e5
  EXPECT_EQ(t.tok->nextToken(), StreamTokenizer::TT_WORD);
  EXPECT_STREQ(t.tok->toString().c_str(), "e5");
  EXPECT_EQ(t.tok->nextToken(), StreamTokenizer::TT_EOF);
  EXPECT_STREQ(t.tok->toString().c_str(), "EOF");
}

TEST(StreamTokenizer, EndOfInputRepeatsAndLinesStayUncounted) {
  Tokens t("a\r\nb\r\n");
  EXPECT_EQ(t.all(), (List{"W:a", "W:b"}));
  // Line ends are plain blanks here, so two of them leave the line number at its start of 1.
  EXPECT_EQ(t.tok->lineno, 1);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(t.tok->nextToken(), StreamTokenizer::TT_EOF);
}

TEST(StreamTokenizer, SignificantEndOfLineCountsLines) {
  Tokens t("a\r\nb ; note\r\rc", true);
  t.tok->eolIsSignificant(true);
  // CR LF gives one EOL. The CR that closes the comment is an EOL too, and the one after it is
  // another, so three line ends take lineno from 1 to 4.
  EXPECT_EQ(t.all(), (List{"W:a", "EOL", "W:b", "EOL", "EOL", "W:c"}));
  EXPECT_EQ(t.tok->lineno, 4);
  EXPECT_STREQ(t.tok->toString().c_str(), "EOF");
}

TEST(StreamTokenizer, DefaultSetUpAndReconfiguring) {
  Tokens plain("12 \"q\" ;c", false);  // no numbers, quotes or comments yet
  EXPECT_EQ(plain.all(), (List{"W:12", "W:\"q\"", "W:;c"}));
  Tokens custom("a,b|c d", false);
  custom.tok->whitespaceChars(',', ',');
  custom.tok->quoteChar('|');
  // The comma now separates like a blank. The bar ends the word b and opens a quote that runs to
  // the end of the text, which is why the blank in "c d" survives.
  EXPECT_EQ(custom.all(), (List{"W:a", "W:b", "W:c d"}));
  Tokens blank("a\xFF b", false);
  blank.tok->whitespaceChars(-5, 300);  // clamped to the byte range
  // With the whole byte range turned into blanks, even letters are skipped and no token is left.
  EXPECT_EQ(blank.all(), (List{}));
  Tokens other("'x\" y", true);
  other.tok->quoteChar('\'');
  EXPECT_EQ(other.all(), (List{"W:x", "W:y"}));  // closed by any quote character
}

TEST(StreamTokenizer, ReadsAWholeLayoutText) {
  const std::string text =
      "; main menu\r\n"
      "2 ; images\r\n"
      "+ibg \"@icard backs\"\r\n"
      "1 +sclick\r\n"
      "3 10 -20 2.9\r\n"
      "1 \"Quillbrook; the collection\"\r\n"
      "trailing text is ignored by the reader\r\n";
  Tokens t(text);
  // The tokenizer gives the leading counts no meaning: the 2 before the images is a token like the
  // others, and using it is up to the reader. The semicolon inside the quotes stays in its text,
  // while those outside start comments.
  EXPECT_EQ(t.all(), (List{"N:2.", "W:+ibg", "W:@icard backs", "N:1.", "W:+sclick", "N:3.", "N:10.", "N:-20.",
                           "N:2.9", "N:1.", "W:Quillbrook; the collection", "W:trailing", "W:text", "W:is",
                           "W:ignored", "W:by", "W:the", "W:reader"}));
}

TEST(StreamTokenizer, HoldsItsStream) {
  auto* stream = new lang::ByteArrayInputStream(nullptr, 0);
  {
    Ref<StreamTokenizer> tok = lang::make<StreamTokenizer>(stream);
    // One reference is the test's own from new and one is the tokenizer's. The second goes with
    // the tokenizer, so the test still has to release the first.
    EXPECT_EQ(stream->refCount(), 2);
    EXPECT_TRUE(tok->instanceOf("streamtokenizer"));
  }
  EXPECT_EQ(stream->refCount(), 1);
  stream->release();
  // A tokenizer without a stream behaves as if its input were empty.
  StreamTokenizer none(nullptr);
  EXPECT_EQ(none.nextToken(), StreamTokenizer::TT_EOF);
}
