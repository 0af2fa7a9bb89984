/*
 * Files, edits, draws and queries a solid whose own state, a modeler object and a history id,
 * lives in the implementation object that solidImpl() returns. Filing goes through the base
 * entity, then the model, then the history id, and readers and writers must keep that same order
 * and version limit. The primitive builders share rebuildModel, which keeps draw caches and change
 * count in step with the model. Drawing, exploding and subentity work are handed to shared modeler
 * helpers, which receive the entity together with its implementation.
 */
#include "modeler/entities/OdDb3dSolid.h"
#include "db/core/object/OdDbClassMacros.h"
#include "modeler/entities/OdDbModelerEntityDraw.h"
#include "modeler/entities/OdDbModelerEntityOps.h"
#include "platform/filers/OdDbDwgFiler.h"
#include "platform/filers/OdDbDxfFiler.h"

ODDB_DEFINE_DRAWING_CLASS(OdDb3dSolid, OdDbEntity, OdDb3dSolidImpl, u"AcDb3dSolid")

namespace {
const OdChar* const kSolidSubclass = u"AcDb3dSolid";
// From "AC701a" on a solid names its history object.
constexpr int kSolidHistoryVersion = 26;
}  // namespace

// Each stage starts only if the one before succeeded, because the history id directly follows the
// model data and a failed model read leaves no known position to read it from.
OdResult OdDb3dSolid::readDwgFields(OdDbDwgFiler* filer) {
  OdResult result = OdDbEntity::readDwgFields(filer);
  if (result != eOk) return result;
  OdDb3dSolidImpl* impl = solidImpl();
  result = impl->readDwgModelerFields(filer);
  // The limit must match the one in writeDwgFields: a version 25 stream holds no id and
  // m_historyId stays as it was, while a version 26 stream has one to consume.
  if (result == eOk && filer->dwgVersion() >= kSolidHistoryVersion)
    impl->m_historyId = filer->rdHardOwnershipId();
  return result;
}

void OdDb3dSolid::writeDwgFields(OdDbDwgFiler* filer) const {
  OdDbEntity::writeDwgFields(filer);
  OdDb3dSolidImpl* impl = solidImpl();
  impl->writeDwgModelerFields(filer);
  // A null id is written too, since the reader takes an id from every stream of version 26 or
  // later and would otherwise lose its place.
  if (filer->dwgVersion() >= kSolidHistoryVersion) filer->wrHardOwnershipId(impl->m_historyId);
}

OdResult OdDb3dSolid::readDxfFields(OdDbDxfFiler* filer) {
  OdResult result = OdDbEntity::readDxfFields(filer);
  if (result != eOk) return result;
  OdDb3dSolidImpl* impl = solidImpl();
  result = impl->readDxfModelerFields(filer);
  if (result != eOk) return result;
  // A missing second subclass section is normal, not an error: the writer leaves it out below
  // version 26, and the history id then keeps its value.
  if (!filer->atSubclassData(kSolidSubclass)) return eOk;
  // Extended data ends the loop as well as the end of the object, so that it is left for whoever
  // reads it next.
  while (!filer->atEOF() && !filer->atEndOfObject() && !filer->atExtendedData()) {
    const int code = filer->nextItem();
    // Items with other group codes are passed over, and if 350 occurs more than once the last one
    // wins.
    if (code == 350) impl->m_historyId = filer->rdObjectId();
  }
  return eOk;
}

void OdDb3dSolid::writeDxfFields(OdDbDxfFiler* filer) const {
  OdDbEntity::writeDxfFields(filer);
  OdDb3dSolidImpl* impl = solidImpl();
  impl->writeDxfModelerFields(filer);
  if (filer->dwgVersion() >= kSolidHistoryVersion) {
    filer->wrSubclassMarker(kSolidSubclass);
    filer->wrObjectId(350, impl->m_historyId);
  }
}

// What comes back is the bare target of a smart pointer, so a caller that keeps it beyond a later
// setModelerObject needs a reference of its own.
OdModelerGeometry* OdDb3dSolid::modelerObject() const {
  assertReadEnabled();
  return solidImpl()->modeler().get();
}

