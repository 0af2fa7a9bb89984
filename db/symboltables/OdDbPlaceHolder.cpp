#include "db/symboltables/OdDbPlaceHolder.h"

#include "db/core/object/OdDbClassMacros.h"
#include "platform/filers/OdDbDxfFiler.h"

ODDB_DEFINE_DRAWING_CLASS(OdDbPlaceHolder, OdDbObject, OdDbObjectImpl, u"AcDbPlaceHolder")

OdResult OdDbPlaceHolder::readDxfFields(OdDbDxfFiler* filer) {
  const OdResult base = OdDbObject::readDxfFields(filer);
  if (base != eOk) return base;
  if (filer->atSubclassData(u"AcDbPlaceHolder")) {
    while (!filer->atEOF() && !filer->atEndOfObject() && filer->peekGroupCode() != 100 && !filer->atExtendedData())
      filer->nextItem();
  }
  return eOk;
}

void OdDbPlaceHolder::writeDxfFields(OdDbDxfFiler* filer) const {
  OdDbObject::writeDxfFields(filer);
  if (filer->dwgVersion() <= OdDb::vAC14) filer->wrSubclassMarker(u"AcDbPlaceHolder");
}
