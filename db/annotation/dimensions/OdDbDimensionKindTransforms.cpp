// Each dimension kind's part of a transform (its own points after the shared part), and the
// points each kind keeps per annotation scale, in the filing order of its per-scale record.
#include <cmath>
#include "db/annotation/dimensions/OdDb2LineAngularDimension.h"
#include "db/annotation/dimensions/OdDb3PointAngularDimension.h"
#include "db/annotation/dimensions/OdDbAlignedDimension.h"
#include "db/annotation/dimensions/OdDbArcDimension.h"
#include "db/annotation/dimensions/OdDbDiametricDimension.h"
#include "db/annotation/dimensions/OdDbOrdinateDimension.h"
#include "db/annotation/dimensions/OdDbRadialDimension.h"
#include "db/annotation/dimensions/OdDbRadialDimensionLarge.h"
#include "db/annotation/dimensions/OdDbRotatedDimension.h"
#include "platform/ge/OdGe.h"
#include "platform/ge/OdGeMatrix3d.h"

namespace {
// The shared part, then the kind's points.
template <std::size_t N>
OdResult transformWithPoints(OdDbDimensionImpl* impl, const OdGeMatrix3d& xform,
                             bool alsoHorizontal, OdGePoint3d* const (&points)[N]) {
  // The qualified call runs the shared part directly; a virtual call would land back in the kind's
  // own override and recurse without end. It goes first because it can refuse the matrix, and then
  // the kind's points stay where they were.
  const OdResult result = impl->OdDbDimensionImpl::transformImpl(xform, alsoHorizontal);
  if (result != eOk) return result;
  for (OdGePoint3d* point : points) point->transformBy(xform);
  return eOk;
}

// Compares the plain numbers without wrapping by a full turn: pi and -pi do not count as near, so
// callers test each equivalent angle they need.
bool nearAngle(double angle, double target) { return std::fabs(angle - target) <= 1e-10; }
}  // namespace

OdResult OdDbAlignedDimensionImpl::transformImpl(const OdGeMatrix3d& xform, bool alsoHorizontal) {
  // m_definingPoint is left out of the list because the shared part has already moved it; listing
  // it would transform it twice. The same holds for the kinds below.
  return transformWithPoints(this, xform, alsoHorizontal, {&m_xLine1Point, &m_xLine2Point});
}

// The rotation and the oblique angle are directions in the plane: both are carried by the
// in-plane matrix. An oblique angle of 0 stands for extension lines square to the rotation.
OdResult OdDbRotatedDimensionImpl::transformImpl(const OdGeMatrix3d& xform, bool alsoHorizontal) {
  // Read before the shared part runs, because that replaces the normal, and the in-plane matrix
  // needs the old and the new one.
  const OdGeVector3d oldNormal = normal();
  const OdResult result =
      transformWithPoints(this, xform, alsoHorizontal, {&m_xLine1Point, &m_xLine2Point});
  if (result != eOk) return result;
  const OdGeMatrix3d inPlane =
      OdGeMatrix3d::worldToPlane(normal()) * xform * OdGeMatrix3d::planeToWorld(oldNormal);
  // A stored 0 would make the slant parallel to the rotation, and the square angle between them
  // would be lost. A right angle takes its place here and is folded back to 0 at the end.
  const double oblique = std::fabs(obliqueAngle()) <= 1e-10 ? OdaPI / 2.0 : obliqueAngle();
  const OdGeVector3d direction =
      inPlane * OdGeVector3d(std::cos(m_rotation), std::sin(m_rotation), 0.0);
  // The slant is taken as an absolute direction, still from the old rotation, so it must be
  // computed before m_rotation is overwritten.
  const OdGeVector3d slant =
      inPlane * OdGeVector3d(std::cos(oblique + m_rotation), std::sin(oblique + m_rotation), 0.0);
  // The new rotation is stored first, since the oblique angle is measured from it. Rotation 0 and
  // oblique 0 under a quarter turn in the plane: direction (0,1) gives pi/2, slant (-1,0) gives
  // pi, and their difference pi/2 becomes 0 again.
  m_rotation = std::atan2(direction.y, direction.x);
  setObliqueAngleField(std::atan2(slant.y, slant.x) - m_rotation);
  // With alsoHorizontal the shared part has already carried the horizontal direction, so both
  // angles compared here are new ones.
  if (alsoHorizontal && nearAngle(horizontalDirection(), m_rotation)) setHorizontalDirectionField(0.0);
  // A mirror in the plane can turn the right angle into -pi/2. The atan2 results can also differ
  // by a full turn: rotation 3pi/4 with slant -3pi/4 gives -3pi/2, which is again a right angle.
  if (nearAngle(obliqueAngle(), OdaPI / 2.0) || nearAngle(obliqueAngle(), -OdaPI / 2.0) ||
      nearAngle(obliqueAngle(), -3.0 * OdaPI / 2.0))
    setObliqueAngleField(0.0);
  return eOk;
}

