#pragma once
#include <atomic>
#include <cstdint>

namespace lang {

class Object;
class String;

// The eleven operations every object of the library offers. Runnable shares them, so a
// class that is both an Object and a Runnable forwards them to its Object part.
class ObjectI {
 public:
  virtual int addRef() = 0;
  virtual void release() = 0;
  virtual void sync() = 0;
  virtual void unsync() = 0;
  virtual int hashCode() const = 0;
  virtual bool equals(Object* other) const = 0;
  virtual String toString() const = 0;
  virtual void wait(int milliseconds) = 0;
  virtual void wait() = 0;
  virtual void notify() = 0;
  virtual void notifyAll() = 0;

 protected:
  ObjectI() = default;
  ObjectI(const ObjectI&) = default;
  ObjectI& operator=(const ObjectI&) = default;
  virtual ~ObjectI() = default;
};

// Case-insensitive (ASCII) comparison of class names, the rule of every type test.
bool classNameIs(const char* asked, const char* name);

// Root of every class: a reference count (1 after construction), a recursive monitor
// with wait/notify, and a type test by class name.
class Object : public ObjectI {
 public:
  constexpr Object() noexcept {}
  // A copy is a new object: count 1 and a monitor of its own.
  constexpr Object(const Object&) noexcept : ObjectI() {}
  Object& operator=(const Object&) noexcept { return *this; }
  ~Object() override;

  int addRef() override;
  void release() override;  // deletes the object when the count reaches 0

  void sync() override;
  void unsync() override;
  // Gives up every level of the monitor, waits for a notify or the time (-1: no limit),
  // then takes all levels back. A notify given while nobody waits is lost.
  void wait(int milliseconds) override;
  void wait() override;
  // Wakes every thread waiting on this object at the time of the call.
  void notify() override;
  void notifyAll() override;

  int hashCode() const override;
  bool equals(Object* other) const override;
  String toString() const override;

  virtual bool instanceOf(const char* className) const;
  static const char* className() { return "Object"; }

  // For tests and checks: the thread id owning the monitor (0 when free) and its depth.
  uint32_t monitorOwner() const { return m_owner.load(std::memory_order_relaxed); }
  int monitorDepth() const { return m_recursion; }
  int refCount() const { return m_refCount.load(std::memory_order_relaxed); }

 private:
  struct Monitor;
  Monitor* monitor();
  void requireOwner(const char* message) const;

  std::atomic<int> m_refCount{1};
  std::atomic<Monitor*> m_monitor{nullptr};  // made on the first sync
  std::atomic<uint32_t> m_owner{0};
  int m_recursion = 0;  // written only by the owner
};

// Releases obj when it is not null (the object model ignores a release of nothing).
inline void safeRelease(ObjectI* obj) {
  if (obj != nullptr) obj->release();
}

// The type test followed by a plain cast: null when obj is null or not a T.
template <class T>
T* cast(Object* obj) {
  return obj != nullptr && obj->instanceOf(T::className()) ? static_cast<T*>(obj) : nullptr;
}

// Process-wide monitors: String buffer changes, giving back device contexts of window
// drawing, and calls into the sound system. They are never destroyed, so a static
// object's destructor that still changes a String finds them intact.
extern Object& gMutex;
extern Object& gGdiLock;
extern Object& gSoundLock;

}  // namespace lang
