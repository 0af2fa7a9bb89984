/*
 * Supplies the default behaviour of 2D curves by two routes. Searching, arc length, area and
 * sampling wrap the curve in a short-lived adapter, run the 3D base algorithms on it and drop z
 * from the points that come back. Endpoint, closedness and similar queries go to helpers shared
 * with the 3D curves. The numeric defaults rest on the curve's own getInterval, breakParams and
 * evalPoint with derivatives, so those must agree on one parameter range.
 */
#include "platform/ge/OdGeCurve2d.h"
#include <algorithm>
#include <cmath>
#include "platform/ge/OdGeCurve3d.h"
#include "platform/ge/OdGeCurveDefaults.h"
#include "platform/ge/OdGeThrow.h"

// A read-only view of a 2D curve as a 3D curve in the plane z = 0, so that the 2D defaults
// reuse the 3D numerics.
class OdGeCurve2dAs3d : public OdGeCurve3d {
 public:
  explicit OdGeCurve2dAs3d(const OdGeCurve2d& c) : m_c(c) {}
  OdGe::EntityId type() const override { return OdGe::kCurve3d; }
  // The view has only a const reference to the curve, so calls that would copy, move or reverse it
  // throw.
  std::unique_ptr<OdGeEntity3d> clone() const override { odgeThrow(eNotApplicable); }
  OdGeEntity3d& transformBy(const OdGeMatrix3d&) override { odgeThrow(eNotApplicable); }
  OdGeCurve3d& reverseParam() override { odgeThrow(eNotApplicable); }
  // The interval passes through unchanged, so a parameter found on the view is valid on the 2D
  // curve without conversion.
  void getInterval(OdGeInterval& i) const override { m_c.getInterval(i); }
  OdGePoint3d evalPoint(double t) const override { return odGeLift(m_c.evalPoint(t)); }
  OdGePoint3d evalPoint(double t, int n, OdGeVector3dArray& d) const override {
    OdGeVector2dArray d2;
    const OdGePoint2d p = m_c.evalPoint(t, n, d2);
    // Clearing first drops whatever the caller's array held. Lifted vectors have z = 0 and keep
    // their length, so speed and arc length match the 2D values.
    d.clear();
    for (const OdGeVector2d& v : d2)
      d.push_back(odGeLift(v));
    return odGeLift(p);
  }

 protected:
  void breakParams(double a, double b, std::vector<double>& breaks) const override {
    // Without this forwarding the view would use the 3D default cuts and ignore the break points
    // of the concrete curve.
    m_c.breakParams(a, b, breaks);
  }

 private:
  // Not owned: the curve must outlive the view. The methods below create the view as a temporary
  // inside a single expression.
  const OdGeCurve2d& m_c;
};

// The translation moves from column 2 to column 3: a 2D shift of (5, 7) lands in r[0][3] and
// r[1][3]. Entries not assigned here keep their default-constructed values.
OdGeMatrix3d odGeMatrix3dFrom2d(const OdGeMatrix2d& m) {
  OdGeMatrix3d r;
  r[0][0] = m[0][0];
  r[0][1] = m[0][1];
  r[0][3] = m[0][2];
  r[1][0] = m[1][0];
  r[1][1] = m[1][1];
  r[1][3] = m[1][2];
  return r;
}

std::unique_ptr<OdGeCurve2d> OdGeCurve2d::copy() const { return OdGeCurveDefaults::copy(*this); }

void OdGeCurve2d::getInterval(OdGeInterval& interval, OdGePoint2d& start, OdGePoint2d& end) const {
  OdGeCurveDefaults::getInterval(*this, interval, start, end);
}

bool OdGeCurve2d::setInterval(const OdGeInterval&) { return false; }

OdGePoint2d OdGeCurve2d::evalPoint(double param) const {
  OdGeVector2dArray none;
  return evalPoint(param, 0, none);
}

bool OdGeCurve2d::hasStartPoint(OdGePoint2d& point) const {
  return OdGeCurveDefaults::hasPointAt(*this, OdGeCurveDefaults::End::kStart, point);
}

