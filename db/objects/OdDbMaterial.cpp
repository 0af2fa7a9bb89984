/*
 * Defines the material class and its name access: reading needs the object open for read, setting
 * needs it open for write.
 */
#include "db/objects/OdDbMaterial.h"

#include "db/core/OdDbClassMacros.h"

ODDB_DEFINE_DRAWING_CLASS(OdDbMaterial, OdDbObject, OdDbMaterialImpl, u"AcDbMaterial")

OdString OdDbMaterial::name() const {
  assertReadEnabled();
  return static_cast<OdDbMaterialImpl*>(impl())->m_name;
}

void OdDbMaterial::setName(const OdString& name) {
  assertWriteEnabled();
  static_cast<OdDbMaterialImpl*>(impl())->m_name = name;
}
