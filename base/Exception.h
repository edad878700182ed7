#pragma once
#include "base/Object.h"
#include "base/Ref.h"
#include "base/String.h"

namespace lang {

// The library's one exception, thrown as a pointer to a new instance:
//   throw new Exception("Index out of range");
// A handler catches it (as Exception*, Object* or ObjectI*) and releases it;
// `Ref<Exception> held = caught(e);` does the release at the end of the handler.
class Exception : public Object {
 public:
  explicit Exception(const String& text) : message(text) {}
  explicit Exception(const char* text) : message(text) {}

  String toString() const override;
  bool instanceOf(const char* className) const override;
  static const char* className() { return "Exception"; }

  String message;
};

// Takes over the reference of a caught exception.
inline Ref<Exception> caught(Exception* e) { return Ref<Exception>::adopt(e); }

}  // namespace lang
