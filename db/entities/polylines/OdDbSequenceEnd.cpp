#include "db/entities/polylines/OdDbSequenceEnd.h"

#include "db/core/object/OdDbClassMacros.h"

ODDB_DEFINE_DRAWING_CLASS(OdDbSequenceEnd, OdDbEntity, OdDbSequenceEndImpl, u"AcDbSequenceEnd")

OdResult OdDbSequenceEnd::eraseHook(bool erasing) {
  // Refused before the entity's own bookkeeping runs, so a refusal changes nothing.
  if (erasing) {
    const OdDbObjectId owner = owningObjectId();
    if (!owner.isNull() && !owner.isErased()) return eCannotBeErased;
  }
  return OdDbEntity::eraseHook(erasing);
}
