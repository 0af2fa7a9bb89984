/*
 * Holds a spline as one NURBS curve with a few flags, and answers drawing, curve queries and edits
 * from it. Fit points, control points and converted curves all end up in the record's m_curve; a
 * refused file definition leaves that curve empty, which the queries that evaluate it test for
 * first. Planarity and normal are a cache, so members that change the shape call
 * invalidatePlanarity. Area and point-to-parameter queries go to a registered extension if there
 * is one. Exploding finds the sharp corners and passes them to splitAtParameters, which builds the
 * new entities.
 */
#include "db/entities/curves/OdDbSpline.h"
#include <algorithm>
#include <cmath>
#include "db/core/object/OdDbClassMacros.h"
#include "gi/OdGiCommonDraw.h"
#include "gi/OdGiOmissionReport.h"
#include "platform/ge/OdGe.h"
#include "platform/ge/OdGeCircArc3d.h"
#include "platform/ge/OdGeEllipArc3d.h"
#include "platform/ge/OdGeExtents3d.h"
#include "platform/ge/OdGeLineSeg3d.h"
#include "platform/ge/OdGePlanarity.h"
#include "platform/ge/OdGePlane.h"
#include "platform/kernel/OdError.h"
#include "platform/kernel/OdRxClass.h"
#include "platform/kernel/OdRxMembers.h"

ODDB_DEFINE_DRAWING_CLASS(OdDbSpline, OdDbCurve, OdDbSplineImpl, u"AcDbSpline")

namespace {
// Fit points beyond these are taken for garbage: the interpolation would not survive them.
bool fitPointsUsable(const OdGePoint3dArray& points) {
  // Two limits apply: distance from the origin and the gap between neighbours. Points at 0 and
  // 1e17 on the X axis both pass the first, but their gap exceeds 1e16 and the list is refused. An
  // empty list passes, so the curve itself has to judge the count.
  for (int i = 0; i < int(points.size()); ++i) {
    if ((points[i] - OdGePoint3d::kOrigin).length() > 1e31) return false;
    if (i > 0 && points[i].distanceTo(points[i - 1]) > 1e16) return false;
  }
  return true;
}
}  // namespace

// ---- the record ----

OdDbSplineImpl::OdDbSplineImpl() {
  // A new spline is the straight piece from (0,0,0) to (1,0,0) with both tangents along X, so its
  // curve is there to evaluate before anything is set.
  OdGePoint3dArray points;
  points.append(OdGePoint3d(0.0, 0.0, 0.0));
  points.append(OdGePoint3d(1.0, 0.0, 0.0));
  m_curve.setFitData(points, OdGeVector3d::kXAxis, OdGeVector3d::kXAxis, OdGeTol(1e-10));
}

// Two bits encode four states: kLinear alone means not yet known, kPlanar alone planar, both
// together linear, and neither non-planar. Work is done just for the first state, so repeated
// calls are cheap. Testing kLinear alone elsewhere would mistake "unknown" for "linear".
void OdDbSplineImpl::updatePlanarity() {
  if ((m_cacheFlags & (kPlanar | kLinear)) != kLinear) return;
  OdGePoint3dArray points;
  if (m_curve.hasFitData()) {
    points = m_curve.fitPoints();
    OdGeVector3d startTangent, endTangent;
    m_curve.getFitTangents(startTangent, endTangent);
    // A tangent can pull the curve out of the plane of its fit points, so the tip of each non-zero
    // tangent is tested as a further point: points in z = 0 with a start tangent of (0,0,1) are
    // not planar. The end tangent must be added first, while points.last() is still the last fit
    // point.
    if (!endTangent.isZeroLength() && !points.isEmpty()) points.append(points.last() + endTangent);
    if (!startTangent.isZeroLength() && !points.isEmpty())
      points.append(points.first() + startTangent);
  } else {
    // With positive weights a NURBS curve stays inside the convex hull of its control points, so
    // if these share a plane the curve does too.
    points = m_curve.controlPoints();
  }
  OdGePlane plane;
  switch (odgeCalculatePlanarity(points, plane)) {
    case OdGe::kPlanar:
      m_cacheFlags = OdUInt8((m_cacheFlags | kPlanar) & ~kLinear);
      m_normal = plane.normal();
      // Clockwise outlines in the XY plane still face up.
      if (m_normal.isEqualTo(-OdGeVector3d::kZAxis)) m_normal = OdGeVector3d::kZAxis;
      break;
    // m_normal keeps its old value here and in the default case, so it has a meaning only while
    // kPlanar is set without kLinear.
    case OdGe::kNonPlanar:
      m_cacheFlags = OdUInt8(m_cacheFlags & ~(kPlanar | kLinear));
      break;
    // Both bits are set, so such a curve also passes a test for planar. Code that needs a definite
    // normal has to ask about linear first, as planeOf does.
    default:
      m_cacheFlags = OdUInt8(m_cacheFlags | kPlanar | kLinear);
      break;
  }
}

