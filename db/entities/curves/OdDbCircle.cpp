/*
 * Keeps a circle as a world centre, a radius and a normal, and supplies the record functions that
 * the arc builds on. An angle becomes a point through vectorAt, which places a radius vector in
 * the plane derived from the normal, and pointAt, which adds the centre. The curve parameter is
 * that angle, starting at the plane's X axis. Transforms go to the record first; a matrix it
 * refuses can still produce a copy of another curve type.
 */
#include "db/entities/curves/OdDbCircle.h"
#include <cmath>
#include "db/core/object/OdDbClassMacros.h"
#include "db/entities/curves/OdDbEllipse.h"
#include "db/entities/curves/OdDbLine.h"
#include "gi/OdGiCommonDraw.h"
#include "platform/ge/OdGe.h"
#include "platform/ge/OdGeCircArc3d.h"
#include "platform/ge/OdGePlane.h"
#include "platform/kernel/OdError.h"

ODDB_DEFINE_DRAWING_CLASS(OdDbCircle, OdDbCurve, OdDbCircleImpl, u"AcDbCircle")

// ---- the record ----

OdGePoint3d OdDbCircleImpl::centerInOcs() const {
  // With a world normal the two systems count as one, so the centre passes through without a
  // matrix or its rounding.
  return hasWorldNormal() ? m_center : worldToPlane() * m_center;
}

void OdDbCircleImpl::setCenterFromOcs(const OdGePoint3d& ocsCenter) {
  // Uses the current normal, so the normal must be stored first; otherwise the centre is converted
  // with the wrong plane.
  m_center = hasWorldNormal() ? ocsCenter : planeToWorld() * ocsCenter;
}

OdGeVector3d OdDbCircleImpl::vectorAt(double angle) const {
  // The result has the length of the radius, not 1, which is what lets the derivative methods
  // return it directly.
  return planeToWorld() * OdGeVector3d(m_radius * std::cos(angle), m_radius * std::sin(angle), 0.0);
}

OdGePoint3d OdDbCircleImpl::pointAt(double angle) const { return m_center + vectorAt(angle); }

OdResult OdDbCircleImpl::transformPoint(const OdGeMatrix3d& xform) {
  // The axes must be read before the planar step, which replaces the normal they derive from.
  const OdGeMatrix3d axes = planeToWorld();
  OdGeVector3d x = xform * axes.getCsXAxis();
  OdGeVector3d y = xform * axes.getCsYAxis();
  const double a = x.length(), b = y.length();
  // Both checks run before anything changes. On a +Z normal, scaling by (2, 2, 5) passes with a =
  // b = 2 and doubles the radius, while (2, 1, 1) gives a ratio of 2 and is refused. The first
  // test also keeps a collapsed axis out of the division.
  if (!(b > 0.0) || std::fabs(a / b - 1.0) > OdGeDefaultTol) return eCannotScaleNonUniformly;
  if (std::fabs(x.dotProduct(y)) > OdGeDefaultTol * a * b) return eCannotScaleNonUniformly;
  const OdResult planar = OdDb2dEntityImpl::transformPoint(xform);
  if (planar != eOk) return planar;
  m_center.transformBy(xform);
  m_radius *= a;
  return eOk;
}

void odCopyEntityCommonData(const OdDbEntity* source, OdDbEntity* target) {
  target->setPropertiesFrom(source);
  OdResBufPtr xdata = source->xdataForApplication(OdString());
  // A source without extended data leaves this call out, so it does not clear the target's.
  if (!xdata.isNull()) target->setXData(xdata.get());
}

// ---- accessors ----

OdGePoint3d OdDbCircle::centerPoint() const {
  assertReadEnabled();
  return circleImpl()->m_center;
}
void OdDbCircle::setCenterPoint(const OdGePoint3d& center) {
  assertWriteEnabled();
  circleImpl()->m_center = center;
}
double OdDbCircle::radiusValue() const {
  assertReadEnabled();
  return circleImpl()->m_radius;
}
void OdDbCircle::setRadiusValue(double radius) {
  assertWriteEnabled();
  circleImpl()->m_radius = radius;
}
OdGeVector3d OdDbCircle::normalValue() const {
  assertReadEnabled();
  return circleImpl()->m_normal;
}
void OdDbCircle::setNormalValue(const OdGeVector3d& normal) {
  // The check comes before write access, so a zero-length or NaN vector throws with the circle
  // unchanged.
  if (!(normal.length() > 1e-10)) throw OdError(eInvalidInput);
  assertWriteEnabled();
  circleImpl()->setNormal(normal);
}
double OdDbCircle::thicknessValue() const {
  assertReadEnabled();
  return circleImpl()->m_thickness;
}
void OdDbCircle::setThicknessValue(double thickness) {
  assertWriteEnabled();
  circleImpl()->m_thickness = thickness;
}

// ---- drawing and geometry ----

bool OdDbCircle::drawInWorldImpl(OdGiWorldDraw* worldDraw) const {
  const OdDbCircleImpl* impl = circleImpl();
  worldDraw->worldGeometry().drawCircle(impl->m_center, impl->m_radius, impl->m_normal);
  return true;
}

double OdDbCircle::thicknessForDraw() const { return circleImpl()->m_thickness; }

OdResult OdDbCircle::transformByDefault(const OdGeMatrix3d& xform) {
  assertWriteEnabled();
  const OdResult result = circleImpl()->transformPoint(xform);
  // Extended data moves only after the geometry has accepted the matrix, which keeps the two in
  // step.
  if (result == eOk) transformXdataByMatrix(xform);
  return result;
}

