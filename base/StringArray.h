#pragma once
#include "base/ObjectArray.h"
#include "base/String.h"

namespace lang {

// An ObjectArray of Strings (names read from layout data, the music list).
class StringArray : public TypedObjectArray<StringArray, String> {
 public:
  using TypedObjectArray::TypedObjectArray;
  static const char* className() { return "StringArray"; }
};

// Sorts elements 0 .. length-1, which must be Strings, by compareIgnoreCase (ascending;
// equal texts in no particular order).
void sortStrings(ObjectArray* strings);
void quickSortStrings(ObjectArray* strings, int low, int high);
void swapElements(ObjectArray* strings, int a, int b);

}  // namespace lang
