/*
 * Implements the 2D spline by handing the work to one 3D curve, m_c. Points and vectors are lifted
 * to 3D before a call, and those coming out are converted back; knots, weights and parameters pass
 * through unchanged, so a parameter means the same on both sides. Points and derivatives that the
 * 3D curve delivers in arrays land in a 3D array first and are then converted one by one.
 */
#include "platform/ge/OdGeNurbCurve2d.h"

#include "platform/ge/OdGeEllipArc2d.h"
#include "platform/ge/OdGeLineSeg2d.h"
#include "platform/ge/OdGeLineSeg3d.h"

namespace {

OdGePoint3dArray lift(const OdGePoint2dArray& pts) {
  OdGePoint3dArray r;
  r.reserve(pts.size());
  for (const OdGePoint2d& p : pts)
    r.push_back(odGeLift(p));
  return r;
}

OdGePoint2dArray flatten(const OdGePoint3dArray& pts) {
  OdGePoint2dArray r;
  r.reserve(pts.size());
  for (const OdGePoint3d& p : pts)
    r.push_back(p.convert2d());
  return r;
}

// The interval is copied after construction because point and vector describe only the carrying
// line; without this step the segment's ends would not reach the spline.
OdGeLineSeg3d liftSegment(const OdGeLineSeg2d& s) {
  OdGeLineSeg3d r(odGeLift(s.pointOnLine()), odGeLift(s.vector()));
  OdGeInterval i;
  s.getInterval(i);
  r.setInterval(i);
  return r;
}

}  // namespace

OdGeNurbCurve2d::OdGeNurbCurve2d(int degree, const OdGeKnotVector& knots,
                                 const OdGePoint2dArray& controlPoints,
                                 const OdGeDoubleArray& weights, bool isPeriodic)
    : m_c(degree, knots, lift(controlPoints), weights, isPeriodic) {}

OdGeNurbCurve2d::OdGeNurbCurve2d(const OdGeLineSeg2d& segment) : m_c(liftSegment(segment)) {}

OdGeNurbCurve2d::OdGeNurbCurve2d(const OdGeEllipArc2d& arc) : m_c(arc.ellipse3d()) {}

OdGeNurbCurve2d::OdGeNurbCurve2d(const OdGePoint2dArray& fitPoints, const OdGeVector2d& startTangent,
                                 const OdGeVector2d& endTangent, bool startTangentDefined,
                                 bool endTangentDefined, OdGe::OdGeKnotParameterization knotParam)
    : m_c(lift(fitPoints), odGeLift(startTangent), odGeLift(endTangent), startTangentDefined,
          endTangentDefined, knotParam) {}

OdGeNurbCurve2d& OdGeNurbCurve2d::set(int degree, const OdGeKnotVector& knots,
                                      const OdGePoint2dArray& controlPoints,
                                      const OdGeDoubleArray& weights, bool isPeriodic) {
  m_c.set(degree, knots, lift(controlPoints), weights, isPeriodic);
  return *this;
}

OdGeNurbCurve2d& OdGeNurbCurve2d::setFitData(const OdGePoint2dArray& fitPoints,
                                             const OdGeVector2d& startTangent,
                                             const OdGeVector2d& endTangent,
                                             const OdGeTol& fitTolerance) {
  m_c.setFitData(lift(fitPoints), odGeLift(startTangent), odGeLift(endTangent), fitTolerance);
  return *this;
}

OdGeNurbCurve2d& OdGeNurbCurve2d::setControlPointAt(int index, const OdGePoint2d& point) {
  m_c.setControlPointAt(index, odGeLift(point));
  return *this;
}

// Replaces the caller's array; unlike in appendSamplePoints(), earlier contents are lost.
void OdGeNurbCurve2d::getControlPoints(OdGePoint2dArray& points) const { points = flatten(m_c.controlPoints()); }

void OdGeNurbCurve2d::getFitPoints(OdGePoint2dArray& points) const { points = flatten(m_c.fitPoints()); }

void OdGeNurbCurve2d::getDefinitionData(int& degree, bool& rational, bool& periodic,
                                        OdGeKnotVector& knots, OdGePoint2dArray& controlPoints,
                                        OdGeDoubleArray& weights) const {
  OdGePoint3dArray pts;
  m_c.getDefinitionData(degree, rational, periodic, knots, pts, weights);
  controlPoints = flatten(pts);
}

// The caller owns both pieces, and whatever piece1 and piece2 held before is deleted. A piece that
// the 3D split leaves null is null here too, so test before use.
void OdGeNurbCurve2d::getSplitCurves(double param, std::unique_ptr<OdGeNurbCurve2d>& piece1,
                                     std::unique_ptr<OdGeNurbCurve2d>& piece2) const {
  std::unique_ptr<OdGeNurbCurve3d> a, b;
  m_c.getSplitCurves(param, a, b);
  // Plain new, since the constructor from a 3D curve is private and std::make_unique could not
  // reach it.
  piece1.reset(a ? new OdGeNurbCurve2d(*a) : nullptr);
  piece2.reset(b ? new OdGeNurbCurve2d(*b) : nullptr);
}

// derivatives is emptied before filling, so a reused array holds only this call's results, in the
// order the 3D curve gave them.
OdGePoint2d OdGeNurbCurve2d::evalPoint(double param, int numDeriv, OdGeVector2dArray& derivatives) const {
  OdGeVector3dArray d;
  const OdGePoint3d p = m_c.evalPoint(param, numDeriv, d);
  derivatives.clear();
  for (const OdGeVector3d& v : d)
    derivatives.push_back(v.convert2d());
  return p.convert2d();
}

// Adds to pointArray without clearing it, so existing points stay in front. Collecting the samples
// locally first makes their number known before reserving.
void OdGeNurbCurve2d::appendSamplePoints(double fromParam, double toParam, double approxEps,
                                         OdGePoint2dArray& pointArray, OdGeDoubleArray* paramArray) const {
  OdGePoint3dArray pts;
  m_c.appendSamplePoints(fromParam, toParam, approxEps, pts, paramArray);
  pointArray.reserve(pointArray.size() + pts.size());
  for (const OdGePoint3d& p : pts)
    pointArray.push_back(p.convert2d());
}
