// How every drawing object is made: the public object over its implementation record.
//
// OdObjectWithImpl<OdDbLine, OdDbLineImpl> makes an OdDbLine: it builds the record and hands it
// to the public class's constructor, which owns it from then on (the record holds the reference
// count, so the object and its record live and die together). The object made is of the public
// class itself, not of a class derived from it: each drawing class has one table of virtual
// functions and one type, which the loader relocates once. Objects are made only through their
// class's pseudo-constructor, which gives the caller the only reference; the public class keeps
// its record-taking constructor protected and names this maker its friend:
//
//   template <class, class>
//   friend class OdObjectWithImpl;
#pragma once

#include <new>
#include "platform/kernel/OdSmartPtr.h"

class OdDbObjectImpl;

template <class TObj, class TImpl>
class OdObjectWithImpl {
 public:
  OdObjectWithImpl() = delete;

  // A new object in a smart pointer that owns the one reference the record starts with. The
  // object's memory is taken first, then its record built (its base pieces, then its own
  // members) and handed to the public constructor, which only keeps it.
  static OdSmartPtr<TObj> createObject() {
    return OdSmartPtr<TObj>(new TObj(makeImpl()), kOdRxObjAttach);
  }
  // The shape every pseudo-constructor of a drawing class has.
  static OdRxObjectPtr pseudoConstructor() {
    OdSmartPtr<TObj> made = createObject();
    return OdRxObjectPtr(static_cast<OdRxObject*>(made.detach()), kOdRxObjAttach);
  }

 private:
  static OdDbObjectImpl* makeImpl() { return new TImpl(); }
};