OdResult OdDbCircle::getTransformedCopyDefault(const OdGeMatrix3d& xform,
                                               OdDbEntityPtr& copy) const {
  if (OdDbEntity::getTransformedCopyDefault(xform, copy) == eOk && !copy.isNull()) return eOk;
  const OdDbCircleImpl* impl = circleImpl();
  try {
    // The major axis is the plane's X axis times the radius, so the replacement starts where the
    // circle does. It is built untransformed and then given the matrix; unlike the arc, a thrown
    // error keeps its own code.
    OdDbEntityPtr made = odEllipseOrLineForCircle(
        this, impl->m_center, impl->m_normal, impl->planeToWorld().getCsXAxis() * impl->m_radius,
        0.0, Oda2PI, impl->m_center, impl->m_center);
    const OdResult moved = made->transformBy(xform);
    if (moved != eOk) return moved;
    copy = made;
    return eOk;
  } catch (const OdError& error) {
    return error.code();
  }
}

OdResult OdDbCircle::planeOf(OdGePlane& plane) const {
  assertReadEnabled();
  plane.set(circleImpl()->m_center, circleImpl()->m_normal);
  return eOk;
}

void OdDbCircle::objectCoordinateSystem(OdGeMatrix3d& xform) const {
  assertReadEnabled();
  // Built from the normal alone, so it carries the plane's directions but not the circle's centre.
  xform = circleImpl()->planeToWorld();
}

// ---- curve operations ----

OdResult OdDbCircle::endParameter(double& param) const {
  assertReadEnabled();
  param = Oda2PI;
  return eOk;
}
OdResult OdDbCircle::startPointOf(OdGePoint3d& point) const {
  assertReadEnabled();
  point = circleImpl()->pointAt(0.0);
  return eOk;
}
OdResult OdDbCircle::endPointOf(OdGePoint3d& point) const { return startPointOf(point); }

OdResult OdDbCircle::pointAtParameter(double param, OdGePoint3d& point) const {
  assertReadEnabled();
  // No range check is needed on a full circle: pi / 2 and 5 pi / 2 give the same point.
  point = circleImpl()->pointAt(param);
  return eOk;
}

OdResult OdDbCircle::parameterAtPoint(const OdGePoint3d& point, double& param) const {
  assertReadEnabled();
  const OdDbCircleImpl* impl = circleImpl();
  const OdGeMatrix3d toOcs = impl->worldToPlane();
  const OdGePoint3d p = toOcs * point;
  const OdGePoint3d c = toOcs * impl->m_center;
  // The point must lie in the circle's plane and away from its axis, where no angle exists. Its
  // distance from the centre is not compared with the radius, so a point off the circle yields the
  // parameter of its direction: an offset of (3, -3) gives 315 degrees.
  if (std::fabs(p.z - c.z) > OdGeDefaultTol) return eInvalidInput;
  const double dx = p.x - c.x, dy = p.y - c.y;
  if (std::fabs(dx) <= OdGeDefaultTol && std::fabs(dy) <= OdGeDefaultTol) return eInvalidInput;
  double t = std::atan2(dy, dx);
  if (t < 0.0) t += Oda2PI;
  param = t;
  return eOk;
}

OdResult OdDbCircle::distanceAtParameter(double param, double& dist) const {
  assertReadEnabled();
  dist = circleImpl()->m_radius * param;
  return eOk;
}
OdResult OdDbCircle::parameterAtDistance(double dist, double& param) const {
  assertReadEnabled();
  // The radius must not be zero here.
  param = dist / circleImpl()->m_radius;
  return eOk;
}
OdResult OdDbCircle::firstDerivativeAtParameter(double param, OdGeVector3d& deriv) const {
  assertReadEnabled();
  deriv = circleImpl()->vectorAt(param + M_PI / 2);
  return eOk;
}
OdResult OdDbCircle::secondDerivativeAtParameter(double param, OdGeVector3d& deriv) const {
  assertReadEnabled();
  // Half a turn on, the vector points back to the centre with the length of the radius.
  deriv = circleImpl()->vectorAt(param + M_PI);
  return eOk;
}
OdResult OdDbCircle::enclosedArea(double& area) const {
  assertReadEnabled();
  area = M_PI * circleImpl()->m_radius * circleImpl()->m_radius;
  return eOk;
}

OdResult OdDbCircle::toGeCurve(std::unique_ptr<OdGeCurve3d>& curve, double) const {
  assertReadEnabled();
  const OdDbCircleImpl* impl = circleImpl();
  curve = std::make_unique<OdGeCircArc3d>(impl->m_center, impl->m_normal,
                                          impl->planeToWorld().getCsXAxis(), impl->m_radius, 0.0,
                                          Oda2PI);
  return eOk;
}

OdResult OdDbCircle::setFromGeCurve(const OdGeCurve3d& curve, const OdGeVector3d*, double) {
  // Open arcs are refused before write access; OdDbArc takes those. The source's reference vector
  // is not kept, so parameter 0 moves to the X axis derived from the normal.
  if (curve.type() != OdGe::kCircArc3d || !curve.isClosed()) return eWrongObjectType;
  const auto& arc = static_cast<const OdGeCircArc3d&>(curve);
  assertWriteEnabled();
  OdDbCircleImpl* impl = circleImpl();
  impl->setNormal(arc.normal());
  impl->m_center = arc.center();
  impl->m_radius = arc.radius();
  return eOk;
}
