#include "modeler/entities/OdModelerGeometryOnDemand.h"
#include "modeler/entities/OdAcisDataFiling.h"
#include "modeler/entities/OdModelerInitInfo.h"
#include "platform/kernel/OdError.h"
#include "platform/kernel/OdMemoryStream.h"
#include "platform/kernel/OdRxObjectImpl.h"

ODRX_CONS_DEFINE_MEMBERS(OdModelerGeometryOnDemand, OdModelerGeometry, OdModelerGeometryOnDemand)

OdModelerGeometryOnDemandPtr OdModelerGeometryOnDemand::createForOwner(
    OdModelerGeometryPtr* owner) {
  OdModelerGeometryOnDemandPtr holder = createObject();
  holder->m_owner = owner;
  holder->m_readFlag = 1;
  return holder;
}

OdModelerGeometryOnDemandPtr OdModelerGeometryOnDemand::createForRecord(
    OdModelerGeometryPtr* owner, RecordOfBytes record, OdUInt32 typeVersion, int option,
    std::unique_ptr<const OdModelerStraightOutline> outline) {
  OdModelerGeometryOnDemandPtr holder = createForOwner(owner);
  holder->m_readFlag = option;
  holder->m_typeVersion = typeVersion;
  holder->m_record = std::move(record);
  holder->m_outline = std::move(outline);
  return holder;
}

void OdModelerGeometryOnDemand::bringBytesBack() {
  if (!m_record.place) return;
  const OdDxfRecordPlace place = std::move(m_record.place);
  m_record.place = {};
  m_bytes = m_record.kind == OdModelerRecordKind::kDxfSatText
                ? odReadDxfSatTextAt(place, m_record.version)
                : odDxfDataStorageBytesAt(place, m_record.handle);
  // What comes back must be the model that was let go: the file may have been written over in
  // place since.
  if (odModelerBytesFingerprint(m_bytes) != m_record.fingerprint) m_bytes.clear();
  m_lost = m_bytes.empty();
}

int OdModelerGeometryOnDemand::hasMaterialAttributes() {
  bringBytesBack();
  return OdDummyModelerGeometry::hasMaterialAttributes();
}

OdModelerGeometryPtr OdModelerGeometryOnDemand::realObject() {
  bringBytesBack();
  // The file no longer held the model: there is none to be had, at this call or any later one
  // (an empty model made in its place would draw nothing and say nothing of it).
  if (m_lost) return OdModelerGeometryPtr();
  OdRxClassPtr cls = odModelerCreatorClass();
  if (cls.isNull()) return OdModelerGeometryPtr();
  OdRxObjectPtr made = cls->create();
  auto* creator = dynamic_cast<OdModelerGeometryCreator*>(made.get());
  if (!creator) throw OdError_NotThatKindOfClass();
  std::vector<OdModelerGeometryPtr> models;
  if (m_bytes.empty()) {
    // Nothing was read: the holder has no model to keep, and an operation that makes one (a
    // primitive solid) needs an empty modeler object to make it in.
    models.push_back(creator->createModelerObject());
  } else {
    auto stream = OdFlatMemStream::createNew(m_bytes.data(), m_bytes.size());
    creator->readBodiesFromStream(models, stream.get(), m_readFlag);
  }
  if (models.empty() || models.front().isNull()) return OdModelerGeometryPtr();
  OdModelerGeometryPtr real = models.front();
  // The owner's slot drops its reference to this holder: the caller keeps one while the call
  // runs (`keep` below covers callers that hold none).
  if (m_owner && m_owner->get() == this) {
    OdModelerGeometryPtr keep(this);
    *m_owner = real;
  }
  return real;
}

void OdModelerGeometryOnDemand::loadNow() { realObject(); }

