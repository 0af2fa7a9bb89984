/*
 * Implements the 2D arc as a thin layer over a 3D arc lying in the plane z = 0. Inputs are lifted
 * to 3D, the work is done there, and results come back by dropping z. The sense of rotation is
 * held only in the normal: +z for counter-clockwise, -z for clockwise, with angles measured in
 * that sense from the reference vector. Code that sets the arc must therefore choose normal and
 * angles together.
 */
#include "platform/ge/OdGeCircArc2d.h"

#include <cmath>

#include "platform/ge/OdGeLineSeg2d.h"
#include "platform/ge/OdGeLineSeg3d.h"
#include "platform/ge/OdGeThrow.h"

namespace {

const OdGeVector3d kUp(0.0, 0.0, 1.0);
const OdGeVector3d kDown(0.0, 0.0, -1.0);

// A 3D straight curve of the same kind and interval as the 2D one.
std::unique_ptr<OdGeLinearEnt3d> lift(const OdGeLinearEnt2d& line) {
  // The interval decides the 3D kind: bounded at both ends gives a segment, bounded below a ray,
  // anything else a full line. Intersections thus respect the ends of the 2D entity.
  OdGeInterval i;
  line.getInterval(i);
  const OdGePoint3d o = odGeLift(line.pointOnLine());
  const OdGeVector3d v = odGeLift(line.vector());
  if (i.isBounded()) {
    auto seg = std::make_unique<OdGeLineSeg3d>(o, v);
    // Carries over the 2D parameter range, which need not be the one a new segment starts with.
    seg->setInterval(i);
    return seg;
  }
  if (i.isBoundedBelow())
    return std::make_unique<OdGeRay3d>(o, v);
  return std::make_unique<OdGeLine3d>(o, v);
}

}  // namespace

OdGeCircArc2d::OdGeCircArc2d() = default;

OdGeCircArc2d::OdGeCircArc2d(const OdGePoint2d& center, double radius) { set(center, radius); }

OdGeCircArc2d::OdGeCircArc2d(const OdGePoint2d& center, double radius, double startAng,
                             double endAng, const OdGeVector2d& refVec, bool isClockWise) {
  set(center, radius, startAng, endAng, refVec, isClockWise);
}

OdGeCircArc2d::OdGeCircArc2d(const OdGePoint2d& startPoint, const OdGePoint2d& point,
                             const OdGePoint2d& endPoint) {
  OdGe::ErrorCondition status;
  set(startPoint, point, endPoint, status);
  // The status form reports collinear or coincident points to its caller; a constructor has no
  // such way out, so it throws.
  if (status != OdGe::kOk)
    odgeThrow(eDegenerateGeometry);
}

OdGeCircArc2d& OdGeCircArc2d::set(const OdGePoint2d& center, double radius) {
  return set(center, radius, 0.0, Oda2PI);
}

OdGeCircArc2d& OdGeCircArc2d::set(const OdGePoint2d& center, double radius, double startAng,
                                  double endAng, const OdGeVector2d& refVec, bool isClockWise) {
  // Written as a negated comparison so that a NaN length is refused as well as a zero one. The arc
  // is still untouched at this point.
  if (!(refVec.length() > 0.0))
    odgeThrow(eInvalidInput);
  m_arc.set(odGeLift(center), isClockWise ? kDown : kUp, odGeLift(refVec), radius, startAng, endAng);
  return *this;
}

OdGeCircArc2d& OdGeCircArc2d::set(const OdGePoint2d& p1, const OdGePoint2d& p2,
                                  const OdGePoint2d& p3, OdGe::ErrorCondition& status) {
  m_arc.set(odGeLift(p1), odGeLift(p2), odGeLift(p3), status);
  return *this;
}