// The history id is left alone here, unlike in transformByDefault; a caller that swaps in an
// unrelated model still has the old id.
OdResult OdDb3dSolid::setModelerObject(const OdModelerGeometryPtr& modeler) {
  assertWriteEnabled();
  solidImpl()->setModeler(modeler);
  return eOk;
}

OdUInt32 OdDb3dSolid::modelerChangeCount() const {
  assertReadEnabled();
  return solidImpl()->modificationCount();
}

OdDbObjectId OdDb3dSolid::historyId() const {
  assertReadEnabled();
  return solidImpl()->m_historyId;
}

// The model is rebuilt in place, inside the modeler object the solid already has, so pointers from
// modelerObject() see the new shape. Caches go first so that no graphics of the old model outlive
// it, and the count moves last: if build throws, the caches are gone but no modification is
// counted. The history id is not touched.
template <class Build>
OdResult OdDb3dSolid::rebuildModel(Build build) {
  assertWriteEnabled();
  OdDb3dSolidImpl* impl = solidImpl();
  impl->invalidateDrawCaches();
  build(*impl->modeler());
  impl->countModification();
  return eOk;
}

// Capturing the sizes by reference works because rebuildModel runs the lambda before it returns;
// the same holds for the other primitives.
OdResult OdDb3dSolid::createBox(double x, double y, double z) {
  return rebuildModel([&](OdModelerGeometry& model) { model.buildBoxSolid(x, y, z); });
}

OdResult OdDb3dSolid::createFrustum(double height, double xRadius, double yRadius,
                                    double topXRadius) {
  return rebuildModel([&](OdModelerGeometry& model) {
    model.buildFrustumSolid(height, xRadius, yRadius, topXRadius);
  });
}

OdResult OdDb3dSolid::createSphere(double radius) {
  return rebuildModel([&](OdModelerGeometry& model) { model.buildSphereSolid(radius); });
}

OdResult OdDb3dSolid::createTorus(double majorRadius, double minorRadius) {
  return rebuildModel(
      [&](OdModelerGeometry& model) { model.buildTorusSolid(majorRadius, minorRadius); });
}

OdResult OdDb3dSolid::createWedge(double x, double y, double z) {
  return rebuildModel([&](OdModelerGeometry& model) { model.buildWedgeSolid(x, y, z); });
}

// The type is tested first, so an edge id is refused before the solid's open state or model is
// looked at. hasModeler() has to come before modeler(), which would supply an empty holder for a
// solid without a model.
OdResult OdDb3dSolid::faceAsEntity(const OdDbSubentId& id, OdDbEntityPtr& entity) const {
  if (id.type != OdDb::kFaceSubentType) return eInvalidInput;
  assertReadEnabled();
  if (!solidImpl()->hasModeler()) return eInvalidInput;
  return solidImpl()->modeler()->subentityAsEntity(id, entity);
}

// The mirror of faceAsEntity: here a face id is the one refused, and both end in the same
// subentityAsEntity call, which tells the two apart by id.type.
OdResult OdDb3dSolid::edgeAsEntity(const OdDbSubentId& id, OdDbEntityPtr& entity) const {
  if (id.type != OdDb::kEdgeSubentType) return eInvalidInput;
  assertReadEnabled();
  if (!solidImpl()->hasModeler()) return eInvalidInput;
  return solidImpl()->modeler()->subentityAsEntity(id, entity);
}

bool OdDb3dSolid::drawInWorldImpl(OdGiWorldDraw* worldDraw) const {
  assertReadEnabled();
  return odDbDrawModelerInWorld(this, solidImpl(), worldDraw);
}

void OdDb3dSolid::drawInViewportImpl(OdGiViewportDraw* viewportDraw) const {
  assertReadEnabled();
  odDbDrawModelerInViewport(this, solidImpl(), viewportDraw);
}

// The history id is cleared only once the model has moved, because nothing here moves the history
// object along with it. A failed transform keeps the id, and after a successful one the next save
// writes a null id.
OdResult OdDb3dSolid::transformByDefault(const OdGeMatrix3d& xform) {
  assertWriteEnabled();
  OdDb3dSolidImpl* impl = solidImpl();
  const OdResult result = impl->transformModeler(xform);
  if (result == eOk) impl->m_historyId = OdDbObjectId();
  return result;
}

