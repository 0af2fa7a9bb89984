/*
 * Clips lines and polylines against a 2D outline in xy combined with optional lower and upper z
 * planes. setBoundary prepares the linked rings, bounds and tolerances that the queries read. A
 * line start + t * direction is cut by narrowing its range of t, first by z, then by the
 * rectangle's sides or by counting outline crossings. The sorted crossings live in one shared
 * list, cleared before each new count. clipPolyline passes the surviving points to a Reactor, and
 * the polyline reactors buffer them and draw each piece.
 */
#include "gi/clipping/OdGiClipEnvironment.h"
#include <algorithm>
#include <cmath>
#include "platform/kernel/OdError.h"

namespace {

constexpr double kMax = 1.7976931348623157e308;

double cross2d(const OdGeVector2d& a, const OdGeVector2d& b) { return a.x * b.y - a.y * b.x; }

}  // namespace

const double* odGiLowerBound(const double* first, const double* last, double value) {
  return std::lower_bound(first, last, value);
}

// Narrows tmin..tmax to the part of p0 + t * d on the inner side of one bound. With p0 = 0, d = 10
// and an upper bound of 5, t is 0.5 and a range of 0..1 becomes 0..0.5. The distance tol is
// divided by |d| to compare it with parameters, and a cut shorter than that leaves the range as it
// was.
bool odGiClipParamRange(double p0, double d, double bound, bool upper, double& tmin, double& tmax,
                        double tol) {
  if (std::fabs(d) > 1e-10) {
    const double t = (bound - p0) / d;
    const double paramTol = tol / std::fabs(d);
    const bool leaves = upper ? d > 0 : d < 0;
    if (leaves) {
      if (t < tmin - paramTol) return false;
      if (t < tmax - paramTol) tmax = t;
    } else {
      if (t > tmax + paramTol) return false;
      if (t > tmin + paramTol) tmin = t;
    }
    return true;
  }
  // The line runs parallel to the bound, so it is kept or rejected as a whole and the range stays
  // untouched.
  return upper ? p0 <= bound + tol : p0 >= bound - tol;
}

// Solves p + t * d = a + s * (b - a) with cross products. For p = (0,0), d = (2,0), a = (1,-1), b
// = (1,1) the denominator is 4 and both t and s are 0.5. The caller checks the ranges of t and s;
// for near-parallel lines neither is written.
bool odGiLineEdgeIntersection(const OdGePoint2d& p, const OdGeVector2d& d, const OdGePoint2d& a,
                              const OdGePoint2d& b, double& t, double& s) {
  const OdGeVector2d e = b - a;
  const double denominator = cross2d(d, e);
  if (std::fabs(denominator) <= 1e-10) return false;
  const OdGeVector2d ap = a - p;
  t = cross2d(ap, e) / denominator;
  s = cross2d(ap, d) / denominator;
  return true;
}