OdResult OdDb3PointAngularDimensionImpl::transformImpl(const OdGeMatrix3d& xform,
                                                       bool alsoHorizontal) {
  return transformWithPoints(this, xform, alsoHorizontal,
                             {&m_xLine1Point, &m_xLine2Point, &m_centerPoint});
}

OdResult OdDb2LineAngularDimensionImpl::transformImpl(const OdGeMatrix3d& xform,
                                                      bool alsoHorizontal) {
  // The per-scale point of this kind is m_arcPoint, unlike the other angular kind, which keeps
  // m_definingPoint.
  return transformWithPoints(this, xform, alsoHorizontal,
                             {&m_xLine1Start, &m_xLine1End, &m_xLine2Start, &m_arcPoint});
}

OdResult OdDbArcDimensionImpl::transformImpl(const OdGeMatrix3d& xform, bool alsoHorizontal) {
  return transformWithPoints(
      this, xform, alsoHorizontal,
      {&m_xLine1Point, &m_xLine2Point, &m_arcCenter, &m_leader1Point, &m_leader2Point});
}

OdResult OdDbOrdinateDimensionImpl::transformImpl(const OdGeMatrix3d& xform, bool alsoHorizontal) {
  return transformWithPoints(this, xform, alsoHorizontal,
                             {&m_definingPointOrdinate, &m_leaderEndPoint});
}

OdResult OdDbRadialDimensionLargeImpl::transformImpl(const OdGeMatrix3d& xform,
                                                     bool alsoHorizontal) {
  return transformWithPoints(this, xform, alsoHorizontal,
                             {&m_chordPoint, &m_overrideCenter, &m_jogPoint});
}

namespace {
// Radial and diametric: the leader runs from the chord point away from the definition point (or
// along the text's horizontal when the two meet); its far end moves with the chord point and the
// length keeps its sign.
template <class Impl>
OdResult transformChordKind(Impl* impl, const OdGeMatrix3d& xform, bool alsoHorizontal) {
  // Taken before the shared part moves m_definingPoint; afterwards the difference would mix a
  // moved point with an unmoved one.
  OdGeVector3d direction = impl->m_definingPoint - impl->m_chordPoint;
  // Coinciding points give no direction to normalize; the cosine and sine pair is already of unit
  // length.
  if (direction.length() <= OdGeDefaultTol)
    direction.set(std::cos(-impl->horizontalDirection()), std::sin(-impl->horizontalDirection()),
                  0.0);
  else
    direction.normalize();
  const OdResult result = impl->OdDbDimensionImpl::transformImpl(xform, alsoHorizontal);
  if (result != eOk) return result;
  // Chord point and leader end are both still in the old place here, and are then moved together
  // so that their distance is the scaled length. Chord point (10,0,0), definition point (0,0,0)
  // and length 2 put the end at (8,0,0); scaling by 3 about the origin gives (30,0,0) and
  // (24,0,0), so the length is 6.
  OdGePoint3d leaderEnd = impl->m_chordPoint + direction * impl->m_leaderLength;
  impl->m_chordPoint.transformBy(xform);
  leaderEnd.transformBy(xform);
  // A distance has no sign, so the sign comes from the old length: -2 scaled by 3 becomes -6.
  impl->m_leaderLength =
      leaderEnd.distanceTo(impl->m_chordPoint) * (impl->m_leaderLength < 0.0 ? -1.0 : 1.0);
  return eOk;
}
}  // namespace

