// How every drawing object is made: the public object over its implementation record.
//
// OdObjectWithImpl<OdDbLine, OdDbLineImpl> is the concrete class of an OdDbLine: it builds the
// record and hands it to the public part, which owns it from then on (the record holds the
// reference count, so the object and its record live and die together). Objects are made only
// through their class's pseudo-constructor, which gives the caller the only reference.
#pragma once

#include <new>

#include "platform/kernel/OdSmartPtr.h"

class OdDbObjectImpl;

template <class TObj, class TImpl>
class OdObjectWithImpl : public TObj {
 public:
  // The record is built first (its base parts, then its own members); should the public part's
  // construction fail, the record is freed again.
  OdObjectWithImpl() : TObj(makeImpl()) {}

  // A new object in a smart pointer that owns the one reference the record starts with.
  static OdSmartPtr<TObj> createObject() {
    return OdSmartPtr<TObj>(static_cast<TObj*>(new OdObjectWithImpl()), kOdRxObjAttach);
  }
  // The shape every pseudo-constructor of a drawing class has.
  static OdRxObjectPtr pseudoConstructor() {
    OdSmartPtr<TObj> made = createObject();
    return OdRxObjectPtr(static_cast<OdRxObject*>(made.detach()), kOdRxObjAttach);
  }

  // The record of this object with its own type.
  TImpl* implOf() const { return static_cast<TImpl*>(TObj::impl()); }

 private:
  static OdDbObjectImpl* makeImpl() { return new TImpl(); }
};
