/*
 * Holds an arc as the circle record's centre, radius and normal plus two angles, and answers curve
 * queries on it. The curve parameter is the angle itself, running from the stored start to
 * endParam, which may pass a full turn; lengths, area and range checks use that pair. The angles
 * count from an X axis derived from the normal, so code that changes the normal must also
 * recompute them to keep the arc in place.
 */
#include "db/entities/curves/OdDbArc.h"
#include <cmath>
#include "db/core/object/OdDbClassMacros.h"
#include "db/entities/curves/OdDbEllipse.h"
#include "gi/OdGiCommonDraw.h"
#include "platform/ge/OdGe.h"
#include "platform/ge/OdGeCircArc3d.h"
#include "platform/ge/OdGePlane.h"
#include "platform/kernel/OdError.h"

ODDB_DEFINE_DRAWING_CLASS(OdDbArc, OdDbCurve, OdDbArcImpl, u"AcDbArc")

namespace {
// The counterclockwise angle of a world vector about the OCS Z axis of `normal`.
double ocsAngle(const OdGeVector3d& vector, const OdGeVector3d& normal) {
  const OdGeVector3d v = OdGeMatrix3d::worldToPlane(normal) * vector;
  // atan2 answers in (-pi, pi]; the added turn brings negative angles into [0, 2 pi), so a vector
  // along -Y gives 270 degrees.
  double angle = std::atan2(v.y, v.x);
  if (angle < 0.0) angle += Oda2PI;
  return angle;
}
}  // namespace

// ---- the record ----

double OdDbArcImpl::normalizedAngle(double angle) {
  if (angle < 0.0) return std::fmod(angle, Oda2PI) + Oda2PI;
  if (angle >= Oda2PI) return std::fmod(angle, Oda2PI);
  return angle;
}

double OdDbArcImpl::endParam() const {
  // The floor counts whole turns from start to end. For 270 to 90 degrees it is floor(-0.5) = -1,
  // so the end becomes 450; equal angles give a zero sweep.
  return m_endAngle - std::floor((m_endAngle - m_startAngle) / Oda2PI) * Oda2PI;
}

OdResult OdDbArcImpl::transformPoint(const OdGeMatrix3d& xform) {
  // The end points must be taken before the circle step, which overwrites the centre, radius and
  // normal they come from. The angles are then measured again, since the plane's X axis follows
  // the new normal.
  OdGePoint3d start = pointAt(m_startAngle);
  OdGePoint3d end = pointAt(m_endAngle);
  const OdResult circle = OdDbCircleImpl::transformPoint(xform);
  if (circle != eOk) return circle;
  start.transformBy(xform);
  end.transformBy(xform);
  m_startAngle = ocsAngle(start - m_center, m_normal);
  m_endAngle = ocsAngle(end - m_center, m_normal);
  // Mirroring reverses the direction of travel, but the arc must still run counterclockwise. If 0
  // to 90 degrees is mirrored in X and the normal stays +Z, the ends land at 180 and 90; the swap
  // gives 90 to 180.
  if (xform.isMirrored()) std::swap(m_startAngle, m_endAngle);
  return eOk;
}

// ---- accessors ----

