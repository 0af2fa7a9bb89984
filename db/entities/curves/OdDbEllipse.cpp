/*
 * Answers the geometric queries and edits of an elliptical arc by working on the library arc
 * `m_arc`, whose parameters are eccentric angles. Public angles are converted to and from those
 * parameters with the radius ratio. The major vector, normal and ratio are also kept beside the
 * arc, so a change of its shape or direction must go through setArc or be followed by syncFromArc,
 * or the two sets disagree. Moving the centre needs neither, as it is held in the arc alone. The
 * parameter setters and setArc place the end above the start, which the range tests and lengths
 * rely on.
 */
#include "db/entities/curves/OdDbEllipse.h"
#include <cmath>
#include "db/core/object/OdDbClassMacros.h"
#include "db/entities/curves/OdDbCircle.h"
#include "db/entities/curves/OdDbLine.h"
#include "gi/OdGiCommonDraw.h"
#include "platform/ge/OdGe.h"
#include "platform/ge/OdGePlane.h"
#include "platform/kernel/OdError.h"

ODDB_DEFINE_DRAWING_CLASS(OdDbEllipse, OdDbCurve, OdDbEllipseImpl, u"AcDbEllipse")

namespace {
// atan2 of the converted point, moved to the turn nearest to `near`.
double sameTurn(double value, double near) {
  // atan2 answers within -pi..pi, so whole turns are added to follow the argument. For a value of
  // -1.571 near 4.712 the difference is 6.283, floor(1 + 0.5) is 1, and the result is 4.712.
  const double difference = near - value;
  if (std::fabs(difference) < M_PI) return value;
  return value + std::floor(difference / Oda2PI + 0.5) * Oda2PI;
}

// A parameter moved by whole turns into the turn that begins at `start`.
double intoTurnFrom(double start, double t) {
  // The slack of 1e-7 keeps a parameter that misses the start by rounding from jumping a whole
  // turn.
  if (t < start - 1e-7) {
    // fmod strips surplus turns but may stop one turn short, which the next line mends. With start
    // 0 and t = -7.854 this gives -1.571, then 4.712.
    t = start - std::fmod(start - t, Oda2PI);
    if (t < start - 1e-7) t += Oda2PI;
  } else if (t > start + Oda2PI + 1e-7) {
    // The same from above: with start 0 and t = 15.708 this gives 9.425, and the last subtraction
    // brings it to 3.142.
    t = std::fmod(t - start - Oda2PI, Oda2PI) + start + Oda2PI;
    if (t > start + Oda2PI + 1e-7) t -= Oda2PI;
  }
  return t;
}

// The end of an arc that runs anticlockwise from `start`: within one turn above it. fmod keeps
// the sweep exact whatever the size of the parameters.
double endAfterStart(double start, double end) {
  // An end equal to the start is returned unchanged, giving an empty sweep and not a full turn.
  if (!(end < start)) return end;
  // The inner fmod is zero or negative here, so adding a turn lifts the end above the start. Start
  // 5 and end 1 give -4 + 6.283 = 2.283, hence an end of 7.283.
  return start + (std::fmod(end - start, Oda2PI) + Oda2PI);
}

// Values near 0 and one full turn are returned exactly, so a full ellipse keeps a sweep of exactly
// one turn and isClosedCurve recognises it.
double convertAngle(double t, double y, double x) {
  if (std::fabs(t) <= OdGeDefaultTol) return 0.0;
  if (std::fabs(t - Oda2PI) <= OdGeDefaultTol) return Oda2PI;
  return sameTurn(std::atan2(y, x), t);
}
}  // namespace

// The point at a parameter has coordinates (cos, ratio * sin) in units of the major radius, and
// atan2 gives its polar angle. For ratio 0.5 the parameter 0.7854 gives the angle 0.4636.
double odEllipseAngleFromParam(double param, double ratio) {
  return convertAngle(param, ratio * std::sin(param), std::cos(param));
}

// The inverse scales the cosine instead: angle 0.4636 with ratio 0.5 gives atan2(0.4472, 0.4472) =
// 0.7854.
double odEllipseParamFromAngle(double angle, double ratio) {
  return convertAngle(angle, std::sin(angle), ratio * std::cos(angle));
}

