// The MPolygon's loop editing and queries (orientation, points on and inside loops), its area,
// transform and explode. Loops are closed polyline loops of its hatch, stored relative to the
// origin offset.
#include <algorithm>
#include <cmath>
#include <limits>
#include "db/entities/hatches/OdDbMPolygon.h"
#include "db/entities/polylines/OdDbPolyline.h"
#include "platform/ge/OdGeMatrix3d.h"
#include "platform/kernel/OdError.h"

namespace {

// Edits the loops of the owned hatch and answers geometric questions about them. Segment i of a
// loop runs from vertex i to the next one, wrapping at the end, and is straight or an arc
// according to its bulge; the helpers here turn such segments into circles, distances, ray
// crossings and signed areas. World points first pass through pointInPlane to reach the
// coordinates of the stored loops. m_loopMarkers runs parallel to the loop list, so code that
// inserts or erases a loop must move its marker too.
constexpr double kStraight = 1e-10;
constexpr double kGlobalTolerance = 1e-10;

double crossOf2d(const OdGeVector2d& a, const OdGeVector2d& b) { return a.x * b.y - a.y * b.x; }

// A bulge list shorter than the vertex list is allowed: segments without an entry are straight.
double bulgeOf(const OdDbHatchLoop& loop, std::size_t i) {
  return i < loop.bulges.size() ? loop.bulges[i] : 0.0;
}

// The circle through a bulged segment: centre, radius and the signed included angle.
struct Arc {
  OdGePoint2d center;
  // Radians: start is the angle of the segment's first point about the centre, and sweep is
  // positive counterclockwise, negative clockwise.
  double radius = 0, start = 0, sweep = 0;
};
// A bulge is the tangent of a quarter of the included angle. From (0,0) to (2,0) with bulge 1,
// sweep is pi, radius 2 / (2 * 1) = 1 and the centre (1,0). The ends must differ and the bulge
// must not be zero, since both the chord length and the sine are divisors; callers test this
// first.
Arc arcOf(const OdGePoint2d& a, const OdGePoint2d& b, double bulge) {
  Arc arc;
  arc.sweep = 4 * std::atan(bulge);
  const OdGeVector2d chord = b - a;
  const double length = chord.length();
  arc.radius = length / (2 * std::sin(std::fabs(arc.sweep) / 2));
  const OdGeVector2d normal(-chord.y / length, chord.x / length);
  // The centre lies left of the chord for a counterclockwise arc. Past a half circle the cosine
  // turns negative and moves it to the other side without a separate case.
  const double toCenter = arc.radius * std::cos(arc.sweep / 2) * (bulge > 0 ? 1.0 : -1.0);
  arc.center = OdGePoint2d(0.5 * (a.x + b.x), 0.5 * (a.y + b.y)) + normal * toCenter;
  arc.start = std::atan2(a.y - arc.center.y, a.x - arc.center.x);
  return arc;
}

// Whether the angle of `p` about the arc's centre lies within its sweep.
bool onArcSweep(const Arc& arc, const OdGePoint2d& p, double tolerance) {
  double t = std::atan2(p.y - arc.center.y, p.x - arc.center.x) - arc.start;
  // Turns the distance tolerance into an angle: 0.01 at radius 2 allows 0.005 radians beyond
  // either end.
  const double slack = arc.radius > 0 ? tolerance / arc.radius : 0.0;
  if (arc.sweep >= 0) {
    // Adding two full turns keeps the fmod argument positive, so t is the turn from the start in
    // the range 0 to 2 pi. A point just before the start comes out near 2 pi, hence the second
    // test.
    t = std::fmod(t + 4 * OdaPI, 2 * OdaPI);
    return t <= arc.sweep + slack || t >= 2 * OdaPI - slack;
  }
  t = std::fmod(-t + 4 * OdaPI, 2 * OdaPI);
  return t <= -arc.sweep + slack || t >= 2 * OdaPI - slack;
}

bool onSegment(const OdGePoint2d& a, const OdGePoint2d& b, double bulge, const OdGePoint2d& p,
               double tolerance) {
  if (std::fabs(bulge) <= kStraight || a.isEqualTo(b)) {
    const OdGeVector2d ab = b - a;
    const double length2 = ab.lengthSqrd();
    // Clamping makes the distance count from the nearer end when p lies beyond the segment: for
    // (0,0) to (4,0) and p at (5,0), t drops from 1.25 to 1 and the distance is 1. A segment of
    // zero length is treated as its first point.
    const double t = length2 > 0 ? std::clamp((p - a).dotProduct(ab) / length2, 0.0, 1.0) : 0.0;
    return (a + ab * t - p).length() <= tolerance;
  }
  const Arc arc = arcOf(a, b, bulge);
  return std::fabs((p - arc.center).length() - arc.radius) <= tolerance &&
         onArcSweep(arc, p, tolerance);
}

// Crossings of the ray from p along +x with one loop, and the x of the nearest crossing.
int rayCrossings(const OdDbHatchLoop& loop, const OdGePoint2d& p, double tolerance,
                 double& nearest) {
  const std::size_t n = loop.vertices.size();
  int crossings = 0;
  for (std::size_t i = 0; i < n; ++i) {
    const OdGePoint2d& a = loop.vertices[i];
    const OdGePoint2d& b = loop.vertices[(i + 1) % n];
    const double bulge = bulgeOf(loop, i);
    if (std::fabs(bulge) > kStraight && !a.isEqualTo(b)) {
      const Arc arc = arcOf(a, b, bulge);
      const double dy = p.y - arc.center.y;
      // Squared half width of the circle at the ray's height: radius 5 with the ray 3 above the
      // centre gives 16, so the candidates lie 4 to each side of the centre.
      const double h2 = arc.radius * arc.radius - dy * dy;
      if (h2 < -tolerance * arc.radius) continue;
      // A ray that passes the circle by a hair leaves h2 slightly negative; it is taken as a touch
      // instead of reaching sqrt as a negative number.
      const double h = std::sqrt(std::max(0.0, h2));
      int hits = 0;
      double first = std::numeric_limits<double>::max();
      for (double x : h <= tolerance ? std::vector<double>{arc.center.x}
                                     : std::vector<double>{arc.center.x - h, arc.center.x + h}) {
        if (x < p.x - tolerance || !onArcSweep(arc, OdGePoint2d(x, p.y), tolerance)) continue;
        ++hits;
        first = std::min(first, x);
      }
      // A single touch where the arc runs along the ray is no crossing.
      if (hits == 1 && h <= tolerance) continue;
      crossings += hits;
      // nearest is only ever lowered, so the caller has to start it at the largest double.
      if (hits) nearest = std::min(nearest, first);
      continue;
    }
    // Segments wholly above or below the ray cannot meet it, and level ones must go too because
    // the next step divides by b.y - a.y.
    if ((a.y > p.y + kGlobalTolerance && b.y > p.y + kGlobalTolerance) ||
        (a.y < p.y - kGlobalTolerance && b.y < p.y - kGlobalTolerance) ||
        std::fabs(b.y - a.y) <= kGlobalTolerance)
      continue;
    const double x = a.x + (p.y - a.y) * (b.x - a.x) / (b.y - a.y);
    if (x < p.x - kGlobalTolerance) continue;
    ++crossings;
    nearest = std::min(nearest, x);
  }
  return crossings;
}

// One segment of a loop: straight, or the arc of its bulge.
struct Piece {
  OdGePoint2d a, b;
  // While this is true, arc keeps its zero defaults and must not be used.
  bool straight = true;
  Arc arc;
};
// Works out the circle once per segment, so piecesMeet can compare many pairs without repeating
// the trigonometry. A segment with equal ends stays straight whatever its bulge, as arcOf needs a
// chord.
Piece pieceOf(const OdGePoint2d& a, const OdGePoint2d& b, double bulge) {
  Piece piece;
  piece.a = a;
  piece.b = b;
  if (std::fabs(bulge) > kStraight && !a.isEqualTo(b)) {
    piece.straight = false;
    piece.arc = arcOf(a, b, bulge);
  }
  return piece;
}

bool onStraight(const Piece& s, const OdGePoint2d& p, double tolerance) {
  return onSegment(s.a, s.b, 0.0, p, tolerance);
}
bool onPiece(const Piece& piece, const OdGePoint2d& p, double tolerance) {
  if (piece.straight) return onStraight(piece, p, tolerance);
  return std::fabs((p - piece.arc.center).length() - piece.arc.radius) <= tolerance &&
         onArcSweep(piece.arc, p, tolerance);
}

// Points where the line through a straight piece meets a circle.
std::vector<OdGePoint2d> lineCircle(const Piece& s, const OdGePoint2d& c, double r,
                                    double tolerance) {
  // Drops the centre onto the line and steps half a chord each way. For the line y = 3 and a
  // circle of radius 5 about the origin, the foot is (0,3) and the points are (-4,3) and (4,3).
  // They lie on the endless line and the full circle, so the caller must still test them against
  // both pieces.
  const OdGeVector2d d = s.b - s.a;
  const double length = d.length();
  // Too short to give a direction, so its start stands for the whole piece.
  if (length <= tolerance) return {s.a};
  const OdGeVector2d u = d / length;
  const double t = (c - s.a).dotProduct(u);
  const OdGePoint2d foot = s.a + u * t;
  const double distance = (c - foot).length();
  if (distance > r + tolerance) return {};
  const double h = std::sqrt(std::max(0.0, r * r - distance * distance));
  return {foot - u * h, foot + u * h};
}

// Touching within the tolerance counts as meeting, shared end points included. Each case finds
// candidate points on the full lines or circles, then keeps those that lie on both pieces.
bool piecesMeet(const Piece& p, const Piece& q, double tolerance) {
  if (p.straight && q.straight) {
    const OdGeVector2d dp = p.b - p.a, dq = q.b - q.a;
    const double denom = crossOf2d(dp, dq);
    if (std::fabs(denom) <= tolerance * dp.length() * dq.length()) {
      // Parallel: they meet only where one touches the other.
      return onStraight(p, q.a, tolerance) || onStraight(p, q.b, tolerance) ||
             onStraight(q, p.a, tolerance) || onStraight(q, p.b, tolerance);
    }
    // The cross product with dq removes q's unknown. For p from (0,0) to (4,0) and q from (1,-1)
    // to (1,1), t is 2 / 8 = 0.25 and x is (1,0).
    const double t = crossOf2d(q.a - p.a, dq) / denom;
    const OdGePoint2d x = p.a + dp * t;
    return onStraight(p, x, tolerance) && onStraight(q, x, tolerance);
  }
  if (p.straight != q.straight) {
    const Piece& s = p.straight ? p : q;
    const Piece& a = p.straight ? q : p;
    for (const OdGePoint2d& x : lineCircle(s, a.arc.center, a.arc.radius, tolerance))
      if (onStraight(s, x, tolerance) && onPiece(a, x, tolerance)) return true;
    return false;
  }
  const OdGeVector2d between = q.arc.center - p.arc.center;
  const double d = between.length();
  const double r0 = p.arc.radius, r1 = q.arc.radius;
  // Circles too far apart, or one inside the other, have no common point.
  if (d > r0 + r1 + tolerance || d < std::fabs(r0 - r1) - tolerance) return false;
  if (d <= tolerance) return false;  // same centre: equal circles overlap only along arcs
  // Distance from p's centre to the line through both intersections. Two circles of radius 5 with
  // centres 6 apart give along = 3 and h = 4.
  const double along = (d * d + r0 * r0 - r1 * r1) / (2 * d);
  const double h = std::sqrt(std::max(0.0, r0 * r0 - along * along));
  const OdGeVector2d u = between / d, v(-u.y, u.x);
  for (const OdGePoint2d& x : {p.arc.center + u * along + v * h, p.arc.center + u * along - v * h})
    if (onPiece(p, x, tolerance) && onPiece(q, x, tolerance)) return true;
  return false;
}

std::vector<Piece> piecesOf(const std::vector<OdGePoint2d>& vertices,
                            const std::vector<double>& bulges) {
  std::vector<Piece> pieces;
  const std::size_t n = vertices.size();
  for (std::size_t i = 0; i < n; ++i)
    pieces.push_back(
        pieceOf(vertices[i], vertices[(i + 1) % n], i < bulges.size() ? bulges[i] : 0.0));
  return pieces;
}

// Sums triangles fanned from the first vertex, then adds or takes away the sliver between each arc
// and its chord. Positive means counterclockwise. Two vertices are enough: a circle made of two
// half arcs has empty triangles, and each sliver gives half of pi r squared.
double signedArea(const OdDbHatchLoop& loop) {
  const std::size_t n = loop.vertices.size();
  if (n < 2) return 0.0;
  double sum = 0.0;
  const OdGePoint2d& p0 = loop.vertices[0];
  for (std::size_t i = 0; i < n; ++i) {
    const OdGePoint2d& a = loop.vertices[i];
    const OdGePoint2d& b = loop.vertices[(i + 1) % n];
    sum += 0.5 * crossOf2d(a - p0, b - p0);
    const double bulge = bulgeOf(loop, i);
    if (std::fabs(bulge) <= kStraight || a.isEqualTo(b)) continue;
    const Arc arc = arcOf(a, b, bulge);
    const double theta = std::fabs(arc.sweep);
    sum += (bulge > 0 ? 0.5 : -0.5) * arc.radius * arc.radius * (theta - std::sin(theta));
  }
  return sum;
}

}  // namespace

