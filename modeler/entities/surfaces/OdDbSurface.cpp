/*
 * Joins the entity's filing, drawing and editing calls to the model held by the implementation
 * object, passing most of them to shared modeler functions. Its own share is the two isoline
 * counts and the steps that swap the surface for something else on saving and loading. In both
 * formats the order is entity data, model, isoline counts. The NURBS and revolved surfaces call
 * these readers and writers before filing their own values, so what is read here must match what
 * is written or theirs will be misread.
 */
#include "modeler/entities/surfaces/OdDbSurface.h"
#include "db/annotation/dimensions/OdDbExplodeForSave.h"
#include "db/core/object/OdDbClassMacros.h"
#include "modeler/entities/OdDbModelerEntityDraw.h"
#include "modeler/entities/OdDbModelerEntityOps.h"
#include "modeler/entities/surfaces/OdDbNurbSurfaceRoundTrip.h"
#include "modeler/entities/surfaces/OdDbSurfaceFiling.h"
#include "platform/filers/OdDbDwgFiler.h"
#include "platform/filers/OdDbDxfFiler.h"

ODDB_DEFINE_DRAWING_CLASS(OdDbSurface, OdDbEntity, OdDbSurfaceImpl, u"AcDbSurface")

namespace {
const OdChar* const kSurfaceSubclass = u"AcDbSurface";
constexpr int kLastVersionWithoutSurfaces = 16;  // "AC1009"
}  // namespace

void OdDbSurfaceImpl::convertForSaveVersion(OdDbObject* object, int format, int version,
                                            bool saveRoundTrip) {
  OdDbModelerGeometryImpl::convertForSaveVersion(object, format, version, saveRoundTrip);
  // The limit is inclusive: a save to version 16 replaces the surface by its graphics, one to 17
  // does not. Subclasses get this step by calling the base method, as the NURBS surface does
  // before its own conversion.
  if (version <= kLastVersionWithoutSurfaces)
    odExplodeGraphicsForSave(static_cast<OdDbEntity*>(object), true);
}

void OdDbSurfaceImpl::restoreFromExtDictAfterLoad(OdDbObject* object, int format, int version) {
  OdDbModelerGeometryImpl::restoreFromExtDictAfterLoad(object, format, version);
  // The test is for the exact class, because only a plain surface can stand for a NURBS surface; a
  // test that let subclasses in would also send surfaces that already have their own class. The
  // call comes last since the object may have given its identity to a new surface when it returns.
  if (object->isA() == OdDbSurface::desc())
    odRestoreNurbSurfaceFromRoundTrip(static_cast<OdDbSurface*>(object), version);
}

OdResult OdDbSurface::readDwgFields(OdDbDwgFiler* filer) {
  OdResult result = OdDbEntity::readDwgFields(filer);
  if (result != eOk) return result;
  OdDbSurfaceImpl* impl = surfaceImpl();
  // Must come before the counts, which follow the model in the record. On failure the position in
  // the data is no longer known, so the counts are not read.
  result = impl->readDwgModelerFields(filer);
  if (result != eOk) return result;
  // The file holds signed 16-bit values while the counts are unsigned. The casts keep the bits:
  // 40000 is written as -25536 and comes back as 40000.
  impl->m_isolineCounts.u = OdUInt16(filer->rdInt16());
  impl->m_isolineCounts.v = OdUInt16(filer->rdInt16());
  return eOk;
}

void OdDbSurface::writeDwgFields(OdDbDwgFiler* filer) const {
  OdDbEntity::writeDwgFields(filer);
  // surfaceImpl gives a pointer to non-const even in a const method, so the compiler does not stop
  // code here from changing the surface while writing it.
  OdDbSurfaceImpl* impl = surfaceImpl();
  impl->writeDwgModelerFields(filer);
  filer->wrInt16(OdInt16(impl->m_isolineCounts.u));
  filer->wrInt16(OdInt16(impl->m_isolineCounts.v));
}

OdResult OdDbSurface::readDxfFields(OdDbDxfFiler* filer) {
  OdResult result = OdDbEntity::readDxfFields(filer);
  if (result != eOk) return result;
  OdDbSurfaceImpl* impl = surfaceImpl();
  result = impl->readDxfModelerFields(filer);
  if (result != eOk) return result;
  // A record without the marker keeps the default counts.
  if (!filer->atSubclassData(kSurfaceSubclass)) return eOk;
  // The two codes may come in either order, and a count whose code is missing keeps its value.
  // Other codes are passed over.
  while (!odDxfAtSubclassEnd(filer)) {
    const int code = filer->nextItem();
    if (code == 71)
      impl->m_isolineCounts.u = OdUInt16(filer->rdInt16());
    else if (code == 72)
      impl->m_isolineCounts.v = OdUInt16(filer->rdInt16());
  }
  return eOk;
}

void OdDbSurface::writeDxfFields(OdDbDxfFiler* filer) const {
  OdDbEntity::writeDxfFields(filer);
  OdDbSurfaceImpl* impl = surfaceImpl();
  impl->writeDxfModelerFields(filer);
  // The marker has to follow the model's fields, because the reader takes the model first and then
  // looks for this subclass.
  filer->wrSubclassMarker(kSurfaceSubclass);
  filer->wrInt16(71, OdInt16(impl->m_isolineCounts.u));
  filer->wrInt16(72, OdInt16(impl->m_isolineCounts.v));
}

