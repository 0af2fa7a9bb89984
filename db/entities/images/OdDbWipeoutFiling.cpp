// The file forms of a wipeout: the image fields in DWG, the "AcDbWipeout" groups in DXF.
#include "db/entities/images/OdDbWipeout.h"
#include "platform/filers/OdDbDwgFiler.h"
#include "platform/filers/OdDbDxfFiler.h"

namespace {
const OdChar* const kWipeoutSubclass = u"AcDbWipeout";
}  // namespace

OdResult OdDbWipeout::readDwgFields(OdDbDwgFiler* filer) {
  assertWriteEnabled();
  const OdResult base = OdDbEntity::readDwgFields(filer);
  // After a failed base read the filer may not stand at the image fields, so they are not tried.
  if (base != eOk) return base;
  return wipeoutImpl()->readImageDwg(filer);
}

void OdDbWipeout::writeDwgFields(OdDbDwgFiler* filer) const {
  OdDbEntity::writeDwgFields(filer);
  wipeoutImpl()->writeImageDwg(filer);
}

OdResult OdDbWipeout::readDxfFields(OdDbDxfFiler* filer) {
  assertWriteEnabled();
  const OdResult base = OdDbEntity::readDxfFields(filer);
  if (base != eOk) return base;
  // Without the wipeout's marker the image fields stay unchanged, and the read still succeeds.
  if (!filer->atSubclassData(kWipeoutSubclass)) return eOk;
  wipeoutImpl()->readImageDxf(filer);
  return eOk;
}

void OdDbWipeout::writeDxfFields(OdDbDxfFiler* filer) const {
  assertReadEnabled();
  OdDbEntity::writeDxfFields(filer);
  // The image writer is given the marker to use, so the groups stand under the name that
  // readDxfFields looks for.
  wipeoutImpl()->writeImageDxf(filer, kWipeoutSubclass);
}
