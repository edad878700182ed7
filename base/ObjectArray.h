#pragma once
#include "base/Object.h"

namespace lang {

// A fixed-size array of plain pointers: it never adds or releases references, whoever
// puts an object in decides who releases it. data and length are read directly;
// element access has no bound test.
class ObjectArray : public Object {
 public:
  ObjectArray() = default;
  explicit ObjectArray(int n);
  ObjectArray(const ObjectArray& other);
  ObjectArray& operator=(const ObjectArray& other);
  ~ObjectArray() override;

  // Reallocates to n pointers keeping the first min(length, n), the rest null. Dropped
  // pointers are not released. A negative n fails the check "nSize >= 0" and changes nothing.
  void setSize(int nSize);

  Object*& operator[](int i) { return data[i]; }
  Object* operator[](int i) const { return data[i]; }

  bool instanceOf(const char* className) const override;
  static const char* className() { return "ObjectArray"; }

  Object** data = nullptr;  // null when empty
  int length = 0;
};

// The typed forms (StringArray, SpriteArray, ImageArray) add no fields, only typed
// access and their own class name:
//   class SpriteArray : public TypedObjectArray<SpriteArray, Sprite> {
//    public:
//     using TypedObjectArray::TypedObjectArray;
//     static const char* className() { return "SpriteArray"; }
//   };
template <class Self, class T>
class TypedObjectArray : public ObjectArray {
 public:
  TypedObjectArray() = default;
  explicit TypedObjectArray(int n) : ObjectArray(n) {}

  T* at(int i) const { return static_cast<T*>(data[i]); }
  void set(int i, T* obj) { data[i] = obj; }

  bool instanceOf(const char* className) const override {
    return classNameIs(className, Self::className()) || ObjectArray::instanceOf(className);
  }
};

}  // namespace lang