// Compares the first and last fit points if there are any, otherwise the control points, against a
// fixed 1e-6 and not the spline's own tolerance. It throws when there is neither, so callers must
// rule out an empty curve.
bool OdDbSplineImpl::endsCoincide() const {
  if (m_curve.hasFitData()) {
    const OdGePoint3dArray& fit = m_curve.fitPoints();
    return fit.first().distanceTo(fit.last()) < 1e-6;
  }
  if (m_curve.numControlPoints() == 0) throw OdError(eDegenerateGeometry);
  const OdGePoint3dArray& ctrl = m_curve.controlPoints();
  return ctrl.first().distanceTo(ctrl.last()) < 1e-6;
}

// Takes a definition as read from a file. Two or more fit points win over the control points,
// which are then ignored. A result of false means the definition was refused and the curve is now
// empty; an OdError raised on the way is turned into the same result.
bool OdDbSplineImpl::setFromFileData(int degree, const OdGeKnotVector& knots,
                                     const OdGePoint3dArray& controlPoints,
                                     const OdGeDoubleArray& weights, bool periodic,
                                     const OdGePoint3dArray& fitPoints,
                                     const OdGeVector3d& startTangent,
                                     const OdGeVector3d& endTangent, double fitTolerance) {
  // Done before anything can fail, so the refused paths drop the old plane as well.
  invalidatePlanarity();
  try {
    if (fitPoints.size() >= 2) {
      // A degree below 1 is treated as cubic. Tangents are passed on for the cubic case alone; the
      // form for other degrees has no place for them.
      if (degree == 3 || degree < 1) {
        m_curve.setFitData(fitPoints, startTangent, endTangent, OdGeTol(fitTolerance));
      } else {
        m_curve.setFitData(degree, fitPoints, OdGeTol(fitTolerance));
      }
      return true;
    }
    // Counts and values are checked before the curve takes them: a spline whose knots do not
    // fit its degree and control points is never evaluated.
    if (OdGeNurbCurve3d::checkDefinition(degree, knots, controlPoints, weights, periodic) != eOk) {
      // Clears the previous shape too, so a refused definition cannot show up as the old curve.
      // drawInWorldImpl recognises the empty curve and reports it.
      m_curve = OdGeNurbCurve3d();
      return false;
    }
    m_curve.set(degree, knots, controlPoints, weights, periodic);
    return true;
  } catch (const OdError&) {
    // The exception may have come halfway through a change, so the curve is replaced and not
    // trusted to be whole.
    m_curve = OdGeNurbCurve3d();
    return false;
  }
}

// ---- accessors ----

