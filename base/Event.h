#pragma once
#include <cstdint>

#include "base/Object.h"
#include "base/Ref.h"

namespace lang {

// One input or action: what happened, where, and about whom.
class Event : public Object {
 public:
  static const char* className() { return "Event"; }

  static constexpr int MOUSE_DOWN = 1;
  static constexpr int MOUSE_MOVE = 2;
  static constexpr int MOUSE_UP = 3;
  static constexpr int MOUSE_DRAG = 4;
  static constexpr int KEY_PRESS = 5;
  static constexpr int KEY_RELEASE = 6;
  static constexpr int ACTION = 7;

  static constexpr int RIGHT_MASK = 1;
  static constexpr int SHIFT_MASK = 2;

  // Takes a reference to each non-null object; x, y and when are set by the maker.
  Event(Object* target, int id, Object* arg) : id(id), arg(arg), target(target) {}

  Object* getArg() const { return arg.get(); }
  Object* getTarget() const { return target.get(); }
  bool instanceOf(const char* name) const override;

  int id;
  int x = 0;
  int y = 0;
  int modifiers = 0;
  int key = 0;
  int clickCount = 0;
  uint32_t when = 0;
  Ref<Object> arg;
  Ref<Object> target;
};

}  // namespace lang