// The height above the plane is dropped, so a point off the plane is judged by its projection
// along the normal. The offset is subtracted because the loops are stored relative to it.
OdGePoint2d OdDbMPolygon::pointInPlane(const OdGePoint3d& point) const {
  const OdDbMPolygonImpl* impl = mpolygonImpl();
  const OdGePoint3d p = OdGeMatrix3d::worldToPlane(impl->fill().m_normal) * point;
  return OdGePoint2d(p.x - impl->m_originOffset.x, p.y - impl->m_originOffset.y);
}

// Compares each new segment with each stored one, so the cost grows with the product of the two
// counts. The new loop's segments are not compared with each other.
bool OdDbMPolygon::crossesLoops(const std::vector<OdGePoint2d>& vertices,
                                const std::vector<double>& bulges, double tolerance) const {
  const std::vector<Piece> added = piecesOf(vertices, bulges);
  for (const OdDbHatchLoop& loop : mpolygonImpl()->fill().m_loops)
    for (const Piece& existing : piecesOf(loop.vertices, loop.bulges))
      for (const Piece& piece : added)
        if (piecesMeet(existing, piece, tolerance)) return true;
  return false;
}

OdResult OdDbMPolygon::addLoop(const std::vector<OdGePoint2d>& vertices,
                               const std::vector<double>& bulges, bool rejectCrossing,
                               double tolerance) {
  return insertLoop(loopCount(), vertices, bulges, rejectCrossing, tolerance);
}

