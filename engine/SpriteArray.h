#pragma once
#include "base/ObjectArray.h"
#include "engine/Sprite.h"

namespace lang {

// A screen's sprites in drawing order (index 0 first, so higher indices lie on top); plain
// pointers: whoever puts a sprite in decides who releases it. Null entries are skipped.
class SpriteArray : public TypedObjectArray<SpriteArray, Sprite> {
 public:
  using TypedObjectArray::TypedObjectArray;
  static const char* className() { return "SpriteArray"; }
};

}  // namespace lang