OdResult OdDbRadialDimensionImpl::transformImpl(const OdGeMatrix3d& xform, bool alsoHorizontal) {
  return transformChordKind(this, xform, alsoHorizontal);
}

OdResult OdDbDiametricDimensionImpl::transformImpl(const OdGeMatrix3d& xform, bool alsoHorizontal) {
  return transformChordKind(this, xform, alsoHorizontal);
}

// ---- per-scale points ----

namespace {
// Copies in list order and returns the count without checking room: the caller's array must hold
// the longest list below, three points.
int keptPoints(OdGePoint3d* points, std::initializer_list<OdGePoint3d> kept) {
  int count = 0;
  for (const OdGePoint3d& point : kept) points[count++] = point;
  return count;
}
}  // namespace

// The order here must match the indexes in this kind's setContextPoints, or points come back in
// the wrong fields.
int OdDbAlignedDimensionImpl::contextPoints(OdGePoint3d* points) const {
  return keptPoints(points, {m_definingPoint});
}
int OdDbRotatedDimensionImpl::contextPoints(OdGePoint3d* points) const {
  return keptPoints(points, {m_definingPoint});
}
int OdDb3PointAngularDimensionImpl::contextPoints(OdGePoint3d* points) const {
  return keptPoints(points, {m_definingPoint});
}
int OdDb2LineAngularDimensionImpl::contextPoints(OdGePoint3d* points) const {
  return keptPoints(points, {m_arcPoint});
}
int OdDbArcDimensionImpl::contextPoints(OdGePoint3d* points) const {
  return keptPoints(points, {m_definingPoint});
}
int OdDbDiametricDimensionImpl::contextPoints(OdGePoint3d* points) const {
  return keptPoints(points, {m_definingPoint, m_chordPoint});
}
int OdDbOrdinateDimensionImpl::contextPoints(OdGePoint3d* points) const {
  return keptPoints(points, {m_definingPoint, m_leaderEndPoint});
}
// Unlike the diametric kind, the definition point is not among the per-scale points.
int OdDbRadialDimensionImpl::contextPoints(OdGePoint3d* points) const {
  return keptPoints(points, {m_chordPoint});
}
int OdDbRadialDimensionLargeImpl::contextPoints(OdGePoint3d* points) const {
  return keptPoints(points, {m_chordPoint, m_overrideCenter, m_jogPoint});
}

// The setters take no count: the array must hold at least as many points as the same kind's
// contextPoints writes.
void OdDbAlignedDimensionImpl::setContextPoints(const OdGePoint3d* points) {
  m_definingPoint = points[0];
}
void OdDbRotatedDimensionImpl::setContextPoints(const OdGePoint3d* points) {
  m_definingPoint = points[0];
}
void OdDb3PointAngularDimensionImpl::setContextPoints(const OdGePoint3d* points) {
  m_definingPoint = points[0];
}
void OdDb2LineAngularDimensionImpl::setContextPoints(const OdGePoint3d* points) {
  m_arcPoint = points[0];
}
void OdDbArcDimensionImpl::setContextPoints(const OdGePoint3d* points) {
  m_definingPoint = points[0];
}
// Index 0 is the definition point and 1 the chord point, as contextPoints writes them.
void OdDbDiametricDimensionImpl::setContextPoints(const OdGePoint3d* points) {
  m_definingPoint = points[0];
  m_chordPoint = points[1];
}
void OdDbOrdinateDimensionImpl::setContextPoints(const OdGePoint3d* points) {
  m_definingPoint = points[0];
  m_leaderEndPoint = points[1];
}
void OdDbRadialDimensionImpl::setContextPoints(const OdGePoint3d* points) {
  m_chordPoint = points[0];
}
// Reads three points, the most of these kinds.
void OdDbRadialDimensionLargeImpl::setContextPoints(const OdGePoint3d* points) {
  m_chordPoint = points[0];
  m_overrideCenter = points[1];
  m_jogPoint = points[2];
}
