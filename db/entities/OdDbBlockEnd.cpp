/*
 * Defines the entity that closes a block and its DXF form: the entity's common fields, then a bare
 * subclass marker, which reading steps past without requiring it.
 */
#include "db/entities/OdDbBlockEnd.h"
#include "db/core/OdDbClassMacros.h"
#include "platform/filers/OdDbDxfFiler.h"

ODDB_DEFINE_DRAWING_CLASS(OdDbBlockEnd, OdDbEntity, OdDbBlockEndImpl, u"AcDbBlockEnd")

OdResult OdDbBlockEnd::readDxfFields(OdDbDxfFiler* filer) {
  const OdResult base = OdDbEntity::readDxfFields(filer);
  if (base != eOk) return base;
  filer->atSubclassData(u"AcDbBlockEnd");
  return eOk;
}

void OdDbBlockEnd::writeDxfFields(OdDbDxfFiler* filer) const {
  OdDbEntity::writeDxfFields(filer);
  filer->wrSubclassMarker(OdString(u"AcDbBlockEnd"));
}