// An index equal to the loop count means the end. Index and crossing are checked before
// appendLoop, so either refusal leaves the loops as they were.
OdResult OdDbMPolygon::insertLoop(int index, const std::vector<OdGePoint2d>& vertices,
                                  const std::vector<double>& bulges, bool rejectCrossing,
                                  double tolerance) {
  assertWriteEnabled();
  if (index < 0 || index > loopCount()) return eInvalidIndex;
  if (rejectCrossing && crossesLoops(vertices, bulges, tolerance)) return eAmbiguousInput;
  const OdResult result = appendLoop(vertices, bulges);
  if (result != eOk || index == loopCount() - 1) return result;
  OdDbMPolygonImpl* impl = mpolygonImpl();
  std::vector<OdDbHatchLoop>& loops = impl->fill().m_loops;
  // The new loop was appended last and is rotated into place: A B C N with index 1 becomes A N B
  // C, the others keeping their order. Its marker is moved to the same index below.
  std::rotate(loops.begin() + index, loops.end() - 1, loops.end());
  impl->m_loopMarkers.pop_back();
  impl->m_loopMarkers.insert(impl->m_loopMarkers.begin() + index, false);
  return eOk;
}

OdResult OdDbMPolygon::eraseLoop(int index) {
  assertWriteEnabled();
  OdDbMPolygonImpl* impl = mpolygonImpl();
  std::vector<OdDbHatchLoop>& loops = impl->fill().m_loops;
  if (index < 0 || std::size_t(index) >= loops.size()) return eInvalidIndex;
  loops.erase(loops.begin() + index);
  // The count is held apart from the vector and has to follow it.
  impl->fill().m_loopCount = int(loops.size());
  impl->m_loopMarkers.erase(impl->m_loopMarkers.begin() +
                            std::min<std::ptrdiff_t>(index, impl->m_loopMarkers.size()));
  impl->syncMarkers();
  return eOk;
}

