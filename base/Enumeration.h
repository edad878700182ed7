#pragma once
#include <vector>

#include "base/Object.h"

namespace lang {

// Steps through a set of objects.
class Enumeration : public Object {
 public:
  virtual bool hasMoreElements() = 0;
  // The next object, without adding a reference.
  virtual Object* nextElement() = 0;

  bool instanceOf(const char* className) const override;
  static const char* className() { return "Enumeration"; }
};

// A snapshot that holds its own reference to each element, so later changes of the
// source do not reach it.
class ArrayEnumeration : public Enumeration {
 public:
  explicit ArrayEnumeration(std::vector<Object*> elements);
  ~ArrayEnumeration() override;
  ArrayEnumeration(const ArrayEnumeration&) = delete;
  ArrayEnumeration& operator=(const ArrayEnumeration&) = delete;

  bool hasMoreElements() override;
  // Null once every element was handed out.
  Object* nextElement() override;

  bool instanceOf(const char* className) const override;
  static const char* className() { return "ArrayEnumeration"; }

 private:
  std::vector<Object*> m_elements;
  int m_index = 0;
};

}  // namespace lang
