// Reference-counting implementations of OdRxObject.
//
// OdRxObjectImpl<T> is the usual way to make a concrete shared object: it adds an atomic
// count that starts at 1 (the creator's reference) and deletes the object when the count drops
// to 0. OdStaticRxObject<T> is for objects of static or embedded lifetime whose counting must do
// nothing (class-map entries, services living as long as the program).
//
// Each wrapper is a class of its own with a whole copy of its class's table of virtual
// functions, which the loader relocates at every start. A family of large classes made on the
// heap (the vectorizing views, the conveyor nodes) counts its own references instead: its base
// declares ODRX_COUNTS_ITS_OWN_REFERENCES, and OdRxObjectImpl<T>::createObject and the
// creatable classes' pseudo-constructors (OdRxMembers.h) then make a T itself. A class that
// lives on its caller's stack declares its counting empty itself and is used as it is.
#pragma once

#include <atomic>
#include "platform/kernel/OdSmartPtr.h"

// An object's count of references, starting at 1 (the creator's reference).
class OdRxReferenceCount {
 public:
  void add() { m_refs.fetch_add(1, std::memory_order_relaxed); }
  // True when the last reference went: the object is to be deleted.
  bool drop() { return m_refs.fetch_sub(1, std::memory_order_acq_rel) == 1; }
  long count() const { return m_refs.load(std::memory_order_relaxed); }

 private:
  std::atomic<long> m_refs{1};
};

// In the body of a class whose objects, and those of every class below it, count their own
// references (it overrides the counting of every OdRxObject it derives from).
#define ODRX_COUNTS_ITS_OWN_REFERENCES                        \
 public:                                                      \
  using OdRxCountsItsOwnReferences = void;                    \
  void addRef() override { m_ownRefs.add(); }                 \
  void release() override {                                   \
    if (m_ownRefs.drop()) delete this;                        \
  }                                                           \
  long numRefs() const override { return m_ownRefs.count(); } \
                                                              \
 private:                                                     \
  OdRxReferenceCount m_ownRefs

template <class T>
concept OdRxCountsItself = requires {
  typename T::OdRxCountsItsOwnReferences;
};

template <class T, class TInterface = T>
class OdRxObjectImpl : public T {
 public:
  using T::T;
  OdRxObjectImpl() = default;

  void addRef() override { m_refs.add(); }
  void release() override {
    if (m_refs.drop()) delete this;
  }
  long numRefs() const override { return m_refs.count(); }

  // A new object in a smart pointer that owns its only reference: a T itself when T counts its
  // own references.
  template <class... Args>
  static OdSmartPtr<TInterface> createObject(Args&&... args) {
    if constexpr (OdRxCountsItself<T>)
      return OdSmartPtr<TInterface>(static_cast<TInterface*>(new T(std::forward<Args>(args)...)),
                                    kOdRxObjAttach);
    else
      return OdSmartPtr<TInterface>(
          static_cast<TInterface*>(new OdRxObjectImpl(std::forward<Args>(args)...)),
          kOdRxObjAttach);
  }

 private:
  OdRxReferenceCount m_refs;
};

template <class T>
class OdStaticRxObject : public T {
 public:
  using T::T;
  OdStaticRxObject() = default;

  void addRef() override {}
  void release() override {}
  long numRefs() const override { return 1; }
};