void OdDbEllipseImpl::setArc(const OdGePoint3d& center, const OdGeVector3d& normal,
                             const OdGeVector3d& majorAxisVector, double ratio, double startParam,
                             double endParam) {
  // The length is a divisor, so callers must rule out a zero major axis first, as setDefinition
  // and setFromFile do.
  const double length = majorAxisVector.length();
  const OdGeVector3d major = majorAxisVector / length;
  m_arc.set(center, major, normal.crossProduct(major), length, length * ratio, startParam,
            endAfterStart(startParam, endParam));
  m_majorVector = majorAxisVector;
  m_normal = normal;
  m_ratio = ratio;
}

void OdDbEllipseImpl::syncFromArc() {
  m_majorVector = m_arc.majorAxis() * m_arc.majorRadius();
  m_normal = m_arc.normal();
  // A zero major radius yields ratio 0 and avoids the division.
  m_ratio = m_arc.majorRadius() != 0.0 ? m_arc.minorRadius() / m_arc.majorRadius() : 0.0;
}

// ---- accessors ----

OdGePoint3d OdDbEllipse::centerPoint() const {
  assertReadEnabled();
  return ellipseImpl()->m_arc.center();
}
void OdDbEllipse::setCenterPoint(const OdGePoint3d& center) {
  assertWriteEnabled();
  ellipseImpl()->m_arc.setCenter(center);
}
OdGeVector3d OdDbEllipse::normalVector() const {
  assertReadEnabled();
  return ellipseImpl()->m_normal;
}
OdGeVector3d OdDbEllipse::majorAxisVector() const {
  assertReadEnabled();
  return ellipseImpl()->m_majorVector;
}
OdGeVector3d OdDbEllipse::minorAxisVector() const {
  assertReadEnabled();
  return ellipseImpl()->m_arc.minorAxis() * ellipseImpl()->m_arc.minorRadius();
}
double OdDbEllipse::radiusRatioValue() const {
  assertReadEnabled();
  return ellipseImpl()->ratio();
}
double OdDbEllipse::startAngleValue() const {
  assertReadEnabled();
  const OdDbEllipseImpl* impl = ellipseImpl();
  // Made non-negative but not reduced below one turn, so a start beyond 2 pi stays there.
  double angle = odEllipseAngleFromParam(impl->m_arc.startAng(), impl->ratio());
  while (angle < 0.0) angle += Oda2PI;
  return angle;
}
double OdDbEllipse::endAngleValue() const {
  assertReadEnabled();
  const OdDbEllipseImpl* impl = ellipseImpl();
  const double start = startAngleValue();
  // Raised to at least the start angle, so the pair describes the sweep. Parameters -pi/2 and pi/2
  // give 3 pi/2 and 5 pi/2.
  double angle = odEllipseAngleFromParam(impl->m_arc.endAng(), impl->ratio());
  while (angle < start) angle += Oda2PI;
  return angle;
}

void OdDbEllipse::setStartParamValue(double t) {
  const OdGeEllipArc3d& arc = ellipseImpl()->m_arc;
  const double start = arc.startAng(), end = arc.endAng();
  // A start equal to the end would leave no sweep, so the request is ignored.
  if (std::fabs(t - end) <= 1e-7) return;
  t = intoTurnFrom(start, t);
  // A start at or past the end belongs to the turn before. On an arc from 0 to pi, a new start of
  // 3 pi/2 becomes -pi/2 and the sweep is 3 pi/2.
  if (t >= end - 1e-7) t -= Oda2PI;
  assertWriteEnabled();
  ellipseImpl()->m_arc.setAngles(t, end);
}

void OdDbEllipse::setEndParamValue(double t) {
  const OdGeEllipArc3d& arc = ellipseImpl()->m_arc;
  const double start = arc.startAng();
  if (std::fabs(t - start) <= 1e-7) return;
  t = intoTurnFrom(start, t);
  // The end must lie above the start: with start pi, a new end of pi/2 becomes 5 pi/2.
  if (start >= t - 1e-7) t += Oda2PI;
  assertWriteEnabled();
  ellipseImpl()->m_arc.setAngles(start, t);
}

void OdDbEllipse::getDefinition(OdGePoint3d& center, OdGeVector3d& unitNormal,
                                OdGeVector3d& majorAxis, double& ratio, double& startAngle,
                                double& endAngle) const {
  center = centerPoint();
  unitNormal = normalVector();
  majorAxis = majorAxisVector();
  ratio = radiusRatioValue();
  startAngle = startAngleValue();
  endAngle = endAngleValue();
}