OdResult OdModelerGeometryOnDemand::readFromStream(OdStreamBuf* stream, OdUInt32* typeVersion,
                                                   int option) {
  if (stream) {
    m_record.place = {};
    m_lost = false;
  }
  m_readFlag = option;
  const OdUInt64 position = stream ? stream->tell() : 0;
  try {
    return readPlaceholder(stream, typeVersion);
  } catch (const OdError& e) {
    if (e.code() != eDwgObjectImproperlyRead) throw;
  }
  // The marker was not found: the real modeler may read what the byte scan could not.
  OdModelerGeometryPtr keep(this);
  OdModelerGeometryPtr real = realObject();
  if (real.isNull()) throw OdError(eDwgObjectImproperlyRead);
  stream->seek(OdInt64(position), OdStreamBuf::kSeekFromStart);
  real->readFromStream(stream, typeVersion, option);
  return eOk;
}

OdResult OdModelerGeometryOnDemand::writeToStream(OdStreamBuf* stream, OdUInt32 typeVersion,
                                                  int option) {
  if (!stream) return eOk;
  bringBytesBack();
  OdModelerGeometryPtr keep(this);
  if (option != m_readFlag || !odModelerTypeVersionMeets(m_typeVersion, typeVersion)) {
    OdModelerGeometryPtr real = realObject();
    if (!real.isNull()) return real->writeToStream(stream, typeVersion, option);
  }
  return writePlaceholder(stream, typeVersion);
}

// Every other operation: the real object's answer, else the placeholder's.
#define KX_MODELER_FORWARD(call, fallback)  \
  OdModelerGeometryPtr keep(this);          \
  OdModelerGeometryPtr real = realObject(); \
  if (!real.isNull()) return real->call;    \
  return fallback

bool OdModelerGeometryOnDemand::setFacetResolution(double resolution) {
  KX_MODELER_FORWARD(setFacetResolution(resolution), false);
}
bool OdModelerGeometryOnDemand::drawInWorld(OdGiWorldDraw* draw, OdUInt32 flags,
                                            const OdModelerIsolines* isolines) {
  KX_MODELER_FORWARD(drawInWorld(draw, flags, isolines), true);
}
bool OdModelerGeometryOnDemand::drawInViewport(OdGiViewportDraw* draw) {
  KX_MODELER_FORWARD(drawInViewport(draw), true);
}
bool OdModelerGeometryOnDemand::bodyTransform(OdGeMatrix3d& xform) {
  KX_MODELER_FORWARD(bodyTransform(xform), false);
}
void OdModelerGeometryOnDemand::applyTransform(const OdGeMatrix3d& xform) {
  KX_MODELER_FORWARD(applyTransform(xform), void());
}
void OdModelerGeometryOnDemand::buildBoxSolid(double x, double y, double z) {
  KX_MODELER_FORWARD(buildBoxSolid(x, y, z), void());
}
void OdModelerGeometryOnDemand::buildFrustumSolid(double height, double xRadius, double yRadius,
                                                  double topXRadius) {
  KX_MODELER_FORWARD(buildFrustumSolid(height, xRadius, yRadius, topXRadius), void());
}
void OdModelerGeometryOnDemand::buildSphereSolid(double radius) {
  KX_MODELER_FORWARD(buildSphereSolid(radius), void());
}
void OdModelerGeometryOnDemand::buildTorusSolid(double majorRadius, double minorRadius) {
  KX_MODELER_FORWARD(buildTorusSolid(majorRadius, minorRadius), void());
}
void OdModelerGeometryOnDemand::buildWedgeSolid(double x, double y, double z) {
  KX_MODELER_FORWARD(buildWedgeSolid(x, y, z), void());
}
void OdModelerGeometryOnDemand::removeColorAttributes() {
  KX_MODELER_FORWARD(removeColorAttributes(), void());
}
void OdModelerGeometryOnDemand::removeMaterialAttributes() {
  KX_MODELER_FORWARD(removeMaterialAttributes(), void());
}
void OdModelerGeometryOnDemand::removeMaterialMapperAttributes() {
  KX_MODELER_FORWARD(removeMaterialMapperAttributes(), void());
}
bool OdModelerGeometryOnDemand::hasColoredSubentities() {
  KX_MODELER_FORWARD(hasColoredSubentities(), false);
}
OdResult OdModelerGeometryOnDemand::assignSubentityColor(const OdDbSubentId& id,
                                                         const OdCmEntityColor& color) {
  KX_MODELER_FORWARD(assignSubentityColor(id, color), eNotImplementedYet);
}
OdResult OdModelerGeometryOnDemand::subentityColor(const OdDbSubentId& id, OdCmEntityColor& color) {
  KX_MODELER_FORWARD(subentityColor(id, color), eNotImplementedYet);
}
OdResult OdModelerGeometryOnDemand::assignSubentityMaterial(const OdDbSubentId& id,
                                                            const OdDbObjectId& material) {
  KX_MODELER_FORWARD(assignSubentityMaterial(id, material), eNotImplementedYet);
}
OdResult OdModelerGeometryOnDemand::subentityMaterial(const OdDbSubentId& id, OdUInt64& material) {
  KX_MODELER_FORWARD(subentityMaterial(id, material), eNotImplementedYet);
}
OdResult OdModelerGeometryOnDemand::assignSubentityMaterialMapper(
    const OdDbSubentId& id, const OdModelerMaterialMapper& mapper) {
  KX_MODELER_FORWARD(assignSubentityMaterialMapper(id, mapper), eNotImplementedYet);
}
OdResult OdModelerGeometryOnDemand::subentityMaterialMapper(const OdDbSubentId& id,
                                                            OdModelerMaterialMapper& mapper) {
  KX_MODELER_FORWARD(subentityMaterialMapper(id, mapper), eNotImplementedYet);
}
bool OdModelerGeometryOnDemand::setModelScale(double scale) {
  KX_MODELER_FORWARD(setModelScale(scale), false);
}
bool OdModelerGeometryOnDemand::getModelScale(double& scale) {
  KX_MODELER_FORWARD(getModelScale(scale), false);
}
int OdModelerGeometryOnDemand::classifyBody() { KX_MODELER_FORWARD(classifyBody(), 0); }
OdResult OdModelerGeometryOnDemand::setMaterialResolver(OdMaterialResolver* resolver) {
  KX_MODELER_FORWARD(setMaterialResolver(resolver), eNotImplementedYet);
}
bool OdModelerGeometryOnDemand::getBrep(OdBrBrep& brep) {
  KX_MODELER_FORWARD(getBrep(brep), false);
}
OdResult OdModelerGeometryOnDemand::initBrEntityFromSubentPath(OdBrEntity& target,
                                                               const OdSubentityPath& path) {
  KX_MODELER_FORWARD(initBrEntityFromSubentPath(target, path), eNotImplementedYet);
}
OdResult OdModelerGeometryOnDemand::setAllFacesDoubleSided(bool doubleSided) {
  KX_MODELER_FORWARD(setAllFacesDoubleSided(doubleSided), eNotImplementedYet);
}
#define KX_MODELER_FORWARD_QUERY(name, type)           \
  OdResult OdModelerGeometryOnDemand::name(type out) { \
    KX_MODELER_FORWARD(name(out), eNotImplementedYet); \
  }
