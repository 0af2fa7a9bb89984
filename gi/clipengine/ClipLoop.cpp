/*
 * Computes geometric properties of vertex loops and tests whether points or other loops lie inside
 * them. The cached getters fill a field on first use and set its bit in flags, so code that edits
 * vertices has to clear those bits or later tests use old values. pointInLoop projects onto the
 * plane of the cached normal, and loopInLoop builds on it with three sample points. pointInLoop2d
 * uses x and y alone and touches no cache.
 */
#include "gi/clipengine/ClipLoop.h"
#include <algorithm>
#include <cmath>

namespace ExClip {

// The valid bits come along with the cached values, so whoever fills the new loop with other
// vertices has to clear them, as splitTouchingLoops does.
ClipLoop ClipLoop::derived() const {
  ClipLoop out;
  out.takeHeader(*this);
  out.flags &= ~kClipLoopCallerBit;
  return out;
}

void ClipLoop::takeHeader(const ClipLoop& other) {
  tag = other.tag;
  flags = other.flags;
  normal = other.normal;
  extents = other.extents;
  interiorPoint = other.interiorPoint;
}

const OdGeVector3d& ClipLoop::cachedNormal() {
  if (flags & kClipLoopNormalValid) return normal;
  OdGeVector3d n;
  const std::size_t count = vertices.size();
  // One term per edge is summed, so concave loops work too, and the length of the sum is twice the
  // area. The counter-clockwise unit square in the xy plane sums to (0, 0, 2), giving the normal
  // (0, 0, 1).
  for (std::size_t i = 0; i < count; ++i) {
    const OdGePoint3d& a = vertices[i];
    const OdGePoint3d& b = vertices[(i + 1) % count];
    n.x += (a.y - b.y) * (a.z + b.z);
    n.y += (a.z - b.z) * (a.x + b.x);
    n.z += (a.x - b.x) * (a.y + b.y);
  }
  const double len = std::sqrt(n.lengthSqrd());
  // A loop without area stores the zero vector and still counts as valid, so callers have to test
  // for it.
  normal = len > 1e-300 ? OdGeVector3d(n.x / len, n.y / len, n.z / len) : OdGeVector3d();
  flags |= kClipLoopNormalValid;
  return normal;
}

const OdGeExtents3d& ClipLoop::cachedExtents() {
  if (flags & kClipLoopExtentsValid) return extents;
  // An empty loop keeps these inverted bounds, which change nothing when merged with others by min
  // and max.
  OdGePoint3d lo(1e20, 1e20, 1e20), hi(-1e20, -1e20, -1e20);
  for (const OdGePoint3d& p : vertices) {
    lo.set(std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z));
    hi.set(std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z));
  }
  extents = OdGeExtents3d(lo, hi);
  flags |= kClipLoopExtentsValid;
  return extents;
}

// Recomputes on each call without looking at the valid bit; loopInLoop makes that check. With
// fewer than three vertices the search is skipped and the starting value is kept.
const OdGePoint3d& ClipLoop::computeInteriorPoint() {
  interiorPoint = vertices.empty() ? OdGePoint3d() : vertices.front();
  const std::size_t n = vertices.size();
  for (std::size_t i = 0; n >= 3 && i < n; ++i) {
    const OdGePoint3d& a = vertices[i];
    const OdGePoint3d& b = vertices[(i + 2) % n];
    const OdGePoint3d mid((a.x + b.x) / 2, (a.y + b.y) / 2, (a.z + b.z) / 2);
    if (pointInLoop(mid, *this)) {
      interiorPoint = mid;
      break;
    }
  }
  flags |= kClipLoopInteriorValid;
  return interiorPoint;
}

void ClipLoop::reverse() {
  std::reverse(vertices.begin(), vertices.end());
  // The attributes turn with the vertices so that record i still describes vertex i.
  std::reverse(attrs.begin(), attrs.end());
  flags ^= kClipLoopReversed;
  // Reversal negates the normal and the orientation sign, so both are adjusted instead of dropped.
  // Extents and interior point do not depend on the order.
  if (flags & kClipLoopNormalValid) normal = -normal;
  if (flags & kClipLoopOrientationComputed) flags ^= kClipLoopOrientationNegative;
}

double ClipLoop::signedArea2d() const {
  double a = 0;
  const std::size_t n = vertices.size();
  // j trails i and starts at the last vertex, which closes the loop. The counter-clockwise unit
  // square sums to 2 and returns 1; an empty loop returns 0.
  for (std::size_t i = 0, j = n ? n - 1 : 0; i < n; j = i++)
    a += vertices[j].x * vertices[i].y - vertices[i].x * vertices[j].y;
  return a / 2;
}

