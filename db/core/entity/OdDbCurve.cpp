// The defaults of the curve operations: composed queries, the operations forwarded to an
// attached OdDbCurvePE, and the protocol extension's registration.
#include "db/core/entity/OdDbEntity.h"
#include "platform/ge/OdGeCurve3d.h"
#include "platform/kernel/OdRxClass.h"

ODRX_NO_CONS_DEFINE_MEMBERS(OdDbCurvePE, OdRxObject)

namespace {
// Runs `call` on the attached extension; 3 "Not implemented yet" without one.
template <typename Call>
OdResult forward(const OdDbCurve* curve, Call&& call) {
  // The smart pointer holds a reference to the extension until `call` has returned. Because `call`
  // runs before this function ends, the lambdas below can capture their arguments by reference.
  OdDbCurvePEPtr extension = curve->curveExtension();
  if (extension.isNull()) return eNotImplementedYet;
  return call(*extension);
}
}  // namespace

OdDbCurvePEPtr OdDbCurve::curveExtension() const {
  // Until the extension class is registered there is no descriptor to query by; the null answer
  // then turns every forwarded operation into eNotImplementedYet.
  if (!OdDbCurvePE::desc()) return OdDbCurvePEPtr();
  return OdDbCurvePE::cast(queryX(OdDbCurvePE::desc()));
}

// The base succeeds here, so a class whose parameter range does not begin at 0 must replace this;
// callers get no error that would reveal the omission.
OdResult OdDbCurve::startParameter(double& param) const {
  param = 0.0;
  return eOk;
}
// This default and the similar ones below leave their output argument untouched, so a caller must
// test the result before reading the output.
OdResult OdDbCurve::endParameter(double&) const { return eNotImplementedYet; }
OdResult OdDbCurve::startPointOf(OdGePoint3d&) const { return eNotImplementedYet; }
OdResult OdDbCurve::endPointOf(OdGePoint3d&) const { return eNotImplementedYet; }
OdResult OdDbCurve::pointAtParameter(double, OdGePoint3d&) const { return eNotImplementedYet; }
OdResult OdDbCurve::parameterAtPoint(const OdGePoint3d&, double&) const {
  return eNotImplementedYet;
}
OdResult OdDbCurve::distanceAtParameter(double, double&) const { return eNotImplementedYet; }
OdResult OdDbCurve::parameterAtDistance(double, double&) const { return eNotImplementedYet; }
OdResult OdDbCurve::firstDerivativeAtParameter(double, OdGeVector3d&) const {
  return eNotImplementedYet;
}
OdResult OdDbCurve::secondDerivativeAtParameter(double, OdGeVector3d&) const {
  return eNotImplementedYet;
}

// `dist` first carries the parameter and then the distance; distanceAtParameter takes the
// parameter by value, so writing to the same variable is fine. On a circle of radius 2 with its
// angle as parameter, a quarter turn gives 1.571 first and 3.142 at the end. After a failure
// `dist` may hold the parameter, so it must not be read as a distance.
OdResult OdDbCurve::distanceAtPoint(const OdGePoint3d& point, double& dist) const {
  const OdResult found = parameterAtPoint(point, dist);
  if (found != eOk) return found;
  return distanceAtParameter(dist, dist);
}

// The parameter stays in a local, so `point` is not touched when the distance has no parameter.
OdResult OdDbCurve::pointAtDistance(double dist, OdGePoint3d& point) const {
  double param = 0.0;
  const OdResult found = parameterAtDistance(dist, param);
  if (found != eOk) return found;
  return pointAtParameter(param, point);
}

// Both steps are virtual calls: a class that supplies parameterAtPoint and
// firstDerivativeAtParameter gets this query without replacing it. How far off the curve the point
// may lie is decided by the class's parameterAtPoint.
OdResult OdDbCurve::firstDerivativeAtPoint(const OdGePoint3d& point, OdGeVector3d& deriv) const {
  double param = 0.0;
  const OdResult found = parameterAtPoint(point, param);
  if (found != eOk) return found;
  return firstDerivativeAtParameter(param, deriv);
}