OdGePoint3d OdDbArc::centerPoint() const {
  assertReadEnabled();
  return arcImpl()->m_center;
}
void OdDbArc::setCenterPoint(const OdGePoint3d& center) {
  assertWriteEnabled();
  arcImpl()->m_center = center;
}
double OdDbArc::radiusValue() const {
  assertReadEnabled();
  return arcImpl()->m_radius;
}
void OdDbArc::setRadiusValue(double radius) {
  assertWriteEnabled();
  arcImpl()->m_radius = radius;
}
double OdDbArc::startAngleValue() const {
  assertReadEnabled();
  return arcImpl()->m_startAngle;
}
void OdDbArc::setStartAngleValue(double angle) {
  assertWriteEnabled();
  arcImpl()->m_startAngle = OdDbArcImpl::normalizedAngle(angle);
}
double OdDbArc::endAngleValue() const {
  assertReadEnabled();
  return arcImpl()->m_endAngle;
}
void OdDbArc::setEndAngleValue(double angle) {
  assertWriteEnabled();
  arcImpl()->m_endAngle = OdDbArcImpl::normalizedAngle(angle);
}
OdGeVector3d OdDbArc::normalValue() const {
  assertReadEnabled();
  return arcImpl()->m_normal;
}
void OdDbArc::setNormalValue(const OdGeVector3d& normal) {
  // Tested before write access is requested, so a bad vector leaves the arc untouched; the negated
  // comparison also catches NaN.
  if (!(normal.length() > 1e-10)) throw OdError(eInvalidInput);
  assertWriteEnabled();
  arcImpl()->setNormal(normal);
}
double OdDbArc::thicknessValue() const {
  assertReadEnabled();
  return arcImpl()->m_thickness;
}
void OdDbArc::setThicknessValue(double thickness) {
  assertWriteEnabled();
  arcImpl()->m_thickness = thickness;
}

// ---- drawing and geometry ----

bool OdDbArc::drawInWorldImpl(OdGiWorldDraw* worldDraw) const {
  const OdDbArcImpl* impl = arcImpl();
  const OdGeVector3d startVector =
      impl->planeToWorld() *
      OdGeVector3d(std::cos(impl->m_startAngle), std::sin(impl->m_startAngle), 0.0);
  double sweep = impl->m_endAngle - impl->m_startAngle;
  if (sweep < 0.0) sweep += Oda2PI;
  // Files may hold angles beyond a turn (a start of 400 degrees): an arc still runs
  // counterclockwise, to where its end parameter lies.
  if (sweep < 0.0) sweep = std::fmod(sweep, Oda2PI) + Oda2PI;
  if (std::fabs(sweep) > Oda2PI) sweep = Oda2PI;
  worldDraw->worldGeometry().drawCircularArc(impl->m_center, impl->m_radius, impl->m_normal,
                                             startVector, sweep, kOdGiArcSimple);
  return true;
}

double OdDbArc::thicknessForDraw() const { return arcImpl()->m_thickness; }

OdResult OdDbArc::transformByDefault(const OdGeMatrix3d& xform) {
  assertWriteEnabled();
  const OdResult result = arcImpl()->transformPoint(xform);
  if (result == eOk) transformXdataByMatrix(xform);
  return result;
}

OdResult OdDbArc::getTransformedCopyDefault(const OdGeMatrix3d& xform, OdDbEntityPtr& copy) const {
  // When the ordinary copy fails, as with uneven scaling, a replacement curve is built from the
  // untransformed arc and then transformed. `copy` receives it only if that succeeds.
  if (OdDbEntity::getTransformedCopyDefault(xform, copy) == eOk && !copy.isNull()) return eOk;
  const OdDbArcImpl* impl = arcImpl();
  try {
    OdDbEntityPtr made = odEllipseOrLineForCircle(
        this, impl->m_center, impl->m_normal, impl->planeToWorld().getCsXAxis() * impl->m_radius,
        impl->m_startAngle, impl->m_endAngle, impl->pointAt(impl->m_startAngle),
        impl->pointAt(impl->m_endAngle));
    const OdResult moved = made->transformBy(xform);
    if (moved != eOk) return moved;
    copy = made;
    return eOk;
  } catch (const OdError&) {
    return eCannotScaleNonUniformly;
  }
}

OdResult OdDbArc::planeOf(OdGePlane& plane) const {
  assertReadEnabled();
  plane.set(arcImpl()->m_center, arcImpl()->m_normal);
  return eOk;
}

void OdDbArc::objectCoordinateSystem(OdGeMatrix3d& xform) const {
  assertReadEnabled();
  xform = arcImpl()->planeToWorld();
}

// ---- curve operations ----

