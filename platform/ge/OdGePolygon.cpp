/*
 * Measures, tests and cuts polygons held as plain point lists, wrapping from the last point to the
 * first. Two local helpers, the distance to a segment and the turn direction of three points,
 * support the boundary and crossing tests. The array overloads only forward to the pointer
 * versions. Functions that fill a result array clear it before reading the input, so the input
 * must not lie in that same array.
 */
#include "platform/ge/OdGePolygon.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

double distanceToSegment(const OdGePoint2d& p, const OdGePoint2d& a, const OdGePoint2d& b) {
  const OdGeVector2d ab = b - a;
  const double len2 = ab.lengthSqrd();
  // Repeated points give a side of no length; it is treated as a single point, which also avoids
  // dividing by zero below.
  if (len2 == 0.0) return p.distanceTo(a);
  // Clamping keeps the foot of the perpendicular on the segment; beyond either end the distance is
  // to that end point.
  const double t = std::clamp((p - a).dotProduct(ab) / len2, 0.0, 1.0);
  return p.distanceTo(a + ab * t);
}

// Twice the signed area of triangle a, b, c: positive when c lies left of the direction from a to
// b, zero when the three are collinear.
double orient(const OdGePoint2d& a, const OdGePoint2d& b, const OdGePoint2d& c) {
  return (b - a).crossProduct(c - a);
}

// The segments cross or come within the tolerance of each other.
bool segmentsMeet(const OdGePoint2d& a, const OdGePoint2d& b, const OdGePoint2d& c, const OdGePoint2d& d, double tol) {
  const double o1 = orient(a, b, c), o2 = orient(a, b, d), o3 = orient(c, d, a), o4 = orient(c, d, b);
  // Strict signs accept only a proper crossing. Touching and collinear segments fall through to
  // the distances below; four are enough, because segments that do not cross are closest at an end
  // point of one of them.
  if (((o1 > 0 && o2 < 0) || (o1 < 0 && o2 > 0)) && ((o3 > 0 && o4 < 0) || (o3 < 0 && o4 > 0))) return true;
  return distanceToSegment(c, a, b) <= tol || distanceToSegment(d, a, b) <= tol || distanceToSegment(a, c, d) <= tol ||
         distanceToSegment(b, c, d) <= tol;
}

}  // namespace

double odgePolygonSignedArea(const OdGePoint2d* points, unsigned count) {
  if (count < 3) return 0.0;
  // Relative to the first point: the same value with less cancellation far from the origin.
  const OdGePoint2d& o = points[0];
  double twice = 0.0;
  // Sums signed fan triangles, so those outside a concave polygon cancel out. A counter-clockwise
  // unit square gives 1 + 1 = 2, halved to 1.
  for (unsigned i = 1; i + 1 < count; ++i) twice += (points[i] - o).crossProduct(points[i + 1] - o);
  return twice / 2.0;
}

double odgePolygonSignedArea(const OdGePoint2dArray& points) {
  return odgePolygonSignedArea(points.getPtr(), points.length());
}

bool odgePolygonNormal(const OdGePoint3d* points, unsigned count, OdGeVector3d& normal) {
  // Cleared first so that both failure returns leave a zero normal.
  normal = OdGeVector3d::kIdentity;
  if (count < 3) return false;
  OdGeVector3d sum;
  for (unsigned i = 1; i + 1 < count; ++i) sum += (points[i] - points[0]).crossProduct(points[i + 1] - points[0]);
  if (sum.normalizeGetLength(1e-300) == 0.0) return false;
  normal = sum;
  return true;
}

bool odgePolygonNormal(const OdGePoint3dArray& points, OdGeVector3d& normal) {
  return odgePolygonNormal(points.getPtr(), points.length(), normal);
}