bool isConvexLoop(const ClipLoop& loop) {
  const std::size_t n = loop.vertices.size();
  if (n < 3) return false;
  if (n == 3) return true;
  const auto corner = [&](std::size_t i) {
    const OdGePoint3d& a = loop.vertices[i % n];
    const OdGePoint3d& b = loop.vertices[(i + 1) % n];
    const OdGePoint3d& c = loop.vertices[(i + 2) % n];
    return (b - a).crossProduct(c - b);
  };
  OdGeVector3d previous = corner(0);
  for (std::size_t i = 1; i < n; ++i) {
    const OdGeVector3d current = corner(i);
    // Comparing neighbouring turns needs no plane normal and accepts either winding. A left turn
    // followed by a right turn gives opposite vectors and a negative product.
    if (previous.dotProduct(current) < 0) return false;
    previous = current;
  }
  return true;
}

namespace {

// Two unit vectors spanning the plane of normal n.
void planeAxes(const OdGeVector3d& n, OdGeVector3d& u, OdGeVector3d& v) {
  // Crossing with the axis least aligned with n keeps the product away from zero. For n = (0, 0,
  // 1) the x axis is taken, giving u = (0, 1, 0) and v = (-1, 0, 0).
  const double ax = std::fabs(n.x), ay = std::fabs(n.y), az = std::fabs(n.z);
  const OdGeVector3d axis = ax <= ay && ax <= az ? OdGeVector3d(1, 0, 0)
                            : ay <= az           ? OdGeVector3d(0, 1, 0)
                                                 : OdGeVector3d(0, 0, 1);
  u = n.crossProduct(axis);
  const double len = std::sqrt(u.lengthSqrd());
  u = len > 0 ? OdGeVector3d(u.x / len, u.y / len, u.z / len) : OdGeVector3d(1, 0, 0);
  v = n.crossProduct(u);
}

}  // namespace

bool pointInLoop(const OdGePoint3d& point, ClipLoop& loop) {
  OdGeVector3d n = loop.cachedNormal();
  if (n.lengthSqrd() == 0) n = OdGeVector3d(0, 0, 1);
  OdGeVector3d u, v;
  planeAxes(n, u, v);
  const double pu = u.dotProduct(point - OdGePoint3d()), pv = v.dotProduct(point - OdGePoint3d());
  bool inside = false;
  const std::size_t count = loop.vertices.size();
  for (std::size_t i = 0; i < count; ++i) {
    const OdGeVector3d a = loop.vertices[i] - OdGePoint3d();
    const OdGeVector3d b = loop.vertices[(i + 1) % count] - OdGePoint3d();
    const double au = u.dotProduct(a), av = v.dotProduct(a);
    const double bu = u.dotProduct(b), bv = v.dotProduct(b);
    // Each edge includes its lower u end and excludes its upper one, so a vertex where the loop
    // passes through pu counts once. Edges with au equal to bu never match, which keeps the
    // division below defined.
    if ((au <= pu && pu < bu) || (bu <= pu && pu < au)) {
      const double vAt = av + (pu - au) * (bv - av) / (bu - au);
      if (vAt > pv) inside = !inside;
    }
  }
  return inside;
}

bool loopInLoop(ClipLoop& a, ClipLoop& b, bool refresh) {
  if (b.vertices.empty()) return false;
  if (refresh || !(b.flags & kClipLoopInteriorValid)) b.computeInteriorPoint();
  const OdGePoint3d& middle = b.vertices[(b.vertices.size() - 1) / 2];
  // Only three points of b are tested, so the answer relies on the two loops not crossing.
  return pointInLoop(b.interiorPoint, a) && pointInLoop(b.vertices.front(), a) &&
         pointInLoop(middle, a);
}

int pointInLoop2d(const OdGePoint3d& p, const ClipLoop& loop, double t) {
  bool inside = false;
  const std::size_t count = loop.vertices.size();
  for (std::size_t i = 0; i < count; ++i) {
    const OdGePoint3d& a = loop.vertices[i];
    const OdGePoint3d& b = loop.vertices[(i + 1) % count];
    // Also covers edges of zero length, which the distance test below skips.
    if (std::fabs(a.x - p.x) <= t && std::fabs(a.y - p.y) <= t) return -1;
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double len2 = dx * dx + dy * dy;
    if (len2 > 0) {
      // The foot of the perpendicular as a fraction of the edge: for p = (1, 0.5) and an edge from
      // (0, 0) to (4, 0) it is 4 / 16 = 0.25.
      const double s = ((p.x - a.x) * dx + (p.y - a.y) * dy) / len2;
      if (s >= 0 && s <= 1) {
        const double ex = a.x + s * dx - p.x, ey = a.y + s * dy - p.y;
        if (ex * ex + ey * ey <= t * t) return -1;
      }
    }
    // The two comparisons differ only when dy is not zero, so the division is defined and
    // horizontal edges are passed over.
    if ((a.y > p.y) != (b.y > p.y) && p.x < a.x + (p.y - a.y) * dx / dy) inside = !inside;
  }
  return inside ? 1 : 0;
}

}  // namespace ExClip
