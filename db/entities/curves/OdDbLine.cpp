#include "db/entities/curves/OdDbLine.h"
#include <cmath>
#include "db/core/object/OdDbClassMacros.h"
#include "gi/OdGiCommonDraw.h"
#include "platform/ge/OdGeExtents3d.h"
#include "platform/ge/OdGeLineSeg3d.h"
#include "platform/ge/OdGePlane.h"
#include "platform/kernel/OdError.h"

ODDB_DEFINE_DRAWING_CLASS(OdDbLine, OdDbCurve, OdDbLineImpl, u"AcDbLine")

namespace {
constexpr double kLineParamTol = 1e-10;

// The unit direction and the length of the segment; a zero length means a degenerate line.
double directionOf(const OdDbLineImpl* impl, OdGeVector3d& direction) {
  direction = impl->m_end - impl->m_start;
  return direction.normalizeGetLength(1e-300);
}
}  // namespace

OdResult OdDbLineImpl::transformPoint(const OdGeMatrix3d& xform) {
  m_start.transformBy(xform);
  m_end.transformBy(xform);
  return OdDb2dEntityImpl::transformPoint(xform);
}

OdGePoint3d OdDbLine::startPointValue() const {
  assertReadEnabled();
  return lineImpl()->m_start;
}
OdGePoint3d OdDbLine::endPointValue() const {
  assertReadEnabled();
  return lineImpl()->m_end;
}
void OdDbLine::setStartPointValue(const OdGePoint3d& point) {
  assertWriteEnabled();
  lineImpl()->m_start = point;
}
void OdDbLine::setEndPointValue(const OdGePoint3d& point) {
  assertWriteEnabled();
  lineImpl()->m_end = point;
}
OdGeVector3d OdDbLine::normalValue() const {
  assertReadEnabled();
  return lineImpl()->m_normal;
}
void OdDbLine::setNormalValue(const OdGeVector3d& normal) {
  if (!(normal.length() > 1e-10)) throw OdError(eInvalidInput);
  assertWriteEnabled();
  lineImpl()->setNormal(normal);
}
double OdDbLine::thicknessValue() const {
  assertReadEnabled();
  return lineImpl()->m_thickness;
}
void OdDbLine::setThicknessValue(double thickness) {
  assertWriteEnabled();
  lineImpl()->m_thickness = thickness;
}

// ---- drawing and geometry ----

bool OdDbLine::drawInWorldImpl(OdGiWorldDraw* worldDraw) const {
  const OdDbLineImpl* impl = lineImpl();
  const OdGePoint3d points[2] = {impl->m_start, impl->m_end};
  worldDraw->worldGeometry().drawPolyline(2, points, &impl->m_normal, -1);
  return true;
}

double OdDbLine::thicknessForDraw() const { return lineImpl()->m_thickness; }

namespace {
OdGeExtents3d lineBox(const OdDbLineImpl* impl) {
  OdGeExtents3d box;
  box.addPoint(impl->m_start);
  box.addPoint(impl->m_end);
  if (std::fabs(impl->m_thickness) > 1e-10) box.sweepByVector(impl->m_normal * impl->m_thickness);
  return box;
}
}  // namespace

OdResult OdDbLine::computeGeometricExtents(OdGeExtents3d& extents) const {
  assertReadEnabled();
  extents = lineBox(lineImpl());
  return eOk;
}

bool OdDbLine::extentsWhileClosed(OdGeExtents3d& extents) const {
  // A class derived from this one may measure itself otherwise.
  if (isA() != desc()) return false;
  extents = lineBox(lineImpl());
  return true;
}

bool OdDbLine::addExtentsWhileClosed(OdGeExtents3d& box) const {
  if (isA() != desc()) return false;
  const OdDbLineImpl* impl = lineImpl();
  if (std::fabs(impl->m_thickness) > 1e-10) {
    box.addExt(lineBox(impl));
    return true;
  }
  // The two ends straight into the box: a box of the line's own added to it gives the same
  // corners, each axis widened by the same values (a point with a NaN left out either way).
  box.addPoint(impl->m_start);
  box.addPoint(impl->m_end);
  return true;
}

bool OdDbLine::lineWhileClosed(OdGePoint3d ends[2], OdGeVector3d& normal) const {
  // A thickness draws the line swept (and its traits differ): only lines without one.
  const OdDbLineImpl* impl = lineImpl();
  if (isA() != desc() || impl->m_thickness != 0.0) return false;
  ends[0] = impl->m_start;
  ends[1] = impl->m_end;
  normal = impl->m_normal;
  return true;
}

