// The database object behind a kernel object pointer, found through the class descriptors rather
// than a dynamic_cast: the walks a read ends with look at every object of the drawing once or
// twice, and a dynamic_cast through the deep class chains of entities costs hundreds of
// instructions (type names compared level by level), the descriptor walk a few loads.
#pragma once

#include <cassert>
#include "db/core/OdDbObject.h"
#include "db/core/OdDbStubAccess.h"

// `object` as a database object, or null when it is none (or null).
inline OdDbObject* odDbObjectOrNull(OdRxObject* object) {
  OdDbObject* result = object && object->isKindOf(OdDbObject::desc())
                           ? static_cast<OdDbObject*>(object)
                           : nullptr;
  assert(result == dynamic_cast<OdDbObject*>(object));
  return result;
}

// The database object an id's stub holds in memory (see odStubResidentObject), or null.
inline OdDbObject* odDbResidentObject(const OdDbStub* stub) {
  return odDbObjectOrNull(const_cast<OdRxObject*>(odStubResidentObject(stub)));
}
