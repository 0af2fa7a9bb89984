#include "db/entities/curves/OdDbFace.h"
#include <cmath>
#include "db/core/object/OdDbClassMacros.h"
#include "db/core/database/OdDbDatabase.h"
#include "db/core/database/OdDbDatabaseImpl.h"
#include "gi/OdGiCommonDraw.h"
#include "gi/OdGiContext.h"
#include "gi/simplifier/OdGiShellData.h"
#include "platform/filers/OdDbDwgBitForms.h"
#include "platform/filers/OdDbDwgFiler.h"
#include "platform/filers/OdDbDxfFiler.h"
#include "platform/ge/OdGeExtents3d.h"
#include "platform/ge/OdGePlane.h"
#include "platform/ge/OdGePoint2d.h"
#include "platform/kernel/OdError.h"

ODDB_DEFINE_DRAWING_CLASS(OdDbFace, OdDbEntity, OdDbFaceImpl, u"AcDbFace")

namespace {
const OdChar* const kFaceSubclass = u"AcDbFace";
constexpr int kFaceFirst3dVersion = 12;

void checkIndex(int index) {
  if (index < 0 || index > 3) throw OdError_InvalidIndex();
}
}  // namespace

OdGePoint3d OdDbFace::vertexAt(int index) const {
  checkIndex(index);
  assertReadEnabled();
  return faceImpl()->m_corners[index];
}
void OdDbFace::setVertexAt(int index, const OdGePoint3d& point) {
  checkIndex(index);
  assertWriteEnabled();
  faceImpl()->m_corners[index] = point;
}
bool OdDbFace::isEdgeVisibleAt(int index) const {
  checkIndex(index);
  assertReadEnabled();
  return (faceImpl()->m_invisibleEdges & (1u << index)) == 0;
}
void OdDbFace::makeEdgeVisibleAt(int index) {
  checkIndex(index);
  assertWriteEnabled();
  faceImpl()->m_invisibleEdges = OdUInt8(faceImpl()->m_invisibleEdges & ~(1u << index));
}
void OdDbFace::makeEdgeInvisibleAt(int index) {
  checkIndex(index);
  assertWriteEnabled();
  faceImpl()->m_invisibleEdges = OdUInt8(faceImpl()->m_invisibleEdges | (1u << index));
}

// ---- DWG ----

OdResult OdDbFace::readDwgFields(OdDbDwgFiler* filer) {
  const OdResult base = OdDbEntity::readDwgFields(filer);
  if (base != eOk) return base;
  OdDbFaceImpl* impl = faceImpl();
  OdGePoint3d* c = impl->m_corners;
  if (filer->filerType() == OdDb::kFileFiler && filer->dwgVersion() >= OdDb::vAC150) {
    const bool noFlags = filer->rdBool();
    const bool zIsZero = filer->rdBool();
    c[0].x = odDwgRdRawDouble(filer);
    c[0].y = odDwgRdRawDouble(filer);
    c[0].z = zIsZero ? 0.0 : odDwgRdRawDouble(filer);
    for (int i = 1; i < 4; ++i) {
      c[i].x = odDwgRdDoubleWithDefault(filer, c[i - 1].x);
      c[i].y = odDwgRdDoubleWithDefault(filer, c[i - 1].y);
      c[i].z = odDwgRdDoubleWithDefault(filer, c[i - 1].z);
    }
    if (!noFlags) impl->m_invisibleEdges = OdUInt8(filer->rdInt16() & 0xFF);
  } else {
    for (int i = 0; i < 4; ++i) c[i] = filer->rdPoint3d();
    impl->m_invisibleEdges = OdUInt8(filer->rdInt16() & 0xFF);
  }
  return eOk;
}

void OdDbFace::writeDwgFields(OdDbDwgFiler* filer) const {
  OdDbEntity::writeDwgFields(filer);
  const OdDbFaceImpl* impl = faceImpl();
  const OdGePoint3d* c = impl->m_corners;
  if (filer->filerType() == OdDb::kFileFiler && filer->dwgVersion() >= OdDb::vAC150) {
    const bool noFlags = impl->m_invisibleEdges == 0;
    const bool zIsZero = c[0].z == 0.0;
    filer->wrBool(noFlags);
    filer->wrBool(zIsZero);
    odDwgWrRawDouble(filer, c[0].x);
    odDwgWrRawDouble(filer, c[0].y);
    if (!zIsZero) odDwgWrRawDouble(filer, c[0].z);
    for (int i = 1; i < 4; ++i) {
      odDwgWrDoubleWithDefault(filer, c[i].x, c[i - 1].x);
      odDwgWrDoubleWithDefault(filer, c[i].y, c[i - 1].y);
      odDwgWrDoubleWithDefault(filer, c[i].z, c[i - 1].z);
    }
    if (!noFlags) filer->wrInt16(impl->m_invisibleEdges);
  } else {
    for (int i = 0; i < 4; ++i) filer->wrPoint3d(c[i]);
    filer->wrInt16(impl->m_invisibleEdges);
  }
}

// ---- DXF ----

OdResult OdDbFace::readDxfFields(OdDbDxfFiler* filer) {
  const OdResult base = OdDbEntity::readDxfFields(filer);
  if (base != eOk) return base;
  if (!filer->atSubclassData(kFaceSubclass)) return eOk;
  OdDbFaceImpl* impl = faceImpl();
  std::vector<OdUInt8> graphics;
  while (!filer->atEndOfObject() && !filer->atExtendedData()) {
    const int code = filer->nextItem();
    if (code >= 10 && code <= 13)
      impl->m_corners[code - 10] = filer->rdPoint3d();
    else if (code == 70)
      impl->m_invisibleEdges = OdUInt8(filer->rdInt16() & 0xFF);
    else
      impl->readDxfGroup(this, filer, code, graphics);
  }
  return eOk;
}

