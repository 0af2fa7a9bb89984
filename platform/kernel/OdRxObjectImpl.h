// Reference-counting implementations of OdRxObject.
//
// OdRxObjectImpl<T> is the usual way to make a concrete shared object: it adds an atomic
// count that starts at 1 (the creator's reference) and deletes the object when the count drops
// to 0. OdStaticRxObject<T> is for objects of static or embedded lifetime whose counting must do
// nothing (class-map entries, services living as long as the program).
#pragma once

#include <atomic>

#include "platform/kernel/OdSmartPtr.h"

template <class T, class TInterface = T>
class OdRxObjectImpl : public T {
 public:
  using T::T;
  OdRxObjectImpl() = default;

  void addRef() override { m_refs.fetch_add(1, std::memory_order_relaxed); }
  void release() override {
    if (m_refs.fetch_sub(1, std::memory_order_acq_rel) == 1) delete this;
  }
  long numRefs() const override { return m_refs.load(std::memory_order_relaxed); }

  // A new object in a smart pointer that owns its only reference.
  template <class... Args>
  static OdSmartPtr<TInterface> createObject(Args&&... args) {
    return OdSmartPtr<TInterface>(
        static_cast<TInterface*>(new OdRxObjectImpl(std::forward<Args>(args)...)), kOdRxObjAttach);
  }

 private:
  std::atomic<long> m_refs{1};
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