namespace OdGiClip {

// Stores addresses of the ring's own elements, so it may run only once the ring has its final size
// and order.
void Environment::link(Ring& ring) {
  for (std::size_t i = 0; i < ring.size(); ++i) ring[i].next = &ring[(i + 1) % ring.size()];
}

void Environment::setBoundary(OdUInt32 count, const OdGePoint2d* points, double lowerZ,
                              double upperZ, double tolerance) {
  OdGePoint2dArray copy;
  for (OdUInt32 i = 0; points && i < count; ++i) copy.append(points[i]);
  setBoundary(copy, lowerZ, upperZ, tolerance);
}

void Environment::setBoundary(const OdGePoint2dArray& points, double lowerZ, double upperZ,
                              double tolerance) {
  // Thrown before any member changes, so a rejected single point leaves the previous boundary in
  // force.
  if (points.size() == 1) throw OdError(eInvalidInput);
  m_points = points;
  m_lowerZ = lowerZ;
  m_upperZ = upperZ;
  m_ccw.clear();
  m_cw.clear();
  m_tolerance = tolerance;
  if (!m_points.isEmpty()) {
    // The rings hold pointers into m_points and m_corners, not copies, so both must stay unchanged
    // while the rings are in use.
    const OdGePoint2d* p = m_points.getPtr();
    // Two points are opposite corners of a rectangle: (0,0) and (4,2) add (0,2) and (4,0). Going
    // round as p[0], corner 0, p[1], corner 1 gives a doubled area of -16 here, so the ring is
    // reversed below.
    if (m_points.size() == 2) {
      m_corners[0] = OdGePoint2d(p[0].x, p[1].y);
      m_corners[1] = OdGePoint2d(p[1].x, p[0].y);
      for (const OdGePoint2d* q :
           std::initializer_list<const OdGePoint2d*>{&p[0], &m_corners[0], &p[1], &m_corners[1]})
        m_ccw.push_back({nullptr, q});
    } else {
      for (std::size_t i = 0; i < m_points.size(); ++i) m_ccw.push_back({nullptr, &p[i]});
    }
    double area = 0.0;
    for (std::size_t i = 0; i < m_ccw.size(); ++i) {
      const OdGePoint2d& a = *m_ccw[i].point;
      const OdGePoint2d& b = *m_ccw[(i + 1) % m_ccw.size()].point;
      area += a.x * b.y - b.x * a.y;
    }
    if (!(area > 0)) {
      m_cw = m_ccw;
      std::reverse(m_ccw.begin(), m_ccw.end());
    } else {
      m_cw.assign(m_ccw.rbegin(), m_ccw.rend());
    }
    // Linking comes after the copying and reversing above, since a copied next pointer would lead
    // into the other ring.
    link(m_ccw);
    link(m_cw);
    m_minX = m_minY = 1e20;
    m_maxX = m_maxY = -1e20;
    for (const VertexNode& node : m_ccw) {
      m_minX = std::min(m_minX, node.point->x);
      m_minY = std::min(m_minY, node.point->y);
      m_maxX = std::max(m_maxX, node.point->x);
      m_maxY = std::max(m_maxY, node.point->y);
    }
    m_width = m_maxX - m_minX;
    m_height = m_maxY - m_minY;
    // The tolerance is relative: it grows with the largest absolute coordinate, so 1e-9 at a
    // coordinate of 1000 becomes a distance of 1e-6.
    m_xyTolerance = tolerance * std::max({std::fabs(m_minX), std::fabs(m_minY), std::fabs(m_maxX),
                                          std::fabs(m_maxY)});
  } else {
    m_minX = m_minY = m_maxX = m_maxY = 0.0;
    m_width = m_height = 1.0;
  }
  // Absent planes are left out so that their marker values cannot inflate the z tolerance. With no
  // planes, or planes only at zero, a reach of 1 keeps it from collapsing to zero.
  double reach = 0.0;
  if (m_lowerZ != kNoLowerZ) reach = std::max(reach, std::fabs(m_lowerZ));
  if (m_upperZ != kNoUpperZ) reach = std::max(reach, std::fabs(m_upperZ));
  if (reach <= 1e-100) reach = 1.0;
  m_zTolerance = tolerance * reach;
}

bool Environment::clipSegmentZ(const OdGePoint3d& start, const OdGeVector3d& direction, double& t0,
                               double& t1) const {
  if (m_lowerZ != kNoLowerZ &&
      !odGiClipParamRange(start.z, direction.z, m_lowerZ, false, t0, t1, m_zTolerance))
    return false;
  if (m_upperZ != kNoUpperZ &&
      !odGiClipParamRange(start.z, direction.z, m_upperZ, true, t0, t1, m_zTolerance))
    return false;
  return true;
}

// Strict on both sides: a point exactly on a plane is outside, whereas clipSegmentZ accepts a line
// lying within tolerance of one.
bool Environment::zInRange(double z) const {
  return (m_lowerZ == kNoLowerZ || z > m_lowerZ) && (m_upperZ == kNoUpperZ || z < m_upperZ);
}

// Each call narrows the range left by the one before. On false, t0 and t1 may already have been
// changed.
bool Environment::clipRectangle(const OdGePoint3d& start, const OdGeVector3d& direction, double& t0,
                                double& t1) const {
  return odGiClipParamRange(start.x, direction.x, m_minX, false, t0, t1, m_xyTolerance) &&
         odGiClipParamRange(start.x, direction.x, m_maxX, true, t0, t1, m_xyTolerance) &&
         odGiClipParamRange(start.y, direction.y, m_minY, false, t0, t1, m_xyTolerance) &&
         odGiClipParamRange(start.y, direction.y, m_maxY, true, t0, t1, m_xyTolerance);
}

bool Environment::containsPoint2d(const OdGePoint2d& point) {
  if (m_ccw.empty()) return true;
  if (isRectangle())
    return m_minX < point.x && point.x < m_maxX && m_minY < point.y && point.y < m_maxY;
  return containsPointByCrossings(point);
}

// Counts the crossings behind the point, at t < 0, on a line along the diagonal of the bounds; an
// odd count means inside. From inside a convex outline there is exactly one.
bool Environment::containsPointByCrossings(const OdGePoint2d& point) {
  m_crossings.clear();
  collectCrossings(point, OdGeVector2d(m_width, m_height), -kMax, 0.0, m_ccw);
  return m_crossings.size() % 2 == 1;
}

// Inserts in sorted position because clipPolyline searches and walks the list in order. Equal
// parameters are both kept, as each one flips the parity.
void Environment::addIntersection(double param, int, double, const VertexNode*) {
  const double* data = m_crossings.data();
  const double* at = odGiLowerBound(data, data + m_crossings.size(), param);
  m_crossings.insert(m_crossings.begin() + (at - data), param);
}

// Adds the crossings with a <= t < b, where t is measured in units of direction. Vertices within
// tolerance of the line are handled as runs, so that passing through a corner is not counted once
// for each adjoining edge.
void Environment::collectCrossings(const OdGePoint2d& point, const OdGeVector2d& direction,
                                   double a, double b, const Ring& ring) {
  const std::size_t n = ring.size();
  const double length = direction.length();
  if (n < 2 || !(length > 0) || !std::isfinite(length)) return;
  const OdGeVector2d normal(-direction.y / length, direction.x / length);
  auto onLine = [&](const VertexNode* v) {
    return std::fabs((*v->point - point).dotProduct(normal)) <= m_xyTolerance;
  };
  const double length2 = length * length;
  const VertexNode* start = nullptr;
  // The walk starts off the line so that no run is split between its beginning and its end. If
  // every vertex is on the line, no crossing is recorded.
  for (std::size_t i = 0; i < n && !start; ++i)
    if (!onLine(&ring[i])) start = &ring[i];
  if (!start) return;

  const VertexNode* v = start;
  std::size_t walked = 0;
  int edge = int(start - ring.data());
  while (walked < n) {
    const VertexNode* w = v->next;
    if (!onLine(w)) {
      double t = 0, s = 0;
      if (odGiLineEdgeIntersection(point, direction, *v->point, *w->point, t, s) && t >= a &&
          t < b && s > 0 && s < 1)
        addIntersection(t, edge, s, v);
      v = w;
      ++walked;
      edge = (edge + 1) % int(n);
      continue;
    }
    // A run of vertices on the line, from w to r: one crossing when the boundary comes to the
    // run from one side and leaves it to the other.
    const VertexNode* r = w;
    std::size_t runEdges = 1;
    while (walked + runEdges < n && onLine(r->next)) {
      r = r->next;
      ++runEdges;
    }
    const VertexNode* after = r->next;
    const double arrive = cross2d(direction, *w->point - *v->point);
    const double leave = cross2d(direction, *after->point - *r->point);
    // Equal signs mean the boundary changes sides. With direction (1,0), coming from (1,-1) to
    // (2,0) and going on to (3,1) gives 1 and 1, a crossing; going on to (3,-1) gives 1 and -1, a
    // mere touch.
    if ((arrive > 0) == (leave > 0)) {
      const double t = (*r->point - point).dotProduct(direction) / length2;
      if (t >= a && t < b) addIntersection(t, edge, 1.0, r);
    }
    // runEdges counts the edge into the run and those within it; the extra one is the edge leaving
    // it.
    walked += runEdges + 1;
    edge = (edge + int(runEdges) + 1) % int(n);
    v = after;
  }
}

// Returns -1 when nothing is left and -2 when t0..t1 is the whole answer. Otherwise it returns the
// number of crossings before the upper limit, including those before t0, and t0..t1 is narrowed by
// z only.
int Environment::classifyLine(const OdGePoint3d& start, const OdGeVector3d& direction, double& t0,
                              double& t1) {
  if (!clipSegmentZ(start, direction, t0, t1)) return -1;
  if (m_ccw.empty()) return -2;
  if (isRectangle()) return clipRectangle(start, direction, t0, t1) ? -2 : -1;
  m_crossings.clear();
  OdGeVector2d d(direction.x, direction.y);
  double upper = t1;
  // Seen along z the line is a single point, so crossings behind that point are counted as in
  // containsPointByCrossings.
  if (d.length() <= 1e-10) {
    d = OdGeVector2d(m_width, m_height);
    upper = 0.0;
  }
  collectCrossings(OdGePoint2d(start.x, start.y), d, -kMax, upper, m_ccw);
  return int(m_crossings.size());
}

// A piece stays open across vertices. Each segment adds just its start point, so a shared vertex
// is not sent twice; the last vertex is added after the loop. For a rectangle the member bounds do
// the cutting, and the ring only has to be non-empty.
int Environment::clipPolyline(const Ring& ring, OdInt32 count, const OdGePoint3d* points,
                              Reactor& reactor) {
  if (count < 2 || !points) {
    if (count == 1 && points && zInRange(points[0].z) &&
        containsPoint2d(OdGePoint2d(points[0].x, points[0].y))) {
      reactor.singlePoint(points[0], 0);
      return 1;
    }
    return 2;
  }
  bool open = false, cut = false, endedInside = false;
  std::vector<std::pair<double, double>> inside;
  for (OdInt32 i = 0; i + 1 < count; ++i) {
    const OdGePoint3d& p = points[i];
    const OdGeVector3d d = points[i + 1] - p;
    double t0 = 0.0, t1 = 1.0;
    inside.clear();
    if (clipSegmentZ(p, d, t0, t1) && t0 < 1 && t1 > 0) {
      if (ring.empty()) {
        inside.emplace_back(t0, t1);
      } else if (isRectangle()) {
        if (clipRectangle(p, d, t0, t1)) inside.emplace_back(t0, t1);
      } else if (OdGeVector2d(d.x, d.y).length() <= 1e-10) {
        if (containsPointByCrossings(OdGePoint2d(p.x, p.y))) inside.emplace_back(t0, t1);
      } else {
        // The parity of the crossings before t0 tells whether t0 is inside.
        m_crossings.clear();
        collectCrossings(OdGePoint2d(p.x, p.y), OdGeVector2d(d.x, d.y), -kMax, t1, ring);
        // With crossings at -0.5, 0.25 and 0.75 and a range of 0..1, one lies before t0, so the
        // segment starts inside and yields 0..0.25 and 0.75..1.
        const auto first = std::upper_bound(m_crossings.begin(), m_crossings.end(), t0);
        bool in = (first - m_crossings.begin()) % 2 == 1;
        double from = t0;
        for (auto it = first; it != m_crossings.end(); ++it) {
          if (in) inside.emplace_back(from, *it);
          in = !in;
          from = *it;
        }
        if (in) inside.emplace_back(from, t1);
      }
    }
    if (inside.empty()) {
      if (open) {
        // The piece ran to this vertex and stops here.
        reactor.addPoint(p, i);
        reactor.endPiece();
        open = false;
      }
      continue;
    }
    for (const auto& [from, to] : inside) {
      if (from > 0.0) {
        if (open) reactor.endPiece();
        reactor.addPoint(p + d * from, i);
        open = true;
        cut = true;
      } else {
        // A piece that opens at a later vertex means something before it was dropped, so the
        // polyline counts as cut.
        if (!open && i > 0) cut = true;
        open = true;
        reactor.addPoint(p, i);
      }
      if (to < 1.0) {
        reactor.addPoint(p + d * to, i);
        reactor.endPiece();
        open = false;
        cut = true;
      }
    }
  }
  if (open) {
    reactor.addPoint(points[count - 1], count - 2);
    reactor.endPiece();
    endedInside = true;
  }
  return cut ? 0 : endedInside ? 1 : 2;
}

}  // namespace OdGiClip

