#pragma once
#include <type_traits>
#include <utility>

namespace lang {

// Owns one reference of a reference-counted object (addRef/release). A raw pointer
// beside it means "borrowed"; a Ref means "this holder keeps it alive".
template <class T>
class Ref {
 public:
  Ref() = default;
  explicit Ref(T* p) : m_p(p) {
    if (m_p) m_p->addRef();
  }
  // Takes over a reference the caller owns: a fresh `new`, or a getter that hands one over.
  static Ref adopt(T* p) {
    Ref r;
    r.m_p = p;
    return r;
  }

  Ref(const Ref& other) : Ref(other.m_p) {}
  Ref(Ref&& other) noexcept : m_p(other.m_p) { other.m_p = nullptr; }
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Ref(const Ref<U>& other) : Ref(other.get()) {}
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Ref(Ref<U>&& other) noexcept : m_p(other.detach()) {}

  Ref& operator=(const Ref& other) {
    reset(other.m_p);
    return *this;
  }
  Ref& operator=(Ref&& other) noexcept {
    if (this != &other) {
      T* old = m_p;
      m_p = other.m_p;
      other.m_p = nullptr;
      if (old) old->release();
    }
    return *this;
  }

  ~Ref() {
    if (m_p) m_p->release();
  }

  T* get() const { return m_p; }
  T* operator->() const { return m_p; }
  T& operator*() const { return *m_p; }
  explicit operator bool() const { return m_p != nullptr; }

  // Hands the reference over to the caller, who must release it.
  [[nodiscard]] T* detach() {
    T* p = m_p;
    m_p = nullptr;
    return p;
  }

  // Shares p (addRef first, so resetting to the object already held is safe).
  void reset(T* p = nullptr) {
    if (p) p->addRef();
    T* old = m_p;
    m_p = p;
    if (old) old->release();
  }

 private:
  T* m_p = nullptr;
};

template <class T, class U>
bool operator==(const Ref<T>& a, const Ref<U>& b) {
  return a.get() == b.get();
}
template <class T>
bool operator==(const Ref<T>& a, const T* b) {
  return a.get() == b;
}
template <class T>
bool operator==(const Ref<T>& a, std::nullptr_t) {
  return a.get() == nullptr;
}

template <class T, class... A>
Ref<T> make(A&&... args) {
  return Ref<T>::adopt(new T(std::forward<A>(args)...));
}

}  // namespace lang