OdResult OdDbArc::startParameter(double& param) const {
  assertReadEnabled();
  param = arcImpl()->m_startAngle;
  return eOk;
}
OdResult OdDbArc::endParameter(double& param) const {
  assertReadEnabled();
  param = arcImpl()->endParam();
  return eOk;
}
OdResult OdDbArc::startPointOf(OdGePoint3d& point) const {
  assertReadEnabled();
  point = arcImpl()->pointAt(arcImpl()->m_startAngle);
  return eOk;
}
OdResult OdDbArc::endPointOf(OdGePoint3d& point) const {
  assertReadEnabled();
  point = arcImpl()->pointAt(arcImpl()->m_endAngle);
  return eOk;
}

namespace {
bool inRange(const OdDbArcImpl* impl, double t) {
  return t >= impl->m_startAngle - OdGeDefaultTol && t <= impl->endParam() + OdGeDefaultTol;
}
}  // namespace

OdResult OdDbArc::pointAtParameter(double param, OdGePoint3d& point) const {
  assertReadEnabled();
  const OdDbArcImpl* impl = arcImpl();
  // Accepts an angle below the start when the arc crosses zero: from 270 to 90 degrees, 45 becomes
  // 405, inside 270 to 450. Only one turn is added.
  if (param < impl->m_startAngle) param += Oda2PI;
  if (!inRange(impl, param)) return eInvalidInput;
  point = impl->pointAt(param);
  return eOk;
}

OdResult OdDbArc::parameterAtPoint(const OdGePoint3d& point, double& param) const {
  assertReadEnabled();
  const OdDbArcImpl* impl = arcImpl();
  const OdGeVector3d v = point - impl->m_center;
  if (v.isZeroLength()) return eInvalidInput;
  const OdGeVector3d x = impl->m_normal.perpVector();
  const OdGeVector3d y = impl->m_normal.crossProduct(x);
  const double s = impl->m_startAngle, e = impl->endParam();
  double t = std::atan2(v.dotProduct(y), v.dotProduct(x));
  // Brings the atan2 angle into the arc's parameter range by whole turns. With s = 270 and e = 450
  // degrees, a point at 45 stays 45 after fmod, then gains a turn to become 405.
  if (t < s - OdGeDefaultTol) {
    t = std::fmod(t - s, Oda2PI) + s;
    if (t < s - OdGeDefaultTol) t += Oda2PI;
  } else if (t > e + OdGeDefaultTol) {
    t = std::fmod(t - e, Oda2PI) + e;
    if (t > e + OdGeDefaultTol) t -= Oda2PI;
  }
  if (t < s - OdGeDefaultTol || t > e + OdGeDefaultTol) return eInvalidInput;
  t = std::min(std::max(t, s), e);
  // So far only the direction from the centre was used; comparing points rejects one at the wrong
  // radius or off the plane.
  if (!impl->pointAt(t).isEqualTo(point, OdGeTol(std::max(OdGeDefaultTol, 1.5e-8)))) return eInvalidInput;
  param = t;
  return eOk;
}

OdResult OdDbArc::distanceAtParameter(double param, double& dist) const {
  assertReadEnabled();
  const OdDbArcImpl* impl = arcImpl();
  if (!inRange(impl, param)) return eInvalidInput;
  dist = (param - impl->m_startAngle) * impl->m_radius;
  return eOk;
}

OdResult OdDbArc::parameterAtDistance(double dist, double& param) const {
  assertReadEnabled();
  const OdDbArcImpl* impl = arcImpl();
  if (dist < -OdGeDefaultTol) return eInvalidInput;
  param = dist / impl->m_radius + impl->m_startAngle;
  // The parameter is already stored when this end check fails, so callers must test the result
  // before using it.
  return param > impl->endParam() + OdGeDefaultTol ? eInvalidInput : eOk;
}