void OdDbSpline::getNurbsDefinition(int& degree, bool& rational, bool& closed, bool& periodic,
                                    OdGePoint3dArray& controlPoints, OdGeDoubleArray& knots,
                                    OdGeDoubleArray& weights, double& controlPointTolerance) const {
  assertReadEnabled();
  const OdDbSplineImpl* impl = splineImpl();
  const OdGeNurbCurve3d& curve = impl->m_curve;
  degree = curve.degree();
  rational = curve.isRational();
  controlPoints = curve.controlPoints();
  // Knots are appended one at a time, so whatever the caller's array held must go first. The other
  // arrays are assigned whole.
  knots.clear();
  for (int i = 0; i < curve.numKnots(); ++i) knots.append(curve.knotAt(i));
  weights = curve.weights();
  controlPointTolerance = impl->m_controlPointTolerance;
  // Closed is judged on the control points with the spline's own tolerance, periodic by
  // endsCoincide with 1e-6. Without fit data, ends 0.001 apart under a tolerance of 0.01 report
  // closed but not periodic.
  closed = !controlPoints.isEmpty() &&
           controlPoints.first().distanceTo(controlPoints.last()) < impl->m_controlPointTolerance;
  // The emptiness test has to stand first, because endsCoincide throws on a curve with no points.
  periodic = !controlPoints.isEmpty() && impl->endsCoincide();
}

// Replaces the shape with a control-point definition. The definition is checked before write
// access is asked for, so a refused one leaves the spline unchanged.
OdResult OdDbSpline::setNurbsDefinition(int degree, bool rational, bool closed, bool periodic,
                                        const OdGePoint3dArray& controlPoints,
                                        const OdGeKnotVector& knots, const OdGeDoubleArray& weights,
                                        double controlPointTolerance) {
  // An empty weight array stands for a non-rational curve; weights passed along with rational ==
  // false are ignored.
  const OdGeDoubleArray usedWeights = rational ? weights : OdGeDoubleArray();
  if (OdGeNurbCurve3d::checkDefinition(degree, knots, controlPoints, usedWeights, periodic) != eOk)
    return eGeneralModelingFailure;
  assertWriteEnabled();
  OdDbSplineImpl* impl = splineImpl();
  impl->m_curve.set(degree, knots, controlPoints, usedWeights, periodic);
  impl->m_controlPointTolerance = controlPointTolerance;
  // The method flag and the knot setting must change together with the curve, as they record that
  // it is now defined by control points. setFitData sets them the other way.
  impl->m_splineFlags &= ~OdUInt32(OdDbSplineImpl::kFitMethod);
  impl->m_knotParam = OdDbSplineImpl::kControlDataParam;
  impl->invalidatePlanarity();
  // Closing works on the new curve, so it has to follow set().
  if (closed) impl->m_curve.makeClosed();
  return eOk;
}

// Replaces the shape with one through fit points. The end tangents count for degree 3 and are
// ignored for other degrees. Unlike setFromFileData, it does not read a degree below 1 as cubic.
OdResult OdDbSpline::setFitData(const OdGePoint3dArray& fitPoints, int degree, double fitTolerance,
                                const OdGeVector3d& startTangent, const OdGeVector3d& endTangent) {
  // Checked before write access, so unusable points leave the spline unchanged.
  if (!fitPointsUsable(fitPoints)) return eGeneralModelingFailure;
  assertWriteEnabled();
  OdDbSplineImpl* impl = splineImpl();
  impl->invalidatePlanarity();
  try {
    if (degree == 3)
      impl->m_curve.setFitData(fitPoints, startTangent, endTangent, OdGeTol(fitTolerance));
    else
      impl->m_curve.setFitData(degree, fitPoints, OdGeTol(fitTolerance));
  } catch (const OdError& error) {
    return error.code();
  }
  // Reached when the curve has accepted the points; after an error the method flag and knot
  // setting keep their former values.
  impl->m_splineFlags |= OdDbSplineImpl::kFitMethod;
  impl->m_knotParam = 0;
  return eOk;
}

