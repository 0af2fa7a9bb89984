/*
 * Keeps a block as one base point and three edge vectors, with a flag telling whether it is an
 * axis-aligned box. Both forms share that storage, so bounds, translation and the separation test
 * work on the edges without asking which form they have. Operations that need a plain box first
 * reduce the edges to a minimum and maximum and rebuild the block from them. While the flag is
 * set, edge i lies along axis i with a length of zero or more, and swelling relies on this.
 */
#include "platform/ge/OdGeBoundBlock3d.h"

#include <algorithm>
#include <cmath>

#include "platform/ge/OdGeMatrix3d.h"

namespace {
// The comparison with zero is exact, so a rotation that leaves a tiny rounding residue in a
// component does not count as parallel. A zero vector does count.
bool isAxisParallel(const OdGeVector3d& v) {
  int nonZero = 0;
  for (unsigned i = 0; i < 3; ++i)
    if (v[i] != 0.0) ++nonZero;
  return nonZero <= 1;
}
}  // namespace

OdGeBoundBlock3d::OdGeBoundBlock3d() = default;

OdGeBoundBlock3d::OdGeBoundBlock3d(const OdGePoint3d& min, const OdGePoint3d& max) { set(min, max); }

OdGeBoundBlock3d::OdGeBoundBlock3d(const OdGePoint3d& base, const OdGeVector3d& dir1, const OdGeVector3d& dir2,
                                   const OdGeVector3d& dir3) {
  set(base, dir1, dir2, dir3);
}

OdGeBoundBlock3d& OdGeBoundBlock3d::set(const OdGePoint3d& min, const OdGePoint3d& max) {
  // Sorting each axis on its own lets callers pass any two opposite corners: (5,0,0) and (2,3,1)
  // give base (2,0,0) and edge lengths 3, 3 and 1.
  const OdGePoint3d lo(std::min(min.x, max.x), std::min(min.y, max.y), std::min(min.z, max.z));
  const OdGePoint3d hi(std::max(min.x, max.x), std::max(min.y, max.y), std::max(min.z, max.z));
  m_base = lo;
  m_dir[0].set(hi.x - lo.x, 0.0, 0.0);
  m_dir[1].set(0.0, hi.y - lo.y, 0.0);
  m_dir[2].set(0.0, 0.0, hi.z - lo.z);
  m_isBox = true;
  return *this;
}

OdGeBoundBlock3d& OdGeBoundBlock3d::set(const OdGePoint3d& base, const OdGeVector3d& dir1, const OdGeVector3d& dir2,
                                        const OdGeVector3d& dir3) {
  m_base = base;
  m_dir[0] = dir1;
  m_dir[1] = dir2;
  m_dir[2] = dir3;
  m_isBox = false;
  return *this;
}

void OdGeBoundBlock3d::getMinMaxPoints(OdGePoint3d& min, OdGePoint3d& max) const {
  // Each edge component can only push one side outward, so adding negatives to the minimum and the
  // rest to the maximum gives the corner extremes without visiting eight corners. With base x = 0
  // and edge x components 2, -1 and 0, x runs from -1 to 2.
  min = max = m_base;
  for (unsigned i = 0; i < 3; ++i)
    for (int d = 0; d < 3; ++d) {
      const double c = m_dir[d][i];
      if (c < 0.0) min[i] += c;
      else max[i] += c;
    }
}

OdGeExtents3d OdGeBoundBlock3d::extents() const {
  OdGePoint3d lo, hi;
  getMinMaxPoints(lo, hi);
  return {lo, hi};
}

void OdGeBoundBlock3d::get(OdGePoint3d& base, OdGeVector3d& dir1, OdGeVector3d& dir2, OdGeVector3d& dir3) const {
  base = m_base;
  dir1 = m_dir[0];
  dir2 = m_dir[1];
  dir3 = m_dir[2];
}

OdGeBoundBlock3d& OdGeBoundBlock3d::setToBox(bool toBox) {
  if (toBox && !m_isBox) {
    OdGePoint3d lo, hi;
    getMinMaxPoints(lo, hi);
    set(lo, hi);
  } else if (!toBox) {
    // Only the flag changes. The edges stay as they are, but the block is then tested by its face
    // normals.
    m_isBox = false;
  }
  return *this;
}

OdGeBoundBlock3d& OdGeBoundBlock3d::extend(const OdGePoint3d& p) {
  // A default block is a point at the origin, not an empty one, so extending it keeps the origin
  // inside.
  OdGePoint3d lo, hi;
  getMinMaxPoints(lo, hi);
  OdGeExtents3d e(lo, hi);
  e.addPoint(p);
  return set(e.minPoint(), e.maxPoint());
}

