#pragma once
#include "base/Image.h"
#include "base/ObjectArray.h"

namespace lang {

// An ObjectArray of Images (the pictures a screen's loader hands to its set-up).
class ImageArray : public TypedObjectArray<ImageArray, Image> {
 public:
  using TypedObjectArray::TypedObjectArray;
  static const char* className() { return "ImageArray"; }
};

}  // namespace lang