int OdDbSpline::numControlPoints() const {
  assertReadEnabled();
  return splineImpl()->m_curve.numControlPoints();
}
int OdDbSpline::numFitPoints() const {
  assertReadEnabled();
  return splineImpl()->m_curve.numFitPoints();
}
OdGePoint3d OdDbSpline::controlPointAt(int index) const {
  assertReadEnabled();
  const OdGeNurbCurve3d& curve = splineImpl()->m_curve;
  // The point is returned by value, leaving no room for an error code, so a bad index throws. With
  // 4 control points the valid indices are 0 to 3.
  if (index < 0 || index >= curve.numControlPoints()) throw OdError(eInvalidIndex);
  return curve.controlPointAt(index);
}
int OdDbSpline::degree() const {
  assertReadEnabled();
  return splineImpl()->m_curve.degree();
}
bool OdDbSpline::isPlanarFlag() const {
  assertReadEnabled();
  return splineImpl()->isPlanar();
}
bool OdDbSpline::isPlanar() const { return isPlanarFlag(); }
bool OdDbSpline::hasFitData() const {
  assertReadEnabled();
  return splineImpl()->m_curve.hasFitData();
}
// Hands out the record's own curve and not a copy: the reference follows later edits and must not
// outlive the spline. Copy it to keep a snapshot.
const OdGeNurbCurve3d& OdDbSpline::nurbsCurve() const {
  assertReadEnabled();
  return splineImpl()->m_curve;
}

ODRX_NO_CONS_DEFINE_MEMBERS(OdDbSplinePE, OdRxObject)

void odRegisterSplinePE() { OdDbSplinePE::rxInitClass(); }

void odUnregisterSplinePE() { OdDbSplinePE::rxUninitClass(); }

// Finds the extension that may take over area and point-to-parameter work. A null result is normal
// and sends the caller to the built-in calculation.
OdDbSplinePEPtr OdDbSpline::asSplinePE() const {
  // Without a registered class there is no descriptor to look up, so this test must come before
  // getX.
  if (!OdDbSplinePE::desc()) return OdDbSplinePEPtr();
  OdRxObjectPtr extension = isA()->getX(OdDbSplinePE::desc());
  return OdDbSplinePEPtr(static_cast<OdDbSplinePE*>(extension.get()));
}

// ---- drawing and geometry ----

bool OdDbSpline::drawInWorldImpl(OdGiWorldDraw* worldDraw) const {
  const OdDbSplineImpl* impl = splineImpl();
  if (impl->m_curve.isEmpty()) {
    // A definition the read refused (knots out of order or not fitting the control points,
    // fit points that all coincide) leaves no curve: the picture must not pass for complete.
    if (isInDatabase() && worldDraw->regenerationKind() != kOdGiForExplode)
      odGiReportNotDrawn(worldDraw->drawContext(), *this);
    // Reported or not, an empty curve counts as finished: no per-view drawing would add anything.
    return true;
  }
  OdGiWorldGeometry& geometry = worldDraw->worldGeometry();
  geometry.drawNurbs(impl->m_curve);
  if (impl->m_splineFlags & OdDbSplineImpl::kShowControlPoints) {
    for (const OdGePoint3d& point : impl->m_curve.controlPoints()) {
      // A polyline between two equal points has no length and stands for a dot at the control
      // point.
      const OdGePoint3d dot[2] = {point, point};
      geometry.drawPolyline(2, dot, nullptr, -1);
    }
  }
  return true;
}

OdResult OdDbSpline::transformByDefault(const OdGeMatrix3d& xform) {
  assertWriteEnabled();
  OdDbSplineImpl* impl = splineImpl();
  // The curve's points and the cached normal must agree, so the cache is dropped right after the
  // change. A rotation by 90 degrees about X, for instance, would otherwise leave a normal along Z
  // for a curve now in the XZ plane.
  impl->m_curve.transformBy(xform);
  impl->invalidatePlanarity();
  transformXdataByMatrix(xform);
  return eOk;
}

