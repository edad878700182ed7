#include "base/StringArray.h"

#include "base/SyncLock.h"

namespace lang {
namespace {

// A slot that holds no String sorts as the empty text instead of crashing.
const String& textAt(ObjectArray* strings, int i) {
  static const String kEmpty;
  const String* s = cast<String>(strings->data[i]);
  return s != nullptr ? *s : kEmpty;
}

}  // namespace

void swapElements(ObjectArray* strings, int a, int b) {
  Object* t = strings->data[a];
  strings->data[a] = strings->data[b];
  strings->data[b] = t;
}

void quickSortStrings(ObjectArray* strings, int low, int high) {
  if (high <= low) return;
  // The pivot is the object at the middle, not its slot: swaps may move it.
  const String& pivot = textAt(strings, low + (high - low) / 2);
  int i = low, j = high;
  while (i <= j) {
    while (i < high && textAt(strings, i).compareIgnoreCase(pivot) < 0) ++i;
    while (j > low && textAt(strings, j).compareIgnoreCase(pivot) > 0) --j;
    if (i <= j) {
      swapElements(strings, i, j);
      ++i;
      --j;
    }
  }
  if (low < j) quickSortStrings(strings, low, j);
  if (i < high) quickSortStrings(strings, i, high);
}

void sortStrings(ObjectArray* strings) {
  if (strings == nullptr) return;
  SyncLock lock(strings, true);
  quickSortStrings(strings, 0, strings->length - 1);
}

}  // namespace lang