KX_MODELER_FORWARD_QUERY(surfaceDegreeU, int&)
KX_MODELER_FORWARD_QUERY(surfaceDegreeV, int&)
KX_MODELER_FORWARD_QUERY(surfaceControlPointCountU, int&)
KX_MODELER_FORWARD_QUERY(surfaceControlPointCountV, int&)
KX_MODELER_FORWARD_QUERY(surfaceKnotCountU, int&)
KX_MODELER_FORWARD_QUERY(surfaceKnotCountV, int&)
KX_MODELER_FORWARD_QUERY(surfaceKnotsU, OdGeKnotVector&)
KX_MODELER_FORWARD_QUERY(surfaceKnotsV, OdGeKnotVector&)
KX_MODELER_FORWARD_QUERY(isSurfaceClosedInU, bool&)
KX_MODELER_FORWARD_QUERY(isSurfaceClosedInV, bool&)
KX_MODELER_FORWARD_QUERY(isSurfacePeriodicInU, bool&)
KX_MODELER_FORWARD_QUERY(isSurfacePeriodicInV, bool&)
KX_MODELER_FORWARD_QUERY(surfacePeriodU, double&)
KX_MODELER_FORWARD_QUERY(surfacePeriodV, double&)
#undef KX_MODELER_FORWARD_QUERY
OdResult OdModelerGeometryOnDemand::surfaceControlPoints(int& uCount, int& vCount,
                                                         OdGePoint3dArray& points) {
  KX_MODELER_FORWARD(surfaceControlPoints(uCount, vCount, points), eNotImplementedYet);
}
OdResult OdModelerGeometryOnDemand::surfaceControlPointAt(int i, int j, OdGePoint3d& point,
                                                          double& weight, bool& closedInU) {
  KX_MODELER_FORWARD(surfaceControlPointAt(i, j, point, weight, closedInU), eNotImplementedYet);
}
OdResult OdModelerGeometryOnDemand::nurbSurfaceData(
    int& degreeU, int& degreeV, bool& rational, int& uCount, int& vCount, OdGePoint3dArray& points,
    OdGeDoubleArray& weights, OdGeKnotVector& uKnots, OdGeKnotVector& vKnots) {
  KX_MODELER_FORWARD(
      nurbSurfaceData(degreeU, degreeV, rational, uCount, vCount, points, weights, uKnots, vKnots),
      eNotImplementedYet);
}

