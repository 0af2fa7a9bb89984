// Objects that stay in their file until they are opened. A reader that can find an object's
// record again binds its stub to a source instead of the object: the stub is marked unloaded
// (kUnloaded with kPlaceholder: nothing says goodbye for it, and walks over resident objects
// pass it over) and keeps where the record lies in its one extension word. The first open asks
// the source for the object, which takes the source's place, marked read on demand and loaded
// unchanged. When the last user of such an object lets it go and nothing has changed it or
// holds on to it, it goes back to its file, so that a walk over a large drawing keeps only the
// objects it holds at the moment.
#pragma once

#include "platform/filers/OdDbStub.h"
#include "platform/kernel/OdRxObject.h"

class OdDbObject;
class OdRxClass;

// Stub flag: the object was read on demand and may go back to its file.
inline constexpr OdUInt32 kOdDbStubReadOnDemand = 0x4;

class OdDbOnDemandSource : public OdRxObject {
 public:
  // Reads the object of `stub` (unloaded, bound to this source) and binds it to the stub in the
  // source's place, closed; answers it with one reference for the caller besides the stub's.
  // Never fails for a stub it holds: a record it cannot read any more becomes an object that
  // draws nothing and says so, so that the rest of the drawing still draws.
  virtual OdDbObject* loadObject(OdDbStub* stub) = 0;
  // The class of the object an unloaded stub of this source stands for (null when unknown).
  virtual OdRxClass* classOfUnloaded(const OdDbStub* stub) const = 0;
};

// Binds `stub` to `source` as unloaded, keeping `where` (the source's own note of where the
// record lies) in the stub.
void odDbBindUnloaded(OdDbStub* stub, OdDbOnDemandSource* source, OdUInt64 where);
// What odDbBindUnloaded kept; 0 for a stub that keeps nothing.
OdUInt64 odDbUnloadedWhere(const OdDbStub* stub);
// Whether the stub is unloaded and bound to a source.
inline bool odDbIsUnloaded(const OdDbStub* stub) {
  return stub && stub->hasFlag(OdDbStubFlags::kUnloaded);
}
// The class of the object an unloaded stub stands for; null for any other stub, or unknown.
OdRxClass* odDbUnloadedClass(const OdDbStub* stub);
// Marks an object a source has just read and bound: it goes back when let go unchanged.
void odDbMarkReadOnDemand(OdDbStub* stub);

// The last user of `object`, read on demand, has let it go (the stub holds the only reference):
// an object nobody changed, listens to or draws from a cache goes back to its file. Answers
// whether it did (the object is then gone).
bool odDbReturnToFileIfUnchanged(OdDbObject* object);
