/*
 * Models a section as a line of walls in a local frame and divides polylines and faces by it.
 * set() builds the frame, the flattened line and the walls, and has to return true before anything
 * else is called. Splitting works in two steps: geometry is cut at the endless plane of each wall,
 * then one point of each part decides, through classify() for the kept side or onWall() for the
 * wall's real extent. The splitting methods add to the shared m_work and stop early once
 * overBudget() holds, so a caller must check that before using the results.
 */
#include "modeler/entities/sections/OdDbSectionCutRegion.h"
#include <algorithm>
#include <cmath>

namespace {
// Limits the vertices passed in; a volume adds two caps to the walls of its line.
constexpr size_t kMaxWalls = 256;

// Positive when b points to the left of a, seen with x to the right and y up.
double cross2(double ax, double ay, double bx, double by) { return ax * by - ay * bx; }
}  // namespace

// x and y are measured across the vertical and h along it, all from the first vertex.
OdDbSectionCutRegion::Local OdDbSectionCutRegion::local(const OdGePoint3d& p) const {
  const OdGeVector3d d = p - m_origin;
  return {d.dotProduct(m_e1), d.dotProduct(m_e2), d.dotProduct(m_vertical)};
}

// Expects bottom and top as distances along the unit vertical from the first vertex. A false
// return can leave members half filled, so the region must not be used then.
bool OdDbSectionCutRegion::set(Kind kind, const std::vector<OdGePoint3d>& vertices,
                               const OdGeVector3d& vertical, bool keepAlongNormal, double bottom,
                               double top) {
  m_kind = kind;
  m_line.clear();
  m_walls.clear();
  m_sign.clear();
  const double length = vertical.length();
  // Written as a negated comparison so that a NaN length is refused as well.
  if (!(length > 1e-10) || !std::isfinite(length) || vertices.size() < 2 ||
      vertices.size() > kMaxWalls)
    return false;
  // The tolerance follows the largest coordinate but never drops below 1e-9; coordinates up to
  // 2000 give 0.000002.
  double scale = 1.0;
  for (const OdGePoint3d& p : vertices) {
    if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z)) return false;
    scale = std::max({scale, std::fabs(p.x), std::fabs(p.y), std::fabs(p.z)});
  }
  m_tolerance = scale * 1e-9;
  m_vertical = vertical / length;
  m_origin = vertices.front();
  // The first direction the line takes across the vertical.
  m_e1 = OdGeVector3d();
  // Vertices straight above or below the first one give no direction and are passed over.
  for (size_t k = 1; k < vertices.size() && m_e1.isZeroLength(); ++k) {
    OdGeVector3d d = vertices[k] - m_origin;
    d -= m_vertical * d.dotProduct(m_vertical);
    if (d.length() > m_tolerance) m_e1 = d / d.length();
  }
  if (m_e1.isZeroLength()) return false;
  m_e2 = m_vertical.crossProduct(m_e1);
  // Flattening can make neighbours coincide when they differ in height only. They are merged here
  // because later code divides by the length of each segment.
  for (const OdGePoint3d& p : vertices) {
    const Local q = local(p);
    if (!m_line.empty() && std::hypot(q.x - m_line.back().x, q.y - m_line.back().y) <= m_tolerance)
      continue;
    m_line.push_back({q.x, q.y, 0.0});
  }
  const bool closed = kind != kPlane;
  // Closed kinds wrap round by index, so a last vertex repeating the first would add a wall of no
  // length.
  if (closed && m_line.size() > 2 &&
      std::hypot(m_line.front().x - m_line.back().x, m_line.front().y - m_line.back().y) <=
          m_tolerance)
    m_line.pop_back();
  if (m_line.size() < (closed ? 3u : 2u)) return false;
  if (closed) {
    double area = 0.0;
    for (size_t i = 0; i < m_line.size(); ++i) {
      const Local& a = m_line[i];
      const Local& b = m_line[(i + 1) % m_line.size()];
      // Sums to twice the signed area. Only its size matters: a closed line folded onto itself
      // encloses nothing and is refused.
      area += cross2(a.x, a.y, b.x, b.y);
    }
    if (!(std::fabs(area) > m_tolerance * m_tolerance)) return false;
  }
  m_bottom = bottom;
  m_top = top;
  if (kind == kVolume && !(top - bottom > m_tolerance)) return false;
  // An open line of n points has n - 1 walls, a closed one n.
  const size_t segments = closed ? m_line.size() : m_line.size() - 1;
  for (size_t i = 0; i < segments; ++i) {
    const Local& a = m_line[i];
    const Local& b = m_line[(i + 1) % m_line.size()];
    const double dx = b.x - a.x, dy = b.y - a.y, len = std::hypot(dx, dy);
    // The segment turned a quarter to the left: one running along m_e1 has the normal m_e2.
    OdGeVector3d normal = (m_e2 * dx - m_e1 * dy) / len;
    const double sign = keepAlongNormal ? 1.0 : -1.0;
    // The same for each segment, which is why classify() can read the first entry alone.
    m_sign.push_back(sign);
    m_walls.push_back({m_origin + m_e1 * a.x + m_e2 * a.y, normal * sign});
  }
  if (kind == kVolume) {
    // The caps must come after the walls of the line, since onWall() recognises them by being the
    // last two. Both normals point into the volume.
    m_walls.push_back({m_origin + m_vertical * bottom, m_vertical});
    m_walls.push_back({m_origin + m_vertical * top, -m_vertical});
  }
  return true;
}

