/*
 * Owns one solid model and reads, writes, builds, measures and classifies it. Code here that
 * replaces the model calls clearCaches() first, a hook the drawing subclass overrides to let go of
 * what it derived from the old one. Reading and building both fill a fresh file and install it
 * only when complete, but a failed read keeps the previous model while a failed build leaves none.
 * Queries start from the first body or walk the edges through a temporary B-rep.
 */
#include "modeler/entities/OdModelerGeometryNRImpl.h"
#include "db/core/entity/OdDbEntity.h"
#include "modeler/model/geometry/SurfaceAnalytic.h"
#include "modeler/model/stream/AcisException.h"
#include "modeler/model/topology/AcisTopology.h"
#include "modeler/render/OdBrBrep.h"
#include "modeler/render/OdBrEdge.h"
#include "modeler/render/OdBrFace.h"
#include "modeler/render/OdBrTraversers.h"
#include "platform/ge/OdGeInterval.h"
#include "platform/kernel/OdError.h"

ODRX_NO_CONS_DEFINE_MEMBERS(OdModelerGeometryNRImpl, OdModelerGeometry)

OdModelerGeometryNRImpl::~OdModelerGeometryNRImpl() = default;

OdResult OdModelerGeometryNRImpl::readFromStream(OdStreamBuf* stream, OdUInt32* typeVersion,
                                                 int option) {
  try {
    clearCaches();
    if (!stream) {
      // Without a stream the call is a query: it reports the kind and version of the model already
      // held and reads nothing.
      if (!typeVersion) return eOk;
      if (!m_file) return eGeneralModelingFailure;
      *typeVersion = readKind() | (OdUInt32(m_file->version()) & kOdModelerVersionMask);
      return eOk;
    }
    auto file = std::make_unique<ACIS::File>();
    std::uint32_t word = 0;
    if (!file->readStream(stream, &word, option != 0, false)) return eInvalidInput;
    // The kind is recorded only after the read has succeeded, so it keeps describing the model in
    // m_file when a stream is rejected.
    m_readAsSab = (word & ACIS::kTypeWordSab) != 0;
    if (typeVersion) *typeVersion = readKind() | (word & kOdModelerVersionMask);
    m_file = std::move(file);
    return eOk;
  } catch (...) {
    return eGeneralModelingFailure;
  }
}

OdResult OdModelerGeometryNRImpl::writeToStream(OdStreamBuf* stream, OdUInt32 typeVersion,
                                                int option) {
  if (!m_file || !stream) return eOk;
  try {
    // A request with no kind bits is written in the kind the model was read in: a model read as
    // SAB goes out as SAB again. A request that names a kind keeps it.
    if ((typeVersion & kOdModelerKindMask) == 0) typeVersion |= readKind();
    return m_file->writeStream(*stream, typeVersion, option != 0) ? eOk : eGeneralModelingFailure;
  } catch (...) {
    return eGeneralModelingFailure;
  }
}

bool OdModelerGeometryNRImpl::bodyTransform(OdGeMatrix3d& xform) {
  try {
    ACIS::Body* body = m_file ? m_file->firstBody() : nullptr;
    return body && body->getTransform(xform);
  } catch (...) {
    return false;
  }
}

void OdModelerGeometryNRImpl::applyTransform(const OdGeMatrix3d& xform) {
  try {
    if (ACIS::Body* body = m_file ? m_file->firstBody() : nullptr) body->setBodyTransform(xform);
  } catch (...) {
  }
}

// The old model is dropped before the new one is built. If the build throws, the exception is
// swallowed and the object stays without a model; as the builders return nothing, hasNoFile() is
// the way to find out.
template <class Build>
void OdModelerGeometryNRImpl::rebuild(Build build) {
  try {
    clearCaches();
    m_file.reset();
    auto file = std::make_unique<ACIS::File>();
    build(*file);
    m_file = std::move(file);
  } catch (...) {
  }
}

