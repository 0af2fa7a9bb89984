/*
 * Holds the larger 3D box operations, while the point and box growing they rely on sits inline in
 * the header. Transforming and sweeping feed corners back through addPoint, and the containment
 * and intersection tests delegate to OdGeExtentsImpl with dimension 3.
 */
#include "platform/ge/OdGeExtents3d.h"

#include "platform/ge/OdGeExtentsImpl.h"
#include "platform/ge/OdGeMatrix3d.h"

constinit const OdGeExtents3d OdGeExtents3d::kInvalid;

OdGeExtents3d& OdGeExtents3d::set(const OdGePoint3d& min, const OdGePoint3d& max) {
  m_min = min;
  m_max = max;
  return *this;
}

OdGeExtents3d& OdGeExtents3d::comparingSet(const OdGePoint3d& p1, const OdGePoint3d& p2) {
  *this = kInvalid;
  // Since addPoint skips NaN points, one bad point leaves the box of the other, and two leave the
  // box invalid.
  addPoint(p1);
  return addPoint(p2);
}

OdGeExtents3d& OdGeExtents3d::addPoints(const OdGePoint3dArray& points) {
  return addPoints(points.getPtr(), points.length());
}

OdGeExtents3d& OdGeExtents3d::addPoints(const OdGePoint3d* points, unsigned count) {
  // A count of 0 never touches the pointer and leaves the box as it was.
  for (unsigned i = 0; i < count; ++i) addPoint(points[i]);
  return *this;
}

OdGeExtents3d& OdGeExtents3d::transformBy(const OdGeMatrix3d& m) {
  // Without this test the huge corners of an empty box would be transformed into a valid, enormous
  // one.
  if (!isValidExtents()) return *this;
  const OdGePoint3d lo = m_min, hi = m_max;
  *this = kInvalid;
  for (int corner = 0; corner < 8; ++corner) {
    // The three bits pick x, y and z: corner 5 is (hi.x, lo.y, hi.z). All eight are needed because
    // a rotation can make any of them extreme. The result encloses the turned box and may be
    // larger than it, so repeated rotations can keep growing it.
    OdGePoint3d p((corner & 1) ? hi.x : lo.x, (corner & 2) ? hi.y : lo.y, (corner & 4) ? hi.z : lo.z);
    addPoint(p.transformBy(m));
  }
  return *this;
}

OdGeExtents3d& OdGeExtents3d::translate(const OdGeVector3d& v) {
  if (!isValidExtents()) return *this;
  m_min += v;
  m_max += v;
  return *this;
}

OdGeExtents3d& OdGeExtents3d::sweepByVector(const OdGeVector3d& v) {
  if (!isValidExtents()) return *this;
  // Saved because adding the first shifted corner may change m_max before the second is computed.
  const OdGePoint3d lo = m_min, hi = m_max;
  addPoint(lo + v);
  return addPoint(hi + v);
}

OdGeExtents3d& OdGeExtents3d::inflate(double margin) {
  if (!isValidExtents()) return *this;
  const OdGeVector3d d(margin, margin, margin);
  m_min -= d;
  m_max += d;
  return *this;
}

bool OdGeExtents3d::contains(const OdGePoint3d& p, const OdGeTol& tol) const {
  return OdGeExtentsImpl::containsPoint<3>(m_min, m_max, p, tol.equalPoint());
}

bool OdGeExtents3d::contains(const OdGeExtents3d& other, const OdGeTol& tol) const {
  // Neither an invalid container nor an invalid content passes, so an empty box is contained in
  // nothing.
  return isValidExtents() && other.isValidExtents() &&
         OdGeExtentsImpl::containsBox<3>(m_min, m_max, other.m_min, other.m_max, tol.equalPoint());
}

bool OdGeExtents3d::isDisjoint(const OdGeExtents3d& other, const OdGeTol& tol) const {
  if (!isValidExtents() || !other.isValidExtents()) return true;
  return OdGeExtentsImpl::disjoint<3>(m_min, m_max, other.m_min, other.m_max, tol.equalPoint());
}

OdGeExtents3d::IntersectionStatus OdGeExtents3d::intersectWith(const OdGeExtents3d& other,
                                                               OdGeExtents3d* result) const {
  OdGePoint3d rmin, rmax;
  const int s = OdGeExtentsImpl::intersect<3>(m_min, m_max, other.m_min, other.m_max, &rmin, &rmax);
  // The result is optional; pass null when the status alone is wanted.
  if (result) {
    if (s >= 2) result->set(rmin, rmax);
    else *result = kInvalid;
  }
  return static_cast<IntersectionStatus>(s);
}

bool OdGeExtents3d::isEqualTo(const OdGeExtents3d& other, const OdGeTol& tol) const {
  // Compares corners without a validity test, so two empty boxes are equal.
  return m_min.isEqualTo(other.m_min, tol) && m_max.isEqualTo(other.m_max, tol);
}
