#pragma once
#include <cstdint>

#include "base/Object.h"

namespace lang {

// A 32-bit colour, 0xAARRGGBB.
class Color : public Object {
 public:
  static const char* className() { return "Color"; }
  static const Color black;
  static const Color white;
  static const Color yellow;

  Color() = default;                                                            // transparent black
  explicit Color(int rgb) : value(static_cast<uint32_t>(rgb) | 0xFF000000u) {}  // always opaque
  Color(int r, int g, int b)
      : value(0xFF000000u | (static_cast<uint32_t>(r & 0xFF) << 16) | (static_cast<uint32_t>(g & 0xFF) << 8) |
              static_cast<uint32_t>(b & 0xFF)) {}
  // A copy is a new object: only the value travels, never the monitor or the count.
  Color(const Color& o) : Object(), value(o.value) {}
  Color& operator=(const Color& o) {
    value = o.value;
    return *this;
  }

  int getRed() const { return (value >> 16) & 0xFF; }
  int getGreen() const { return (value >> 8) & 0xFF; }
  int getBlue() const { return value & 0xFF; }
  int getAlpha() const { return value >> 24; }
  // The window system's 0x00BBGGRR colour reference: red and blue exchanged, alpha dropped.
  uint32_t toColorRef() const {
    return ((value & 0xFFu) << 16) | (value & 0xFF00u) | ((value >> 16) & 0xFFu);
  }

  bool equals(Object* other) const override;
  bool instanceOf(const char* name) const override;

  uint32_t value = 0;
};

}  // namespace lang
