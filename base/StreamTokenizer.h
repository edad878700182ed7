#pragma once
#include <cstddef>

#include "base/InputStream.h"
#include "base/Ref.h"
#include "base/String.h"

namespace lang {

// Splits a byte stream into words, numbers and quoted strings. The layout data readers
// set it up alike: end of line not significant, ';' comments, '"' quotes, numbers
// parsed. A comment runs to the next CR (LF is white space), as the data files expect.
class StreamTokenizer : public Object {
 public:
  enum CharType : unsigned char {
    CT_WORD = 0,
    CT_WHITESPACE = 1,
    CT_NUMBER = 2,
    CT_COMMENT = 3,
    CT_EOL = 5,
    CT_QUOTE = 6,
  };
  static constexpr int TT_EOF = -1;     // end of input
  static constexpr int TT_EOL = -2;     // end of line
  static constexpr int TT_NUMBER = -3;  // value in nval
  static constexpr int TT_WORD = -4;    // text in sval, also for quoted strings
  // A word or quoted string keeps at most this many bytes (the rest is read and dropped):
  // far beyond any name or text of the data, and a file of one endless word can't exhaust
  // memory.
  static constexpr size_t kMaxText = 4096;

  // Holds a reference to stream. Every character is a word character except 0-32
  // (white space) and CR (end of line).
  explicit StreamTokenizer(InputStream* stream);

  void whitespaceChars(int low, int high);
  void commentChar(char c);
  void quoteChar(char c);
  // Digits, '-' and '.' become number characters.
  void parseNumbers();
  void eolIsSignificant(bool flag);

  // Reads the next token into ttype (and sval or nval) and returns ttype.
  int nextToken();

  String toString() const override;
  bool instanceOf(const char* className) const override;
  static const char* className() { return "StreamTokenizer"; }

  int lineno = 1;
  String sval;
  double nval = 0;
  int ttype = 0;  // nothing read yet

 private:
  static constexpr int kNone = -2;  // no look-ahead yet (-1 is the end of input)

  int readChar();
  int classOf(int c) const { return m_ctype[static_cast<unsigned char>(c)]; }
  void skipComment();

  bool m_eolIsSignificant = false;
  unsigned char m_ctype[256];
  int m_peek = kNone;
  Ref<InputStream> m_stream;
};

}  // namespace lang
