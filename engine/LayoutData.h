#pragma once
#include "base/InputStream.h"
#include "base/IntArray.h"
#include "base/Ref.h"
#include "base/StreamTokenizer.h"
#include "base/String.h"
#include "base/StringArray.h"

namespace lang {

// The reader of a screen's layout data: four lists in fixed order (image names, sound
// names, integers, strings), each a count and then that many items, in a tokenized text
// with ';' comments and '"' quotes. The lists own their Strings (one reference each).
class LayoutData {
 public:
  // No screen needs more; a larger count (or one gone wild in a damaged file) is cut here
  // so that a single number can never make the reader allocate without limit.
  static constexpr int kMaxItems = 10000;

  // A tokenizer over stream set up as layout data is written: line ends are white space,
  // ';' comments, '"' quotes, numbers parsed.
  static Ref<StreamTokenizer> makeTokenizer(InputStream* stream);

  // Reads the four lists in order. A list is emptied and refilled only once its count has
  // been read, so on an exception the lists not reached keep what they held and the one
  // being read keeps the items read so far. A negative count reads as 0; items missing at
  // the end of the text read as "" and 0.
  static void read(StreamTokenizer* tok, StringArray* imageNames, StringArray* soundNames, IntArray* integers,
                   StringArray* strings);

  // The next token as an integer: a number truncated toward zero and held to the int
  // range (the tokenizer gives any double, infinity included), anything else 0.
  static int readInt(StreamTokenizer* tok);
  // The next token's text: a word or quoted string as it stands, a number as written back
  // by the tokenizer, "" at the end of the text.
  static String readString(StreamTokenizer* tok);

  // A double as an int the way readInt takes it: toward zero, clamped, NaN as 0.
  static int toInt(double value);

  // Releases every String of list and sets its size to n (new entries null).
  static void resetStrings(StringArray* list, int n);

 private:
  static void readStrings(StreamTokenizer* tok, StringArray* list);
  static void readInts(StreamTokenizer* tok, IntArray* list);
  static int readCount(StreamTokenizer* tok, bool* exhausted);
};

}  // namespace lang