bool OdGeCurve2d::hasEndPoint(OdGePoint2d& point) const {
  return OdGeCurveDefaults::hasPointAt(*this, OdGeCurveDefaults::End::kEnd, point);
}

OdGePoint2d OdGeCurve2d::startPoint() const { return OdGeCurveDefaults::startPoint(*this); }

OdGePoint2d OdGeCurve2d::endPoint() const { return OdGeCurveDefaults::endPoint(*this); }

double OdGeCurve2d::paramOf(const OdGePoint2d& point, const OdGeTol& tol) const {
  // Point and curve both lie in z = 0, so the 3D nearest-point search minimises the 2D distance.
  return OdGeCurve2dAs3d(*this).paramOf(odGeLift(point), tol);
}

OdGePoint2d OdGeCurve2d::closestPointTo(const OdGePoint2d& point, const OdGeTol& tol) const {
  // Goes through the virtual paramOf, so a curve that overrides only that also changes
  // closestPointTo and distanceTo.
  return evalPoint(paramOf(point, tol));
}

double OdGeCurve2d::distanceTo(const OdGePoint2d& point, const OdGeTol& tol) const {
  return closestPointTo(point, tol).distanceTo(point);
}

bool OdGeCurve2d::isOn(const OdGePoint2d& point, const OdGeTol& tol) const {
  double t;
  return isOn(point, t, tol);
}

bool OdGeCurve2d::isOn(const OdGePoint2d& point, double& param, const OdGeTol& tol) const {
  return OdGeCurveDefaults::isOn(*this, point, param, tol);
}

double OdGeCurve2d::length(double fromParam, double toParam, double tol) const {
  return OdGeCurve2dAs3d(*this).length(fromParam, toParam, tol);
}

double OdGeCurve2d::length() const { return OdGeCurveDefaults::length(*this); }

double OdGeCurve2d::paramAtLength(double datumParam, double len, bool posParamDir, double tol) const {
  return OdGeCurve2dAs3d(*this).paramAtLength(datumParam, len, posParamDir, tol);
}

bool OdGeCurve2d::isClosed(const OdGeTol& tol) const {
  return OdGeCurveDefaults::isClosed(*this, tol);
}

bool OdGeCurve2d::isPeriodic(double& period) const {
  period = 0.0;
  return false;
}

bool OdGeCurve2d::area(double startParam, double endParam, double& value, const OdGeTol& tol) const {
  // The lifted points share one plane, so the flatness test that can refuse a 3D curve has nothing
  // to refuse here.
  return OdGeCurve2dAs3d(*this).area(startParam, endParam, value, tol);
}

void OdGeCurve2d::getSamplePoints(double fromParam, double toParam, double approxEps,
                                  OdGePoint2dArray& pointArray, OdGeDoubleArray* paramArray) const {
  OdGeCurveDefaults::getSamplePoints(*this, fromParam, toParam, approxEps, pointArray, paramArray);
}

void OdGeCurve2d::appendSamplePoints(double fromParam, double toParam, double approxEps,
                                     OdGePoint2dArray& pointArray, OdGeDoubleArray* paramArray) const {
  OdGePoint3dArray pts;
  // Parameters are appended straight to the caller's array, while the points take a detour through
  // pts; both grow by the same count.
  OdGeCurve2dAs3d(*this).appendSamplePoints(fromParam, toParam, approxEps, pts, paramArray);
  pointArray.reserve(pointArray.size() + pts.size());
  for (const OdGePoint3d& p : pts)
    pointArray.push_back(p.convert2d());
}

void OdGeCurve2d::getSamplePoints(int numSample, OdGePoint2dArray& pointArray) const {
  OdGePoint3dArray pts;
  OdGeCurve2dAs3d(*this).getSamplePoints(numSample, pts);
  pointArray.clear();
  for (const OdGePoint3d& p : pts)
    pointArray.push_back(p.convert2d());
}

void OdGeCurve2d::breakParams(double fromParam, double toParam, std::vector<double>& breaks) const {
  OdGeCurveDefaults::breakParams(fromParam, toParam, breaks);
}