int odgePointInPolygon(const OdGePoint2d& p, const OdGePoint2d* polygon, unsigned count, const OdGeTol& tol) {
  if (count == 0) return 0;
  bool inside = false;
  // j trails i by one, so the first side examined is the closing one, from the last point to the
  // first.
  for (unsigned i = 0, j = count - 1; i < count; j = i++) {
    const OdGePoint2d& a = polygon[j];
    const OdGePoint2d& b = polygon[i];
    // The boundary is tested on each side before its parity step, and a hit returns at once
    // whatever has been counted so far.
    if (distanceToSegment(p, a, b) <= tol.equalPoint()) return -1;
    // Counting one end as above and the other as not above makes a ray through a vertex count once
    // where the outline passes through and an even number of times at a peak. Horizontal sides
    // never get in, so the division below is by a nonzero height.
    if ((a.y > p.y) != (b.y > p.y)) {
      const double x = a.x + (p.y - a.y) * (b.x - a.x) / (b.y - a.y);
      // Only crossings to the right of p count. For p = (1, 1) in a square from 0 to 2, just the
      // side at x = 2 does, so the state flips once to inside.
      if (p.x < x) inside = !inside;
    }
  }
  return inside ? 1 : 0;
}

bool odgeIsPolygonSelfIntersecting(const OdGePoint2d* points, unsigned count, const OdGeTol& tol) {
  const double t = tol.equalPoint();
  std::vector<OdGePoint2d> pts;
  pts.reserve(count);
  for (unsigned i = 0; i < count; ++i)
    if (pts.empty() || !pts.back().isEqualTo(points[i], tol)) pts.push_back(points[i]);
  while (pts.size() > 1 && pts.back().isEqualTo(pts.front(), tol)) pts.pop_back();
  const std::size_t m = pts.size();
  // With no point or one point left the answer is false.
  if (m < 3) return m == 2;  // two points: the polygon runs out and back along itself

  // A side's bounding box along with its position in pts, which sorting would otherwise lose.
  struct Edge {
    std::size_t index;
    double minX, maxX, minY, maxY;
  };
  std::vector<Edge> edges(m);
  for (std::size_t i = 0; i < m; ++i) {
    const OdGePoint2d& a = pts[i];
    const OdGePoint2d& b = pts[(i + 1) % m];
    edges[i] = {i, std::min(a.x, b.x), std::max(a.x, b.x), std::min(a.y, b.y), std::max(a.y, b.y)};
  }
  // Ordering by left edge lets the inner loop stop at the first box that starts too far right,
  // since all later ones start no further left.
  std::sort(edges.begin(), edges.end(), [](const Edge& l, const Edge& r) { return l.minX < r.minX; });

  for (std::size_t k = 0; k < m; ++k) {
    const Edge& e = edges[k];
    for (std::size_t l = k + 1; l < m && edges[l].minX <= e.maxX + t; ++l) {
      const Edge& f = edges[l];
      if (f.minY > e.maxY + t || f.maxY < e.minY - t) continue;
      // Sorting has mixed up the sides, so polygon order is restored here; the neighbour tests
      // below depend on i < j.
      std::size_t i = std::min(e.index, f.index), j = std::max(e.index, f.index);
      const OdGePoint2d& a = pts[i];
      const OdGePoint2d& b = pts[(i + 1) % m];
      const OdGePoint2d& c = pts[j];
      const OdGePoint2d& d = pts[(j + 1) % m];
      if (j == i + 1) {
        // Neighbours share b == c: they collide only when one folds back onto the other.
        if (distanceToSegment(a, c, d) <= t || distanceToSegment(d, a, b) <= t) return true;
        // Neighbours must not reach segmentsMeet, which would report their shared vertex as a
        // meeting.
        continue;
      }
      if (i == 0 && j == m - 1) {
        // Neighbours across the closing vertex: d == a.
        if (distanceToSegment(b, c, d) <= t || distanceToSegment(c, a, b) <= t) return true;
        continue;
      }
      if (segmentsMeet(a, b, c, d, t)) return true;
    }
  }
  return false;
}

bool odgeIsPolygonSelfIntersecting(const OdGePoint2dArray& points, const OdGeTol& tol) {
  return odgeIsPolygonSelfIntersecting(points.getPtr(), points.length(), tol);
}