// Gives 2 for a marked loop, whatever its direction; otherwise 0 for a positive signed area and 1
// for the rest, a zero area included. An index beyond the marker list counts as unmarked. On an
// error, orientation is left untouched.
OdResult OdDbMPolygon::loopOrientation(int index, int& orientation) const {
  if (index < 0) return eInvalidInput;
  assertReadEnabled();
  const OdDbMPolygonImpl* impl = mpolygonImpl();
  const std::vector<OdDbHatchLoop>& loops = impl->fill().m_loops;
  if (std::size_t(index) >= loops.size()) return eInvalidInput;
  if (std::size_t(index) < impl->m_loopMarkers.size() && impl->m_loopMarkers[std::size_t(index)]) {
    orientation = 2;
    return eOk;
  }
  orientation = signedArea(loops[std::size_t(index)]) > 0 ? 0 : 1;
  return eOk;
}

OdResult OdDbMPolygon::setLoopOrientation(int index, int orientation) {
  if (index < 0) return eInvalidInput;
  assertWriteEnabled();
  OdDbMPolygonImpl* impl = mpolygonImpl();
  std::vector<OdDbHatchLoop>& loops = impl->fill().m_loops;
  if (std::size_t(index) >= loops.size()) return eInvalidInput;
  // The marker list is indexed directly below, so it must first cover the loops.
  impl->syncMarkers();
  // Marking leaves the vertices alone, so the loop's real direction is still there to compare when
  // the marker is later cleared.
  if (orientation == 2) {
    impl->m_loopMarkers[std::size_t(index)] = true;
    return eOk;
  }
  impl->m_loopMarkers[std::size_t(index)] = false;
  OdDbHatchLoop& loop = loops[std::size_t(index)];
  if ((signedArea(loop) > 0 ? 0 : 1) == orientation) return eOk;
  // Reversed: each segment keeps its arc, run the other way.
  const std::size_t n = loop.vertices.size();
  std::reverse(loop.vertices.begin(), loop.vertices.end());
  if (!loop.bulges.empty()) {
    std::vector<double> bulges(n, 0.0);
    // With 4 vertices, new segment 0 joins old vertices 3 and 2, which was old segment (8 - 2 - 0)
    // % 4 = 2. Using 2 * n keeps the unsigned index from dropping below zero at the last k.
    for (std::size_t k = 0; k < n; ++k) bulges[k] = -bulgeOf(loop, (2 * n - 2 - k) % n);
    loop.bulges = std::move(bulges);
  }
  return eOk;
}