void OdModelerGeometryNRImpl::buildBoxSolid(double x, double y, double z) {
  rebuild([&](ACIS::File& file) { file.buildBox(x, y, z); });
}
void OdModelerGeometryNRImpl::buildFrustumSolid(double height, double xRadius, double yRadius,
                                                double topXRadius) {
  rebuild([&](ACIS::File& file) { file.buildFrustum(height, xRadius, yRadius, topXRadius); });
}
void OdModelerGeometryNRImpl::buildSphereSolid(double radius) {
  rebuild([&](ACIS::File& file) { file.buildSphere(radius); });
}
void OdModelerGeometryNRImpl::buildTorusSolid(double majorRadius, double minorRadius) {
  rebuild([&](ACIS::File& file) { file.buildTorus(majorRadius, minorRadius); });
}
void OdModelerGeometryNRImpl::buildWedgeSolid(double x, double y, double z) {
  rebuild([&](ACIS::File& file) { file.buildWedge(x, y, z); });
}

int OdModelerGeometryNRImpl::hasMaterialAttributes() {
  // The answer has three values: 1 when a record's type name contains "material", 0 when none
  // does, and 2 when there is no model or it could not be searched.
  if (!m_file) return 2;
  try {
    for (int i = 0; i < m_file->recordCount(); ++i)
      if (ACIS::ENTITY* record = m_file->recordAt(i))
        if (record->typeName(0).find("material") != std::string::npos) return 1;
    return 0;
  } catch (...) {
    return 2;
  }
}

bool OdModelerGeometryNRImpl::setModelScale(double scale) {
  // Any positive scale and exactly -1 are accepted; 0, -2 and NaN are refused, the last because
  // every comparison with it is false.
  if (!m_file || !(scale > 0.0 || scale == -1.0)) return false;
  m_file->setUnits(scale);
  return true;
}

bool OdModelerGeometryNRImpl::getModelScale(double& scale) {
  if (!m_file) return false;
  scale = m_file->units();
  return true;
}

int OdModelerGeometryNRImpl::classifyBody() {
  try {
    return m_file ? m_file->classifyBody() : 0;
  } catch (...) {
    return 0;
  }
}

OdResult OdModelerGeometryNRImpl::clear() {
  // The caches are cleared here as well because setFile() does so only when a model is held.
  clearCaches();
  setFile(nullptr);
  return eOk;
}

OdResult OdModelerGeometryNRImpl::setMaterialResolver(OdMaterialResolver* resolver) {
  // The pointer is only borrowed: this object never deletes the resolver, so it must outlive its
  // use here or be replaced with null.
  m_materialResolver = resolver;
  return eOk;
}

void OdModelerGeometryNRImpl::setFile(std::unique_ptr<ACIS::File> file) {
  if (m_file) clearCaches();
  m_file = std::move(file);
}

bool OdModelerGeometryNRImpl::getBrep(OdBrBrep& brep) {
  try {
    brep.set(m_file.get());
    return true;
  } catch (...) {
    return false;
  }
}

OdResult OdModelerGeometryNRImpl::initBrEntityFromSubentPath(OdBrEntity& target,
                                                             const OdSubentityPath& path) {
  // The target's class becomes the number that path.type is compared with below: 0 for the whole
  // B-rep, 1 for a face, 2 for an edge and 3 for a vertex.
  int kind = -1;
  if (dynamic_cast<OdBrBrep*>(&target)) kind = 0;
  if (dynamic_cast<OdBrFace*>(&target)) kind = 1;
  if (dynamic_cast<OdBrEdge*>(&target)) kind = 2;
  if (dynamic_cast<OdBrVertex*>(&target)) kind = 3;
  if (kind < 0) return eNotApplicable;
  if (path.objectIds.empty()) return eNullObjectId;
  // The last id in the path names the innermost object. It is opened only to check that it exists
  // and is an entity; the geometry comes from the model held here, not from the opened object.
  OdDbObjectPtr object = OdDbObjectId(path.objectIds.back()).openObject(OdDb::kForRead);
  if (object.isNull()) return eInvalidInput;
  // Not an entity: the kernel's wrong-class error.
  if (!dynamic_cast<OdDbEntity*>(object.get())) throw OdError_NotThatKindOfClass();
  if (kind == 0 && path.type != 0) return eWrongSubentityType;
  // The index is tested before the type, so a path with index 0 and the wrong type gives
  // eInvalidIndex.
  if (kind > 0 && path.index == 0) return eInvalidIndex;
  if (kind > 0 && path.type != kind) return eWrongSubentityType;
  OdBrBrep brep;
  if (!getBrep(brep)) return eInvalidInput;
  return target.setSubentPath(brep, path) == odbrOK ? eOk : eInvalidInput;
}

