#pragma once
#include "base/Object.h"

namespace lang {

// The library's text: bytes with a length and a capacity. It may wrap a caller's text
// without copying (capacity 0: never written, never freed) and copies it before the
// first change. Buffer reallocations are serialised by gMutex.
class String : public Object {
 public:
  String() noexcept {}
  String(const String& other);
  String(String&& other) noexcept;
  // A null text gives the empty string. With wrap the text itself is used; it must
  // outlive the String.
  String(const char* text, bool wrap = false);  // NOLINT: texts convert to String
  String(const String& other, int minCapacity);
  // Characters begin .. end - 1 of text.
  String(const char* text, int begin, int end);
  String(char c, int minCapacity);
  explicit String(double value);  // 9 significant digits; a whole number keeps its point: "3."
  explicit String(int value);
  ~String() override;

  const char* c_str() const { return m_buffer != nullptr ? m_buffer : ""; }
  int length() const { return m_length; }
  // Size of the owned buffer (terminator included); 0 when nothing is owned.
  int capacity() const { return m_capacity; }

  static const char* className() { return "String"; }
  bool instanceOf(const char* className) const override;
  String toString() const override;
  int hashCode() const override;
  bool equals(Object* other) const override;
  bool equals(const String& other) const;
  bool equals(const char* text) const;
  // ASCII case-insensitive: negative, 0 or positive.
  int compareIgnoreCase(const String& other) const;
  bool startsWith(const char* prefix) const;
  bool endsWith(const char* suffix) const;
  int lastIndexOf(char c) const;
  // From begin on; begin is clamped into 0..length.
  String substring(int begin) const;
  // Characters begin .. end - 1; both are clamped into 0..length.
  String substring(int begin, int end) const;

  String& operator=(const String& other);
  String& operator=(String&& other) noexcept;
  String& operator=(const char* text);
  String& operator=(char c);
  // Reallocates to n bytes, but never below length + 1.
  void ensureCapacity(int n);
  void append(const String& other);
  void append(const char* text);
  String& operator+=(const String& other);
  String& operator+=(const char* text);
  String& operator+=(int value);
  String& operator+=(char c);
  void setInt(int value);
  // Digits grouped by three with the user's thousands separator: 1,234,567.
  void setNumberWithSeparators(int value);

  // String-table entry id of the resource library (at most 2047 characters); "" when
  // the library cannot be loaded or has no such entry.
  static String loadString(int id);

 private:
  void assign(const char* text, int length);
  void appendText(const char* text, int length);
  void freeOwned();

  char* m_buffer = nullptr;
  int m_capacity = 0;
  int m_length = 0;
};

String operator+(const String& a, const String& b);
String operator+(const String& a, const char* b);
String operator+(const String& a, int n);

}  // namespace lang