// Returns 1 for the kept side and -1 for the other, never 0, which splitPolyline uses for a run
// not yet begun.
int OdDbSectionCutRegion::classify(const OdGePoint3d& point) const {
  const Local q = local(point);
  if (m_kind != kPlane) {
    if (m_kind == kVolume && (q.h < m_bottom - m_tolerance || q.h > m_top + m_tolerance)) return -1;
    bool inside = false;
    // Even-odd test against the closed line; the half-open comparison of y keeps level edges out
    // of the division.
    for (size_t i = 0, j = m_line.size() - 1; i < m_line.size(); j = i++) {
      const Local& a = m_line[i];
      const Local& b = m_line[j];
      if ((a.y > q.y) != (b.y > q.y) && q.x < (b.x - a.x) * (q.y - a.y) / (b.y - a.y) + a.x)
        inside = !inside;
    }
    return inside ? 1 : -1;
  }
  // The side of the nearest part of the line, its ends running on for ever; at a corner the
  // two segments' normals together decide.
  const size_t last = m_line.size() - 2;
  double best = 1e300, side = 0.0;
  for (size_t i = 0; i <= last; ++i) {
    const Local& a = m_line[i];
    const Local& b = m_line[i + 1];
    const double dx = b.x - a.x, dy = b.y - a.y;
    // The foot of the point on the segment, 0 at a and 1 at b. It is clamped only at inner
    // corners, so the first segment runs on backwards and the last forwards.
    double t = ((q.x - a.x) * dx + (q.y - a.y) * dy) / (dx * dx + dy * dy);
    long corner = -1;
    if (i > 0 && t < 0.0) {
      t = 0.0;
      corner = long(i);
    }
    if (i < last && t > 1.0) {
      t = 1.0;
      corner = long(i + 1);
    }
    const double cx = a.x + t * dx, cy = a.y + t * dy;
    const double distance = std::hypot(q.x - cx, q.y - cy);
    // An inner corner can be met twice, as the end of one segment and the start of the next; the
    // equal distance keeps the first result.
    if (distance >= best) continue;
    best = distance;
    if (corner < 0) {
      // The signed distance from the segment's line, positive on its left.
      side = cross2(dx, dy, q.x - a.x, q.y - a.y) / std::hypot(dx, dy);
    } else {
      // Only inner corners get here, so the neighbours k - 1 and k + 1 exist.
      const size_t k = size_t(corner);
      const Local& p = m_line[k - 1];
      const Local& v = m_line[k];
      const Local& n = m_line[k + 1];
      const double l1 = std::hypot(v.x - p.x, v.y - p.y), l2 = std::hypot(n.x - v.x, n.y - v.y);
      // The sum of both unit normals. For the line (0,0), (10,0), (10,10) and the point (12,-1),
      // the corner is (10,0), the sum (-1,1) and the side 2 * -1 + -1 * 1 = -3: right of the line.
      const double nx = -(v.y - p.y) / l1 - (n.y - v.y) / l2;
      const double ny = (v.x - p.x) / l1 + (n.x - v.x) / l2;
      side = (q.x - v.x) * nx + (q.y - v.y) * ny;
    }
  }
  // Points on the line itself count as kept, whichever side the sign picks.
  return side * m_sign.front() >= -m_tolerance ? 1 : -1;
}