// Gives the curve's plane, passing through its first fit or control point. Straight and non-planar
// curves get different error codes, so a caller can tell "many planes" from "none".
OdResult OdDbSpline::planeOf(OdGePlane& plane) const {
  assertReadEnabled();
  OdDbSplineImpl* impl = splineImpl();
  // Has to precede the planar test, which a straight curve also passes although m_normal was not
  // computed for it.
  if (impl->isLinear()) return eDegenerateGeometry;
  if (!impl->isPlanar()) return eNonCoplanarGeometry;
  const OdGeNurbCurve3d& curve = impl->m_curve;
  if (curve.hasFitData())
    plane.set(curve.fitPoints().first(), impl->m_normal);
  else if (curve.numControlPoints() > 0)
    plane.set(curve.controlPointAt(0), impl->m_normal);
  else
    return eDegenerateGeometry;
  return eOk;
}

// ---- curve operations ----

bool OdDbSpline::isClosedCurve() const {
  assertReadEnabled();
  const OdGeNurbCurve3d& curve = splineImpl()->m_curve;
  if (curve.isEmpty()) return false;
  // Judged from the evaluated ends, with the default point tolerance. The closed result of
  // getNurbsDefinition compares control points with the spline's tolerance instead, so the two can
  // differ.
  return curve.evalPoint(curve.startParam()).isEqualTo(curve.evalPoint(curve.endParam()));
}

OdResult OdDbSpline::startParameter(double& param) const {
  assertReadEnabled();
  const OdGeNurbCurve3d& curve = splineImpl()->m_curve;
  // On failure param is left as the caller passed it.
  if (curve.numKnots() == 0 || curve.isEmpty()) return eDegenerateGeometry;
  param = curve.startParam();
  return eOk;
}
OdResult OdDbSpline::endParameter(double& param) const {
  assertReadEnabled();
  const OdGeNurbCurve3d& curve = splineImpl()->m_curve;
  if (curve.numKnots() == 0 || curve.isEmpty()) return eDegenerateGeometry;
  param = curve.endParam();
  return eOk;
}
OdResult OdDbSpline::startPointOf(OdGePoint3d& point) const {
  assertReadEnabled();
  const OdGeNurbCurve3d& curve = splineImpl()->m_curve;
  if (curve.isEmpty()) return eDegenerateGeometry;
  point = curve.evalPoint(curve.startParam());
  return eOk;
}
OdResult OdDbSpline::endPointOf(OdGePoint3d& point) const {
  assertReadEnabled();
  const OdGeNurbCurve3d& curve = splineImpl()->m_curve;
  if (curve.isEmpty()) return eDegenerateGeometry;
  point = curve.evalPoint(curve.endParam());
  return eOk;
}

OdResult OdDbSpline::pointAtParameter(double param, OdGePoint3d& point) const {
  assertReadEnabled();
  const OdGeNurbCurve3d& curve = splineImpl()->m_curve;
  if (curve.isEmpty()) return eDegenerateGeometry;
  // The range runs from the first knot to the last, widened by the default tolerance for rounding.
  // With knots 0,0,0,0,1,1,1,1 a parameter of 1.5 is refused, where distanceAtParameter would
  // clamp it to the end.
  if (param < curve.knotAt(0) - OdGeDefaultTol ||
      param > curve.knotAt(curve.numKnots() - 1) + OdGeDefaultTol)
    return eInvalidInput;
  point = curve.evalPoint(param);
  return eOk;
}

