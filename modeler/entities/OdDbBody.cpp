/*
 * Files, edits, draws and explodes a body whose state is a single modeler object kept in the
 * implementation that bodyImpl() returns. Reading and writing handle the base entity's fields
 * first and the model's data after them, with nothing of the body's own behind. Most other methods
 * check the open state or pass straight on to the shared modeler helpers; explodeDefault alone
 * reworks what a helper returns.
 */
#include "modeler/entities/OdDbBody.h"
#include "db/core/object/OdDbClassMacros.h"
#include "modeler/entities/OdDbModelerEntityDraw.h"
#include "modeler/entities/OdDbModelerEntityOps.h"
#include "platform/filers/OdDbDwgFiler.h"
#include "platform/filers/OdDbDxfFiler.h"

ODDB_DEFINE_DRAWING_CLASS(OdDbBody, OdDbEntity, OdDbBodyImpl, u"AcDbBody")

OdResult OdDbBody::readDwgFields(OdDbDwgFiler* filer) {
  // The model is read only after the entity's fields succeeded, as its data starts where they end.
  const OdResult result = OdDbEntity::readDwgFields(filer);
  if (result != eOk) return result;
  return bodyImpl()->readDwgModelerFields(filer);
}

void OdDbBody::writeDwgFields(OdDbDwgFiler* filer) const {
  OdDbEntity::writeDwgFields(filer);
  bodyImpl()->writeDwgModelerFields(filer);
}

// Nothing is looked for after the model's data, so the result of the model read is the result of
// the whole read.
OdResult OdDbBody::readDxfFields(OdDbDxfFiler* filer) {
  const OdResult result = OdDbEntity::readDxfFields(filer);
  if (result != eOk) return result;
  return bodyImpl()->readDxfModelerFields(filer);
}

// The version test stands before the base call so that not even the common entity fields go out:
// version 16 writes nothing here, version 17 writes both parts.
void OdDbBody::writeDxfFields(OdDbDxfFiler* filer) const {
  // Files up to R12 have no such record.
  if (filer->dwgVersion() <= 16) return;
  OdDbEntity::writeDxfFields(filer);
  bodyImpl()->writeDxfModelerFields(filer);
}

// The pointer is borrowed from the body's smart pointer, so it may dangle once setModelerObject
// replaces the model.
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

// A body keeps no history id, so there is nothing to reset after the transform and the helper's
// result is final.
OdResult OdDbBody::transformByDefault(const OdGeMatrix3d& xform) {
  return odDbModelerTransform(*this, *bodyImpl(), xform);
}
OdUInt32 OdDbBody::applyTraitsImpl(OdGiDrawableTraits* traits) const {
  return odDbModelerTraitsFlags(OdDbEntity::applyTraitsImpl(traits), traits);
}

OdResult OdDbBody::getSubentPathsAtGsMarkerDefault(OdDb::SubentType type, OdGsMarker marker,
                                                   const OdGePoint3d& pickPoint,
                                                   const OdGeMatrix3d& viewXform,
                                                   OdDbFullSubentPathArray& paths,
                                                   const OdDbObjectIdArray*) const {
  return odDbModelerSubentPaths(*this, *bodyImpl(), type, marker, pickPoint, viewXform, paths);
}

void OdDbBody::drawForProxy(OdGiWorldDraw* worldDraw, int version) const {
  assertReadEnabled();
  odDbDrawModelerForVersion(this, bodyImpl(), worldDraw, version);
}

void OdDbBody::auditObject(OdDbAuditInfo* auditInfo) {
  OdDbEntity::auditObject(auditInfo);
  bodyImpl()->auditModeler(this, auditInfo);
}

OdResult OdDbBody::setSubentityColor(const OdDbSubentId& id, const OdCmEntityColor& color) {
  return odDbModelerSetSubentColor(*this, *bodyImpl(), id, color);
}
OdResult OdDbBody::subentityColor(const OdDbSubentId& id, OdCmEntityColor& color) const {
  return odDbModelerSubentColor(*this, *bodyImpl(), id, color);
}
OdResult OdDbBody::setSubentityMaterial(const OdDbSubentId& id, const OdDbObjectId& material) {
  return odDbModelerSetSubentMaterial(*this, *bodyImpl(), id, material);
}
OdResult OdDbBody::subentityMaterial(const OdDbSubentId& id, OdDbObjectId& material) const {
  return odDbModelerSubentMaterial(*this, *bodyImpl(), id, material);
}
OdResult OdDbBody::setSubentityMaterialMapper(const OdDbSubentId& id, const OdGiMapper& mapper) {
  return odDbModelerSetSubentMaterialMapper(*this, *bodyImpl(), id, mapper);
}
OdResult OdDbBody::subentityMaterialMapper(const OdDbSubentId& id, OdGiMapper& mapper) const {
  return odDbModelerSubentMaterialMapper(*this, *bodyImpl(), id, mapper);
}

// The reverse direction of getSubentPathsAtGsMarkerDefault: from a subentity path to the graphics
// markers that stand for it.
OdResult OdDbBody::getGsMarkersAtSubentPathDefault(const OdDbFullSubentPath& path,
                                                   OdGsMarkerArray& markers) const {
  return odDbModelerMarkersAtSubentPath(*this, *bodyImpl(), path, markers);
}

OdDbEntityPtr OdDbBody::subentityObjectDefault(const OdDbFullSubentPath& path) const {
  return odDbModelerSubentityEntity(*this, *bodyImpl(), path.subentId);
}

// The array may already hold pieces of other entities, so its earlier size is noted and only what
// was added is judged. With 2 pieces before and one OdDbBody added, the size is 3 and index 2 is
// that body: it is removed, the array is back to 2, and the answer is eNotApplicable. Without this
// a caller that explodes repeatedly would get the same body back without end. Two added bodies, or
// one piece of another class, are kept.
OdResult OdDbBody::explodeDefault(OdRxObjectPtrArray& pieces) const {
  const unsigned before = pieces.size();
  const OdResult result = odDbModelerExplode(*this, *bodyImpl(), pieces);
  if (result == eOk && pieces.size() == before + 1 &&
      dynamic_cast<OdDbBody*>(pieces[before].get())) {
    pieces.removeAt(before);
    return eNotApplicable;
  }
  return result;
}
