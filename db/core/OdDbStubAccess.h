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