OdGeBoundBlock3d& OdGeBoundBlock3d::swell(double distance) {
  for (OdGeVector3d& d : m_dir) {
    const double len = d.length();
    if (len == 0.0) {
      // A zero edge has no direction of its own. In a box the index supplies the axis; in a
      // parallelepiped the edge stays zero.
      if (distance > 0.0 && m_isBox) {
        // A flat box grows along its missing axis too.
        const int axis = static_cast<int>(&d - m_dir);
        OdGeVector3d v;
        v[static_cast<unsigned>(axis)] = 2.0 * distance;
        m_base[static_cast<unsigned>(axis)] -= distance;
        d = v;
      }
      continue;
    }
    // Length 10 with distance 1 becomes 12 and the base moves back by 1. With distance -6 the
    // length stops at 0 and the base moves forward by 5, to the middle.
    const double newLen = std::max(0.0, len + 2.0 * distance);
    const OdGeVector3d unit = d / len;
    m_base -= unit * ((newLen - len) / 2.0);
    d = unit * newLen;
  }
  return *this;
}

OdGeBoundBlock3d& OdGeBoundBlock3d::translateBy(const OdGeVector3d& v) {
  m_base += v;
  return *this;
}

OdGeBoundBlock3d& OdGeBoundBlock3d::transformBy(const OdGeMatrix3d& m) {
  if (m.isPerspective(OdGeContext::gZeroTol)) {
    // A perspective does not keep parallel edges parallel: take the box of the corners.
    OdGeExtents3d e;
    for (int c = 0; c < 8; ++c) {
      OdGePoint3d p = m_base;
      // The bits of c choose the edges to add: c = 5 gives the base plus edges 0 and 2.
      for (int d = 0; d < 3; ++d)
        if (c & (1 << d)) p += m_dir[d];
      e.addPoint(p.transformBy(m));
    }
    return set(e.minPoint(), e.maxPoint());
  }
  OdGePoint3d base = m_base;
  base.transformBy(m);
  OdGeVector3d dirs[3] = {m_dir[0], m_dir[1], m_dir[2]};
  for (OdGeVector3d& d : dirs) d.transformBy(m);
  // Must be read before the set call below, which clears the flag.
  const bool wasBox = m_isBox;
  set(base, dirs[0], dirs[1], dirs[2]);
  // Rebuilding from the extremes puts the edges back in axis order with no negative lengths, for
  // instance after an exact quarter turn or a mirroring.
  if (wasBox && isAxisParallel(dirs[0]) && isAxisParallel(dirs[1]) && isAxisParallel(dirs[2])) setToBox(true);
  return *this;
}

bool OdGeBoundBlock3d::contains(const OdGePoint3d& p, const OdGeTol& tol) const {
  const double t = tol.equalPoint();
  if (m_isBox) {
    OdGePoint3d lo, hi;
    getMinMaxPoints(lo, hi);
    return OdGeExtents3d(lo, hi).contains(p, tol);
  }
  // Against each pair of opposite faces: the point's offset along the face normal must lie
  // between the faces.
  const OdGeVector3d v = p - m_base;
  for (int i = 0; i < 3; ++i) {
    OdGeVector3d n = m_dir[(i + 1) % 3].crossProduct(m_dir[(i + 2) % 3]);
    if (n.normalizeGetLength() == 0.0) {
      // A flat block: fall back on its axis-aligned box, a safe over-estimate.
      OdGePoint3d lo, hi;
      getMinMaxPoints(lo, hi);
      return OdGeExtents3d(lo, hi).contains(p, tol);
    }
    // b is negative when the edges form a left-handed set, hence the min and max: with b = -4, a
    // may run from -4 to 0, widened by the tolerance.
    const double a = v.dotProduct(n), b = m_dir[i].dotProduct(n);
    if (a < std::min(0.0, b) - t || a > std::max(0.0, b) + t) return false;
  }
  return true;
}

bool OdGeBoundBlock3d::isDisjoint(const OdGeBoundBlock3d& other, const OdGeTol& tol) const {
  const OdGePoint3d c1 = center(), c2 = other.center();
  const OdGeVector3d between = c2 - c1;
  auto separatedAlong = [&](OdGeVector3d axis) {
    // Parallel or zero edges give a null cross product, which is no direction to test.
    if (axis.normalizeGetLength(1e-300) == 0.0) return false;
    double r1 = 0.0, r2 = 0.0;
    for (int i = 0; i < 3; ++i) {
      r1 += std::fabs(m_dir[i].dotProduct(axis)) / 2.0;
      r2 += std::fabs(other.m_dir[i].dotProduct(axis)) / 2.0;
    }
    // The projections are apart when the centres are further from each other than the two
    // half-widths together. Blocks that merely touch are not disjoint.
    return std::fabs(between.dotProduct(axis)) > r1 + r2 + tol.equalPoint();
  };
  // An axis that separates the projections proves the blocks disjoint, so extra axes do no harm.
  // The coordinate axes still work for flat blocks, whose own face normals may vanish.
  const OdGeVector3d axes[3] = {OdGeVector3d::kXAxis, OdGeVector3d::kYAxis, OdGeVector3d::kZAxis};
  for (int i = 0; i < 3; ++i) {
    if (separatedAlong(axes[i])) return true;
    if (separatedAlong(m_dir[(i + 1) % 3].crossProduct(m_dir[(i + 2) % 3]))) return true;
    if (separatedAlong(other.m_dir[(i + 1) % 3].crossProduct(other.m_dir[(i + 2) % 3]))) return true;
  }
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j)
      if (separatedAlong(m_dir[i].crossProduct(other.m_dir[j]))) return true;
  return false;
}