void OdDbEllipse::setDefinition(const OdGePoint3d& center, const OdGeVector3d& unitNormal,
                                const OdGeVector3d& majorAxis, double ratio, double startAngle,
                                double endAngle) {
  // The negated comparisons here and below also reject NaN. The slack above 1 admits ratios that
  // are 1 up to rounding.
  if (!(ratio >= 1e-6 && ratio <= 1.0000000001)) throw OdError(eInvalidInput);
  if (!(unitNormal.lengthSqrd() >= 1e-12) || !(majorAxis.lengthSqrd() >= 1e-12))
    throw OdError(eInvalidInput);
  if (!unitNormal.isPerpendicularTo(majorAxis, OdGeTol(1e-6))) throw OdError(eInvalidInput);
  assertWriteEnabled();
  if (std::fabs(endAngle - startAngle) < 1e-7) {
    startAngle = 0.0;
    endAngle = Oda2PI;
  }
  // Only the normal is reduced to unit length; the major axis keeps its length, which is the major
  // radius.
  const OdGeVector3d normal = unitNormal.normal();
  ellipseImpl()->setArc(center, normal, majorAxis, ratio,
                        odEllipseParamFromAngle(startAngle, ratio),
                        odEllipseParamFromAngle(endAngle, ratio));
}

OdDbEntityPtr odEllipseOrLineForCircle(const OdDbEntity* source, const OdGePoint3d& center,
                                       const OdGeVector3d& normal, const OdGeVector3d& majorAxis,
                                       double startAngle, double endAngle,
                                       const OdGePoint3d& lineStart, const OdGePoint3d& lineEnd) {
  OdDbEllipsePtr ellipse = OdDbEllipse::createObject();
  odCopyEntityCommonData(source, ellipse.get());
  try {
    // Ratio 1 makes angles and parameters coincide, so the circle's angles carry over. A
    // degenerate circle is refused with OdError, and the caller gets the line instead.
    ellipse->setDefinition(center, normal, majorAxis.normal() * majorAxis.length(), 1.0, startAngle,
                           endAngle);
    return ellipse;
  } catch (const OdError&) {
    OdDbLinePtr line = OdDbLine::createObject();
    odCopyEntityCommonData(source, line.get());
    line->setStartPointValue(lineStart);
    line->setEndPointValue(lineEnd);
    return line;
  }
}

// ---- drawing and geometry ----

bool OdDbEllipse::drawInWorldImpl(OdGiWorldDraw* worldDraw) const {
  worldDraw->worldGeometry().drawEllipArc(ellipseImpl()->m_arc, nullptr, kOdGiArcSimple);
  return true;
}

OdResult OdDbEllipse::transformByDefault(const OdGeMatrix3d& xform) {
  assertWriteEnabled();
  OdGeEllipArc3d& arc = ellipseImpl()->m_arc;
  const OdGeVector3d major = xform * (arc.majorAxis() * arc.majorRadius());
  const OdGeVector3d minor = xform * (arc.minorAxis() * arc.minorRadius());
  // Refused only when both half axes collapse, and tested before the arc is touched. If one axis
  // survives, the transformation goes ahead.
  if (major.isZeroLength() && minor.isZeroLength()) throw OdError(eInvalidInput);
  arc.transformBy(xform);
  ellipseImpl()->syncFromArc();
  transformXdataByMatrix(xform);
  return eOk;
}

OdResult OdDbEllipse::planeOf(OdGePlane& plane) const {
  assertReadEnabled();
  plane.set(ellipseImpl()->m_arc.center(), ellipseImpl()->m_arc.normal());
  return eOk;
}

// ---- curve operations ----

bool OdDbEllipse::isClosedCurve() const {
  assertReadEnabled();
  const OdGeEllipArc3d& arc = ellipseImpl()->m_arc;
  return std::fabs(arc.endAng() - arc.startAng() - Oda2PI) <= OdGeDefaultTol;
}
OdResult OdDbEllipse::startParameter(double& param) const {
  assertReadEnabled();
  param = ellipseImpl()->m_arc.startAng();
  return eOk;
}
OdResult OdDbEllipse::endParameter(double& param) const {
  assertReadEnabled();
  param = ellipseImpl()->m_arc.endAng();
  return eOk;
}
OdResult OdDbEllipse::startPointOf(OdGePoint3d& point) const {
  assertReadEnabled();
  point = ellipseImpl()->m_arc.startPoint();
  return eOk;
}
OdResult OdDbEllipse::endPointOf(OdGePoint3d& point) const {
  assertReadEnabled();
  point = ellipseImpl()->m_arc.endPoint();
  return eOk;
}
OdResult OdDbEllipse::pointAtParameter(double param, OdGePoint3d& point) const {
  assertReadEnabled();
  point = ellipseImpl()->m_arc.evalPoint(param);
  return eOk;
}

