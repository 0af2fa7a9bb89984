/*
 * Stores a clip boundary as loops of xy points with two z limits, tests points and boxes against
 * it, and cuts polylines and faces by it. The boundary setters check their input, replace the
 * loops and then measure them, which fixes the box and the tolerance that later tests read.
 * Polyline clipping collects the crossings of a segment, sorts them and asks the point test about
 * the middle of each stretch. Face cutting uses the z limits alone.
 */
#include "gi/clipping/OdGiClipPrism.h"
#include <algorithm>
#include <cmath>
#include "platform/kernel/OdError.h"

namespace {

bool finite2(const OdGePoint2d& p) { return std::isfinite(p.x) && std::isfinite(p.y); }

// Squared distance from p to the segment a-b.
double distanceSquaredToSegment(const OdGePoint2d& p, const OdGePoint2d& a, const OdGePoint2d& b) {
  const double dx = b.x - a.x, dy = b.y - a.y;
  const double len2 = dx * dx + dy * dy;
  // Clamping t makes the distance beyond an end the distance to that end point, and an edge of
  // zero length is measured as the point a. From (5, 3) to the edge (0, 0)-(4, 0), t = 1.25
  // becomes 1 and the result is 1 + 9 = 10.
  double t = len2 > 0.0 ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / len2 : 0.0;
  t = std::clamp(t, 0.0, 1.0);
  const double ex = a.x + t * dx - p.x, ey = a.y + t * dy - p.y;
  return ex * ex + ey * ey;
}

OdGePoint3d lerp(const OdGePoint3d& a, const OdGePoint3d& b, double t) {
  return OdGePoint3d(a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t);
}

}  // namespace

template <class Edge>
bool OdGiClipPrism::allEdges(const Edge& edge) const {
  for (const std::vector<OdGePoint2d>& loop : m_loops) {
    const std::size_t n = loop.size();
    for (std::size_t i = 0; i < n; ++i)
      if (!edge(loop[i], loop[(i + 1) % n])) return false;
  }
  return true;
}

void OdGiClipPrism::setBoundary(const OdGePoint2d* points, unsigned count) {
  // The checks come before the first change to a member, so a refused boundary leaves the previous
  // one in force.
  if (count == 1 || (count > 0 && !points)) throw OdError(eInvalidInput);
  for (unsigned i = 0; i < count; ++i)
    if (!finite2(points[i])) throw OdError(eInvalidInput);
  std::vector<OdGePoint2d> boundary;
  if (count == 2) {
    const double x0 = std::min(points[0].x, points[1].x), x1 = std::max(points[0].x, points[1].x);
    const double y0 = std::min(points[0].y, points[1].y), y1 = std::max(points[0].y, points[1].y);
    boundary = {OdGePoint2d(x0, y0), OdGePoint2d(x1, y0), OdGePoint2d(x1, y1), OdGePoint2d(x0, y1)};
  } else {
    boundary.assign(points, points + count);
    // A closing point that repeats the first adds an empty edge.
    while (boundary.size() > 3 && boundary.front().isEqualTo(boundary.back())) boundary.pop_back();
  }
  m_loops.clear();
  if (!boundary.empty()) m_loops.push_back(std::move(boundary));
  // Must precede the rectangle test below, which compares edges with the tolerance derived from
  // the new loops.
  measureBoundary();
  m_rectangle = count == 2;
  if (count != 2 && m_loops.size() == 1 && m_loops[0].size() == 4) {
    const std::vector<OdGePoint2d>& r = m_loops[0];
    auto axisAligned = [&](int i, bool horizontal) {
      const OdGePoint2d& a = r[i];
      const OdGePoint2d& b = r[(i + 1) % 4];
      const double along = horizontal ? b.x - a.x : b.y - a.y;
      const double across = horizontal ? b.y - a.y : b.x - a.x;
      return std::fabs(along) > m_tolerance && std::fabs(across) <= m_tolerance;
    };
    // The edges must alternate between horizontal and vertical, starting with either, so both
    // windings pass. A side no longer than the tolerance disqualifies the loop.
    m_rectangle = (axisAligned(0, true) && axisAligned(1, false) && axisAligned(2, true) &&
                   axisAligned(3, false)) ||
                  (axisAligned(0, false) && axisAligned(1, true) && axisAligned(2, false) &&
                   axisAligned(3, true));
  }
}