OdResult OdDbSpline::parameterAtPoint(const OdGePoint3d& point, double& param) const {
  assertReadEnabled();
  // The extension's answer is final: if it fails, its error is returned and the built-in search is
  // not tried.
  if (OdDbSplinePEPtr extension = asSplinePE(); !extension.isNull())
    return extension->getParamAtPoint(this, point, param);
  const OdGeNurbCurve3d& curve = splineImpl()->m_curve;
  if (curve.numKnots() == 0 || curve.isEmpty()) return eDegenerateGeometry;
  const double t = curve.paramOf(point);
  if (t < curve.startParam() - OdGeDefaultTol || t > curve.endParam() + OdGeDefaultTol)
    return eInvalidInput;
  // Getting a parameter does not prove that the point is on the curve, so the curve is evaluated
  // there and compared. On the default spline along the X axis, (0.5, 1, 0) can match no point,
  // since they all have y = 0, and is refused.
  if (!curve.evalPoint(t).isEqualTo(point)) return eInvalidInput;
  // Written after all the checks, so a refused point leaves the caller's value alone.
  param = t;
  return eOk;
}

// Measures arc length from the start of the curve to param, by a numeric integration whose
// tolerance follows the size of the curve.
OdResult OdDbSpline::distanceAtParameter(double param, double& dist) const {
  assertReadEnabled();
  const OdGeNurbCurve3d& curve = splineImpl()->m_curve;
  if (curve.isEmpty()) return eDegenerateGeometry;
  // Parameters outside the range are clamped and not refused: on a range of 0 to 1, 1.5 gives the
  // whole length and -1 gives zero.
  param = std::min(std::max(param, curve.startParam()), curve.endParam());
  double polygon = 0.0;
  const OdGePoint3dArray& ctrl = curve.controlPoints();
  // The length of the control polygon is a cheap measure of the curve's size, needed before the
  // real length is known.
  for (int i = 1; i < int(ctrl.size()); ++i) polygon += ctrl[i].distanceTo(ctrl[i - 1]);
  // One millionth of the polygon, but at most 0.01: a polygon of 500 gives 0.0005, while one of
  // 1,000,000 would give 1 and is held to 0.01.
  dist = curve.length(curve.startParam(), param, std::min(1e-6 * polygon, 0.01));
  return eOk;
}

OdResult OdDbSpline::parameterAtDistance(double dist, double& param) const {
  assertReadEnabled();
  const OdGeNurbCurve3d& curve = splineImpl()->m_curve;
  if (curve.isEmpty()) return eDegenerateGeometry;
  try {
    // The distance counts from the start of the curve. If the call throws, the assignment does not
    // happen and param keeps its value.
    param = curve.paramAtLength(curve.startParam(), dist, true);
  } catch (const OdError& error) {
    return error.code();
  }
  return eOk;
}

namespace {
// Shared by the first and second derivative. The order must be 1 or more, as it also picks the
// entry of the result.
OdResult derivative(const OdGeNurbCurve3d& curve, double t, int order, OdGeVector3d& deriv) {
  if (curve.isEmpty()) return eDegenerateGeometry;
  if (t < curve.startParam() - OdGeDefaultTol || t > curve.endParam() + OdGeDefaultTol)
    return eInvalidInput;
  OdGeVector3dArray derivatives;
  curve.evalPoint(t, order, derivatives);
  // The list starts with the first derivative at index 0, so order 2 takes entry 1.
  deriv = derivatives[order - 1];
  return eOk;
}
}  // namespace

OdResult OdDbSpline::firstDerivativeAtParameter(double param, OdGeVector3d& deriv) const {
  assertReadEnabled();
  return derivative(splineImpl()->m_curve, param, 1, deriv);
}
OdResult OdDbSpline::secondDerivativeAtParameter(double param, OdGeVector3d& deriv) const {
  assertReadEnabled();
  return derivative(splineImpl()->m_curve, param, 2, deriv);
}

