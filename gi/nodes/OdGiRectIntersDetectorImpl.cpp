/*
 * Decides for each primitive whether it touches the box, trying the cheapest test first. Segments
 * are classified by the regions of their ends through a lookup table, and those the table cannot
 * settle go to the prism intersector. Polygons and shell faces that are not settled by their
 * outline are then compared, in their own plane, with the section of that plane through the box,
 * which finds a box lying wholly inside a face. Curves and other complex primitives come back from
 * the simplifier through the Out methods and join the same tests. The rectangle held here and the
 * intersector's boundary must stay equal.
 */
#include <algorithm>
#include <array>
#include <cmath>
#include <vector>
#include "gi/simplifier/OdGiGeometrySimplifier.h"
#include "gi/raster/OdGiRasterImages.h"
#include "gi/clipping/OdGiOrthoPrismIntersector.h"
#include "gi/nodes/OdGiRectIntersDetector.h"
#include "gi/nodes/OdGiSelector.h"
#include "platform/ge/OdGe.h"
#include "platform/ge/OdGeMatrix3d.h"
#include "platform/ge/OdGePolygon.h"
#include "platform/kernel/OdError.h"
#include "platform/kernel/OdRxClass.h"
#include "platform/kernel/OdRxObjectImpl.h"

namespace {

using Polygon2d = std::vector<OdGePoint2d>;

// kUndecided means that the region codes of the ends alone cannot tell, so the segment needs a
// real intersection.
enum Outcome : OdInt32 { kMiss = 0, kUndecided = 1, kHit = 2 };

// Outcome of a segment by the region codes (0 below, 1 within, 2 above on each axis) of its ends.
std::array<OdInt32, 729> buildSegmentTable() {
  std::array<OdInt32, 729> table{};
  // The index is read as six base 3 digits: x, y and z of the first end, then x, y and z of the
  // second.
  for (int index = 0; index < 729; ++index) {
    const int a[3] = {index / 243 % 3, index / 81 % 3, index / 27 % 3};
    const int b[3] = {index / 9 % 3, index / 3 % 3, index % 3};
    OdInt32 outcome = kUndecided;
    bool miss = false;
    // Both ends beyond the same side of the box: the whole segment stays there, since a half space
    // is convex.
    for (int axis = 0; axis < 3; ++axis) miss = miss || (a[axis] == b[axis] && a[axis] != 1);
    if (miss) {
      outcome = kMiss;
    } else if ((a[0] == 1 && a[1] == 1 && a[2] == 1) || (b[0] == 1 && b[1] == 1 && b[2] == 1)) {
      // An end within on all three axes is itself a point of the box.
      outcome = kHit;
    } else {
      for (int axis = 0; axis < 3; ++axis) {
        // The ends lie on opposite sides along one axis and within on the other two, so the
        // segment must run through the box. Codes (0, 1, 1) and (2, 1, 1) are such a pair; (0, 1,
        // 1) and (1, 0, 1) may pass a corner on either side and stay undecided.
        const int o1 = (axis + 1) % 3, o2 = (axis + 2) % 3;
        if (a[axis] + b[axis] == 2 && a[axis] != 1 && a[o1] == 1 && b[o1] == 1 && a[o2] == 1 &&
            b[o2] == 1)
          outcome = kHit;
      }
    }
    table[std::size_t(index)] = outcome;
  }
  return table;
}

bool onSegment(const OdGePoint2d& p, const OdGePoint2d& a, const OdGePoint2d& b) {
  const OdGeVector2d ab = b - a;
  const double len2 = ab.x * ab.x + ab.y * ab.y;
  // A segment of zero length has no direction to divide by; t = 0 then measures the distance to
  // its only point.
  double t = len2 > 0.0 ? ((p.x - a.x) * ab.x + (p.y - a.y) * ab.y) / len2 : 0.0;
  // Clamping makes the nearest point an end when the projection falls beyond it.
  t = std::clamp(t, 0.0, 1.0);
  const double dx = a.x + ab.x * t - p.x, dy = a.y + ab.y * t - p.y;
  return dx * dx + dy * dy <= OdGeDefaultTol * OdGeDefaultTol;
}

// A point on the border counts as inside.
bool insideOrOn(const OdGePoint2d& p, const Polygon2d& polygon) {
  return odgePointInPolygon(p, polygon.data(), unsigned(polygon.size()),
                            OdGeTol(OdGeDefaultTol, OdGeDefaultTol)) != 0;
}

// Positive when b lies to the left of the ray from o through a: for (0, 0), (1, 0) and (0, 1) it
// is 1.
double cross(const OdGePoint2d& o, const OdGePoint2d& a, const OdGePoint2d& b) {
  return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

bool segmentsMeet(const OdGePoint2d& a, const OdGePoint2d& b, const OdGePoint2d& c,
                  const OdGePoint2d& d) {
  const double d1 = cross(c, d, a), d2 = cross(c, d, b), d3 = cross(a, b, c), d4 = cross(a, b, d);
  // A true crossing has each segment's ends strictly on opposite sides of the other. Values within
  // the tolerance are left to the end point tests below, which also catch touching and collinear
  // overlap.
  if (((d1 > OdGeDefaultTol && d2 < -OdGeDefaultTol) || (d1 < -OdGeDefaultTol && d2 > OdGeDefaultTol)) &&
      ((d3 > OdGeDefaultTol && d4 < -OdGeDefaultTol) || (d3 < -OdGeDefaultTol && d4 > OdGeDefaultTol)))
    return true;
  return onSegment(a, c, d) || onSegment(b, c, d) || onSegment(c, a, b) || onSegment(d, a, b);
}

// 0 apart, 1 touching (a point of `p` in `s` or crossing edges), 2 `s` inside `p`.
int overlap(const Polygon2d& p, const Polygon2d& s) {
  // Fewer than three points enclose nothing; a section cut by the z bounds can shrink that far.
  if (p.size() <= 2 || s.size() <= 2) return 0;
  auto box = [](const Polygon2d& poly, OdGePoint2d& lo, OdGePoint2d& hi) {
    lo = hi = poly.front();
    for (const OdGePoint2d& q : poly) {
      lo.x = std::min(lo.x, q.x), lo.y = std::min(lo.y, q.y);
      hi.x = std::max(hi.x, q.x), hi.y = std::max(hi.y, q.y);
    }
  };
  OdGePoint2d plo, phi, slo, shi;
  box(p, plo, phi);
  box(s, slo, shi);
  // Bounding boxes further apart than the tolerance settle the common case before the costlier
  // tests on points and edges.
  if (plo.x > shi.x + OdGeDefaultTol || slo.x > phi.x + OdGeDefaultTol || plo.y > shi.y + OdGeDefaultTol ||
      slo.y > phi.y + OdGeDefaultTol)
    return 0;
  for (const OdGePoint2d& q : p)
    if (insideOrOn(q, s)) return 1;
  for (std::size_t i = 1; i < p.size(); ++i)
    for (std::size_t j = 1; j < s.size(); ++j)
      if (segmentsMeet(p[i - 1], p[i], s[j - 1], s[j])) return 1;
  return insideOrOn(s.front(), p) ? 2 : 0;
}

// The unit normal of a polygon; false when it encloses no area.
bool unitNormal(const OdGePoint3d* points, OdInt32 count, OdGeVector3d& normal) {
  // The length is checked as well, so that a normal with infinite or NaN parts is turned away.
  return odgePolygonNormal(points, unsigned(count), normal) && std::isfinite(normal.length());
}

}  // namespace

class OdGiRectIntersDetectorImpl
    : public OdGiConveyorNodeImpl<OdGiRectIntersDetectorImpl, OdGiRectIntersDetector>,
      public OdGiGeometrySimplifier {
 public:
  OdGiRectIntersDetectorImpl() : m_table(buildSegmentTable()) {}

  void setRectangle(const OdGePoint2dArray& points, bool zMinOn, double zMin, bool zMaxOn,
                    double zMax) override {
    if (points.size() < 2) throw OdError_InvalidIndex();
    setRectangle(points.getPtr(), zMinOn, zMin, zMaxOn, zMax);
  }
  void setRectangle(const OdGePoint2d* corners, bool zMinOn, double zMin, bool zMaxOn,
                    double zMax) override {
    // Checked before anything changes, so a failed call leaves the old box in place.
    if (!corners) throw OdError_InvalidIndex();
    // The intersector gets the same box as the fields below; if they differed, sure and doubtful
    // segments would be judged against different boxes.
    m_tester.prism().setBoundary(corners, 2);
    m_tester.prism().setZBounds(zMinOn, zMin, zMaxOn, zMax);
    // The corners may come in any order: (5, 1) and (2, 8) are stored as (2, 1) and (5, 8).
    m_min.set(std::min(corners[0].x, corners[1].x), std::min(corners[0].y, corners[1].y));
    m_max.set(std::max(corners[0].x, corners[1].x), std::max(corners[0].y, corners[1].y));
    m_zMinOn = zMinOn, m_zMaxOn = zMaxOn;
    m_zMin = zMin, m_zMax = zMax;
    // Must come last, because entryGeometry decides from the fields set above whether the node is
    // bypassed.
    refreshEntry();
  }
  void getRectangle(OdGePoint2dArray& points, bool& zMinOn, double& zMin, bool& zMaxOn,
                    double& zMax) const override {
    points.clear();
    points.append(m_min);
    points.append(m_max);
    zMinOn = m_zMinOn, zMaxOn = m_zMaxOn;
    // With the bound off, the caller's variable keeps its old value, so the flag has to be read
    // first.
    if (m_zMinOn) zMin = m_zMin;
    if (m_zMaxOn) zMax = m_zMax;
  }
  void setDeviation(const OdGiDeviation* deviation) override { setDeviationSource(deviation); }
  void useFixedDeviations(const OdArray<double>& deviations) override {
    OdGiGeometrySimplifier::useFixedDeviations(deviations);
  }
  void attachConveyorContext(OdGiConveyorContext* context) override {
    OdGiConveyorNodeImpl::attachConveyorContext(context);
    // hitNoted reads the context from the simplifier, so attaching it to the node alone would not
    // let the tests stop early.
    OdGiGeometrySimplifier::attachConveyorContext(context);
    m_tester.attachConveyorContext(context);
  }
  void setDestinationDirect(OdGiConveyorGeometry& destination) override {
    replaceDestinationPointer(destination);
  }

  // ---- geometry ----
  void drawPolyline(OdInt32 n, const OdGePoint3d* pts, const OdGeVector3d* normal,
                    const OdGeVector3d* extrusion, OdInt32 marker) override {
    // Outlines that need no extruding skip the simplifier and go straight to the table.
    if (bareOutline(extrusion))
      testPolyline(n, pts, false);
    else
      OdGiGeometrySimplifier::drawPolyline(n, pts, normal, extrusion, marker);
  }
  void drawPolygon(OdInt32 n, const OdGePoint3d* pts, const OdGeVector3d* normal,
                   const OdGeVector3d* extrusion) override {
    if (bareOutline(extrusion))
      testPolygon(n, pts);
    else
      OdGiGeometrySimplifier::drawPolygon(n, pts, normal, extrusion);
  }
  void drawRasterImage(const OdGePoint3d& o, const OdGeVector3d& u, const OdGeVector3d& v,
                       const OdGiRasterImage* image, const OdGePoint2d* boundary, OdUInt32 count,
                       bool, double, double, double) override {
    if (!image) return;
    OdGePoint3dArray outline;
    // The image is judged by its boundary alone; its pixels, transparency and fade play no part.
    odGiRasterBoundaryPoints(o, u, v, *image, boundary, count, outline);
    testPolygon(OdInt32(outline.size()), outline.getPtr());
  }
  void drawMetafile(const OdGePoint3d& o, const OdGeVector3d& u, const OdGeVector3d& v,
                    const OdGiMetafile*, bool, bool) override {
    // The corners go around the frame in order, since testPolygon joins each to the next and the
    // last to the first.
    const OdGePoint3d frame[4] = {o, o + u, o + u + v, o + v};
    testPolygon(4, frame);
  }
  // Unbounded lines have no two ends to classify, so they go to the intersector at once.
  void drawXline2pt(const OdGePoint3d& a, const OdGePoint3d& b) override {
    tester().drawXline2pt(a, b);
  }
  void drawRay2pt(const OdGePoint3d& a, const OdGePoint3d& b) override {
    tester().drawRay2pt(a, b);
  }
  void drawXline(const OdGePoint3d& p, const OdGeVector3d& d) override { tester().drawXline(p, d); }
  void drawRay(const OdGePoint3d& p, const OdGeVector3d& d) override { tester().drawRay(p, d); }
  void passBoundaryInfo(OdGeBoundBlock3d& box, OdUInt32& flags) override {
    tester().passBoundaryInfo(box, flags);
  }
  void passExtents(const OdGePoint3d* extents, bool valid) override {
    destination().passExtents(extents, valid);
  }

  // This and the following Out methods take what the simplifier makes of primitives not handled
  // above.
  void polylineOut(OdInt32 count, const OdGePoint3d* points) override {
    testPolyline(count, points, false);
  }
  void polygonFaceOut(OdInt32 count, const OdGePoint3d* points, const OdGeVector3d*) override {
    testPolygon(count, points);
  }
  void triangleFaceOut(const OdInt32* indices, const OdGeVector3d*) override {
    // All three indices are checked before the first vertex is read.
    for (int i = 0; i < 3; ++i) checkIndex(indices[i]);
    const OdGePoint3d points[3] = {m_vertices[indices[0]], m_vertices[indices[1]],
                                   m_vertices[indices[2]]};
    testPolygon(3, points);
  }
  void shellFaceOut(OdInt32 faceListSize, const OdInt32* faceList,
                    const OdGeVector3d* normal) override {
    testShellFace(faceListSize, faceList, normal);
  }

 protected:
  OdGiConveyorGeometry& entryGeometry() override {
    // Both sides must vanish: a rectangle of no width but some height still works as a detector.
    const bool degenerate =
        std::fabs(m_max.x - m_min.x) <= OdGeDefaultTol && std::fabs(m_max.y - m_min.y) <= OdGeDefaultTol;
    // A z bound keeps even a single point rectangle active.
    if (degenerate && !m_zMinOn && !m_zMaxOn) return destination();
    return static_cast<OdGiConveyorGeometry&>(*this);
  }

 private:
  OdGiConveyorGeometry& tester() {
    // Set again on each use, so that the intersector follows a destination replaced in the
    // meantime.
    m_tester.setDestination(destination());
    return m_tester;
  }
  bool bareOutline(const OdGeVector3d* extrusion) const {
    // Without z bounds the box is endless in z, so an extrusion such as (0, 0, 5) cannot change
    // whether the outline touches it. With a bound on, it can, and the extruded surface is needed.
    return !extrusion || (extrusion->x == 0.0 && extrusion->y == 0.0 && !m_zMinOn && !m_zMaxOn);
  }
  void signalHit() { destination().drawPolyline(0, nullptr, nullptr, nullptr, -1); }
  // Without a context or a current drawable the answer is false, and the tests simply run to the
  // end.
  bool hitNoted() const {
    const OdGiConveyorContext* context = OdGiGeometrySimplifier::conveyorContext();
    const OdGiDrawableDesc* desc = context ? context->currentDrawableDesc() : nullptr;
    return desc && (desc->nDrawableFlags & OdGiSelector::kSelected);
  }
  // Values on the border count as within: for 0 to 10, the codes of -1, 10 and 11 are 0, 1 and 2.
  int code(double value, double lo, double hi) const { return value < lo ? 0 : value > hi ? 2 : 1; }
  int regionIndex(const OdGePoint3d& p) const {
    // A bound that is off never puts a point outside, so z then counts as within.
    const int z = m_zMinOn && p.z < m_zMin ? 0 : m_zMaxOn && p.z > m_zMax ? 2 : 1;
    return 9 * code(p.x, m_min.x, m_max.x) + 3 * code(p.y, m_min.y, m_max.y) + z;
  }
  OdInt32 segmentOutcome(const OdGePoint3d& a, const OdGePoint3d& b) const {
    // Must match the digit order of buildSegmentTable. For x and y from 0 to 10 and no z bounds,
    // (-5, 5, 0) has region 4 and (15, 5, 0) region 22, so entry 27 * 4 + 22 = 130 is read, which
    // is a hit.
    return m_table[std::size_t(27 * regionIndex(a) + regionIndex(b))];
  }

  // True means that a hit is known. False can also mean that doubtful segments went to the
  // intersector without the drawable being marked.
  bool testPolyline(OdInt32 count, const OdGePoint3d* points, bool closed) {
    if (count <= 0 || !points) return false;
    if (count == 1) {
      // Region 13 is 9 + 3 + 1, within on all three axes.
      if (regionIndex(points[0]) != 13) return false;
      signalHit();
      return true;
    }
    const OdInt32 segments = closed ? count : count - 1;
    // The modulo closes the outline: with four points, segment 3 runs from point 3 back to point
    // 0.
    auto end = [&](OdInt32 i) { return points[(i + 1) % count]; };
    // All segments are looked up first, so one sure hit anywhere saves every call to the
    // intersector.
    for (OdInt32 i = 0; i < segments; ++i)
      if (segmentOutcome(points[i], end(i)) == kHit) {
        signalHit();
        return true;
      }
    for (OdInt32 i = 0; i < segments; ++i) {
      if (segmentOutcome(points[i], end(i)) != kUndecided) continue;
      const OdGePoint3d segment[2] = {points[i], end(i)};
      tester().drawPolyline(2, segment, nullptr, nullptr, -1);
      // The intersector's output may have marked the drawable by way of the destination; further
      // segments would add nothing.
      if (hitNoted()) return true;
    }
    return false;
  }

  // The part of the plane inside the box, in the plane's coordinates.
  Polygon2d section(const OdGePoint3d& origin, const OdGeVector3d& normal,
                    const OdGeMatrix3d& toPlane) const {
    std::vector<OdGePoint3d> loop;
    // Lifts the four corners of the rectangle onto the plane. The division needs a normal with a z
    // part clearly off zero, which the callers check first.
    for (const OdGePoint2d& c :
         {m_min, OdGePoint2d(m_max.x, m_min.y), m_max, OdGePoint2d(m_min.x, m_max.y)})
      loop.emplace_back(
          c.x, c.y,
          origin.z - (normal.x * (c.x - origin.x) + normal.y * (c.y - origin.y)) / normal.z);
    // Clips the loop at one z level; side 1 keeps what lies above it, side -1 what lies below.
    auto cut = [&](double z, double side) {
      std::vector<OdGePoint3d> kept;
      for (std::size_t i = 0; i < loop.size(); ++i) {
        const OdGePoint3d& a = loop[i];
        const OdGePoint3d& b = loop[(i + 1) % loop.size()];
        const double da = (a.z - z) * side, db = (b.z - z) * side;
        if (da >= 0.0) kept.push_back(a);
        // The signs differ here, so da - db is not zero. An edge from z = 0 to z = 10 cut at 4
        // with side 1 has da = -4 and db = 6, so the new point lies at 0.4 of the edge.
        if ((da >= 0.0) != (db >= 0.0)) kept.push_back(a + (b - a) * (da / (da - db)));
      }
      loop = std::move(kept);
    };
    if (m_zMinOn) cut(m_zMin, 1.0);
    if (m_zMaxOn && !loop.empty()) cut(m_zMax, -1.0);
    Polygon2d flat;
    for (const OdGePoint3d& p : loop) {
      const OdGePoint3d q = toPlane * p;
      flat.emplace_back(q.x, q.y);
    }
    return flat;
  }

  Polygon2d inPlane(const OdGePoint3d* points, OdInt32 count, const OdInt32* indices,
                    const OdGeMatrix3d& toPlane) const {
    Polygon2d flat;
    for (OdInt32 i = 0; i < count; ++i) {
      // Polygon and section must go through the same matrix, or their x and y could not be
      // compared.
      const OdGePoint3d q = toPlane * points[indices ? indices[i] : i];
      flat.emplace_back(q.x, q.y);
    }
    return flat;
  }

  bool testPolygon(OdInt32 count, const OdGePoint3d* points) {
    // The outline alone misses a box inside the polygon: with a square from 0 to 100 and a
    // rectangle from 40 to 60, all four edges are misses. The section test below finds that case.
    if (testPolyline(count, points, true)) return true;
    // testPolyline also returns false for empty input, and points[0] is read below.
    if (count <= 0 || !points) return false;
    OdGeVector3d normal;
    if (!unitNormal(points, count, normal)) return false;
    // An upright plane has no single z above a corner of the rectangle, so section cannot be used.
    if (std::fabs(normal.z) <= OdGeDefaultTol) return testEdgeOn(count, points);
    const OdGeMatrix3d toPlane = OdGeMatrix3d::worldToPlane(normal);
    const Polygon2d cut = section(points[0], normal, toPlane);
    // Within the rectangle, the plane runs wholly outside the z bounds.
    if (cut.empty()) return false;
    if (overlap(inPlane(points, count, nullptr, toPlane), cut) == 0) return false;
    signalHit();
    return true;
  }

  // A polygon seen edge on from above: the widest pair of its points inside the z bounds.
  bool testEdgeOn(OdInt32 count, const OdGePoint3d* points) {
    // From above, the points lie on one line, so the two outermost are enough to describe the
    // polygon.
    std::vector<OdGePoint3d> pair;
    auto collect = [&](const OdGePoint3d& p) {
      if (pair.size() < 2) {
        pair.push_back(p);
        return;
      }
      const OdGePoint3d &a = pair[0], &b = pair[1];
      // Not positive when p lies between a and b, as with 2 between 0 and 4; such a point does not
      // widen the pair.
      const double outside = (p.x - b.x) * (p.x - a.x) + (p.y - b.y) * (p.y - a.y);
      if (outside <= 0.0) return;
      // Tells which end to move. With a at 0 and b at 4, a point at 6 gives 24 and replaces b,
      // while one at -1 gives -4 and replaces a.
      if ((a.x - p.x) * (a.x - b.x) + (a.y - p.y) * (a.y - b.y) > 0.0)
        pair[1] = p;
      else
        pair[0] = p;
    };
    for (OdInt32 i = 0; i < count; ++i) {
      OdGePoint3d lo = points[i], hi = points[(i + 1) % count];
      // Ordered by z, so that the lower bound can only cut lo and the upper bound only hi.
      if (lo.z > hi.z) std::swap(lo, hi);
      if ((m_zMinOn && m_zMin > hi.z) || (m_zMaxOn && lo.z > m_zMax)) continue;
      auto at = [](const OdGePoint3d& a, const OdGePoint3d& b, double z) {
        return b.z == a.z ? a : a + (b - a) * ((z - a.z) / (b.z - a.z));
      };
      const OdGePoint3d low = m_zMinOn && m_zMin > lo.z ? at(lo, hi, m_zMin) : lo;
      const OdGePoint3d high = m_zMaxOn && hi.z > m_zMax ? at(lo, hi, m_zMax) : hi;
      collect(low);
      collect(high);
    }
    if (pair.empty()) return false;
    // Picks a height within the bounds, so that x and y alone decide: bounds 2 and 6 give 4, a
    // lower bound of 5 alone gives 1005.
    const double z = m_zMinOn && m_zMaxOn ? (m_zMin + m_zMax) / 2
                     : m_zMinOn           ? m_zMin + 1000
                     : m_zMaxOn           ? m_zMax - 1000
                                          : 0.0;
    for (OdGePoint3d& p : pair) p.z = z;
    return testPolyline(OdInt32(pair.size()), pair.data(), true);
  }

  // The list holds the outer contour's count and indices, then the same for each hole. The sign of
  // a count is ignored.
  void testShellFace(OdInt32 faceListSize, const OdInt32* faceList, const OdGeVector3d* normal) {
    if (faceListSize <= 0 || !faceList) return;
    const OdInt32 count = std::abs(faceList[0]);
    // A list too short for its own count is dropped before its indices are read.
    if (count + 1 > faceListSize) return;
    for (OdInt32 k = 1; k <= count; ++k) checkIndex(faceList[k]);
    std::vector<OdGePoint3d> outer;
    for (OdInt32 k = 1; k <= count; ++k) outer.push_back(m_vertices[faceList[k]]);
    if (testPolyline(count, outer.data(), true)) return;
    OdGeVector3d n;
    if (normal) {
      const double length = normal->length();
      // Written as a negation so that a NaN length is refused too. Scaling to unit length is what
      // makes the tolerance on n.z below meaningful.
      if (!(length > OdGeDefaultTol) || !std::isfinite(length)) return;
      n = *normal / length;
    } else if (!unitNormal(outer.data(), count, n)) {
      return;
    }
    if (std::fabs(n.z) <= OdGeDefaultTol) {
      // The face goes to the intersector with its whole list, so its holes are taken into account.
      tester().drawShell(m_vertexCount, m_vertices, faceListSize, faceList, nullptr, nullptr,
                         nullptr);
      return;
    }
    const OdGeMatrix3d toPlane = OdGeMatrix3d::worldToPlane(n);
    const Polygon2d cut = section(outer.front(), n, toPlane);
    if (cut.empty()) return;
    const int answer = overlap(inPlane(outer.data(), count, nullptr, toPlane), cut);
    if (answer == 0) return;
    if (answer == 2) {
      // The box's corner lies inside the face: unless it lies inside one of its holes.
      for (OdInt32 at = 1 + count; at < faceListSize;) {
        // With a face from 0 to 100, a hole from 30 to 70 and a box from 40 to 60, the outer
        // contour and the hole both answer 2, so there is no hit.
        const OdInt32 holeCount = std::abs(faceList[at]);
        // A hole whose count runs past the end of the list stops the search, and the holes read so
        // far decide.
        if (at + 1 + holeCount > faceListSize) break;
        for (OdInt32 k = 1; k <= holeCount; ++k) checkIndex(faceList[at + k]);
        if (overlap(inPlane(m_vertices, holeCount, faceList + at + 1, toPlane), cut) == 2) return;
        at += 1 + holeCount;
      }
    }
    signalHit();
  }

  const std::array<OdInt32, 729> m_table;
  // Holds the same box as the fields below and draws on the node's destination; reach it through
  // tester() when drawing.
  OdGiOrthoPrismIntersector m_tester;
  OdGePoint2d m_min, m_max;
  // Stored even when a bound is off, so read them only together with their flags.
  double m_zMin = 0.0, m_zMax = 0.0;
  bool m_zMinOn = false, m_zMaxOn = false;
};

ODRX_CONS_DEFINE_MEMBERS(OdGiRectIntersDetector, OdGiConveyorNode, OdGiRectIntersDetectorImpl)
