// The kinds of the old-style polylines and their vertices, and the transforms of the polylines
// and meshes, which move their owned vertices.
#include <cmath>
#include "db/entities/polylines/OdDb2dPolyline.h"
#include "db/entities/polylines/OdDb2dVertex.h"
#include "db/entities/polylines/OdDb3dPolyline.h"
#include "db/entities/polylines/OdDb3dPolylineVertex.h"
#include "db/entities/polylines/OdDbPolyFaceMesh.h"
#include "db/entities/polylines/OdDbPolygonMesh.h"
#include "db/entities/polylines/OdDbPolylineOwnedList.h"
#include "platform/ge/OdGeMatrix3d.h"
#include "platform/kernel/OdError.h"

namespace {
// These bits are read and set in the polyline's flags, not in the flags of its vertices.
constexpr OdUInt16 kCurveFit = 0x02;
constexpr OdUInt16 kSplineFitEdit = 0x04;

// Moves every owned point record (3D polyline and mesh vertices) by the matrix; face records
// have no point.
void transformOwnedPoints(const OdDbObject* owner, const OdGeMatrix3d& xform) {
  // The chain is loaded before the list is walked, as the 2D transform below does too.
  OdEntitySeqEndContainer* list = odDbPolylineOwnedList(owner);
  odDbPolylineLoadChain(owner, *list);
  list->forEachOwnedEntity([&](OdDbEntity* entity) {
    auto* record = dynamic_cast<OdDb3dPolylineVertexImpl*>(entity->impl());
    if (record) record->m_position.transformBy(xform);
  });
}
}  // namespace

// ---- kinds ----

int OdDb2dPolyline::polylineKind() const {
  // The curve-fit bit is tested first, so it wins if both bits are set. With the spline bit alone,
  // curve type 5 gives kind 2 and any other type gives kind 3.
  assertReadEnabled();
  const auto* record = static_cast<const OdDb2dPolylineImpl*>(impl());
  if (record->m_flags & kCurveFit) return 1;
  if (!(record->m_flags & kSplineFitEdit)) return 0;
  return record->m_curveType == 5 ? 2 : 3;
}

// Keeps the two fit bits exclusive: setting one clears the other in the same assignment. Kind 0
// clears both but leaves the curve type as it was, which polylineKind ignores without the spline
// bit. A kind outside 0 to 3 changes nothing and raises no error, unlike setVertexKind.
void OdDb2dPolyline::setPolylineKind(int kind) {
  assertWriteEnabled();
  auto* record = static_cast<OdDb2dPolylineImpl*>(impl());
  switch (kind) {
    case 0:
      record->m_flags &= OdUInt16(~(kCurveFit | kSplineFitEdit));
      break;
    case 1:
      record->m_flags = OdUInt16((record->m_flags | kCurveFit) & ~kSplineFitEdit);
      break;
    case 2:
    case 3:
      record->m_flags = OdUInt16((record->m_flags | kSplineFitEdit) & ~kCurveFit);
      record->m_curveType = kind == 2 ? 5 : 6;
      break;
    default:
      break;
  }
}

int OdDb2dVertex::vertexKind() const {
  const OdUInt8 flags = vertexFlags();
  if (flags & kOdDb2dVertexSplineFrame) return 1;
  if (flags & kOdDb2dVertexSplineFit) return 2;
  if (flags & kOdDb2dVertexCurveFitExtra) return 3;
  return 0;
}

void OdDb2dVertex::setVertexKind(int kind) {
  static const OdUInt8 kFlagOfKind[] = {0, kOdDb2dVertexSplineFrame, kOdDb2dVertexSplineFit,
                                        kOdDb2dVertexCurveFitExtra};
  // The check comes before the table lookup, which has exactly four entries.
  if (kind < 0 || kind > 3) throw OdError(eInvalidInput);
  // The mask 0xE6 clears bits 0x01, 0x08 and 0x10 and keeps the other five, so the old kind is
  // dropped before the new one is set.
  setVertexFlags(OdUInt8((vertexFlags() & 0xE6) | kFlagOfKind[kind]));
}

// The numbering differs from the 2D polyline's: curve type 5 is kind 1 here and kind 2 there. A
// spline bit with a curve type other than 5 or 6 counts as kind 0.
int OdDb3dPolyline::splineKind() const {
  if (!(polylineFlags() & kSplineFitEdit)) return 0;
  const OdInt16 type = curveType();
  return type == 5 ? 1 : type == 6 ? 2 : 0;
}

