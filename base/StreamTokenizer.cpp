/*
 * Turns an input stream into tokens with a table that gives each of the 256 byte values one class.
 * The setup methods overwrite table entries, so the last call for a character decides. nextToken
 * keeps one character of look-ahead in m_peek between calls: it skips separators and comments,
 * then lets the class of the first remaining character choose how the token is read. The result
 * stays in ttype with sval or nval, and toString renders that state.
 */
#include "base/StreamTokenizer.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "base/Exception.h"

namespace lang {

StreamTokenizer::StreamTokenizer(InputStream* stream) : m_stream(stream) {
  std::memset(m_ctype, CT_WORD, sizeof m_ctype);
  whitespaceChars(0, 32);
  // Must follow the white-space range: CR is 13 and would be overwritten by it.
  m_ctype[static_cast<unsigned char>('\r')] = CT_EOL;
}

void StreamTokenizer::whitespaceChars(int low, int high) {
  // Clamped to the table, so an out-of-range bound cannot write past m_ctype.
  low = std::max(low, 0);
  high = std::min(high, 255);
  for (int c = low; c <= high; ++c) m_ctype[c] = CT_WHITESPACE;
}

void StreamTokenizer::commentChar(char c) { m_ctype[static_cast<unsigned char>(c)] = CT_COMMENT; }

void StreamTokenizer::quoteChar(char c) { m_ctype[static_cast<unsigned char>(c)] = CT_QUOTE; }

void StreamTokenizer::parseNumbers() {
  for (int c = '0'; c <= '9'; ++c) m_ctype[c] = CT_NUMBER;
  m_ctype[static_cast<unsigned char>('-')] = CT_NUMBER;
  m_ctype[static_cast<unsigned char>('.')] = CT_NUMBER;
}

void StreamTokenizer::eolIsSignificant(bool flag) { m_eolIsSignificant = flag; }

int StreamTokenizer::readChar() {
  if (!m_stream) return -1;
  const int c = m_stream->read();
  // Bytes come out as 0 to 255, which keeps them apart from -1 (end of input) and kNone.
  return c < 0 ? -1 : (c & 0xFF);
}

void StreamTokenizer::skipComment() {
  // The end of line stays as look-ahead.
  do {
    m_peek = readChar();
  } while (m_peek != -1 && classOf(m_peek) != CT_EOL);
}

int StreamTokenizer::nextToken() {
  if (m_peek == kNone) m_peek = readChar();
  // Separators and comments.
  for (;;) {
    if (m_peek == -1) return ttype = TT_EOF;
    const int type = classOf(m_peek);
    if (type == CT_COMMENT) {
      skipComment();
    } else if (type == CT_WHITESPACE || (type == CT_EOL && !m_eolIsSignificant)) {
      m_peek = readChar();
    } else {
      break;
    }
  }

  // Texts grow a character at a time, as a String's own append of a char does: a NUL adds
  // nothing, and what follows it is kept.
  std::string text;
  auto append = [&text](int c) {
    if (c != 0 && text.size() < kMaxText) text.push_back(static_cast<char>(c));
  };
  switch (classOf(m_peek)) {
    case CT_WORD: {
      append(m_peek);
      for (;;) {
        m_peek = readChar();
        // Digits may continue a word but not begin one: once numbers are parsed, a1 is one word,
        // while 1a is the number 1 and then the word a.
        if (m_peek == -1 || (classOf(m_peek) != CT_WORD && classOf(m_peek) != CT_NUMBER)) break;
        append(m_peek);
      }
      sval = text.c_str();
      return ttype = TT_WORD;
    }
    case CT_NUMBER: {
      // Lenient by design: a '-' anywhere makes it negative and the last '.' is the point,
      // so 1-2 reads -12 and 1.2.3 reads 12.3.
      double value = 0;
      bool negative = false;
      long long digits = 0;
      long long point = -1;
      do {
        if (m_peek == '-') {
          negative = true;
        } else if (m_peek == '.') {
          point = digits;
        } else if (m_peek >= '0' && m_peek <= '9') {
          value = value * 10 + (m_peek - '0');
          ++digits;
        }
        m_peek = readChar();
      } while (m_peek != -1 && classOf(m_peek) == CT_NUMBER);
      if (point >= 0) {
        // 1.25 gathers value 125 with point 1 and digits 3, so two divisions by ten give 1.25.
        for (long long i = point; i < digits; ++i) value /= 10;
      }
      nval = negative ? -value : value;
      return ttype = TT_NUMBER;
    }
    case CT_QUOTE: {
      for (;;) {
        m_peek = readChar();
        if (m_peek == -1) break;
        // Only a quote character ends the text: white space, comment characters and line ends
        // inside it are kept. The end of input also closes it.
        if (classOf(m_peek) == CT_QUOTE) {
          m_peek = readChar();  // the closing quote is consumed
          break;
        }
        append(m_peek);
      }
      sval = text.c_str();
      return ttype = TT_WORD;
    }
    case CT_EOL:
      // Drops the CR without reading on; the next call fetches a new character.
      m_peek = kNone;
      ++lineno;
      return ttype = TT_EOL;
    default:
      throw new Exception("Invalid character type");
  }
}

String StreamTokenizer::toString() const {
  switch (ttype) {
    case TT_WORD:
      return sval;
    case TT_NUMBER:
      return String(nval);
    case TT_EOL:
      return String("EOL");
    case TT_EOF:
      return String("EOF");
    default:
      return String();
  }
}

bool StreamTokenizer::instanceOf(const char* name) const {
  return classNameIs(name, className()) || Object::instanceOf(name);
}

}  // namespace lang