// The first point of a piece fixes its index, so the test for an empty buffer must precede the
// append.
void PolylineClipReactor::addPoint(const OdGePoint3d& point, OdInt32 vertexIndex) {
  if (m_baseMarker >= 0 && m_buffer->isEmpty()) m_firstIndex = vertexIndex;
  m_buffer->append(point);
}

// A base marker of 100 and a piece starting in segment 3 give 103; a negative base is passed on
// unchanged. Emptying the buffer is what lets the next piece record its own start.
void PolylineClipReactor::endPiece() {
  const OdInt32 marker = m_baseMarker >= 0 ? m_baseMarker + m_firstIndex : m_baseMarker;
  m_destination->drawPolyline(OdInt32(m_buffer->size()), m_buffer->getPtr(), m_normal, m_extrusion,
                              marker);
  m_buffer->clear();
  m_firstIndex = -1;
}

void PolylineClipReactor::singlePoint(const OdGePoint3d& point, OdInt32 vertexIndex) {
  const OdInt32 marker = m_baseMarker >= 0 ? m_baseMarker + vertexIndex : m_baseMarker;
  m_destination->drawPolyline(1, &point, m_normal, m_extrusion, marker);
}

// Flattens to m_z only on output, after clipping has used the original z.
void PolylineClipReactorMoveZ::addPoint(const OdGePoint3d& point, OdInt32 vertexIndex) {
  PolylineClipReactor::addPoint(OdGePoint3d(point.x, point.y, m_z), vertexIndex);
}
