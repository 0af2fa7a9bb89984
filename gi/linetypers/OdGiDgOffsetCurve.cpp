/*
 * Builds a curve running at a signed distance beside a given one, choosing the method by curve
 * type in odGiDgComponentOffsetCurve. Arcs change their radii, polylines and sampled curves go
 * through odGiDgOffsetPolylinePoints, and composites are taken apart, offset piece by piece and
 * bridged into a new composite. The corner rule sits in two helpers: one gives the perpendicular
 * of a segment, the other combines the two perpendiculars meeting at a vertex into a mitre. No
 * state is kept between calls, and a null result means that no curve could be made, for instance
 * because an arc would shrink to nothing.
 */
#include "gi/linetypers/OdGiDgOffsetCurve.h"
#include <cmath>
#include <numbers>
#include "gi/linetypers/OdGiDgCurveMath.h"
#include "platform/ge/OdGe.h"
#include "platform/ge/OdGeCircArc3d.h"
#include "platform/ge/OdGeCompositeCurve3d.h"
#include "platform/ge/OdGeEllipArc3d.h"
#include "platform/ge/OdGeLineSeg3d.h"
#include "platform/ge/OdGePolyline3d.h"

namespace {

bool coincident(const OdGePoint3d& a, const OdGePoint3d& b) { return a.distanceTo(b) <= OdGeDefaultTol; }

// A concentric copy of a circular or elliptic arc, its radii changed so that a positive
// distance lies to the left of the direction of travel.
std::unique_ptr<OdGeCurve3d> offsetArc(const OdGeCurve3d& arc, const OdGePoint3d& centre,
                                       const OdGeVector3d& n, double d) {
  OdGeInterval range;
  arc.getInterval(range);
  const OdGePoint3d p0 = arc.evalPoint(range.lowerBound());
  // Tangent cross normal points to the right of travel. A centre on the left gives sign -1, so a
  // positive distance shrinks the arc; a centre on the right lets it grow. With radius 5 and d = 2
  // a counter-clockwise arc gets radius 3, a clockwise one 7.
  const OdGeVector3d w = odGiDgDerivativeAt(arc, range.lowerBound()).crossProduct(n);
  const double sign = (centre - p0).dotProduct(w) < 0 ? -1.0 : 1.0;
  if (arc.type() == OdGe::kCircArc3d) {
    auto copy = std::make_unique<OdGeCircArc3d>(static_cast<const OdGeCircArc3d&>(arc));
    const double radius = copy->radius() + sign * d;
    // The negated comparison also refuses a NaN radius. Radius 5 moved inward by 6 would be -1 and
    // yields null, which offsetComposite treats as a piece to leave out.
    if (!(radius > OdGeDefaultTol)) return nullptr;
    copy->setRadius(radius);
    return copy;
  }
  auto copy = std::make_unique<OdGeEllipArc3d>(static_cast<const OdGeEllipArc3d&>(arc));
  const double major = copy->majorRadius() + sign * d, minor = copy->minorRadius() + sign * d;
  if (!(major > OdGeDefaultTol) || !(minor > OdGeDefaultTol)) return nullptr;
  copy->setMajorRadius(major);
  copy->setMinorRadius(minor);
  return copy;
}

// Curves without a closed form of their offset: their samples offset as a polyline.
std::unique_ptr<OdGeCurve3d> offsetBySamples(const OdGeCurve3d& curve, const OdGeVector3d& n,
                                             double d, double tolerance) {
  OdGeInterval range;
  curve.getInterval(range);
  OdGePoint3dArray points, moved;
  curve.getSamplePoints(range.lowerBound(), range.upperBound(), tolerance, points);
  if (points.size() < 2) return nullptr;
  odGiDgOffsetPolylinePoints(points, moved, n, d);
  return std::make_unique<OdGePolyline3d>(moved);
}

bool isLinear(const OdGeCurve3d& c) {
  return c.type() == OdGe::kLineSeg3d || c.type() == OdGe::kPolyline3d;
}
bool isArc(const OdGeCurve3d& c) {
  return c.type() == OdGe::kCircArc3d || c.type() == OdGe::kEllipArc3d;
}
// Measured in the curve's parameter, not in distance. offsetComposite uses it to pass over
// degenerate pieces, which have no usable tangent.
bool hasLength(const OdGeCurve3d& c) {
  OdGeInterval range;
  c.getInterval(range);
  return range.upperBound() - range.lowerBound() > OdGeDefaultTol;
}

// Pieces of a composite, each offset on its own and joined to the one before by a straight
// bridge where their ends do not meet; straight pieces are mitred with their neighbours'
// tangents through auxiliary points.
std::unique_ptr<OdGeCurve3d> offsetComposite(const OdGeCompositeCurve3d& composite,
                                             const OdGeVector3d& n, double d, double tolerance) {
  auto result = std::make_unique<OdGeCompositeCurve3d>();
  const int count = composite.numCurves();
  std::unique_ptr<OdGeCurve3d> previous;
  for (int i = 0; i < count; ++i) {
    const OdGeCurve3d& sub = composite.curveAt(i);
    OdGeInterval range;
    sub.getInterval(range);
    std::unique_ptr<OdGeCurve3d> piece;
    if (isLinear(sub)) {
      OdGePoint3dArray points, moved;
      sub.getSamplePoints(range.lowerBound(), range.upperBound(), tolerance, points);
      bool before = false, after = false;
      // Looks back to the nearest piece with length and puts a helper point one end derivative
      // before the first vertex. That turns the first real vertex into an inner corner, so it is
      // mitred with the neighbour instead of moving square to its own segment.
      for (int j = i - 1; j >= 0 && !before; --j) {
        if (!hasLength(composite.curveAt(j))) continue;
        OdGeInterval r;
        composite.curveAt(j).getInterval(r);
        points.insertAt(0, points[0] - odGiDgDerivativeAt(composite.curveAt(j), r.upperBound()));
        before = true;
      }
      for (int j = i + 1; j < count && !after; ++j) {
        if (!hasLength(composite.curveAt(j))) continue;
        OdGeInterval r;
        composite.curveAt(j).getInterval(r);
        points.append(points.last() + odGiDgDerivativeAt(composite.curveAt(j), r.lowerBound()));
        after = true;
      }
      odGiDgOffsetPolylinePoints(points, moved, n, d);
      OdGePoint3dArray real;
      // The helpers have served their purpose and are cut off again: a two-point line with both
      // helpers has four moved points, of which 1 and 2 are kept.
      for (std::size_t k = before ? 1 : 0; k < moved.size() - (after ? 1 : 0); ++k)
        real.append(moved[k]);
      // An offset arc ends square to its own tangent, not at a mitre, so the straight run starts
      // from the arc's actual end and needs no bridge.
      if (previous && isArc(*previous) && !real.empty()) real[0] = previous->endPoint();
      if (real.size() >= 2)
        piece = std::make_unique<OdGePolyline3d>(real);
      else if (real.size() == 1 && after)
        piece = std::make_unique<OdGeLineSeg3d>(real[0], moved.last());
    } else if (isArc(sub)) {
      const OdGePoint3d centre = sub.type() == OdGe::kCircArc3d
                                     ? static_cast<const OdGeCircArc3d&>(sub).center()
                                     : static_cast<const OdGeEllipArc3d&>(sub).center();
      piece = offsetArc(sub, centre, n, d);
    } else {
      piece = offsetBySamples(sub, n, d, tolerance);
    }
    // previous stays as it is when a piece vanishes, so the next bridge starts at the last piece
    // that was kept.
    if (!piece) continue;
    if (previous) {
      const OdGePoint3d e = previous->endPoint(), s = piece->startPoint();
      if (!coincident(e, s)) result->appendCurve(OdGeLineSeg3d(e, s));
    }
    result->appendCurve(*piece);
    previous = std::move(piece);
  }
  if (result->numCurves() == 0) return nullptr;
  return result;
}

}  // namespace