void OdDbFace::writeDxfFields(OdDbDxfFiler* filer) const {
  OdDbEntity::writeDxfFields(filer);
  const OdDbFaceImpl* impl = faceImpl();
  filer->wrSubclassMarker(kFaceSubclass);
  for (int i = 0; i < 4; ++i) filer->wrPoint3d(10 + i, impl->m_corners[i]);
  if (impl->m_invisibleEdges != 0 || filer->filerType() == OdDb::kBagFiler)
    filer->wrInt16(70, impl->m_invisibleEdges);
}

OdResult OdDbFace::readDxfR12Fields(OdDbDxfFiler* filer) {
  assertWriteEnabled();
  OdDbFaceImpl* impl = faceImpl();
  const bool bag = filer->filerType() == OdDb::kBagFiler;
  std::vector<OdUInt8> graphics;
  while (!filer->atEndOfObject() && !filer->atExtendedData()) {
    const int code = filer->nextItem();
    if (code >= 10 && code <= 13) {
      if (bag)
        impl->m_corners[code - 10] = filer->rdPoint3d();
      else
        impl->m_corners[code - 10].x = filer->rdDouble();
    } else if (code >= 20 && code <= 23) {
      impl->m_corners[code - 20].y = filer->rdDouble();
    } else if (code >= 30 && code <= 33) {
      impl->m_corners[code - 30].z = filer->rdDouble();
    } else if (code == 70) {
      impl->m_invisibleEdges = OdUInt8(filer->rdInt16() & 0xFF);
    } else {
      impl->readDxfGroup(this, filer, code, graphics);
    }
  }
  return eOk;
}

void OdDbFace::writeDxfR12Fields(OdDbDxfFiler* filer) const {
  OdDbEntity::writeDxfR12Fields(filer);
  const OdDbFaceImpl* impl = faceImpl();
  if (filer->dwgVersion() >= kFaceFirst3dVersion) {
    for (int i = 0; i < 4; ++i) filer->wrPoint3d(10 + i, impl->m_corners[i]);
    if (impl->m_invisibleEdges != 0) filer->wrInt16(70, impl->m_invisibleEdges);
  } else {
    for (int i = 0; i < 4; ++i)
      filer->wrPoint2d(10 + i, OdGePoint2d(impl->m_corners[i].x, impl->m_corners[i].y));
  }
}

// ---- drawing and geometry ----

bool OdDbFace::drawInWorldImpl(OdGiWorldDraw* worldDraw) const {
  const OdDbFaceImpl* impl = faceImpl();
  const OdGePoint3d* c = impl->m_corners;
  if (worldDraw->regenerationKind() == kOdGiForExtents) {
    OdGeExtents3d box;
    box.addPoints(c, 4);
    const OdGePoint3d corners[2] = {box.minPoint(), box.maxPoint()};
    worldDraw->worldGeometry().declareExtents(corners);
    return true;
  }
  OdDbDatabase* db = hostDatabase();
  if (!db) {
    OdGiContext* context = worldDraw->drawContext();
    if (OdRxObject* other = context ? context->database() : nullptr) {
      db = dynamic_cast<OdDbDatabase*>(other);
      if (!db) throw OdError_NotThatKindOfClass();
    }
  }
  if (db) worldDraw->entityTraits().assignLineType(db->idOfContinuousLinetype().stub());
  const bool honourInvisible = !db || !OdDbDatabaseImpl::getImpl(db)->m_header.splframe;
  const OdGePoint3d vertices[4] = {c[0], c[1], c[3], c[2]};
  const OdInt32 markers[4] = {1, 2, 3, 4};
  const OdUInt8 flags = impl->m_invisibleEdges;
  const OdUInt8 visibility[4] = {OdUInt8(!(flags & 1)), OdUInt8(!(flags & 4)),
                                 OdUInt8(!(flags & 8)), OdUInt8(!(flags & 2))};
  OdGiEdgeData edges;
  edges.setSelectionMarkers(markers);
  if (honourInvisible) edges.setVisibility(visibility);
  worldDraw->worldGeometry().drawMesh(2, 2, vertices, &edges, nullptr, nullptr);
  return true;
}

OdResult OdDbFace::transformByDefault(const OdGeMatrix3d& xform) {
  assertWriteEnabled();
  for (OdGePoint3d& corner : faceImpl()->m_corners) corner.transformBy(xform);
  transformXdataByMatrix(xform);
  return eOk;
}

OdResult OdDbFace::planeOf(OdGePlane& plane) const {
  assertReadEnabled();
  const OdGePoint3d* c = faceImpl()->m_corners;
  const OdGePoint3d origin((c[0].x + c[1].x + c[2].x + c[3].x) * 0.25,
                           (c[0].y + c[1].y + c[2].y + c[3].y) * 0.25,
                           (c[0].z + c[1].z + c[2].z + c[3].z) * 0.25);
  const OdGeVector3d edges[3] = {c[1] - c[0], c[2] - c[1], c[3] - c[2]};
  int first = -1, second = -1;
  for (int i = 0; i < 2 && first < 0; ++i)
    if (edges[i].length() > 1e-10) first = i;
  for (int i = first + 1; first >= 0 && i < 3 && second < 0; ++i)
    if (edges[i].length() > 1e-10) second = i;
  if (first < 0 || second < 0) return eDegenerateGeometry;
  const OdGeVector3d normal = edges[first].crossProduct(edges[second]);
  if (normal.isZeroLength()) return eDegenerateGeometry;
  plane.set(origin, normal.normal());
  if (second == 1 && std::fabs(plane.signedDistanceTo(c[3])) > 1e-10) return eNonCoplanarGeometry;
  return eOk;
}