OdResult OdDbSpline::enclosedArea(double& area) const {
  assertReadEnabled();
  if (OdDbSplinePEPtr extension = asSplinePE(); !extension.isNull())
    return extension->getArea(this, area);
  const OdGeNurbCurve3d& curve = splineImpl()->m_curve;
  // Tested before the box is built, since a box around no points has no usable diagonal.
  if (curve.isEmpty()) return eNotApplicable;
  OdGeExtents3d box;
  box.addPoints(curve.controlPoints());
  // The tolerance is a ten-thousandth of the control box's diagonal: a box of 30 by 40 has a
  // diagonal of 50 and gives 0.005. The floor of 1e-10 keeps it above zero when the points
  // coincide.
  const double tolerance = std::max(1e-4 * (box.maxPoint() - box.minPoint()).length(), 1e-10);
  return curve.area(curve.startParam(), curve.endParam(), area, OdGeTol(tolerance))
             ? eOk
             : eNotApplicable;
}

// Cuts a copy of the curve from start to end and appends one new spline per piece to curves, whose
// earlier entries stay. On a range of 0 to 1, the parameters 0.7, 0, 0.3, 0.3, 1 are sorted, the
// ends and the repeat are dropped, and the pieces run 0 to 0.3, 0.3 to 0.7 and 0.7 to 1. The
// source spline is not changed.
OdResult OdDbSpline::splitAtParameters(const OdGeDoubleArray& params,
                                       OdRxObjectPtrArray& curves) const {
  assertReadEnabled();
  const OdGeNurbCurve3d& source = splineImpl()->m_curve;
  if (source.isEmpty()) return eDegenerateGeometry;
  std::vector<double> sorted(params.begin(), params.end());
  std::sort(sorted.begin(), sorted.end());
  // Holds what is still to be cut; after a cut it becomes the part behind it. This is why the
  // parameters must be handled in ascending order.
  OdGeNurbCurve3d working = source;
  const double knotTol = working.knots().tolerance();
  // Taken from the whole curve before the loop, because the start of working moves with the cuts.
  const double lower = working.startParam(), upper = working.endParam();
  auto appendPiece = [&](const OdGeNurbCurve3d& piece) {
    OdDbSplinePtr spline = OdDbSpline::createObject();
    spline->setPropertiesFrom(this);
    // Pieces are defined by control points even when the source has fit data, and are marked
    // neither closed nor periodic, as a cut opens the curve.
    spline->setNurbsDefinition(piece.degree(), piece.isRational(), false, false,
                               piece.controlPoints(), piece.knots(), piece.weights(),
                               splineImpl()->m_controlPointTolerance);
    curves.append(OdRxObjectPtr(spline.get()));
  };
  bool havePrevious = false;
  double previous = 0.0;
  for (const double t : sorted) {
    // A cut at or before the start would yield an empty piece, so it is skipped; a later parameter
    // may still be good.
    if (t <= lower + knotTol) continue;
    // The list is sorted, so once one parameter reaches the end the rest do as well.
    if (t >= upper - knotTol) break;
    // The flag is needed because previous has no meaning before the first cut; 0.0 could be a real
    // parameter.
    if (havePrevious && std::fabs(t - previous) <= OdGeDefaultTol) continue;
    havePrevious = true;
    previous = t;
    std::unique_ptr<OdGeNurbCurve3d> before, after;
    working.getSplitCurves(t, before, after);
    // A split may give just one side. The side that exists then becomes the remainder and no piece
    // is added, so no part of the curve is lost or doubled; with neither side the cutting stops.
    if (!before) {
      if (!after) break;
      working = *after;
    } else if (after) {
      appendPiece(*before);
      working = *after;
    } else {
      working = *before;
    }
  }
  // The remainder is the last piece. If no parameter was usable it is the whole curve, so the
  // caller gets one full copy.
  appendPiece(working);
  return eOk;
}