bool OdDbMPolygon::isPointOnLoop(const OdGePoint3d& point, int index, double tolerance) const {
  const std::vector<OdDbHatchLoop>& loops = mpolygonImpl()->fill().m_loops;
  if (index < 0 || std::size_t(index) >= loops.size()) return false;
  const OdDbHatchLoop& loop = loops[std::size_t(index)];
  const OdGePoint2d p = pointInPlane(point);
  const std::size_t n = loop.vertices.size();
  for (std::size_t i = 0; i < n; ++i)
    if (onSegment(loop.vertices[i], loop.vertices[(i + 1) % n], bulgeOf(loop, i), p, tolerance))
      return true;
  return false;
}

// Loops the point lies on take precedence, and all of them are listed. Only when there are none is
// a containing loop sought, and then at most one index is returned.
int OdDbMPolygon::loopsAroundPoint(const OdGePoint3d& point, std::vector<int>& indices,
                                   double tolerance) const {
  indices.clear();
  const std::vector<OdDbHatchLoop>& loops = mpolygonImpl()->fill().m_loops;
  for (std::size_t i = 0; i < loops.size(); ++i)
    if (isPointOnLoop(point, int(i), tolerance)) indices.push_back(int(i));
  if (!indices.empty()) return int(indices.size());
  const OdGePoint2d p = pointInPlane(point);
  int inside = -1;
  double best = std::numeric_limits<double>::max();
  for (std::size_t i = 0; i < loops.size(); ++i) {
    double nearest = std::numeric_limits<double>::max();
    // An odd number of crossings means inside. Among nested loops the ray leaves the innermost
    // first: from the centre of squares reaching to x = 2 and x = 5, the one at 2 wins.
    if (rayCrossings(loops[i], p, tolerance, nearest) % 2 == 1 && nearest < best) {
      best = nearest;
      inside = int(i);
    }
  }
  if (inside >= 0) indices.push_back(inside);
  return int(indices.size());
}

