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

// Picture `index` of a layout's list, or null when the list is missing or too short, so a
// screen's set-up survives short layout data.
inline Image* imageOrNull(ImageArray* images, int index) {
  return images != nullptr && index >= 0 && index < images->length ? images->at(index) : nullptr;
}

}  // namespace lang