void OdGiClipPrism::setBoundaryLoops(std::vector<std::vector<OdGePoint2d>> loops) {
  for (std::vector<OdGePoint2d>& loop : loops) {
    while (loop.size() > 3 && loop.front().isEqualTo(loop.back())) loop.pop_back();
    if (loop.size() < 3) throw OdError(eInvalidInput);
    for (const OdGePoint2d& p : loop)
      if (!finite2(p)) throw OdError(eInvalidInput);
  }
  // Reached only when every loop has passed, so an exception keeps the old boundary. An empty list
  // is accepted and lifts the xy restriction.
  m_loops = std::move(loops);
  measureBoundary();
  m_rectangle = false;
}

void OdGiClipPrism::measureBoundary() {
  m_box = OdGeExtents3d();
  double size = 1.0;
  if (!m_loops.empty()) {
    OdGePoint3d lo(1e300, 1e300, kNoLowerZ), hi(-1e300, -1e300, kNoUpperZ);
    for (const std::vector<OdGePoint2d>& loop : m_loops)
      for (const OdGePoint2d& p : loop) {
        lo.x = std::min(lo.x, p.x), lo.y = std::min(lo.y, p.y);
        hi.x = std::max(hi.x, p.x), hi.y = std::max(hi.y, p.y);
      }
    m_box.set(lo, hi);
    size = std::max({size, hi.x - lo.x, hi.y - lo.y, std::fabs(lo.x), std::fabs(lo.y),
                     std::fabs(hi.x), std::fabs(hi.y)});
  }
  // The tolerance grows with extent and distance from the origin, because doubles lose absolute
  // precision at large coordinates. A boundary from (0, 0) to (2000, 500) gets 2e-7; size starts
  // at 1, so it never drops below 1e-10.
  m_tolerance = 1e-10 * size;
}

void OdGiClipPrism::setZBounds(bool clipLower, double lowerZ, bool clipUpper, double upperZ) {
  if ((clipLower && std::isnan(lowerZ)) || (clipUpper && std::isnan(upperZ)))
    throw OdError(eInvalidInput);
  m_lowerZ = clipLower ? lowerZ : kNoLowerZ;
  m_upperZ = clipUpper ? upperZ : kNoUpperZ;
}

bool OdGiClipPrism::containsXY(const OdGePoint2d& p) const {
  if (m_loops.empty()) return true;
  if (!finite2(p)) return false;
  const double tol2 = m_tolerance * m_tolerance;
  bool inside = false;
  // A point on the boundary belongs to the kept side.
  const bool offBoundary = allEdges([&](const OdGePoint2d& a, const OdGePoint2d& b) {
    if (distanceSquaredToSegment(p, a, b) <= tol2) return false;
    // Counts edges crossed by a ray towards +x. Comparing both ends the same way skips horizontal
    // edges, so the division never meets b.y == a.y. For (1, 2) in the square (0, 0)-(4, 4) only
    // the edge at x = 4 toggles, which leaves the point inside.
    if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x)
      inside = !inside;
    return true;
  });
  return !offBoundary || inside;
}

bool OdGiClipPrism::containsBoxXY(const OdGeExtents3d& box) const {
  if (m_loops.empty()) return true;
  const OdGePoint3d& lo = box.minPoint();
  const OdGePoint3d& hi = box.maxPoint();
  for (const OdGePoint2d& corner : {OdGePoint2d(lo.x, lo.y), OdGePoint2d(hi.x, lo.y),
                                    OdGePoint2d(hi.x, hi.y), OdGePoint2d(lo.x, hi.y)})
    if (!containsXY(corner)) return false;
  return allEdges([&](const OdGePoint2d& a, const OdGePoint2d& b) {
    // Does the edge reach the box? (slab test over the edge's parameter)
    double t0 = 0.0, t1 = 1.0;
    bool misses = false;
    const double d[2] = {b.x - a.x, b.y - a.y};
    const double o[2] = {a.x, a.y};
    const double bmin[2] = {lo.x, lo.y}, bmax[2] = {hi.x, hi.y};
    for (int axis = 0; axis < 2 && !misses; ++axis) {
      if (d[axis] == 0.0) {
        misses = o[axis] < bmin[axis] || o[axis] > bmax[axis];
        continue;
      }
      double s0 = (bmin[axis] - o[axis]) / d[axis], s1 = (bmax[axis] - o[axis]) / d[axis];
      if (s0 > s1) std::swap(s0, s1);
      t0 = std::max(t0, s0);
      t1 = std::min(t1, s1);
      // Touching counts as reaching: an edge that only grazes the box gives t0 == t1, and the box
      // is then not reported as contained.
      misses = t0 > t1;
    }
    return misses;
  });
}

