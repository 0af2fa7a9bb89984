// The reference count of the objects a regeneration hands between threads (update states, work
// queues and their items): atomic, starting at 1 for the creator, with the last release calling
// `destroy`, which a kind may turn into more than a delete (a state finishes its work first).
#pragma once

#include <atomic>
#include <utility>

class RefCountImp {
 public:
  RefCountImp() = default;
  RefCountImp(const RefCountImp&) = delete;
  RefCountImp& operator=(const RefCountImp&) = delete;
  virtual ~RefCountImp() = default;

  void addRef() { m_refs.fetch_add(1, std::memory_order_relaxed); }
  void release() {
    if (m_refs.fetch_sub(1, std::memory_order_acq_rel) == 1) destroy();
  }
  int numRefs() const { return m_refs.load(std::memory_order_acquire); }

 protected:
  virtual void destroy() { delete this; }

 private:
  std::atomic<int> m_refs{1};
};

// An intrusive reference to a RefCountImp kind. `adopt` takes over the creator's count.
template <class T>
class OdGsRef {
 public:
  OdGsRef() = default;
  OdGsRef(std::nullptr_t) {}
  explicit OdGsRef(T* object) : m_object(object) {
    if (m_object) m_object->addRef();
  }
  static OdGsRef adopt(T* object) {
    OdGsRef ref;
    ref.m_object = object;
    return ref;
  }
  OdGsRef(const OdGsRef& other) : OdGsRef(other.m_object) {}
  OdGsRef(OdGsRef&& other) noexcept : m_object(std::exchange(other.m_object, nullptr)) {}
  template <class U>
  OdGsRef(const OdGsRef<U>& other) : OdGsRef(other.get()) {}
  template <class U>
  OdGsRef(OdGsRef<U>&& other) noexcept : m_object(other.detach()) {}
  ~OdGsRef() { reset(); }
  OdGsRef& operator=(OdGsRef other) noexcept {
    std::swap(m_object, other.m_object);
    return *this;
  }

  void reset() {
    if (T* object = std::exchange(m_object, nullptr)) object->release();
  }
  // Gives up the reference without releasing it.
  T* detach() { return std::exchange(m_object, nullptr); }
  T* get() const { return m_object; }
  T* operator->() const { return m_object; }
  T& operator*() const { return *m_object; }
  explicit operator bool() const { return m_object != nullptr; }
  bool operator==(const OdGsRef& other) const { return m_object == other.m_object; }

 private:
  T* m_object = nullptr;
};

template <class T, class... Args>
OdGsRef<T> odgsMakeRef(Args&&... args) {
  return OdGsRef<T>::adopt(new T(std::forward<Args>(args)...));
}
