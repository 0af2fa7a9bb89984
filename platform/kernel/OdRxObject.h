// The reference-counted base of every shared object of the kernel and of the drawing layers,
// with the run-time class query that lets callers ask an object for an interface by class.
#pragma once

#include "platform/kernel/OdTypes.h"

class OdRxClass;
class OdRxObject;
template <class T> class OdSmartPtr;
using OdRxObjectPtr = OdSmartPtr<OdRxObject>;

namespace OdRx {
// Answer of OdRxObject::comparedTo.
enum Ordering { kLessThan = -1, kEqual = 0, kGreaterThan = 1, kNotOrderable = 2 };
}  // namespace OdRx

// Raises OdError_NotThatKindOfClass(from, to). Out of line so that this header stays free of the
// error classes.
[[noreturn]] void odThrowNotThatKindOfClass(const OdRxClass* from, const OdRxClass* to);

class OdRxObject {
 public:
  OdRxObject() = default;
  virtual ~OdRxObject();
  // Objects are shared through references, never copied as a whole.
  OdRxObject(const OdRxObject&) = delete;
  OdRxObject& operator=(const OdRxObject&) = delete;

  // The object for the interface `cls` with one reference added for the caller, or null.
  // Every class answers itself for its own class, then a protocol extension attached to its
  // class, then whatever its base class answers.
  virtual OdRxObject* queryX(const OdRxClass* cls) const;
  // Like queryX, but a missing interface raises OdError_NotThatKindOfClass(isA(), cls).
  virtual OdRxObject* x(const OdRxClass* cls) const;

  // The class descriptor of OdRxObject (null while the kernel is not initialised).
  static OdRxClass* desc();
  // The class descriptor of this object's class.
  virtual OdRxClass* isA() const;
  // True when this object's class is `cls` or derives from it in the class tree.
  bool isKindOf(const OdRxClass* cls) const;
  // The object itself in a smart pointer (every object is an OdRxObject).
  static OdRxObjectPtr cast(const OdRxObject* obj);

  virtual void addRef() = 0;
  virtual void release() = 0;
  // Current reference count; objects that do not count answer 1.
  virtual long numRefs() const;

  // A new object of the same class (made by the class's pseudo-constructor) with this object's
  // contents copied in by copyFrom; null when the class has no pseudo-constructor.
  virtual OdRxObjectPtr clone() const;
  // Copies the contents of `other`; the base raises eNotApplicable.
  virtual void copyFrom(const OdRxObject* other);
  // Ordering against `other`; the base answers kNotOrderable.
  virtual OdRx::Ordering comparedTo(const OdRxObject* other) const;
  // Equality of contents; the base answers identity.
  virtual bool isEqualTo(const OdRxObject* other) const;
};