// Appends parameters unsorted and possibly twice, as when the segment passes through a vertex
// shared by two edges. The ends 0 and 1 are left to the caller. From z = 0 to z = 10, a bound at 4
// gives t = 0.4.
void OdGiClipPrism::segmentCrossings(const OdGePoint3d& a, const OdGePoint3d& b,
                                     std::vector<double>& params) const {
  const double dz = b.z - a.z;
  for (double bound : {m_lowerZ, m_upperZ}) {
    if (bound == kNoLowerZ || bound == kNoUpperZ || dz == 0.0) continue;
    const double t = (bound - a.z) / dz;
    if (t > 0.0 && t < 1.0) params.push_back(t);
  }
  const double dx = b.x - a.x, dy = b.y - a.y;
  allEdges([&](const OdGePoint2d& p, const OdGePoint2d& q) {
    const double ex = q.x - p.x, ey = q.y - p.y;
    const double denom = dx * ey - dy * ex;
    if (denom == 0.0) return true;  // parallel: the runs beside it are decided by midpoints
    const double t = ((p.x - a.x) * ey - (p.y - a.y) * ex) / denom;
    const double s = ((p.x - a.x) * dy - (p.y - a.y) * dx) / denom;
    if (t > 0.0 && t < 1.0 && s >= 0.0 && s <= 1.0) params.push_back(t);
    return true;
  });
}

void OdGiClipPrism::clipPolyline(const OdGePoint3d* points, int count,
                                 std::vector<Run>& runs) const {
  runs.clear();
  if (count <= 0 || !points) return;
  if (count == 1) {
    if (contains(points[0])) runs.push_back({points[0]});
    return;
  }
  Run current;
  std::vector<double> params;
  auto flush = [&] {
    if (current.size() >= 2) runs.push_back(std::move(current));
    current.clear();
  };
  for (int i = 0; i + 1 < count; ++i) {
    const OdGePoint3d& a = points[i];
    const OdGePoint3d& b = points[i + 1];
    params.assign({0.0, 1.0});
    segmentCrossings(a, b, params);
    std::sort(params.begin(), params.end());
    for (std::size_t k = 0; k + 1 < params.size(); ++k) {
      const double t0 = params[k], t1 = params[k + 1];
      if (t1 - t0 <= 0.0) continue;
      // Between neighbouring crossings the answer cannot change, so one midpoint decides the
      // stretch. A segment from x = -2 to x = 8 through a square spanning 0 to 4 has parameters 0,
      // 0.2, 0.6, 1; only the midpoint 0.4 is inside, giving the run from x = 0 to x = 4.
      const bool inside = contains(lerp(a, b, 0.5 * (t0 + t1)));
      if (!inside) {
        flush();
        continue;
      }
      // The given end points are used unchanged, because interpolating at t = 1 can round away
      // from b and the next segment would then not join the run.
      const OdGePoint3d from = t0 == 0.0 ? a : lerp(a, b, t0);
      const OdGePoint3d to = t1 == 1.0 ? b : lerp(a, b, t1);
      if (current.empty() || !current.back().isEqualTo(from)) {
        flush();
        current.push_back(from);
      }
      current.push_back(to);
    }
    // A zero-length segment inside continues the run unchanged.
  }
  flush();
}

OdGiClipPrism::Run OdGiClipPrism::cutByZBounds(const OdGePoint3d* points, int count) const {
  Run loop(points, points + std::max(count, 0));
  // Cuts the closed loop by the lower bound, then cuts the result by the upper one. Points exactly
  // on a bound are kept, without the tolerance containsZ allows. Where keeps differs between a and
  // b their z differs too, so the division is defined. Corners at z = 0, 0, 10, 10 with a lower
  // bound of 4 become 4, 10, 10, 4.
  for (int side = 0; side < 2; ++side) {
    const bool lower = side == 0;
    if (lower ? !clipsLower() : !clipsUpper()) continue;
    const double bound = lower ? m_lowerZ : m_upperZ;
    auto keeps = [&](const OdGePoint3d& p) { return lower ? p.z >= bound : p.z <= bound; };
    Run cut;
    const std::size_t n = loop.size();
    for (std::size_t i = 0; i < n; ++i) {
      const OdGePoint3d& a = loop[i];
      const OdGePoint3d& b = loop[(i + 1) % n];
      if (keeps(a)) cut.push_back(a);
      if (keeps(a) != keeps(b)) cut.push_back(lerp(a, b, (bound - a.z) / (b.z - a.z)));
    }
    loop = std::move(cut);
  }
  return loop;
}
