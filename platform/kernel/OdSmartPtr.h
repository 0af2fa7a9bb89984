// Smart pointers over reference-counted kernel objects.
//
// OdSmartPtr<T> holds one reference. Assigning a pointer of T (or of a class derived from T)
// adds a reference; assigning any other OdRxObject casts through the class system and raises
// OdError_NotThatKindOfClass when the object is not a T. kOdRxObjAttach takes over a reference
// that the caller already owns (the way fresh objects come out of their factories).
#pragma once

#include <cstddef>
#include <type_traits>
#include <utility>

#include "platform/kernel/OdRxObject.h"

enum OdRxObjMod { kOdRxObjAttach };

template <class T>
class OdSmartPtr {
  template <class U> friend class OdSmartPtr;

 public:
  OdSmartPtr() = default;
  OdSmartPtr(std::nullptr_t) {}
  OdSmartPtr(const T* obj) : m_obj(const_cast<T*>(obj)) { addRefIfAny(); }
  OdSmartPtr(const T* obj, OdRxObjMod) : m_obj(const_cast<T*>(obj)) {}
  OdSmartPtr(const OdSmartPtr& other) : m_obj(other.m_obj) { addRefIfAny(); }
  OdSmartPtr(OdSmartPtr&& other) noexcept : m_obj(std::exchange(other.m_obj, nullptr)) {}

  // Up-casts need no check.
  template <class U>
    requires(std::is_convertible_v<U*, T*> && !std::is_same_v<U, T>)
  OdSmartPtr(const OdSmartPtr<U>& other) : m_obj(other.m_obj) {
    addRefIfAny();
  }
  template <class U>
    requires(std::is_convertible_v<U*, T*> && !std::is_same_v<U, T>)
  OdSmartPtr(OdSmartPtr<U>&& other) noexcept : m_obj(std::exchange(other.m_obj, nullptr)) {}

  // Down-casts and cross-casts go through the class system and throw on a mismatch.
  template <class U>
    requires(std::is_base_of_v<OdRxObject, U> && !std::is_convertible_v<U*, T*>)
  OdSmartPtr(const U* obj) {
    assignCast(obj);
  }
  template <class U>
    requires(std::is_base_of_v<OdRxObject, U> && !std::is_convertible_v<U*, T*>)
  OdSmartPtr(const OdSmartPtr<U>& other) {
    assignCast(other.get());
  }

  ~OdSmartPtr() { releaseIfAny(); }

  OdSmartPtr& operator=(const OdSmartPtr& other) {
    reset(other.m_obj);
    return *this;
  }
  OdSmartPtr& operator=(OdSmartPtr&& other) noexcept {
    if (this != &other) {
      releaseIfAny();
      m_obj = std::exchange(other.m_obj, nullptr);
    }
    return *this;
  }
  OdSmartPtr& operator=(std::nullptr_t) {
    release();
    return *this;
  }
  OdSmartPtr& operator=(const T* obj) {
    reset(const_cast<T*>(obj));
    return *this;
  }
  template <class U>
    requires(std::is_convertible_v<U*, T*> && !std::is_same_v<U, T>)
  OdSmartPtr& operator=(const OdSmartPtr<U>& other) {
    reset(other.m_obj);
    return *this;
  }
  template <class U>
    requires(std::is_base_of_v<OdRxObject, U> && !std::is_convertible_v<U*, T*>)
  OdSmartPtr& operator=(const OdSmartPtr<U>& other) {
    assignCast(other.get());
    return *this;
  }
  template <class U>
    requires(std::is_base_of_v<OdRxObject, U> && !std::is_convertible_v<U*, T*>)
  OdSmartPtr& operator=(const U* obj) {
    assignCast(obj);
    return *this;
  }

  // Takes over a reference the caller owns.
  void attach(const T* obj) {
    releaseIfAny();
    m_obj = const_cast<T*>(obj);
  }
  // Gives up the reference without releasing it; the caller owns it now.
  T* detach() { return std::exchange(m_obj, nullptr); }
  // Drops the reference (the object may be destroyed).
  void release() {
    releaseIfAny();
    m_obj = nullptr;
  }

  // Casting assignment: null stays null, an object of another class raises
  // OdError_NotThatKindOfClass(object's class, T's class) and leaves this pointer empty.
  void assignCast(const OdRxObject* obj) {
    release();
    if (obj) m_obj = static_cast<T*>(obj->x(T::desc()));
  }
  void assignChecked(const OdRxObject* obj) { assignCast(obj); }
  // Non-throwing cast: the object as a T, or null when it is null or not a T.
  static OdSmartPtr queryOrNull(const OdRxObject* obj) {
    OdSmartPtr result;
    if (obj) result.m_obj = static_cast<T*>(obj->queryX(T::desc()));
    return result;
  }

  T* get() const { return m_obj; }
  T* operator->() const { return m_obj; }
  T& operator*() const { return *m_obj; }
  operator T*() const { return m_obj; }
  bool isNull() const { return m_obj == nullptr; }
  explicit operator bool() const { return m_obj != nullptr; }

  bool operator==(const T* obj) const { return m_obj == obj; }
  // An exact match for a plain pointer, so that this overload wins over comparing through the
  // conversion to T* (which clang otherwise finds ambiguous).
  bool operator==(T* obj) const { return m_obj == obj; }
  bool operator==(std::nullptr_t) const { return m_obj == nullptr; }
  template <class U>
  bool operator==(const OdSmartPtr<U>& other) const {
    return static_cast<const void*>(m_obj) == static_cast<const void*>(other.get());
  }

 private:
  void addRefIfAny() {
    if (m_obj) m_obj->addRef();
  }
  void releaseIfAny() {
    if (m_obj) m_obj->release();
  }
  void reset(T* obj) {
    if (obj == m_obj) return;
    if (obj) obj->addRef();
    T* old = std::exchange(m_obj, obj);
    if (old) old->release();
  }

  T* m_obj = nullptr;
};