OdResult OdModelerGeometryNRImpl::setAllFacesDoubleSided(bool doubleSided) {
  if (!m_file) return eGeneralModelingFailure;
  m_file->setFacesDoubleSided(doubleSided);
  return eOk;
}

OdResult OdModelerGeometryNRImpl::planeOfRegion(OdGePlane& plane) {
  plane = OdGePlane();
  try {
    // Each step passes a null on to the next, so a missing body, lump, shell or face ends in the
    // same eDegenerateGeometry as a surface that is not a plane.
    ACIS::Body* body = m_file ? m_file->firstBody() : nullptr;
    ACIS::Lump* lump = body ? body->lump() : nullptr;
    ACIS::Shell* shell = lump ? lump->shell() : nullptr;
    ACIS::Face* face = shell ? shell->face() : nullptr;
    auto* surface = face ? dynamic_cast<ACIS::PlaneDef*>(face->surfaceDefinition()) : nullptr;
    if (!surface) return eDegenerateGeometry;
    // The surface's root point serves only when the face has no loop or the loop has no coedge.
    OdGePoint3d origin = surface->root();
    if (ACIS::Loop* loop = face->loop())
      if (ACIS::Coedge* coedge = loop->coedge()) origin = coedge->startVertex()->position();
    const OdGeVector3d normal = face->isReversed() ? -surface->normal() : surface->normal();
    OdGePlane result(origin, normal);
    OdGeMatrix3d placement;
    // The transform is applied last, to origin and normal together, because both were read in the
    // body's own coordinates.
    if (body->getTransform(placement)) result.transformBy(placement);
    plane = result;
    return eOk;
  } catch (...) {
    plane = OdGePlane();
    return eGeneralModelingFailure;
  }
}

OdResult OdModelerGeometryNRImpl::totalEdgeLength(double& length) {
  // The length is zeroed before any test, so a missing model or one whose edges cannot be
  // traversed gives 0 and not the caller's old value.
  length = 0.0;
  if (!m_file) return eOk;
  try {
    OdBrBrep brep;
    brep.set(m_file.get());
    OdBrBrepEdgeTraverser edges;
    if (edges.setBrep(brep) != odbrOK) return eOk;
    for (; !edges.done(); edges.next()) {
      const std::unique_ptr<OdGeCurve3d> curve = edges.getEdge().getCurve();
      if (!curve) continue;
      OdGeInterval interval;
      curve->getInterval(interval);
      // Unbounded curves have no length to add.
      if (interval.isBounded())
        length += curve->length(interval.lowerBound(), interval.upperBound(), 1e-10);
    }
  } catch (...) {
  }
  return eOk;
}

bool OdModelerGeometryNRImpl::collectEdgeCurves(std::vector<std::shared_ptr<OdGeCurve3d>>& curves) {
  if (!m_file) return true;
  try {
    OdBrBrep brep;
    brep.set(m_file.get());
    OdBrBrepEdgeTraverser edges;
    if (edges.setBrep(brep) != odbrOK) return false;
    // Collected apart first, so that a failure part way leaves the caller's array as it was.
    std::vector<std::shared_ptr<OdGeCurve3d>> found;
    // Edges without a curve are kept as null entries, unlike in totalEdgeLength(), which skips
    // them. The entries therefore match the traversal one for one, and callers must test each
    // pointer.
    for (; !edges.done(); edges.next()) found.emplace_back(edges.getEdge().getCurve());
    curves.insert(curves.end(), found.begin(), found.end());
    return true;
  } catch (...) {
    return false;
  }
}
