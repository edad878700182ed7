#pragma once
#include "base/Object.h"
#include "base/String.h"

namespace lang {

// Anything a Thread can run. A Runnable is always part of an Object: its
// reference count and monitor are that Object's, so it has no destructor of its
// own and is released through the shared operations.
class Runnable : public ObjectI {
 public:
  static const char* className() { return "Runnable"; }

  virtual bool instanceOf(const char* name) const;
  virtual void run() = 0;

 protected:
  ~Runnable() override = default;
};

// An object that is also a Runnable: the Runnable side forwards every shared
// operation to the Base side, so both are one object with one count and one
// monitor. Base is Object or a class derived from it.
template <class Base>
class ObjectRunnable : public Base, public Runnable {
 public:
  using Base::Base;

  int addRef() override { return Base::addRef(); }
  void release() override { Base::release(); }
  void sync() override { Base::sync(); }
  void unsync() override { Base::unsync(); }
  int hashCode() const override { return Base::hashCode(); }
  bool equals(Object* other) const override { return Base::equals(other); }
  String toString() const override { return Base::toString(); }
  void wait(int milliseconds) override { Base::wait(milliseconds); }
  void wait() override { Base::wait(); }
  void notify() override { Base::notify(); }
  void notifyAll() override { Base::notifyAll(); }
  bool instanceOf(const char* name) const override {
    return Base::instanceOf(name) || Runnable::instanceOf(name);
  }

 protected:
  ~ObjectRunnable() override = default;
};

}  // namespace lang