OdResult OdModelerGeometryOnDemand::planeOfRegion(OdGePlane& plane) {
  KX_MODELER_FORWARD(planeOfRegion(plane), OdDummyModelerGeometry::planeOfRegion(plane));
}
OdResult OdModelerGeometryOnDemand::totalEdgeLength(double& length) {
  KX_MODELER_FORWARD(totalEdgeLength(length), OdDummyModelerGeometry::totalEdgeLength(length));
}
bool OdModelerGeometryOnDemand::collectEdgeCurves(
    std::vector<std::shared_ptr<OdGeCurve3d>>& curves) {
  KX_MODELER_FORWARD(collectEdgeCurves(curves), false);
}
OdResult OdModelerGeometryOnDemand::explodeToEntities(OdRxObjectPtrArray& entities) {
  KX_MODELER_FORWARD(explodeToEntities(entities), eNotImplementedYet);
}
OdResult OdModelerGeometryOnDemand::subentityAsEntity(const OdDbSubentId& id,
                                                      OdSmartPtr<OdDbEntity>& entity) {
  KX_MODELER_FORWARD(subentityAsEntity(id, entity), eNotImplementedYet);
}
OdResult OdModelerGeometryOnDemand::markersFromSubentityPath(const OdDbFullSubentPath& path,
                                                             OdGsMarkerArray& markers) {
  KX_MODELER_FORWARD(markersFromSubentityPath(path, markers), eNotImplementedYet);
}
OdResult OdModelerGeometryOnDemand::generateSectionGeometry(
    const OdModelerSectionRequest& request) {
  KX_MODELER_FORWARD(generateSectionGeometry(request), eNotImplementedYet);
}
OdResult OdModelerGeometryOnDemand::setBodyColor(const OdCmEntityColor& color) {
  KX_MODELER_FORWARD(setBodyColor(color), eNotImplementedYet);
}
OdResult OdModelerGeometryOnDemand::setBodyMaterial(const OdDbObjectId& material) {
  KX_MODELER_FORWARD(setBodyMaterial(material), eNotImplementedYet);
}
OdResult OdModelerGeometryOnDemand::setBodyMaterialMapper(const OdModelerMaterialMapper& mapper) {
  KX_MODELER_FORWARD(setBodyMaterialMapper(mapper), eNotImplementedYet);
}
OdResult OdModelerGeometryOnDemand::subentityPathsFromMarker(OdDb::SubentType type,
                                                             OdGsMarker marker,
                                                             const OdGePoint3d& pickPoint,
                                                             const OdGeMatrix3d& viewXform,
                                                             const OdArray<OdDbObjectId>& ids,
                                                             OdDbFullSubentPathArray& paths) {
  KX_MODELER_FORWARD(subentityPathsFromMarker(type, marker, pickPoint, viewXform, ids, paths),
                     eNotImplementedYet);
}
OdResult OdModelerGeometryOnDemand::booleanOperation(int operation,
                                                     const OdModelerGeometryPtr& other) {
  KX_MODELER_FORWARD(booleanOperation(operation, other), eNotImplementedYet);
}

#undef KX_MODELER_FORWARD