OdResult OdDbEllipse::parameterAtPoint(const OdGePoint3d& point, double& param) const {
  assertReadEnabled();
  const OdGeEllipArc3d& arc = ellipseImpl()->m_arc;
  const double s = arc.startAng(), e = arc.endAng();
  double t = arc.paramOf(point);
  // One turn is tried in each direction to bring the parameter into the arc's range. On an arc
  // from 4.712 to 7.854, a parameter of 0.785 becomes 7.069 and is accepted.
  if (t < s - OdGeDefaultTol) t += Oda2PI;
  if (t > e + OdGeDefaultTol) t -= Oda2PI;
  if (t < s - OdGeDefaultTol || t > e + OdGeDefaultTol) return eInvalidInput;
  // Evaluating the curve again rejects a point that has a parameter in range but lies off the
  // ellipse. `param` is left alone on failure.
  if (!arc.evalPoint(t).isEqualTo(point)) return eInvalidInput;
  param = t;
  return eOk;
}

OdResult OdDbEllipse::distanceAtParameter(double param, double& dist) const {
  assertReadEnabled();
  const OdGeEllipArc3d& arc = ellipseImpl()->m_arc;
  // Clamped to the arc, so a parameter before the start gives 0 and one past the end gives the
  // whole length.
  param = std::min(std::max(param, arc.startAng()), arc.endAng());
  dist = arc.length(arc.startAng(), param, OdGeDefaultTol);
  return eOk;
}

OdResult OdDbEllipse::parameterAtDistance(double dist, double& param) const {
  assertReadEnabled();
  const OdGeEllipArc3d& arc = ellipseImpl()->m_arc;
  try {
    param = arc.paramAtLength(arc.startAng(), dist, true, OdGeDefaultTol);
  } catch (const OdError& error) {
    return error.code();
  }
  return eOk;
}

OdResult OdDbEllipse::firstDerivativeAtParameter(double t, OdGeVector3d& deriv) const {
  assertReadEnabled();
  const OdGeEllipArc3d& arc = ellipseImpl()->m_arc;
  // cos(t + pi/2) is -sin t and sin(t + pi/2) is cos t, so this is the derivative by eccentric
  // parameter. At t = 0 it is the minor half axis.
  deriv = arc.majorAxis() * (std::cos(t + M_PI / 2) * arc.majorRadius()) +
          arc.minorAxis() * (std::sin(t + M_PI / 2) * arc.minorRadius());
  return eOk;
}
OdResult OdDbEllipse::secondDerivativeAtParameter(double t, OdGeVector3d& deriv) const {
  assertReadEnabled();
  const OdGeEllipArc3d& arc = ellipseImpl()->m_arc;
  // Half a turn negates both terms, so the vector points from the curve point to the centre.
  deriv = arc.majorAxis() * (std::cos(t + M_PI) * arc.majorRadius()) +
          arc.minorAxis() * (std::sin(t + M_PI) * arc.minorRadius());
  return eOk;
}

OdResult OdDbEllipse::enclosedArea(double& area) const {
  assertReadEnabled();
  const OdGeEllipArc3d& arc = ellipseImpl()->m_arc;
  // A full ellipse uses the exact formula; an open arc leaves the area to the library and reports
  // eNotApplicable if that fails.
  if (isClosedCurve()) {
    area = M_PI * arc.majorRadius() * arc.minorRadius();
    return eOk;
  }
  return arc.area(arc.startAng(), arc.endAng(), area) ? eOk : eNotApplicable;
}

OdResult OdDbEllipse::reverseDirection() {
  assertWriteEnabled();
  ellipseImpl()->m_arc.reverseParam();
  ellipseImpl()->syncFromArc();
  return eOk;
}

OdResult OdDbEllipse::toGeCurve(std::unique_ptr<OdGeCurve3d>& curve, double) const {
  assertReadEnabled();
  curve = std::make_unique<OdGeEllipArc3d>(ellipseImpl()->m_arc);
  return eOk;
}

OdResult OdDbEllipse::setFromGeCurve(const OdGeCurve3d& curve, const OdGeVector3d*, double) {
  // The cast below relies on this type test. It precedes the write check, so a wrong curve changes
  // nothing.
  if (curve.type() != OdGe::kEllipArc3d) return eWrongObjectType;
  assertWriteEnabled();
  ellipseImpl()->m_arc = static_cast<const OdGeEllipArc3d&>(curve);
  ellipseImpl()->syncFromArc();
  return eOk;
}
