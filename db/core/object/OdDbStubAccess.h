// What an object id records, read without opening the object: its database, handle and owner.
// A null id answers null, 0 and the null id, so callers that walk references need no test first.
#pragma once

#include "platform/filers/OdDbObjectId.h"
#include "platform/filers/OdDbStub.h"

inline OdDbDatabase* odStubDatabase(const OdDbStub* stub) {
  return stub ? stub->database() : nullptr;
}
inline OdUInt64 odStubHandle(const OdDbStub* stub) { return stub ? stub->handle() : 0; }
inline OdDbObjectId odStubOwner(const OdDbStub* stub) {
  return stub ? stub->owner() : OdDbObjectId();
}

// The object of an id as it lies in memory, without opening it: null when the id is null,
// redirected, or holds no object yet (still on file). Walks over many objects look at it to pass
// over those they have nothing to do with; whatever they change they open first.
inline const OdRxObject* odStubResidentObject(const OdDbStub* stub) {
  using namespace OdDbStubFlags;
  if (!stub || stub->hasFlag(kPlaceholderMask | kRedirected)) return nullptr;
  return stub->objectRaw();
}