// Splits the spline at its sharp corners. A knot repeated at least as often as the degree allows a
// kink, but does not prove one, so the control polygon on both sides is compared before the
// parameter is accepted.
OdResult OdDbSpline::explodeDefault(OdRxObjectPtrArray& pieces) const {
  assertReadEnabled();
  const OdGeNurbCurve3d& curve = splineImpl()->m_curve;
  if (curve.isEmpty()) return eNotApplicable;
  const int degree = curve.degree();
  const OdGePoint3dArray& ctrl = curve.controlPoints();
  const OdGeKnotVector& knots = curve.knots();
  OdGeDoubleArray corners;
  int index = 0;
  while (index < knots.length()) {
    const double value = knots[index];
    int multiplicity = 1;
    while (index + multiplicity < knots.length() &&
           std::fabs(knots[index + multiplicity] - value) <= knots.tolerance())
      ++multiplicity;
    // The end knots of a clamped curve are repeated too, yet they are ends and not corners.
    const bool interior = value > curve.startParam() + knots.tolerance() &&
                          value < curve.endParam() - knots.tolerance();
    if (interior && multiplicity >= degree) {
      // Index of the control point that the curve passes through at this knot. For a cubic with 7
      // control points and knots 0,0,0,0,1,1,1,2,2,2,2, the value 1 starts at index 4 with
      // multiplicity 3, so at = 4 - 1 + 3 - 3 = 3, the joint of the two spans.
      int at = index - 1 + multiplicity - degree;
      at = std::min(std::max(at, 0), int(ctrl.size()) - 1);
      // Steps back over control points that coincide with the joint, which would give an incoming
      // leg of no length. If ctrl[2] equals ctrl[3], back ends at 2 and the leg runs from ctrl[1]
      // to ctrl[3].
      int back = at;
      while (back > 0 && ctrl[back - 1].isEqualTo(ctrl[at])) --back;
      if (back > 0 && at + 1 < int(ctrl.size())) {
        const OdGeVector3d in = ctrl[at] - ctrl[back - 1];
        const OdGeVector3d out = ctrl[at + 1] - ctrl[at];
        if (!in.isZeroLength() && !out.isZeroLength() && !in.isParallelTo(out))
          corners.append(value);
      }
    }
    // Jumps over the whole run of equal knots, so one corner is not recorded several times.
    index += multiplicity;
  }
  // Without a corner the result would be a mere copy of this spline, so the call is declined
  // instead.
  if (corners.isEmpty()) return eNotApplicable;
  return splitAtParameters(corners, pieces);
}

OdResult OdDbSpline::reverseDirection() {
  assertWriteEnabled();
  // The points stay where they are and just the direction of travel changes, so the cached plane
  // is kept.
  splineImpl()->m_curve.reverseParam();
  return eOk;
}

OdResult OdDbSpline::toGeCurve(std::unique_ptr<OdGeCurve3d>& curve, double) const {
  assertReadEnabled();
  // The caller receives its own copy, so changing it does not touch the spline. An empty curve is
  // copied as it is, without an error.
  curve = std::make_unique<OdGeNurbCurve3d>(splineImpl()->m_curve);
  return eOk;
}

// Accepts arcs, elliptical arcs, line segments and NURBS curves, the first three converted to
// NURBS form. The type is checked before each static_cast, and an unsupported one returns before
// write access is asked for, leaving the spline as it was.
OdResult OdDbSpline::setFromGeCurve(const OdGeCurve3d& curve, const OdGeVector3d*, double) {
  OdGeNurbCurve3d converted;
  switch (curve.type()) {
    case OdGe::kCircArc3d:
      converted = OdGeNurbCurve3d(static_cast<const OdGeCircArc3d&>(curve));
      break;
    case OdGe::kEllipArc3d:
      converted = OdGeNurbCurve3d(static_cast<const OdGeEllipArc3d&>(curve));
      break;
    case OdGe::kLineSeg3d:
      converted = OdGeNurbCurve3d(static_cast<const OdGeLineSeg3d&>(curve));
      break;
    case OdGe::kNurbCurve3d:
      converted = static_cast<const OdGeNurbCurve3d&>(curve);
      break;
    default:
      return eNotImplementedYet;
  }
  assertWriteEnabled();
  splineImpl()->m_curve = converted;
  // The cached plane belongs to the former curve and has to go with it.
  splineImpl()->invalidatePlanarity();
  return eOk;
}