OdResult OdDbMPolygon::fillArea(double& area) const {
  assertReadEnabled();
  return mpolygonImpl()->fill().computeArea(area);
}

OdResult OdDbMPolygon::transformByDefault(const OdGeMatrix3d& xform) {
  assertWriteEnabled();
  const OdResult result = mpolygonImpl()->m_fillHatch->transformBy(xform);
  // Xdata follows only a successful transform, so it does not move when the hatch refuses the
  // matrix.
  if (result == eOk) transformXdataByMatrix(xform);
  return result;
}

// Appends one new closed polyline per loop and keeps what pieces already holds; with no loops it
// adds nothing and still returns eOk.
OdResult OdDbMPolygon::explodeDefault(OdRxObjectPtrArray& pieces) const {
  assertReadEnabled();
  const OdDbMPolygonImpl* impl = mpolygonImpl();
  const OdDbHatchImpl& fill = impl->fill();
  for (const OdDbHatchLoop& loop : fill.m_loops) {
    OdDbPolylinePtr outline = OdDbPolyline::createObject();
    outline->setPropertiesFrom(this, false);
    outline->setNormal(fill.m_normal);
    outline->setElevation(fill.m_elevation);
    // The origin offset is added back here, undoing the relative storage of the vertices. The
    // outline already has the fill's normal and elevation, so plane coordinates can be used
    // directly.
    for (std::size_t i = 0; i < loop.vertices.size(); ++i)
      outline->insertVertex(unsigned(i), loop.vertices[i] + impl->m_originOffset,
                            loop.hasBulges ? bulgeOf(loop, i) : 0.0);
    outline->setClosed(true);
    pieces.push_back(outline);
  }
  return eOk;
}