OdResult OdDbLine::transformByDefault(const OdGeMatrix3d& xform) {
  assertWriteEnabled();
  const OdResult result = lineImpl()->transformPoint(xform);
  if (result == eOk) transformXdataByMatrix(xform);
  return result;
}

OdResult OdDbLine::planeOf(OdGePlane& plane) const {
  assertReadEnabled();
  plane.set(lineImpl()->m_start, lineImpl()->m_normal);
  return eOk;
}

void OdDbLine::objectCoordinateSystem(OdGeMatrix3d& xform) const {
  assertReadEnabled();
  xform = lineImpl()->planeToWorld();
}

// ---- curve operations ----

OdResult OdDbLine::endParameter(double& param) const {
  assertReadEnabled();
  param = (lineImpl()->m_end - lineImpl()->m_start).length();
  return eOk;
}
OdResult OdDbLine::startPointOf(OdGePoint3d& point) const {
  assertReadEnabled();
  point = lineImpl()->m_start;
  return eOk;
}
OdResult OdDbLine::endPointOf(OdGePoint3d& point) const {
  assertReadEnabled();
  point = lineImpl()->m_end;
  return eOk;
}

OdResult OdDbLine::pointAtParameter(double param, OdGePoint3d& point) const {
  assertReadEnabled();
  OdGeVector3d direction;
  const double length = directionOf(lineImpl(), direction);
  if (length == 0.0) return eDegenerateGeometry;
  point = lineImpl()->m_start + direction * param;
  return param >= 0.0 && param <= length ? eOk : eInvalidInput;
}

OdResult OdDbLine::parameterAtPoint(const OdGePoint3d& point, double& param) const {
  assertReadEnabled();
  const OdDbLineImpl* impl = lineImpl();
  OdGeVector3d direction;
  const double length = directionOf(impl, direction);
  if (length == 0.0) return eDegenerateGeometry;
  const double t = (point - impl->m_start).dotProduct(direction);
  if (t < -kLineParamTol || t > length + kLineParamTol) return eInvalidInput;
  if (!(impl->m_start + direction * t).isEqualTo(point)) return eInvalidInput;
  param = std::min(std::max(t, 0.0), length);
  return eOk;
}

// The parameter is the distance itself.
OdResult OdDbLine::distanceAtParameter(double param, double& dist) const {
  assertReadEnabled();
  dist = param;
  return eOk;
}
OdResult OdDbLine::parameterAtDistance(double dist, double& param) const {
  assertReadEnabled();
  param = dist;
  return eOk;
}

OdResult OdDbLine::firstDerivativeAtParameter(double, OdGeVector3d& deriv) const {
  assertReadEnabled();
  deriv = lineImpl()->m_end - lineImpl()->m_start;
  return eOk;
}
OdResult OdDbLine::secondDerivativeAtParameter(double, OdGeVector3d& deriv) const {
  assertReadEnabled();
  deriv = OdGeVector3d(0.0, 0.0, 0.0);
  return eOk;
}
OdResult OdDbLine::enclosedArea(double& area) const {
  assertReadEnabled();
  area = 0.0;
  return eOk;
}

OdResult OdDbLine::reverseDirection() {
  assertWriteEnabled();
  OdDbLineImpl* impl = lineImpl();
  std::swap(impl->m_start, impl->m_end);
  return eOk;
}

OdResult OdDbLine::toGeCurve(std::unique_ptr<OdGeCurve3d>& curve, double) const {
  assertReadEnabled();
  const OdDbLineImpl* impl = lineImpl();
  const OdGeVector3d span = impl->m_end - impl->m_start;
  if (span.length() <= 1e-10) return eInvalidInput;
  curve = std::make_unique<OdGeLineSeg3d>(impl->m_start, impl->m_end);
  return eOk;
}

OdResult OdDbLine::setFromGeCurve(const OdGeCurve3d& curve, const OdGeVector3d* normal, double) {
  if (curve.type() != OdGe::kLineSeg3d) return eWrongObjectType;
  const auto& segment = static_cast<const OdGeLineSeg3d&>(curve);
  assertWriteEnabled();
  OdDbLineImpl* impl = lineImpl();
  impl->setNormal(normal ? *normal : (segment.endPoint() - segment.startPoint()).perpVector());
  impl->setPoints(segment.startPoint(), segment.endPoint());
  return eOk;
}