OdGeVector3d odGiDgInPlanePerpendicular(const OdGePoint3d& p1, const OdGePoint3d& p2,
                                        const OdGeVector3d& n) {
  const OdGeVector3d along = p2 - p1;
  if (along.isZeroLength()) return n.perpVector().normal();
  OdGeVector3d turned = along;
  // A quarter turn counter-clockwise about n: with n = +Z, going from (0,0) to (10,0) gives
  // (0,1,0).
  turned.rotateBy(std::numbers::pi / 2, n);
  turned.normalize();
  const OdGeVector3d unitN = n.isZeroLength() ? OdGeVector3d::kZAxis : n.normal();
  // A segment pointing the same way as the normal is not changed by a turn about it and would give
  // an offset out of the plane, so a perpendicular of the normal takes its place.
  if (turned.dotProduct(unitN) > 0.99) return unitN.perpVector().crossProduct(unitN).normal();
  return turned;
}

OdGeVector3d odGiDgMiterVector(const OdGeVector3d& perpIn, const OdGeVector3d& perpOut,
                               const OdGeVector3d& n, const OdGeVector3d& dirIn) {
  OdGeVector3d b = perpIn + perpOut;
  // The perpendiculars cancel where the path doubles back. The substitute lies along dirIn, so c
  // comes out as 0 below and the vertex stays where it is.
  if (b.isZeroLength()) b = perpOut.crossProduct(-n);
  if (b.isZeroLength() || dirIn.isZeroLength()) return OdGeVector3d();
  b.normalize();
  // c is the cosine of half the turning angle; dividing by it keeps both neighbouring segments at
  // the full distance. Turning left from +X to +Y gives b = (-0.707, 0.707), c = 0.707 and the
  // result (-1, 1). At the limit c = 0.05 the length is 20.
  const double c = dirIn.normal().crossProduct(b).length();
  if (c < 0.05) return OdGeVector3d();
  return b / c;
}