int OdDb3dPolylineVertex::vertexKind() const {
  const OdUInt8 flags = vertexFlags();
  if (flags & kOdDb3dVertexControl) return 1;
  if (flags & kOdDb3dVertexFit) return 2;
  return 0;
}

void OdDb3dPolylineVertex::setVertexKind(int kind) {
  static const OdUInt8 kFlagOfKind[] = {0, kOdDb3dVertexControl, kOdDb3dVertexFit};
  if (kind < 0 || kind > 2) throw OdError(eInvalidInput);
  // Both kind bits are cleared first, so a vertex never leaves here with the two set together; its
  // other flags survive.
  setVertexFlags(
      OdUInt8((vertexFlags() & ~(kOdDb3dVertexControl | kOdDb3dVertexFit)) | kFlagOfKind[kind]));
}

// ---- transforms ----

// The vertices stay in the plane of the polyline: they move by the matrix taken from the old
// plane to the new one, widths scale with the matrix and a mirror turns the arcs round.
OdResult OdDb2dPolyline::transformByDefault(const OdGeMatrix3d& xform) {
  // Tested before anything is touched, so a refused matrix leaves the polyline as it was.
  if (!xform.isUniScaledOrtho()) return eCannotScaleNonUniformly;
  assertWriteEnabled();
  auto* record = static_cast<OdDb2dPolylineImpl*>(impl());
  const double scale = xform.scale();
  const bool mirror = xform.det() < 0.0;
  OdGeVector3d newNormal = record->m_normal;
  newNormal.transformBy(xform);
  // The matrix may scale, and the plane matrices below need a unit normal.
  newNormal.normalize();
  // Reads right to left: old plane to world, the transform, then world to new plane. It must be
  // built before m_normal is overwritten below. Since the new normal is the image of the old one,
  // a mirror shows up as a reversal inside the plane.
  const OdGeMatrix3d planeXform =
      OdGeMatrix3d::worldToPlane(newNormal) * xform * OdGeMatrix3d::planeToWorld(record->m_normal);
  // The elevation is carried as a point on the plane's axis. With a Z normal, elevation 3 becomes
  // 6 under a scale by 2 about the origin, and 8 under a move by 5 along Z.
  record->m_elevation = (planeXform * OdGePoint3d(0.0, 0.0, record->m_elevation)).z;
  record->m_normal = newNormal;
  record->m_defaultStartWidth *= scale;
  record->m_defaultEndWidth *= scale;
  odDbPolylineLoadChain(this, record->m_owned);
  record->m_owned.forEachOwnedEntity([&](OdDbEntity* entity) {
    auto* vertex = dynamic_cast<OdDb2dVertexImpl*>(entity->impl());
    if (!vertex) return;
    vertex->m_position.transformBy(planeXform);
    vertex->setStartWidth(vertex->startWidth() * scale);
    vertex->setEndWidth(vertex->endWidth() * scale);
    // The sign of a bulge gives the turning direction of its arc, so a bulge of 1 becomes -1 under
    // a mirror while the size stays the same.
    if (mirror) vertex->setBulge(-vertex->bulge());
    if (vertex->m_vertexFlags & 0x02) {
      // The angle goes through a direction vector, so moves do not affect it and the scale drops
      // out in atan2. A quarter turn about a Z normal takes angle 0 to (1, 0), then (0, 1), then
      // pi/2.
      OdGeVector3d tangent(std::cos(vertex->tangent()), std::sin(vertex->tangent()), 0.0);
      tangent.transformBy(planeXform);
      vertex->setTangent(std::atan2(tangent.y, tangent.x));
    }
  });
  return eOk;
}

// Only points are stored for the matrix to act on, with no widths, bulges or plane, so non-uniform
// scaling is accepted here and in the two mesh versions below.
OdResult OdDb3dPolyline::transformByDefault(const OdGeMatrix3d& xform) {
  assertWriteEnabled();
  transformOwnedPoints(this, xform);
  return eOk;
}

OdResult OdDbPolyFaceMesh::transformByDefault(const OdGeMatrix3d& xform) {
  assertWriteEnabled();
  transformOwnedPoints(this, xform);
  return eOk;
}

OdResult OdDbPolygonMesh::transformByDefault(const OdGeMatrix3d& xform) {
  assertWriteEnabled();
  transformOwnedPoints(this, xform);
  return eOk;
}
