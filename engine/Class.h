#pragma once
#include "base/Object.h"
#include "base/Ref.h"
#include "base/String.h"

namespace lang {

class Hashtable;

// A class object: a name and a way to make a default instance of the class. Every class
// object registers itself by name in one global table for its lifetime; the table exists
// while at least one class object does.
class Class : public Object {
 public:
  explicit Class(const char* name);
  ~Class() override;
  Class(const Class&) = delete;
  Class& operator=(const Class&) = delete;

  static const char* className() { return "Class"; }
  bool instanceOf(const char* className) const override;

  const String& getName() const { return m_name; }
  virtual Ref<Object> newInstance() const = 0;

  // The newest class object registered under name (names compare exactly), or null.
  static Class* forName(const String& name);

 private:
  String m_name;
};

// The class object of T, made by T's default constructor.
template <class T>
class ClassOf : public Class {
 public:
  using Class::Class;
  Ref<Object> newInstance() const override { return make<T>(); }
};

}  // namespace lang
