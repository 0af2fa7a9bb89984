// The database object behind a kernel object pointer, found through the class descriptors rather
// than a dynamic_cast: the walks a read ends with look at every object of the drawing once or
// twice, and a dynamic_cast through the deep class chains of entities costs hundreds of
// instructions (type names compared level by level), the descriptor walk a few loads.
#pragma once

#include <cassert>
#include "db/core/object/OdDbObject.h"
#include "db/core/object/OdDbStubAccess.h"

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

// odDbObjectOrNull for a walk over many objects: whether an object is a database object depends
// on its class alone, and drawings hold their objects in runs of one class, so the last class
// found to be one is kept and its objects pass without the descriptor walk.
class OdDbObjectsByClass {
 public:
  OdDbObject* objectOrNull(OdRxObject* object) {
    if (!object) return nullptr;
    const OdRxClass* cls = object->isA();
    if (!cls || cls != m_lastObjectClass) {
      if (!odDbObjectOrNull(object)) return nullptr;
      m_lastObjectClass = cls;
    }
    return static_cast<OdDbObject*>(object);
  }
  OdDbObject* residentObject(const OdDbStub* stub) {
    return objectOrNull(const_cast<OdRxObject*>(odStubResidentObject(stub)));
  }

 private:
  const OdRxClass* m_lastObjectClass = nullptr;
};