OdResult OdDbCurve::secondDerivativeAtPoint(const OdGePoint3d& point, OdGeVector3d& deriv) const {
  double param = 0.0;
  const OdResult found = parameterAtPoint(point, param);
  if (found != eOk) return found;
  return secondDerivativeAtParameter(param, deriv);
}

OdResult OdDbCurve::closestPointAlongDirection(const OdGePoint3d& given,
                                               const OdGeVector3d& direction, OdGePoint3d& closest,
                                               bool extend) const {
  return forward(this, [&](OdDbCurvePE& pe) {
    return pe.closestPointAlongDirection(this, given, direction, closest, extend);
  });
}
// Forwarded to its own extension method, not derived from closestPointAlongDirection, so an
// extension has to answer both.
OdResult OdDbCurve::closestPointTo(const OdGePoint3d& given, OdGePoint3d& closest,
                                   bool extend) const {
  return forward(this,
                 [&](OdDbCurvePE& pe) { return pe.closestPointTo(this, given, closest, extend); });
}
OdResult OdDbCurve::toSplineEntity(OdSmartPtr<OdDbSpline>& spline) const {
  return forward(this, [&](OdDbCurvePE& pe) { return pe.toSplineEntity(this, spline); });
}
// `forward` takes the curve as const, but the lambda passes the non-const `this`, which lets the
// extension change the curve. No write check is made here before the call.
OdResult OdDbCurve::extendToPoint(bool extendStart, const OdGePoint3d& point) {
  return forward(this, [&](OdDbCurvePE& pe) { return pe.extendToPoint(this, extendStart, point); });
}
OdResult OdDbCurve::extendToParameter(double param) {
  return forward(this, [&](OdDbCurvePE& pe) { return pe.extendToParameter(this, param); });
}
// Unlike the other defaults this one reports success, so an area of 0 does not prove that the
// class computed it.
OdResult OdDbCurve::enclosedArea(double& area) const {
  assertReadEnabled();
  area = 0.0;
  return eOk;
}
OdResult OdDbCurve::orthoProjectedCurve(const OdGePlane& plane, OdDbCurvePtr& projected) const {
  return forward(this,
                 [&](OdDbCurvePE& pe) { return pe.orthoProjectedCurve(this, plane, projected); });
}
OdResult OdDbCurve::projectedCurveAlong(const OdGePlane& plane, const OdGeVector3d& direction,
                                        OdDbCurvePtr& projected) const {
  return forward(this, [&](OdDbCurvePE& pe) {
    return pe.projectedCurveAlong(this, plane, direction, projected);
  });
}
// The distance goes on with its sign unchanged, and `curves` is neither cleared nor filled here.
OdResult OdDbCurve::offsetCurvesBy(double distance, OdRxObjectPtrArray& curves) const {
  return forward(this, [&](OdDbCurvePE& pe) { return pe.offsetCurvesBy(this, distance, curves); });
}
OdResult OdDbCurve::offsetCurvesInPlane(const OdGeVector3d& planeNormal, double distance,
                                        OdRxObjectPtrArray& curves) const {
  return forward(this, [&](OdDbCurvePE& pe) {
    return pe.offsetCurvesInPlane(this, planeNormal, distance, curves);
  });
}
// Points are passed on in the order given, with no sorting and no test for duplicates or an empty
// array.
OdResult OdDbCurve::splitAtPoints(const OdGePoint3dArray& points,
                                  OdRxObjectPtrArray& curves) const {
  return forward(this, [&](OdDbCurvePE& pe) { return pe.splitAtPoints(this, points, curves); });
}
OdResult OdDbCurve::splitAtParameters(const OdGeDoubleArray& params,
                                      OdRxObjectPtrArray& curves) const {
  return forward(this, [&](OdDbCurvePE& pe) { return pe.splitAtParameters(this, params, curves); });
}
OdResult OdDbCurve::reverseDirection() { return eNotImplementedYet; }
OdResult OdDbCurve::toGeCurve(std::unique_ptr<OdGeCurve3d>&, double) const {
  return eNotImplementedYet;
}
OdResult OdDbCurve::setFromGeCurve(const OdGeCurve3d&, const OdGeVector3d*, double) {
  return eNotImplementedYet;
}
// The vertex is never looked at, so null is accepted here as well.
int OdDbCurve::finalCurveHook(const OdDbEntity*) const { return 0; }
