#include "modeler/entities/OdDbBody.h"
#include "db/core/OdDbClassMacros.h"
#include "modeler/entities/OdDbModelerEntityDraw.h"
#include "platform/filers/OdDbDwgFiler.h"
#include "platform/filers/OdDbDxfFiler.h"

ODDB_DEFINE_DRAWING_CLASS(OdDbBody, OdDbEntity, OdDbBodyImpl, u"AcDbBody")

OdResult OdDbBody::readDwgFields(OdDbDwgFiler* filer) {
  const OdResult result = OdDbEntity::readDwgFields(filer);
  if (result != eOk) return result;
  return bodyImpl()->readDwgModelerFields(filer);
}

void OdDbBody::writeDwgFields(OdDbDwgFiler* filer) const {
  OdDbEntity::writeDwgFields(filer);
  bodyImpl()->writeDwgModelerFields(filer);
}

OdResult OdDbBody::readDxfFields(OdDbDxfFiler* filer) {
  const OdResult result = OdDbEntity::readDxfFields(filer);
  if (result != eOk) return result;
  return bodyImpl()->readDxfModelerFields(filer);
}

void OdDbBody::writeDxfFields(OdDbDxfFiler* filer) const {
  // Files up to R12 have no such record.
  if (filer->dwgVersion() <= 16) return;
  OdDbEntity::writeDxfFields(filer);
  bodyImpl()->writeDxfModelerFields(filer);
}

OdModelerGeometry* OdDbBody::modelerObject() const {
  assertReadEnabled();
  return bodyImpl()->modeler().get();
}

OdResult OdDbBody::setModelerObject(const OdModelerGeometryPtr& modeler) {
  assertWriteEnabled();
  bodyImpl()->setModeler(modeler);
  return eOk;
}

OdUInt32 OdDbBody::modelerChangeCount() const { return bodyImpl()->modificationCount(); }

bool OdDbBody::drawInWorldImpl(OdGiWorldDraw* worldDraw) const {
  assertReadEnabled();
  return odDbDrawModelerInWorld(this, bodyImpl(), worldDraw);
}

void OdDbBody::drawInViewportImpl(OdGiViewportDraw* viewportDraw) const {
  assertReadEnabled();
  odDbDrawModelerInViewport(this, bodyImpl(), viewportDraw);
}

OdResult OdDbBody::transformByDefault(const OdGeMatrix3d& xform) {
  assertWriteEnabled();
  return bodyImpl()->transformModeler(xform);
}

void OdDbBody::auditObject(OdDbAuditInfo* auditInfo) {
  OdDbEntity::auditObject(auditInfo);
  bodyImpl()->auditModeler(this, auditInfo);
}
