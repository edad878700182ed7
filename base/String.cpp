/*
 * Implements a byte string that owns or borrows its buffer, told apart by m_capacity: above 0 the
 * buffer is freed here, at 0 it is a caller's text or null. Assignments from text meet in assign
 * and appends in appendText; both write into the present buffer only if it is owned and large
 * enough, and otherwise move to a fresh one. c_str() gives "" for a null buffer, so code that
 * reads through it needs no special case for the empty string.
 */
#include "base/String.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "base/ResourceLibrary.h"
#include "base/SyncLock.h"
#include "platform/Locale.h"

namespace lang {
namespace {

int textLength(const char* text) { return text != nullptr ? static_cast<int>(std::strlen(text)) : 0; }

// Only A to Z change, whatever the locale; bytes above 127 pass through.
char lowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace

String::String(const String& other) : Object() {
  m_length = other.m_length;
  // The copy owns its buffer even if other only wraps a text, so it may outlive that text.
  m_capacity = m_length + 1;
  m_buffer = new char[m_capacity];
  std::memcpy(m_buffer, other.c_str(), static_cast<size_t>(m_length) + 1);
}

// Takes over pointer and capacity together, so a wrapped text stays wrapped; other is left empty
// and frees nothing.
String::String(String&& other) noexcept
    : Object(), m_buffer(other.m_buffer), m_capacity(other.m_capacity), m_length(other.m_length) {
  other.m_buffer = nullptr;
  other.m_capacity = 0;
  other.m_length = 0;
}

String::String(const char* text, bool wrap) {
  if (text == nullptr) return;
  m_length = textLength(text);
  if (wrap) {
    m_buffer = const_cast<char*>(text);  // never written: capacity 0 marks it foreign
    return;
  }
  m_capacity = m_length + 1;
  m_buffer = new char[m_capacity];
  std::memcpy(m_buffer, text, static_cast<size_t>(m_capacity));
}

String::String(const String& other, int minCapacity) : Object() {
  m_length = other.m_length;
  m_capacity = std::max(m_length + 1, minCapacity);
  m_buffer = new char[m_capacity];
  std::memcpy(m_buffer, other.c_str(), static_cast<size_t>(m_length) + 1);
}

String::String(const char* text, int begin, int end) {
  if (text == nullptr) return;
  // begin and end are not checked against the text: the caller must keep them inside it, as
  // substring does by clamping. A reversed range gives the empty string.
  m_length = std::max(0, end - begin);
  m_capacity = m_length + 1;
  m_buffer = new char[m_capacity];
  if (m_length > 0) std::memcpy(m_buffer, text + begin, static_cast<size_t>(m_length));
  m_buffer[m_length] = '\0';
}

String::String(char c, int minCapacity) {
  m_capacity = std::max(2, minCapacity);
  m_buffer = new char[m_capacity];
  m_buffer[0] = c;
  m_buffer[1] = '\0';
  // A NUL gives an empty string that still owns its buffer.
  m_length = c != '\0' ? 1 : 0;
}

String::String(double value) {
  // The runtime's conversion: 9 significant digits, trailing zeros of the fraction dropped but
  // the point kept, so a whole number reads "3." (and 1e10 "1.e+10").
  char text[64];
  // The # flag keeps the point and the zeros: 2.5 prints as 2.50000000 and is cut to 2.5 below.
  std::snprintf(text, sizeof text, "%#.9g", value);
  char* end = std::strchr(text, 'e');
  if (end == nullptr) end = text + std::strlen(text);
  if (const char* point = std::strchr(text, '.'); point != nullptr && point < end) {
    char* last = end;
    while (last > point + 1 && last[-1] == '0') --last;
    // Pulls the exponent, or just the terminator, up against the last character kept:
    // 1.00000000e+10 becomes 1.e+10.
    std::memmove(last, end, std::strlen(end) + 1);
  }
  *this = text;
}

String::String(int value) { setInt(value); }

String::~String() { freeOwned(); }

// Leaves m_length alone: ensureCapacity still needs it, and the assignments set a new one.
void String::freeOwned() {
  if (m_capacity > 0) delete[] m_buffer;
  m_buffer = nullptr;
  m_capacity = 0;
}

bool String::instanceOf(const char* name) const {
  return classNameIs(name, className()) || Object::instanceOf(name);
}

String String::toString() const { return *this; }

int String::hashCode() const {
  // OR, not XOR, and the shift starts over after 24: the table's hash as it has always been.
  uint32_t h = 0;
  int shift = 0;
  for (int i = 0; i < m_length; ++i) {
    // Sign-extended, so a byte from 128 up also sets the bits above its own.
    const auto c = static_cast<int32_t>(static_cast<signed char>(m_buffer[i]));
    h |= static_cast<uint32_t>(c) << shift;
    shift += 8;
    // The fifth byte falls on the first again, so abcda hashes like abcd.
    if (shift > 24) shift = 0;
  }
  return static_cast<int>(h);
}

bool String::equals(Object* other) const {
  const String* s = cast<String>(other);
  return s != nullptr && equals(*s);
}

bool String::equals(const String& other) const { return std::strcmp(c_str(), other.c_str()) == 0; }

bool String::equals(const char* text) const { return std::strcmp(c_str(), text != nullptr ? text : "") == 0; }

int String::compareIgnoreCase(const String& other) const {
  const char* a = c_str();
  const char* b = other.c_str();
  for (;; ++a, ++b) {
    const int ca = static_cast<unsigned char>(lowerAscii(*a));
    const int cb = static_cast<unsigned char>(lowerAscii(*b));
    // Stops at the first difference or at the shared terminator. A text that begins the other
    // sorts first: ab against abc gives 0 - 99 = -99.
    if (ca != cb || ca == 0) return ca - cb;
  }
}

bool String::startsWith(const char* prefix) const {
  const int n = textLength(prefix);
  // The length is tested first, so memcmp does not read past the end of a shorter text.
  return n <= m_length && std::memcmp(c_str(), prefix, static_cast<size_t>(n)) == 0;
}

bool String::endsWith(const char* suffix) const {
  const int n = textLength(suffix);
  return n <= m_length && std::memcmp(c_str() + (m_length - n), suffix, static_cast<size_t>(n)) == 0;
}

int String::lastIndexOf(char c) const {
  for (int i = m_length - 1; i >= 0; --i) {
    if (m_buffer[i] == c) return i;
  }
  return -1;
}

String String::substring(int begin) const {
  begin = std::clamp(begin, 0, m_length);
  return String(c_str() + begin);
}

String String::substring(int begin, int end) const {
  begin = std::clamp(begin, 0, m_length);
  // Clamped from begin, not from 0, so an end before it gives the empty text: (4, 2) on abcdef
  // becomes (4, 4).
  end = std::clamp(end, begin, m_length);
  return String(c_str(), begin, end);
}

void String::assign(const char* text, int length) {
  // A wrapped text has capacity 0 and fails this test, so it is replaced, not written. A buffer
  // that fits keeps its size, even for a much shorter text.
  if (m_buffer != nullptr && m_capacity >= length + 1) {
    std::memmove(m_buffer, text, static_cast<size_t>(length));  // the text may lie in this buffer
    m_buffer[length] = '\0';
    m_length = length;
    return;
  }
  SyncLock lock(&gMutex);
  // Copy before freeing: the text may be a part of the old buffer.
  char* fresh = new char[length + 1];
  std::memcpy(fresh, text, static_cast<size_t>(length));
  fresh[length] = '\0';
  freeOwned();
  m_buffer = fresh;
  m_capacity = length + 1;
  m_length = length;
}

String& String::operator=(const String& other) {
  if (&other != this) assign(other.c_str(), other.m_length);
  return *this;
}

String& String::operator=(String&& other) noexcept {
  // Without this test a self-move would free the very text it has to keep.
  if (&other == this) return *this;
  freeOwned();
  m_buffer = other.m_buffer;
  m_capacity = other.m_capacity;
  m_length = other.m_length;
  other.m_buffer = nullptr;
  other.m_capacity = 0;
  other.m_length = 0;
  return *this;
}

String& String::operator=(const char* text) {
  assign(text != nullptr ? text : "", textLength(text));
  return *this;
}

String& String::operator=(char c) {
  const char text[2] = {c, '\0'};
  return *this = text;
}

// Moves to a new buffer of n bytes even if the present one is larger, so it can also shrink. This
// is how appending turns a wrapped or null buffer into an owned, writable one.
void String::ensureCapacity(int n) {
  // Never below the text: a smaller request would cut the buffer under it.
  n = std::max(n, m_length + 1);
  SyncLock lock(&gMutex);
  char* fresh = new char[n];
  std::memcpy(fresh, c_str(), static_cast<size_t>(m_length) + 1);
  freeOwned();
  m_buffer = fresh;
  m_capacity = n;
}

void String::appendText(const char* text, int length) {
  if (length <= 0) return;
  const int newLength = m_length + length;
  // The terminator needs a byte too: hello in 6 bytes plus one character makes newLength 6, so the
  // buffer grows to 7. Growth is exact, so repeated appends reallocate each time unless
  // ensureCapacity has made room first.
  if (m_capacity <= newLength) {
    // s.append(s): keep the source's place across the reallocation.
    const bool inside = m_buffer != nullptr && text >= m_buffer && text <= m_buffer + m_length;
    const ptrdiff_t offset = inside ? text - m_buffer : 0;
    ensureCapacity(newLength + 1);
    if (inside) text = m_buffer + offset;
  }
  std::memmove(m_buffer + m_length, text, static_cast<size_t>(length));
  m_buffer[newLength] = '\0';
  m_length = newLength;
}

void String::append(const String& other) { appendText(other.c_str(), other.m_length); }

void String::append(const char* text) { appendText(text, textLength(text)); }

String& String::operator+=(const String& other) {
  append(other);
  return *this;
}

String& String::operator+=(const char* text) {
  append(text);
  return *this;
}

String& String::operator+=(int value) {
  char text[16];
  std::snprintf(text, sizeof text, "%d", value);
  append(text);
  return *this;
}

String& String::operator+=(char c) {
  // A NUL makes this an empty text, so nothing is appended.
  const char text[2] = {c, '\0'};
  append(text);
  return *this;
}

void String::setInt(int value) {
  char text[16];
  std::snprintf(text, sizeof text, "%d", value);
  *this = text;
}

void String::setNumberWithSeparators(int value) {
  // In 64 bits: the magnitude of the most negative int does not fit an int.
  int64_t magnitude = value;
  const bool negative = magnitude < 0;
  if (negative) magnitude = -magnitude;
  const char separator = plat::thousandSeparator();
  char reversed[32];
  int n = 0;
  int digits = 0;
  // The body runs at least once, so 0 still yields a digit.
  do {
    // Written only when another digit follows, so none ends up in front: with a comma, 1234567 is
    // gathered as 765,432,1 and then turned round, while 123 gets no separator.
    if (digits > 0 && digits % 3 == 0) reversed[n++] = separator;
    reversed[n++] = static_cast<char>('0' + magnitude % 10);
    magnitude /= 10;
    ++digits;
  } while (magnitude > 0);
  if (negative) reversed[n++] = '-';
  char text[32];
  for (int i = 0; i < n; ++i) text[i] = reversed[n - 1 - i];
  text[n] = '\0';
  *this = text;
}

String operator+(const String& a, const String& b) {
  // Sized for both texts and the terminator, so the append does not reallocate.
  String result(a, a.length() + b.length() + 1);
  result.append(b);
  return result;
}

String operator+(const String& a, const char* b) {
  const int n = b != nullptr ? static_cast<int>(std::strlen(b)) : 0;
  String result(a, a.length() + n + 1);
  result.append(b);
  return result;
}

String operator+(const String& a, int n) {
  String result(a);
  result += n;
  return result;
}

String String::loadString(int id) {
  std::shared_ptr<const plat::ResourceLibrary> library = loadResourceLibrary();
  std::string text;
  // A negative id is refused before the cast could turn it into a large unsigned one.
  if (!library || id < 0 || !library->loadString(static_cast<unsigned>(id), text)) return String();
  return String(text.c_str());
}

}  // namespace lang