OdUInt16 OdDbSurface::uIsolineCount() const { return OdUInt16(surfaceImpl()->m_isolineCounts.u); }
void OdDbSurface::setUIsolineCount(OdUInt16 count) { surfaceImpl()->m_isolineCounts.u = count; }
OdUInt16 OdDbSurface::vIsolineCount() const { return OdUInt16(surfaceImpl()->m_isolineCounts.v); }
void OdDbSurface::setVIsolineCount(OdUInt16 count) { surfaceImpl()->m_isolineCounts.v = count; }

// Gives a bare pointer to the model the implementation holds. A caller that needs it beyond the
// next change of model should put it in a smart pointer.
OdModelerGeometry* OdDbSurface::modelerObject() const {
  assertReadEnabled();
  return surfaceImpl()->modeler().get();
}

// Passes the pointer on without making a copy here. A caller that must not share a model with
// another entity copies it first, as OdDbPlaneSurface::createFromRegion does.
OdResult OdDbSurface::setModelerObject(const OdModelerGeometryPtr& modeler) {
  assertWriteEnabled();
  surfaceImpl()->setModeler(modeler);
  return eOk;
}

OdUInt32 OdDbSurface::modelerChangeCount() const { return surfaceImpl()->modificationCount(); }

bool OdDbSurface::drawInWorldImpl(OdGiWorldDraw* worldDraw) const {
  assertReadEnabled();
  // Surfaces draw no silhouettes: nothing of theirs depends on the view.
  odDbDrawModelerInWorld(this, surfaceImpl(), worldDraw);
  // True tells the graphics system that the world drawing is complete for each view.
  return true;
}

void OdDbSurface::drawInViewportImpl(OdGiViewportDraw* viewportDraw) const {
  assertReadEnabled();
  odDbDrawModelerInViewport(this, surfaceImpl(), viewportDraw);
}

// Transforms the model. A subclass with a construction of its own calls this first and then moves
// its own values, as OdDbRevolvedSurface does.
OdResult OdDbSurface::transformByDefault(const OdGeMatrix3d& xform) {
  return odDbModelerTransform(*this, *surfaceImpl(), xform);
}
OdUInt32 OdDbSurface::applyTraitsImpl(OdGiDrawableTraits* traits) const {
  // The entity's traits are set before the modeler's function runs, since the flags they return
  // are its first argument.
  return odDbModelerTraitsFlags(OdDbEntity::applyTraitsImpl(traits), traits);
}

// The id array at the end has no name because it is not used; the search covers this surface's own
// model only.
OdResult OdDbSurface::getSubentPathsAtGsMarkerDefault(OdDb::SubentType type, OdGsMarker marker,
                                                      const OdGePoint3d& pickPoint,
                                                      const OdGeMatrix3d& viewXform,
                                                      OdDbFullSubentPathArray& paths,
                                                      const OdDbObjectIdArray*) const {
  return odDbModelerSubentPaths(*this, *surfaceImpl(), type, marker, pickPoint, viewXform, paths);
}

// The general case for surfaces; OdDbPlaneSurface overrides it to give a single region.
OdResult OdDbSurface::explodeDefault(OdRxObjectPtrArray& pieces) const {
  return odDbModelerExplode(*this, *surfaceImpl(), pieces);
}

// Differs from drawInWorldImpl in passing on the version the graphics are meant for.
void OdDbSurface::drawForProxy(OdGiWorldDraw* worldDraw, int version) const {
  assertReadEnabled();
  odDbDrawModelerForVersion(this, surfaceImpl(), worldDraw, version);
}

// This and the five methods below work on one part of the model, named by the id. The status of
// the modeler function is returned unchanged, so callers must check it before using what a getter
// filled in.
OdResult OdDbSurface::setSubentityColor(const OdDbSubentId& id, const OdCmEntityColor& color) {
  return odDbModelerSetSubentColor(*this, *surfaceImpl(), id, color);
}
OdResult OdDbSurface::subentityColor(const OdDbSubentId& id, OdCmEntityColor& color) const {
  return odDbModelerSubentColor(*this, *surfaceImpl(), id, color);
}
OdResult OdDbSurface::setSubentityMaterial(const OdDbSubentId& id, const OdDbObjectId& material) {
  return odDbModelerSetSubentMaterial(*this, *surfaceImpl(), id, material);
}
OdResult OdDbSurface::subentityMaterial(const OdDbSubentId& id, OdDbObjectId& material) const {
  return odDbModelerSubentMaterial(*this, *surfaceImpl(), id, material);
}
OdResult OdDbSurface::setSubentityMaterialMapper(const OdDbSubentId& id, const OdGiMapper& mapper) {
  return odDbModelerSetSubentMaterialMapper(*this, *surfaceImpl(), id, mapper);
}
OdResult OdDbSurface::subentityMaterialMapper(const OdDbSubentId& id, OdGiMapper& mapper) const {
  return odDbModelerSubentMaterialMapper(*this, *surfaceImpl(), id, mapper);
}