// Takes for granted that the point lies in the wall's plane and tests only whether it is within
// the wall's extent.
bool OdDbSectionCutRegion::onWall(const OdGePoint3d& point, size_t index) const {
  if (index >= m_walls.size()) return false;
  const Local q = local(point);
  const double tol = m_tolerance * 10.0;
  const size_t lineWalls = m_kind == kVolume ? m_walls.size() - 2 : m_walls.size();
  if (index >= lineWalls) {
    // A cap of the volume: inside the boundary.
    OdGePoint3d flat = m_origin + m_e1 * q.x + m_e2 * q.y + m_vertical * ((m_bottom + m_top) / 2);
    // Half-way between bottom and top the height test of classify() passes, so the outline alone
    // decides.
    return classify(flat) > 0;
  }
  if (m_kind == kVolume && (q.h < m_bottom - tol || q.h > m_top + tol)) return false;
  const Local& a = m_line[index];
  const Local& b = m_line[(index + 1) % m_line.size()];
  const double dx = b.x - a.x, dy = b.y - a.y;
  const double t = ((q.x - a.x) * dx + (q.y - a.y) * dy) / (dx * dx + dy * dy);
  // The tolerance turned into a share of the wall's length, as t runs from 0 to 1.
  const double slack = tol / std::hypot(dx, dy);
  const bool open = m_kind == kPlane;
  // The outer walls of an open line have no end on their free side, in step with classify(). A
  // line of two vertices has one wall, which is both first and last and so unlimited.
  const bool fromStart = open && index == 0;
  const bool toEnd = open && index + 2 == m_line.size();
  return (fromStart || t >= -slack) && (toEnd || t <= 1.0 + slack);
}

// Positive on the side the wall's normal points to, which relies on the normals having unit
// length.
double OdDbSectionCutRegion::signedDistance(const OdGePoint3d& p, size_t wall) const {
  return (p - m_walls[wall].origin).dotProduct(m_walls[wall].normal);
}

// The shares of the way from a to b at which wall planes are crossed, in rising order. The planes
// are endless, so some crossings lie beyond the real wall; callers test each part between them.
std::vector<double> OdDbSectionCutRegion::crossings(const OdGePoint3d& a,
                                                    const OdGePoint3d& b) const {
  std::vector<double> at;
  m_work += m_walls.size();
  if (overBudget()) return at;
  for (size_t w = 0; w < m_walls.size(); ++w) {
    const double da = signedDistance(a, w), db = signedDistance(b, w);
    // Both ends must be clear of the plane, so touching it makes no cut. Distances of 3 and -1
    // give 3 / 4 = 0.75.
    if ((da > m_tolerance && db < -m_tolerance) || (da < -m_tolerance && db > m_tolerance))
      at.push_back(da / (da - db));
  }
  std::sort(at.begin(), at.end());
  return at;
}

void OdDbSectionCutRegion::splitPolyline(const std::vector<OdGePoint3d>& points,
                                         std::vector<std::vector<OdGePoint3d>>& kept,
                                         std::vector<std::vector<OdGePoint3d>>& removed) const {
  // Collects consecutive parts of one side into a run, so a crossing where the side does not
  // change leaves the polyline whole.
  int runSide = 0;
  std::vector<OdGePoint3d> run;
  auto flush = [&] {
    if (run.size() >= 2) (runSide > 0 ? kept : removed).push_back(run);
    run.clear();
  };
  for (size_t i = 0; i + 1 < points.size(); ++i) {
    const OdGePoint3d& a = points[i];
    const OdGePoint3d& b = points[i + 1];
    std::vector<double> at = crossings(a, b);
    at.insert(at.begin(), 0.0);
    at.push_back(1.0);
    for (size_t k = 0; k + 1 < at.size(); ++k) {
      const OdGePoint3d from = a + (b - a) * at[k];
      const OdGePoint3d to = a + (b - a) * at[k + 1];
      // The middle is tested because the ends of a part can lie on a wall, where the side is
      // undecided.
      const int side = classify(from + (to - from) * 0.5);
      if (side != runSide || run.empty()) {
        flush();
        runSide = side;
        // The new run starts at the point where the old one ended, so kept and removed lines meet
        // without a gap.
        run.push_back(from);
      }
      run.push_back(to);
    }
  }
  flush();
}

