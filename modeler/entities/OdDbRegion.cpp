#include "modeler/entities/OdDbRegion.h"
#include "db/core/OdDbClassMacros.h"
#include "modeler/entities/OdDbModelerEntityDraw.h"
#include "platform/filers/OdDbDwgFiler.h"
#include "platform/filers/OdDbDxfFiler.h"

ODDB_DEFINE_DRAWING_CLASS(OdDbRegion, OdDbEntity, OdDbRegionImpl, u"AcDbRegion")

OdResult OdDbRegion::readDwgFields(OdDbDwgFiler* filer) {
  const OdResult result = OdDbEntity::readDwgFields(filer);
  if (result != eOk) return result;
  return regionImpl()->readDwgModelerFields(filer);
}

void OdDbRegion::writeDwgFields(OdDbDwgFiler* filer) const {
  OdDbEntity::writeDwgFields(filer);
  regionImpl()->writeDwgModelerFields(filer);
}

OdResult OdDbRegion::readDxfFields(OdDbDxfFiler* filer) {
  const OdResult result = OdDbEntity::readDxfFields(filer);
  if (result != eOk) return result;
  return regionImpl()->readDxfModelerFields(filer);
}

void OdDbRegion::writeDxfFields(OdDbDxfFiler* filer) const {
  // Files up to R12 have no such record.
  if (filer->dwgVersion() <= 16) return;
  OdDbEntity::writeDxfFields(filer);
  regionImpl()->writeDxfModelerFields(filer);
}

OdModelerGeometry* OdDbRegion::modelerObject() const {
  assertReadEnabled();
  return regionImpl()->modeler().get();
}

OdResult OdDbRegion::setModelerObject(const OdModelerGeometryPtr& modeler) {
  assertWriteEnabled();
  regionImpl()->setModeler(modeler);
  return eOk;
}

OdUInt32 OdDbRegion::modelerChangeCount() const { return regionImpl()->modificationCount(); }

bool OdDbRegion::drawInWorldImpl(OdGiWorldDraw* worldDraw) const {
  assertReadEnabled();
  return odDbDrawModelerInWorld(this, regionImpl(), worldDraw, true);
}

void OdDbRegion::drawInViewportImpl(OdGiViewportDraw* viewportDraw) const {
  assertReadEnabled();
  odDbDrawModelerInViewport(this, regionImpl(), viewportDraw);
}

OdResult OdDbRegion::transformByDefault(const OdGeMatrix3d& xform) {
  assertWriteEnabled();
  return regionImpl()->transformModeler(xform);
}

void OdDbRegion::auditObject(OdDbAuditInfo* auditInfo) {
  OdDbEntity::auditObject(auditInfo);
  regionImpl()->auditModeler(this, auditInfo);
}

OdResult OdDbRegion::booleanOper(int operation, OdDbRegion* other) {
  if (!other) return eInvalidInput;
  assertWriteEnabled();
  other->assertWriteEnabled();
  return regionImpl()->booleanWith(operation, *other->regionImpl());
}