void odGiDgOffsetPolylinePoints(const OdGePoint3dArray& points, OdGePoint3dArray& result,
                                const OdGeVector3d& n, double d) {
  result.clear();
  const std::size_t count = points.size();
  if (count == 0) return;
  // Filling with the first vertex already provides the result of the early returns: a lone or
  // wholly repeated vertex comes back unmoved.
  result.resize(count, points[0]);
  if (count == 1) return;
  // The first vertex that differs from the first.
  std::size_t next = 1;
  while (next < count && coincident(points[next], points[0])) ++next;
  if (next == count) return;  // all equal: every result is the first vertex
  // From here on, runs of coincident vertices are handled as one, since a repeat has no direction
  // of its own. With n = +Z and d = 1, the points (0,0), (10,0), (10,10) become (0,1), (9,1),
  // (9,10): the ends move square to their segments, the corner by its mitre.
  OdGeVector3d perpIn = odGiDgInPlanePerpendicular(points[0], points[next], n);
  const OdGePoint3d first = points[0] + perpIn * d;
  for (std::size_t k = 0; k < next; ++k) result[k] = first;
  std::size_t at = next;
  while (at < count) {
    std::size_t following = at + 1;
    while (following < count && coincident(points[following], points[at])) ++following;
    OdGePoint3d moved;
    if (following == count) {
      moved = points[at] + perpIn * d;
    } else {
      const OdGeVector3d perpOut = odGiDgInPlanePerpendicular(points[at], points[following], n);
      std::size_t previous = at - 1;
      // The vertex just before belongs to the preceding run, so the difference is the incoming
      // direction and not zero.
      moved = points[at] + odGiDgMiterVector(perpIn, perpOut, n, points[at] - points[previous]) * d;
      perpIn = perpOut;
    }
    for (std::size_t k = at; k < following; ++k) result[k] = moved;
    at = following;
  }
}

std::unique_ptr<OdGeCurve3d> odGiDgComponentOffsetCurve(const OdGeCurve3d& curve, double d,
                                                        const OdGeVector3d& n, double tolerance) {
  switch (curve.type()) {
    case OdGe::kPolyline3d: {
      OdGePoint3dArray moved;
      // Works on the polyline's own vertices instead of samples, so vertex numbers agree between
      // the curve and its offset.
      odGiDgOffsetPolylinePoints(static_cast<const OdGePolyline3d&>(curve).points(), moved, n, d);
      return std::make_unique<OdGePolyline3d>(moved);
    }
    case OdGe::kLineSeg3d: {
      const OdGeVector3d perp = odGiDgInPlanePerpendicular(curve.startPoint(), curve.endPoint(), n);
      return std::make_unique<OdGeLineSeg3d>(curve.startPoint() + perp * d,
                                             curve.endPoint() + perp * d);
    }
    case OdGe::kCircArc3d:
      return offsetArc(curve, static_cast<const OdGeCircArc3d&>(curve).center(), n, d);
    case OdGe::kEllipArc3d:
      return offsetArc(curve, static_cast<const OdGeEllipArc3d&>(curve).center(), n, d);
    case OdGe::kCompositeCrv3d:
      return offsetComposite(static_cast<const OdGeCompositeCurve3d&>(curve), n, d, tolerance);
    default:
      return offsetBySamples(curve, n, d, tolerance);
  }
}
