/*
 * Implements the 2D elliptical arc on top of a 3D one. Inputs are lifted to 3D, the work is done
 * by m_ell, and points and vectors come back through convert2d. Validation, angle handling and
 * sampling steps are therefore those of OdGeEllipArc3d.
 */
#include "platform/ge/OdGeEllipArc2d.h"

#include "platform/ge/OdGeCircArc2d.h"
#include "platform/ge/OdGeThrow.h"

OdGeEllipArc2d::OdGeEllipArc2d(const OdGePoint2d& center, const OdGeVector2d& majorAxis,
                               const OdGeVector2d& minorAxis, double majorRadius,
                               double minorRadius, double startAng, double endAng) {
  set(center, majorAxis, minorAxis, majorRadius, minorRadius, startAng, endAng);
}

OdGeEllipArc2d::OdGeEllipArc2d(const OdGeCircArc2d& arc) { set(arc); }

OdGeEllipArc2d& OdGeEllipArc2d::set(const OdGePoint2d& center, const OdGeVector2d& majorAxis,
                                    const OdGeVector2d& minorAxis, double majorRadius,
                                    double minorRadius, double startAng, double endAng) {
  // The 3D set throws before it changes anything, so a rejected call leaves this arc as it was.
  m_ell.set(odGeLift(center), odGeLift(majorAxis), odGeLift(minorAxis), majorRadius, minorRadius,
            startAng, endAng);
  return *this;
}

OdGeEllipArc2d& OdGeEllipArc2d::set(const OdGeCircArc2d& arc) {
  m_ell.set(arc.arc3d());
  return *this;
}

OdGeEllipArc2d& OdGeEllipArc2d::setAngles(double startAng, double endAng) {
  m_ell.setAngles(startAng, endAng);
  return *this;
}

OdGePoint2d OdGeEllipArc2d::evalPoint(double param, int numDeriv, OdGeVector2dArray& derivatives) const {
  OdGeVector3dArray d;
  const OdGePoint3d p = m_ell.evalPoint(param, numDeriv, d);
  // Old contents are replaced, and entry 0 is the first derivative, not the point.
  derivatives.clear();
  for (const OdGeVector3d& v : d)
    derivatives.push_back(v.convert2d());
  return p.convert2d();
}

OdGeCurve2d& OdGeEllipArc2d::reverseParam() {
  m_ell.reverseParam();
  return *this;
}

OdGeEntity2d& OdGeEllipArc2d::transformBy(const OdGeMatrix2d& xfm) {
  // A mirroring matrix reverses the turn from major to minor axis, so isClockWise() changes with
  // it.
  m_ell.transformBy(odGeMatrix3dFrom2d(xfm));
  return *this;
}

void OdGeEllipArc2d::appendSamplePoints(double fromParam, double toParam, double approxEps,
                                        OdGePoint2dArray& pointArray, OdGeDoubleArray* paramArray) const {
  OdGePoint3dArray pts;
  // Points go through a local array because the types differ, while parameters are appended
  // straight to the caller's array. Both grow by the same number, so arrays of equal length stay
  // in step.
  m_ell.appendSamplePoints(fromParam, toParam, approxEps, pts, paramArray);
  pointArray.reserve(pointArray.size() + pts.size());
  for (const OdGePoint3d& p : pts)
    pointArray.push_back(p.convert2d());
}