unsigned odgeInsertSelfIntersections(const OdGePoint2d* points, unsigned count, OdGePoint2dArray& result,
                                     const OdGeTol& tol) {
  result.clear();
  const double t = tol.equalPoint();
  // Per side: the crossings on it as (parameter along the side, point).
  std::vector<std::vector<std::pair<double, OdGePoint2d>>> inserts(count);
  unsigned crossings = 0;
  // With fewer than four sides every pair is adjacent, so no crossing is sought and the points are
  // copied unchanged.
  for (unsigned i = 0; count >= 4 && i < count; ++i) {
    const OdGePoint2d& a = points[i];
    const OdGePoint2d& b = points[(i + 1) % count];
    const OdGeVector2d ab = b - a;
    for (unsigned j = i + 2; j < count; ++j) {
      if (i == 0 && j == count - 1) continue;  // neighbours across the closing vertex
      const OdGePoint2d& c = points[j];
      const OdGePoint2d& d = points[(j + 1) % count];
      const OdGeVector2d cd = d - c;
      const double denom = ab.crossProduct(cd);
      const double lenProduct = ab.length() * cd.length();
      // The threshold scales with both lengths, so it limits the angle and not the size; the
      // negated form also rejects zero-length sides.
      if (!(std::fabs(denom) > 1e-12 * lenProduct)) continue;  // parallel or degenerate
      // Solves a + ab·s = c + cd·u by cross products, which eliminate one unknown at a time.
      const double s = (c - a).crossProduct(cd) / denom;
      const double u = (c - a).crossProduct(ab) / denom;
      const OdGePoint2d x = a + ab * s;
      // Inside both sides, the ends counted within the tolerance.
      if (distanceToSegment(x, a, b) > t || distanceToSegment(x, c, d) > t) continue;
      // A side shorter than the tolerance can pass the distance test with a parameter far outside
      // 0 to 1; this drops such hits.
      if (s < -1.0 || s > 2.0 || u < -1.0 || u > 2.0) continue;
      ++crossings;
      // A crossing that falls on an existing vertex of a side is counted but not inserted there
      // again.
      if (!x.isEqualTo(a, tol) && !x.isEqualTo(b, tol)) inserts[i].push_back({s, x});
      if (!x.isEqualTo(c, tol) && !x.isEqualTo(d, tol)) inserts[j].push_back({u, x});
    }
  }
  for (unsigned i = 0; i < count; ++i) {
    result.append(points[i]);
    auto& side = inserts[i];
    // Crossings were found in order of the other side, so they are sorted along this one. The
    // outline (0,0), (2,2), (2,0), (0,2) crosses at (1,1), which then follows both (0,0) and
    // (2,0).
    std::sort(side.begin(), side.end(), [](const auto& l, const auto& r) { return l.first < r.first; });
    for (const auto& [param, p] : side) result.append(p);
  }
  return crossings;
}

void odgeClipPolygonByHalfPlane(const OdGePoint2d* points, unsigned count, const OdGePoint2d& linePoint,
                                const OdGeVector2d& insideNormal, OdGePoint2dArray& result) {
  result.clear();
  for (unsigned i = 0; i < count; ++i) {
    const OdGePoint2d& p = points[i];
    const OdGePoint2d& q = points[(i + 1) % count];
    // Only the signs and the ratio of these values matter, so insideNormal need not have unit
    // length.
    const double sp = (p - linePoint).dotProduct(insideNormal);
    const double sq = (q - linePoint).dotProduct(insideNormal);
    if (sp >= 0.0) result.append(p);
    // Strict signs keep a vertex on the line from being added twice and the divisor from being
    // zero. With sp = 3 and sq = -1 the cut lies 3/4 of the way from p to q.
    if ((sp > 0.0 && sq < 0.0) || (sp < 0.0 && sq > 0.0)) result.append(p + (q - p) * (sp / (sp - sq)));
  }
}

void odgeClipPolygonByPlane(const OdGePoint3d* points, unsigned count, const OdGePlane& plane,
                            OdGePoint3dArray& result) {
  result.clear();
  for (unsigned i = 0; i < count; ++i) {
    const OdGePoint3d& p = points[i];
    const OdGePoint3d& q = points[(i + 1) % count];
    const double sp = plane.signedDistanceTo(p);
    const double sq = plane.signedDistanceTo(q);
    if (sp >= 0.0) result.append(p);
    // Each side is cut independently, so a polygon entirely behind the plane leaves result empty.
    if ((sp > 0.0 && sq < 0.0) || (sp < 0.0 && sq > 0.0)) result.append(p + (q - p) * (sp / (sp - sq)));
  }
}
