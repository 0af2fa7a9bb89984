/*
 * Builds, moves and compares 2D boxes held as a minimum and a maximum corner. Building starts from
 * the inverted empty box and grows it point by point, while the operations that move or enlarge a
 * box leave an invalid one untouched. The per-axis work is shared with the 3D box through
 * OdGeExtentsImpl.
 */
#include "platform/ge/OdGeExtents2d.h"

#include "platform/ge/OdGeExtentsImpl.h"
#include "platform/ge/OdGeMatrix2d.h"

// constinit forces compile-time initialisation, so other static initialisers can use this value in
// any order.
constinit const OdGeExtents2d OdGeExtents2d::kInvalid;

OdGeExtents2d& OdGeExtents2d::set(const OdGePoint2d& min, const OdGePoint2d& max) {
  m_min = min;
  m_max = max;
  return *this;
}

OdGeExtents2d& OdGeExtents2d::comparingSet(const OdGePoint2d& p1, const OdGePoint2d& p2) {
  *this = kInvalid;
  addPoint(p1);
  return addPoint(p2);
}

OdGeExtents2d& OdGeExtents2d::addPoint(const OdGePoint2d& p) {
  OdGeExtentsImpl::addPoint<2>(m_min, m_max, p);
  return *this;
}

OdGeExtents2d& OdGeExtents2d::addPoints(const OdGePoint2dArray& points) {
  return addPoints(points.getPtr(), points.length());
}

OdGeExtents2d& OdGeExtents2d::addPoints(const OdGePoint2d* points, unsigned count) {
  for (unsigned i = 0; i < count; ++i) addPoint(points[i]);
  return *this;
}

OdGeExtents2d& OdGeExtents2d::addExt(const OdGeExtents2d& other) {
  // An empty box must be skipped: its corners at ±1e20 would otherwise be added as real points.
  if (!other.isValidExtents()) return *this;
  addPoint(other.m_min);
  return addPoint(other.m_max);
}

bool OdGeExtents2d::isValidExtents() const { return OdGeExtentsImpl::isValid<2>(m_min, m_max); }

OdGeExtents2d& OdGeExtents2d::transformBy(const OdGeMatrix2d& m) {
  if (!isValidExtents()) return *this;
  // Copied first, since the box is reset before its old corners are read.
  const OdGePoint2d lo = m_min, hi = m_max;
  *this = kInvalid;
  for (int corner = 0; corner < 4; ++corner) {
    // Bit 0 picks x and bit 1 picks y, so corner 2 is (lo.x, hi.y).
    OdGePoint2d p((corner & 1) ? hi.x : lo.x, (corner & 2) ? hi.y : lo.y);
    addPoint(p.transformBy(m));
  }
  return *this;
}

OdGeExtents2d& OdGeExtents2d::translate(const OdGeVector2d& v) {
  if (!isValidExtents()) return *this;
  m_min += v;
  m_max += v;
  return *this;
}

OdGeExtents2d& OdGeExtents2d::sweepByVector(const OdGeVector2d& v) {
  if (!isValidExtents()) return *this;
  // The first addPoint may move either corner, so both are saved. Sweeping (0, 0)–(2, 1) by (3,
  // -1) gives (0, -1)–(5, 1).
  const OdGePoint2d lo = m_min, hi = m_max;
  addPoint(lo + v);
  return addPoint(hi + v);
}

OdGeExtents2d& OdGeExtents2d::inflate(double margin) {
  if (!isValidExtents()) return *this;
  const OdGeVector2d d(margin, margin);
  // A negative margin can turn the box inside out: 0 to 2 with margin -1.5 becomes 1.5 to 0.5,
  // which is invalid.
  m_min -= d;
  m_max += d;
  return *this;
}

bool OdGeExtents2d::contains(const OdGePoint2d& p, const OdGeTol& tol) const {
  return OdGeExtentsImpl::containsPoint<2>(m_min, m_max, p, tol.equalPoint());
}

bool OdGeExtents2d::contains(const OdGeExtents2d& other, const OdGeTol& tol) const {
  return isValidExtents() && other.isValidExtents() &&
         OdGeExtentsImpl::containsBox<2>(m_min, m_max, other.m_min, other.m_max, tol.equalPoint());
}

bool OdGeExtents2d::isDisjoint(const OdGeExtents2d& other, const OdGeTol& tol) const {
  // An invalid box counts as apart from any other.
  if (!isValidExtents() || !other.isValidExtents()) return true;
  return OdGeExtentsImpl::disjoint<2>(m_min, m_max, other.m_min, other.m_max, tol.equalPoint());
}

OdGeExtents2d::IntersectionStatus OdGeExtents2d::intersectWith(const OdGeExtents2d& other,
                                                               OdGeExtents2d* result) const {
  OdGePoint2d rmin, rmax;
  const int s = OdGeExtentsImpl::intersect<2>(m_min, m_max, other.m_min, other.m_max, &rmin, &rmax);
  if (result) {
    // Codes from 2 up are the overlapping cases; for the rest the result is set to the empty box.
    if (s >= 2) result->set(rmin, rmax);
    else *result = kInvalid;
  }
  return static_cast<IntersectionStatus>(s);
}

bool OdGeExtents2d::isEqualTo(const OdGeExtents2d& other, const OdGeTol& tol) const {
  return m_min.isEqualTo(other.m_min, tol) && m_max.isEqualTo(other.m_max, tol);
}