void OdDb3dSolid::auditObject(OdDbAuditInfo* auditInfo) {
  OdDbEntity::auditObject(auditInfo);
  solidImpl()->auditModeler(this, auditInfo);
}

// Both solids must be open for write, as both implementations are handed over modifiable. The null
// test precedes the checks because the second one already goes through other, and the operation
// code is passed on without a range check.
OdResult OdDb3dSolid::booleanOper(int operation, OdDb3dSolid* other) {
  if (!other) return eInvalidInput;
  assertWriteEnabled();
  other->assertWriteEnabled();
  return solidImpl()->booleanWith(operation, *other->solidImpl());
}

// The base class runs first and its flags are an input to the helper, so the helper has the last
// word on the flags returned.
OdUInt32 OdDb3dSolid::applyTraitsImpl(OdGiDrawableTraits* traits) const {
  return odDbModelerTraitsFlags(OdDbEntity::applyTraitsImpl(traits), traits);
}

// The insert stack is left unnamed because the helper takes none; the paths are worked out from
// the marker, pick point and view transform.
OdResult OdDb3dSolid::getSubentPathsAtGsMarkerDefault(OdDb::SubentType type, OdGsMarker marker,
                                                      const OdGePoint3d& pickPoint,
                                                      const OdGeMatrix3d& viewXform,
                                                      OdDbFullSubentPathArray& paths,
                                                      const OdDbObjectIdArray*) const {
  return odDbModelerSubentPaths(*this, *solidImpl(), type, marker, pickPoint, viewXform, paths);
}

OdResult OdDb3dSolid::explodeDefault(OdRxObjectPtrArray& pieces) const {
  return odDbModelerExplode(*this, *solidImpl(), pieces);
}

void OdDb3dSolid::drawForProxy(OdGiWorldDraw* worldDraw, int version) const {
  assertReadEnabled();
  odDbDrawModelerForVersion(this, solidImpl(), worldDraw, version);
}

// This and the five calls after it add no logic: the helper's result, including its refusal of an
// unsuitable subentity, goes back to the caller unchanged.
OdResult OdDb3dSolid::setSubentityColor(const OdDbSubentId& id, const OdCmEntityColor& color) {
  return odDbModelerSetSubentColor(*this, *solidImpl(), id, color);
}
OdResult OdDb3dSolid::subentityColor(const OdDbSubentId& id, OdCmEntityColor& color) const {
  return odDbModelerSubentColor(*this, *solidImpl(), id, color);
}
OdResult OdDb3dSolid::setSubentityMaterial(const OdDbSubentId& id, const OdDbObjectId& material) {
  return odDbModelerSetSubentMaterial(*this, *solidImpl(), id, material);
}
OdResult OdDb3dSolid::subentityMaterial(const OdDbSubentId& id, OdDbObjectId& material) const {
  return odDbModelerSubentMaterial(*this, *solidImpl(), id, material);
}
OdResult OdDb3dSolid::setSubentityMaterialMapper(const OdDbSubentId& id, const OdGiMapper& mapper) {
  return odDbModelerSetSubentMaterialMapper(*this, *solidImpl(), id, mapper);
}
OdResult OdDb3dSolid::subentityMaterialMapper(const OdDbSubentId& id, OdGiMapper& mapper) const {
  return odDbModelerSubentMaterialMapper(*this, *solidImpl(), id, mapper);
}

OdResult OdDb3dSolid::getGsMarkersAtSubentPathDefault(const OdDbFullSubentPath& path,
                                                      OdGsMarkerArray& markers) const {
  return odDbModelerMarkersAtSubentPath(*this, *solidImpl(), path, markers);
}

// Only the path's subentity id is passed on; the object ids in the path play no part in the
// lookup.
OdDbEntityPtr OdDb3dSolid::subentityObjectDefault(const OdDbFullSubentPath& path) const {
  return odDbModelerSubentityEntity(*this, *solidImpl(), path.subentId);
}
