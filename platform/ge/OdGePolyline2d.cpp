/*
 * Converts between 2D arguments and the 3D polyline that does the work: points are lifted on the
 * way in, and results are flattened on the way out.
 */
#include "platform/ge/OdGePolyline2d.h"

OdGePolyline2d& OdGePolyline2d::set(const OdGePoint2dArray& points) {
  OdGePoint3dArray pts;
  pts.reserve(points.size());
  for (const OdGePoint2d& p : points)
    pts.push_back(odGeLift(p));
  m_c.set(pts);
  return *this;
}

OdGePoint2d OdGePolyline2d::evalPoint(double param, int numDeriv, OdGeVector2dArray& derivatives) const {
  OdGeVector3dArray d;
  const OdGePoint3d p = m_c.evalPoint(param, numDeriv, d);
  // Earlier contents are replaced here, whereas appendSamplePoints adds to what pointArray already
  // holds.
  derivatives.clear();
  for (const OdGeVector3d& v : d)
    derivatives.push_back(v.convert2d());
  return p.convert2d();
}

void OdGePolyline2d::appendSamplePoints(double fromParam, double toParam, double approxEps,
                                        OdGePoint2dArray& pointArray, OdGeDoubleArray* paramArray) const {
  OdGePoint3dArray pts;
  m_c.appendSamplePoints(fromParam, toParam, approxEps, pts, paramArray);
  for (const OdGePoint3d& p : pts)
    pointArray.push_back(p.convert2d());
}