OdResult OdDbArc::firstDerivativeAtParameter(double param, OdGeVector3d& deriv) const {
  assertReadEnabled();
  if (!inRange(arcImpl(), param)) return eInvalidInput;
  // Differentiating (r cos t, r sin t) equals turning the radius vector a quarter turn ahead; its
  // length stays r.
  deriv = arcImpl()->vectorAt(param + M_PI / 2);
  return eOk;
}
OdResult OdDbArc::secondDerivativeAtParameter(double param, OdGeVector3d& deriv) const {
  assertReadEnabled();
  if (!inRange(arcImpl(), param)) return eInvalidInput;
  deriv = arcImpl()->vectorAt(param + M_PI);
  return eOk;
}

OdResult OdDbArc::enclosedArea(double& area) const {
  assertReadEnabled();
  const OdDbArcImpl* impl = arcImpl();
  const double r = impl->m_radius;
  if (std::fabs(r) <= OdGeDefaultTol) {
    area = 0.0;
    return eOk;
  }
  // The segment between the arc and its chord.
  const double sweep = impl->endParam() - impl->m_startAngle;
  // A half circle of radius 2 gives 4 / 2 * (pi - 0) = 2 pi.
  area = r * r / 2.0 * (sweep - std::sin(sweep));
  return eOk;
}

OdResult OdDbArc::reverseDirection() {
  assertWriteEnabled();
  OdDbArcImpl* impl = arcImpl();
  // Negating the normal flips the plane's X axis and keeps its Y axis, so a direction at angle a
  // is now at pi - a. The ends also trade roles: 0 to 90 degrees becomes 90 to 180, the same
  // points travelled the other way.
  impl->m_normal = -impl->m_normal;
  const double start = impl->m_startAngle, end = impl->m_endAngle;
  impl->m_startAngle = OdDbArcImpl::normalizedAngle(M_PI - end);
  impl->m_endAngle = OdDbArcImpl::normalizedAngle(M_PI - start);
  return eOk;
}

OdResult OdDbArc::toGeCurve(std::unique_ptr<OdGeCurve3d>& curve, double) const {
  assertReadEnabled();
  const OdDbArcImpl* impl = arcImpl();
  // Passing the plane's X axis as reference keeps the arc's angles valid unchanged, and endParam
  // keeps the end from falling below the start.
  curve = std::make_unique<OdGeCircArc3d>(impl->m_center, impl->m_normal,
                                          impl->planeToWorld().getCsXAxis(), impl->m_radius,
                                          impl->m_startAngle, impl->endParam());
  return eOk;
}

OdResult OdDbArc::setFromGeCurve(const OdGeCurve3d& curve, const OdGeVector3d* normal, double) {
  if (curve.type() != OdGe::kCircArc3d || curve.isClosed()) return eWrongObjectType;
  const auto& arc = static_cast<const OdGeCircArc3d&>(curve);
  assertWriteEnabled();
  OdDbArcImpl* impl = arcImpl();
  const OdGeVector3d n = arc.normal();
  // The source arc counts angles from its own reference vector. The offset is that vector's angle
  // from the plane's X axis: a reference at 90 degrees turns a start of 0 into 90.
  const double offset = OdGeMatrix3d::planeToWorld(n).getCsXAxis().angleTo(arc.refVec(), n);
  double start = arc.startAng() + offset, end = arc.endAng() + offset;
  // Only the sign is tested, while the pi - angle mapping, the same as in reverseDirection, holds
  // for a normal exactly opposite to the arc's.
  if (normal && normal->dotProduct(n) < 0.0) {
    impl->setNormal(*normal);
    const double s = start;
    start = M_PI - end;
    end = M_PI - s;
  } else {
    impl->setNormal(n);
  }
  impl->m_center = arc.center();
  impl->m_radius = arc.radius();
  impl->m_startAngle = OdDbArcImpl::normalizedAngle(start);
  impl->m_endAngle = OdDbArcImpl::normalizedAngle(end);
  return eOk;
}
