#include "modeler/entities/OdDbRegion.h"
#include "db/core/object/OdDbClassMacros.h"
#include "gi/OdGiCommonDraw.h"
#include "gi/traits/OdGiSubEntityTraits.h"
#include "modeler/entities/OdDbModelerEntityDraw.h"
#include "modeler/entities/OdDbModelerEntityOps.h"
#include "platform/filers/OdDbDwgFiler.h"
#include "platform/filers/OdDbDxfFiler.h"
#include "platform/ge/OdGePlane.h"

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
  if (!worldDraw) return true;
  // A region is planar: no view shows a silhouette of it, so no viewport part follows.
  if (worldDraw->regenerationKind() == kOdGiStandardDisplay) {
    odDbDrawModelerInWorld(this, regionImpl(), worldDraw, true);
    return true;
  }
  // Every other kind draws the region with draw flag 1 set for its geometry alone.
  OdGiSubEntityTraits& traits = worldDraw->entityTraits();
  const OdUInt32 former = traits.currentDrawFlags();
  if (!(former & 1)) traits.assignDrawFlags(former | 1);
  odDbDrawModelerInWorld(this, regionImpl(), worldDraw, true);
  if (!(former & 1)) traits.assignDrawFlags(former);
  return true;
}

void OdDbRegion::drawInViewportImpl(OdGiViewportDraw* viewportDraw) const {
  assertReadEnabled();
  odDbDrawModelerInViewport(this, regionImpl(), viewportDraw);
}

OdResult OdDbRegion::transformByDefault(const OdGeMatrix3d& xform) {
  return odDbModelerTransform(*this, *regionImpl(), xform);
}

OdResult OdDbRegion::planeOf(OdGePlane& plane) const {
  OdGe::Planarity planarity;
  return planeOf(plane, planarity);
}

OdResult OdDbRegion::planeOf(OdGePlane& plane, OdGe::Planarity& planarity) const {
  assertReadEnabled();
  planarity = OdGe::kPlanar;
  return regionImpl()->planeOfRegion(plane);
}

OdResult OdDbRegion::getNormal(OdGeVector3d& normal) const {
  assertReadEnabled();
  OdGePlane plane;
  const OdResult result = planeOf(plane);
  if (result != eOk) {
    normal = OdGeVector3d(0.0, 0.0, 1.0);
    return result;
  }
  normal = plane.normal();
  return eOk;
}

OdResult OdDbRegion::booleanOper(int operation, OdDbRegion* other) {
  if (!other) return eInvalidInput;
  assertWriteEnabled();
  other->assertWriteEnabled();
  return regionImpl()->booleanWith(operation, *other->regionImpl());
}

OdResult OdDbRegion::getPerimeter(double& perimeter) const {
  assertReadEnabled();
  return regionImpl()->totalEdgeLength(perimeter);
}

OdResult OdDbRegion::intersectWithADefault(const OdDbEntity* other, OdDb::Intersect,
                                           const OdGePlane&, OdGePoint3dArray&, OdGsMarker,
                                           OdGsMarker) const {
  // Intersections are made only with planar entities, and not yet at all.
  if (other && other->isPlanar()) return regionImpl()->intersectWith();
  return eNotImplementedYet;
}

OdResult OdDbRegion::intersectWithBDefault(const OdDbEntity* other, OdDb::Intersect,
                                           OdGePoint3dArray&, OdGsMarker, OdGsMarker) const {
  if (other && other->isPlanar()) return regionImpl()->intersectWith();
  return eNotImplementedYet;
}
OdUInt32 OdDbRegion::applyTraitsImpl(OdGiDrawableTraits* traits) const {
  return odDbModelerTraitsFlags(OdDbEntity::applyTraitsImpl(traits), traits);
}

OdResult OdDbRegion::getSubentPathsAtGsMarkerDefault(OdDb::SubentType type, OdGsMarker marker,
                                                     const OdGePoint3d& pickPoint,
                                                     const OdGeMatrix3d& viewXform,
                                                     OdDbFullSubentPathArray& paths,
                                                     const OdDbObjectIdArray*) const {
  return odDbModelerSubentPaths(*this, *regionImpl(), type, marker, pickPoint, viewXform, paths);
}

OdResult OdDbRegion::explodeDefault(OdRxObjectPtrArray& pieces) const {
  return odDbModelerExplode(*this, *regionImpl(), pieces);
}

void OdDbRegion::drawForProxy(OdGiWorldDraw* worldDraw, int version) const {
  assertReadEnabled();
  if (!worldDraw) return;
  OdGiSubEntityTraits& traits = worldDraw->entityTraits();
  const OdUInt32 former = traits.currentDrawFlags();
  if (!(former & 1)) traits.assignDrawFlags(former | 1);
  odDbDrawModelerForVersion(this, regionImpl(), worldDraw, version);
  if (!(former & 1)) traits.assignDrawFlags(former);
}

void OdDbRegion::auditObject(OdDbAuditInfo* auditInfo) {
  OdDbEntity::auditObject(auditInfo);
  regionImpl()->auditModeler(this, auditInfo);
}

OdResult OdDbRegion::setSubentityColor(const OdDbSubentId& id, const OdCmEntityColor& color) {
  return odDbModelerSetSubentColor(*this, *regionImpl(), id, color);
}
OdResult OdDbRegion::subentityColor(const OdDbSubentId& id, OdCmEntityColor& color) const {
  return odDbModelerSubentColor(*this, *regionImpl(), id, color);
}
OdResult OdDbRegion::setSubentityMaterial(const OdDbSubentId& id, const OdDbObjectId& material) {
  return odDbModelerSetSubentMaterial(*this, *regionImpl(), id, material);
}
OdResult OdDbRegion::subentityMaterial(const OdDbSubentId& id, OdDbObjectId& material) const {
  return odDbModelerSubentMaterial(*this, *regionImpl(), id, material);
}
OdResult OdDbRegion::setSubentityMaterialMapper(const OdDbSubentId& id, const OdGiMapper& mapper) {
  return odDbModelerSetSubentMaterialMapper(*this, *regionImpl(), id, mapper);
}
OdResult OdDbRegion::subentityMaterialMapper(const OdDbSubentId& id, OdGiMapper& mapper) const {
  return odDbModelerSubentMaterialMapper(*this, *regionImpl(), id, mapper);
}

OdResult OdDbRegion::getGsMarkersAtSubentPathDefault(const OdDbFullSubentPath& path,
                                                     OdGsMarkerArray& markers) const {
  return odDbModelerMarkersAtSubentPath(*this, *regionImpl(), path, markers);
}

OdDbEntityPtr OdDbRegion::subentityObjectDefault(const OdDbFullSubentPath& path) const {
  return odDbModelerSubentityEntity(*this, *regionImpl(), path.subentId);
}