namespace {
// The part of a loop on the side of a plane the sign picks (points on it belong to both).
std::vector<OdGePoint3d> clipLoop(const std::vector<OdGePoint3d>& loop, const OdGePoint3d& origin,
                                  const OdGeVector3d& normal, double sign, double tolerance) {
  std::vector<OdGePoint3d> out;
  const size_t n = loop.size();
  for (size_t i = 0; i < n; ++i) {
    const OdGePoint3d& a = loop[i];
    const OdGePoint3d& b = loop[(i + 1) % n];
    const double da = (a - origin).dotProduct(normal) * sign;
    const double db = (b - origin).dotProduct(normal) * sign;
    // Vertices within the tolerance go to both sides, and the crossing below is added only for
    // edges that pass clear through; otherwise a vertex on the plane would appear twice.
    if (da >= -tolerance) out.push_back(a);
    if ((da > tolerance && db < -tolerance) || (da < -tolerance && db > tolerance))
      out.push_back(a + (b - a) * (da / (da - db)));
  }
  if (out.size() < 3) out.clear();
  return out;
}

// Adds the cross products of a fan of triangles from the first vertex. The result is not of unit
// length: for a flat loop it is twice the area, so 2 for a unit square.
OdGeVector3d loopNormal(const std::vector<OdGePoint3d>& loop) {
  OdGeVector3d n;
  const OdGePoint3d& o = loop.front();
  for (size_t i = 1; i + 1 < loop.size(); ++i) n += (loop[i] - o).crossProduct(loop[i + 1] - o);
  return n;
}
}  // namespace

// Cuts the face at the plane of each wall except `skip`; an index past the last wall skips none.
// Over budget, it returns the pieces as cut by the walls reached so far.
std::vector<OdDbSectionCutRegion::Loops> OdDbSectionCutRegion::splitByWalls(const Loops& face,
                                                                            size_t skip) const {
  std::vector<Loops> pieces{face};
  for (size_t w = 0; w < m_walls.size() && !overBudget(); ++w) {
    if (w == skip) continue;
    const Wall& wall = m_walls[w];
    std::vector<Loops> next;
    for (const Loops& piece : pieces) {
      for (const auto& loop : piece) m_work += loop.size();
      bool plus = false, minus = false;
      // The outline alone is tested, since holes lie within it. A piece that does not reach
      // clearly to both sides goes on uncut, which avoids slivers.
      for (const OdGePoint3d& p : piece.front()) {
        const double d = (p - wall.origin).dotProduct(wall.normal);
        plus |= d > m_tolerance;
        minus |= d < -m_tolerance;
      }
      if (!(plus && minus)) {
        next.push_back(piece);
        continue;
      }
      for (double sign : {1.0, -1.0}) {
        Loops part;
        for (const std::vector<OdGePoint3d>& loop : piece) {
          std::vector<OdGePoint3d> clipped =
              clipLoop(loop, wall.origin, wall.normal, sign, m_tolerance);
          // The outline comes first in a piece, so when it is clipped away its holes are not
          // looked at. A hole clipped away later is just left out.
          if (part.empty() && clipped.empty()) break;  // nothing of the outline on this side
          if (!clipped.empty()) part.push_back(std::move(clipped));
        }
        if (!part.empty()) next.push_back(std::move(part));
      }
    }
    pieces = std::move(next);
  }
  return pieces;
}

namespace {
// The mean of the vertices, for loops that are not empty. The vertices of a split piece share a
// side of each plane to within the tolerance, and so does their mean, even if a concave loop
// leaves it outside.
OdGePoint3d centreOf(const std::vector<OdGePoint3d>& loop) {
  OdGePoint3d centre;
  for (const OdGePoint3d& p : loop) centre += p.asVector();
  return centre / double(loop.size());
}
}  // namespace

void OdDbSectionCutRegion::splitFace(const Loops& face, std::vector<Loops>& kept,
                                     std::vector<Loops>& removed) const {
  if (face.empty() || face.front().size() < 3) return;
  // Each piece lies in one cell between the walls: its centre tells the cell's side.
  for (Loops& piece : splitByWalls(face, m_walls.size()))
    (classify(centreOf(piece.front())) > 0 ? kept : removed).push_back(std::move(piece));
}