OdGeCircArc2d& OdGeCircArc2d::set(const OdGePoint2d& startPoint, const OdGePoint2d& endPoint,
                                  double bulge) {
  const OdGeVector2d chord = endPoint - startPoint;
  const double c = chord.length();
  // The negated comparisons also catch NaN. Both limits guard divisions below: by the chord
  // length, and by the bulge, which would send the centre to infinity as it nears zero.
  if (!(c > OdGeContext::gTol.equalPoint()) || !std::isfinite(c) || !std::isfinite(bulge) ||
      !(std::fabs(bulge) > 1e-10))
    odgeThrow(eDegenerateGeometry);
  // The centre lies on the chord's perpendicular bisector, on the left of the chord for a
  // minor counter-clockwise arc: offset (c/2) * (1 - b^2) / (2b).
  const OdGeVector2d left = chord.perpVector() / c;
  const OdGePoint2d mid = startPoint + chord * 0.5;
  // From (0,0) to (2,0) with bulge 0.5 the offset is 0.75, so the centre is (1, 0.75) and the
  // radius 1.25. Bulge 2 gives -0.75, as the centre of an arc larger than a half circle lies on
  // the other side. A negative bulge mirrors this.
  const OdGePoint2d center = mid + left * (0.5 * c * (1.0 - bulge * bulge) / (2.0 * bulge));
  const double radius = center.distanceTo(startPoint);
  // The sweep is always positive, since the direction is carried by the normal. Bulge 1 gives 4 *
  // atan(1) = pi, a half circle.
  const double sweep = 4.0 * std::atan(std::fabs(bulge));
  const bool clockwise = bulge < 0.0;
  const OdGeVector2d toStart = startPoint - center;
  double start = std::atan2(toStart.y, toStart.x);
  if (clockwise)
    start = -start;  // angles run clockwise from the x axis
  // Brings the start into one positive turn; the end may still pass 2*pi. In the example with
  // bulge 0.5, -2.498 becomes 3.785 and the arc ends near 5.640.
  if (start < 0.0)
    start += Oda2PI;
  // The start angle was measured from the x axis, so the reference vector has to be that axis.
  m_arc.set(odGeLift(center), clockwise ? kDown : kUp, OdGeVector3d(1, 0, 0), radius, start,
            start + sweep);
  return *this;
}

OdGeCircArc2d& OdGeCircArc2d::setCenter(const OdGePoint2d& center) {
  m_arc.setCenter(odGeLift(center));
  return *this;
}

OdGeCircArc2d& OdGeCircArc2d::setRadius(double radius) {
  m_arc.setRadius(radius);
  return *this;
}

OdGeCircArc2d& OdGeCircArc2d::setAngles(double startAng, double endAng) {
  m_arc.setAngles(startAng, endAng);
  return *this;
}

OdGeCircArc2d& OdGeCircArc2d::setRefVec(const OdGeVector2d& refVec) {
  // Passing the current normal back keeps the sense of rotation while the zero direction of the
  // angles changes.
  m_arc.setAxes(m_arc.normal(), odGeLift(refVec));
  return *this;
}

OdGePoint2d OdGeCircArc2d::evalPoint(double param, int numDeriv, OdGeVector2dArray& derivatives) const {
  OdGeVector3dArray d;
  const OdGePoint3d p = m_arc.evalPoint(param, numDeriv, d);
  // The caller's array is replaced here, unlike in appendSamplePoints, which adds to what is
  // already there.
  derivatives.clear();
  for (const OdGeVector3d& v : d)
    derivatives.push_back(v.convert2d());
  return p.convert2d();
}

OdGeCurve2d& OdGeCircArc2d::reverseParam() {
  m_arc.reverseParam();
  return *this;
}

OdGeEntity2d& OdGeCircArc2d::transformBy(const OdGeMatrix2d& xfm) {
  // The matrix is lifted too, and isClockWise then reads the sense from the normal the 3D arc ends
  // up with.
  m_arc.transformBy(odGeMatrix3dFrom2d(xfm));
  return *this;
}

void OdGeCircArc2d::appendSamplePoints(double fromParam, double toParam, double approxEps,
                                       OdGePoint2dArray& pointArray, OdGeDoubleArray* paramArray) const {
  OdGePoint3dArray pts;
  // Parameters need no conversion, so the caller's array goes straight to the 3D arc; only the
  // points pass through a temporary.
  m_arc.appendSamplePoints(fromParam, toParam, approxEps, pts, paramArray);
  pointArray.reserve(pointArray.size() + pts.size());
  for (const OdGePoint3d& p : pts)
    pointArray.push_back(p.convert2d());
}

bool OdGeCircArc2d::intersectWith(const OdGeLinearEnt2d& line, int& numInt, OdGePoint2d& p1,
                                  OdGePoint2d& p2, const OdGeTol& tol) const {
  OdGePoint3d q1, q2;
  // The lifted line is a temporary that lives until this statement ends, which is long enough for
  // the call. Both points are overwritten even without a hit, so numInt tells which of them count.
  const bool hit = m_arc.intersectWith(*lift(line), numInt, q1, q2, tol);
  p1 = q1.convert2d();
  p2 = q2.convert2d();
  return hit;
}

bool OdGeCircArc2d::intersectWith(const OdGeCircArc2d& arc, int& numInt, OdGePoint2d& p1,
                                  OdGePoint2d& p2, const OdGeTol& tol) const {
  OdGePoint3d q1, q2;
  // Both arcs lie in z = 0, so arcs of opposite sense are still coplanar and differ only in the
  // sign of their normals.
  const bool hit = m_arc.intersectWith(arc.m_arc, numInt, q1, q2, tol);
  p1 = q1.convert2d();
  p2 = q2.convert2d();
  return hit;
}
