/*
 * Parses layout text into the caller's lists, token by token. Each list reader takes its count,
 * sizes the list and then fills it, and the tokenizer's position is all that ties one list to the
 * next. A count that is too small therefore leaves an item behind to be read as the next list's
 * count.
 */
#include "engine/LayoutData.h"

#include <cmath>
#include <limits>

namespace lang {

Ref<StreamTokenizer> LayoutData::makeTokenizer(InputStream* stream) {
  Ref<StreamTokenizer> tok = make<StreamTokenizer>(stream);
  tok->eolIsSignificant(false);
  tok->commentChar(';');
  tok->quoteChar('"');
  tok->parseNumbers();
  return tok;
}

int LayoutData::toInt(double value) {
  if (std::isnan(value)) return 0;
  // Compare before converting: a double outside the int range makes the conversion undefined.
  if (value >= static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
  if (value <= static_cast<double>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
  return static_cast<int>(value);  // truncates toward zero
}

int LayoutData::readInt(StreamTokenizer* tok) {
  return tok->nextToken() == StreamTokenizer::TT_NUMBER ? toInt(tok->nval) : 0;
}

String LayoutData::readString(StreamTokenizer* tok) {
  switch (tok->nextToken()) {
    case StreamTokenizer::TT_WORD:
      return tok->sval;
    case StreamTokenizer::TT_NUMBER:
      return tok->toString();
    default:
      return String();
  }
}

void LayoutData::resetStrings(StringArray* list, int n) {
  for (int i = 0; i < list->length; ++i) {
    safeRelease(list->data[i]);
    list->data[i] = nullptr;
  }
  list->setSize(n);
}

int LayoutData::readCount(StreamTokenizer* tok, bool* exhausted) {
  const int count = readInt(tok);
  *exhausted = tok->ttype == StreamTokenizer::TT_EOF;
  return count < 0 ? 0 : count;
}

void LayoutData::readStrings(StreamTokenizer* tok, StringArray* list) {
  bool exhausted = false;
  const int count = readCount(tok, &exhausted);
  // Only storage is capped: with a count of 10002 the last two items are still read and dropped,
  // so the next list starts at its own count.
  const int kept = count < kMaxItems ? count : kMaxItems;
  resetStrings(list, kept);
  Ref<String> blank;  // one shared "" for every item past the end of the text
  for (int i = 0; i < count; ++i) {
    if (!exhausted) {
      String text = readString(tok);
      exhausted = tok->ttype == StreamTokenizer::TT_EOF;
      // The read that meets the end yields no item, so the same i falls through to the blank: with
      // count 3 and one item left, entries 1 and 2 become "".
      if (!exhausted) {
        if (i < kept) list->data[i] = new String(text);
        continue;
      }
    }
    if (i >= kept) break;  // nothing more to read or to keep
    if (!blank) blank = make<String>();
    // resetStrings releases entry by entry, so every slot sharing the blank needs its own
    // reference.
    blank->addRef();
    list->data[i] = blank.get();
  }
}

void LayoutData::readInts(StreamTokenizer* tok, IntArray* list) {
  bool exhausted = false;
  const int count = readCount(tok, &exhausted);
  const int kept = count < kMaxItems ? count : kMaxItems;
  // The loop never writes entries past the end of the text, so values from an earlier read must be
  // dropped first.
  list->setSize(0);
  list->setSize(kept);
  for (int i = 0; i < count && !exhausted; ++i) {
    const int value = readInt(tok);
    exhausted = tok->ttype == StreamTokenizer::TT_EOF;
    if (i < kept) list->data[i] = value;
  }
}

void LayoutData::read(StreamTokenizer* tok, StringArray* imageNames, StringArray* soundNames,
                      IntArray* integers, StringArray* strings) {
  readStrings(tok, imageNames);
  readStrings(tok, soundNames);
  readInts(tok, integers);
  readStrings(tok, strings);
}

}  // namespace lang