// The face has to lie in the wall's plane, which is why that wall is skipped in the splitting. The
// other walls cut it where this one can end.
std::vector<OdDbSectionCutRegion::Loops> OdDbSectionCutRegion::partsOnWall(const Loops& face,
                                                                           size_t wall) const {
  std::vector<Loops> parts;
  if (face.empty() || face.front().size() < 3) return parts;
  for (Loops& piece : splitByWalls(face, wall))
    if (onWall(centreOf(piece.front()), wall)) parts.push_back(std::move(piece));
  return parts;
}

// Works like splitPolyline but keeps only what lies on the wall; a stretch off the wall ends the
// run, so one chain can give several.
std::vector<std::vector<OdGePoint3d>> OdDbSectionCutRegion::runsOnWall(
    const std::vector<OdGePoint3d>& points, size_t wall) const {
  std::vector<std::vector<OdGePoint3d>> runs;
  std::vector<OdGePoint3d> run;
  for (size_t i = 0; i + 1 < points.size(); ++i) {
    const OdGePoint3d& a = points[i];
    const OdGePoint3d& b = points[i + 1];
    std::vector<double> at = crossings(a, b);
    at.insert(at.begin(), 0.0);
    at.push_back(1.0);
    for (size_t k = 0; k + 1 < at.size(); ++k) {
      const OdGePoint3d from = a + (b - a) * at[k];
      const OdGePoint3d to = a + (b - a) * at[k + 1];
      if (!onWall(from + (to - from) * 0.5, wall)) {
        if (run.size() >= 2) runs.push_back(run);
        run.clear();
        continue;
      }
      if (run.empty()) run.push_back(from);
      run.push_back(to);
    }
  }
  if (run.size() >= 2) runs.push_back(run);
  return runs;
}

void OdDbSectionCutRegion::cutSegments(
    const Loops& face, std::vector<std::vector<OdGePoint3d>>& segmentsByWall) const {
  // Sized before the early returns, so the caller can index each wall even for a face that gives
  // no segments.
  segmentsByWall.resize(m_walls.size());
  if (face.empty() || face.front().size() < 3) return;
  const OdGeVector3d faceNormal = loopNormal(face.front());
  // A face without area has no usable normal to cross with the walls.
  if (!(faceNormal.length() > m_tolerance * m_tolerance)) return;
  for (size_t w = 0; w < m_walls.size() && !overBudget(); ++w) {
    const Wall& wall = m_walls[w];
    for (const auto& loop : face) m_work += loop.size();
    // The direction in which the two planes meet. The wall's normal has unit length, so its length
    // relative to the face's normal is the sine of the angle between them.
    const OdGeVector3d along = faceNormal.crossProduct(wall.normal);
    if (!(along.length() > 1e-9 * faceNormal.length())) continue;  // the face runs along the wall
    std::vector<std::pair<double, OdGePoint3d>> hits;
    for (const std::vector<OdGePoint3d>& loop : face) {
      for (size_t i = 0; i < loop.size(); ++i) {
        const OdGePoint3d& a = loop[i];
        const OdGePoint3d& b = loop[(i + 1) % loop.size()];
        // A point on the plane counts as below it, so that each crossing is met once.
        const double da = signedDistance(a, w), db = signedDistance(b, w);
        if ((da > m_tolerance) == (db > m_tolerance)) continue;
        // Exactly one of the two distances is above the tolerance here, so their difference is not
        // zero.
        const OdGePoint3d p = a + (b - a) * (da / (da - db));
        // The key only puts the hits in order along the line; it is not a length, as `along` is
        // not normalised.
        hits.push_back({(p - wall.origin).dotProduct(along), p});
      }
    }
    if (hits.size() < 2) continue;
    std::sort(hits.begin(), hits.end(),
              [](const auto& l, const auto& r) { return l.first < r.first; });
    // Sorted hits alternate between entering and leaving the face. Hits at 0, 3, 5 and 9, with a
    // hole from 3 to 5, give the segments 0 to 3 and 5 to 9.
    for (size_t k = 0; k + 1 < hits.size(); k += 2) {
      const OdGePoint3d a = hits[k].second, b = hits[k + 1].second;
      if (a.distanceTo(b) <= m_tolerance) continue;
      // Stored as pairs, the layout chainSegments reads. The segments follow the endless plane and
      // still have to be trimmed by partsOnWall or runsOnWall.
      segmentsByWall[w].push_back(a);
      segmentsByWall[w].push_back(b);
    }
  }
}
