/*
 * Holds an ellipse as a platform arc and moves it between the stream, NURBS form and Ge curves.
 * Reading keeps the raw normal, major axis and ratio beside the arc built from them, and writing
 * picks one of the two sets. The record reads and writes its common part first, then passes the
 * stream to its embedded definition.
 */
#include "modeler/model/geometry/CurveEllipse.h"
#include <cmath>
#include "modeler/model/nurbs/NurbsEllipse.h"
#include "modeler/model/topology/AcisFile.h"
#include "platform/ge/OdGe.h"
#include "platform/kernel/OdError.h"

namespace ACIS {

namespace {

bool ellipseFinite(const OdGeVector3d& v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

OdGeEllipArc3d ellipseUnitCircleAt(const OdGePoint3d& centre, double radius) {
  return OdGeEllipArc3d(centre, OdGeVector3d::kXAxis, OdGeVector3d::kYAxis, radius, radius);
}

}  // namespace

EllipseDef::EllipseDef() : m_ellipse(ellipseUnitCircleAt(OdGePoint3d(), 1.0)) {}

EllipseDef::EllipseDef(const OdGeEllipArc3d& ellipse) : m_ellipse(ellipse) {}

void EllipseDef::readFields(AUXStreamIn& in) {
  OdGePoint3d centre;
  OdGeVector3d normal, major;
  double ratio = 1.0;
  in.readPosition(centre).readVector(normal).readVector(major).readDouble(ratio);
  CurveDef::readFields(in);
  // Checked before the members below change: a NaN or infinity raises ABException 2 and leaves the
  // former ellipse in place, though the base's range has been read by then.
  if (!ellipseFinite(centre.asVector()) || !ellipseFinite(normal) || !ellipseFinite(major) ||
      !std::isfinite(ratio))
    throw ABException(2);
  m_cached.reset();
  m_readNormal = normal;
  m_readMajor = major;
  m_readRatio = ratio;
  m_asRead = true;
  const double majorRadius = major.length();
  // Normal (0, 0, 1) and major (2, 0, 0) give the minor direction (0, 2, 0); with ratio 0.5 the
  // radii passed to set() are 2 and 1.
  const OdGeVector3d minorDirection = normal.crossProduct(major);
  m_degenerate = false;
  try {
    m_ellipse.set(centre, major, minorDirection, majorRadius, majorRadius * ratio);
  } catch (const OdError&) {
    m_degenerate = true;
    m_ellipse = ellipseUnitCircleAt(centre, 0.0);
  }
}

void EllipseDef::writeFields(AUXStreamOut& out) {
  out.writePosition(m_ellipse.center());
  // An ellipse written as read keeps its fields: the platform's normal and axes, recomputed
  // from them, differ in their last bits. A degenerate one has nothing else to write.
  if (m_degenerate || (m_asRead && out.writesAsRead())) {
    out.writeVector(m_readNormal).writeVector(m_readMajor).writeDouble(m_readRatio);
  } else {
    // Inverse of the read: radii 4 and 1 go out as a vector of length 4 and ratio 0.25. A zero
    // major radius writes 1 instead of dividing by zero.
    const double major = m_ellipse.majorRadius();
    out.writeVector(m_ellipse.normal().normal())
        .writeVector(m_ellipse.majorAxis().normal() * major)
        .writeDouble(major != 0.0 ? m_ellipse.minorRadius() / major : 1.0);
  }
  CurveDef::writeFields(out);
}

double EllipseDef::endParam() const { return Oda2PI; }
double EllipseDef::period() const { return Oda2PI; }

double EllipseDef::paramOf(const OdGePoint3d& point) const {
  // The arc may be trimmed, so the point is looked up on a copy opened to the full turn.
  OdGeEllipArc3d full(m_ellipse);
  full.setAngles(0.0, Oda2PI);
  return full.paramOf(point, OdGeTol(1e-10, 1e-10));
}

bool EllipseDef::toNurbs(OdGeNurbCurve3d& curve, const OdGeInterval& range) const {
  const double start = range.isBounded() ? range.lowerBound() : 0.0;
  const double end = range.isBounded() ? range.upperBound() : Oda2PI;
  const ABc_NURBSEllipse arc(m_ellipse, start, end, ABc_NURBSEllipse::kAngleKnots,
                             OdGeInterval(0.0, 1.0), 1);
  if (arc.controlPointCount() == 0) return true;  // tangents that never meet: nothing to hand over
  arc.toPlatformCurve(curve);
  return true;
}

const OdGeNurbCurve3d* EllipseDef::cachedNurbs() {
  // An arc without control points is kept as an empty curve, so the result is not null. The
  // definition owns it, and a later readFields frees it.
  if (!m_cached) {
    const OdGeInterval range = parameterRange();
    const double start = range.isBounded() ? range.lowerBound() : -OdaPI;
    const double end = range.isBounded() ? range.upperBound() : OdaPI;
    const ABc_NURBSEllipse arc(m_ellipse, start, end, ABc_NURBSEllipse::kAngleKnots,
                               OdGeInterval(0.0, 1.0), 1);
    auto curve = std::make_unique<OdGeNurbCurve3d>();
    if (arc.controlPointCount() > 0) arc.toPlatformCurve(*curve);
    m_cached = std::move(curve);
  }
  return m_cached.get();
}

std::unique_ptr<OdGeCurve3d> EllipseDef::createGeCurve(const OdGeInterval& range) const {
  auto copy = std::make_unique<OdGeEllipArc3d>(m_ellipse);
  if (range.isBounded()) copy->setAngles(range.lowerBound(), range.upperBound());
  return copy;
}

void Ellipse::readFields(AUXStreamIn& in) {
  Curve::readFields(in);
  m_def.readFields(in);
}

void Ellipse::writeFields(AUXStreamOut& out) {
  Curve::writeFields(out);
  m_def.writeFields(out);
}

void reverseGeEllipse(OdGeEllipArc3d& ellipse) {
  // Both angles are read before set() replaces them. [0, π/2] becomes [-π/2, 0]: at -π/2 the sine
  // is -1 and the minor axis is negated, so the new start is the old end.
  const double a = ellipse.startAng(), b = ellipse.endAng();
  ellipse.set(ellipse.center(), ellipse.majorAxis(), -ellipse.minorAxis(), ellipse.majorRadius(),
              ellipse.minorRadius(), -b, -a);
}

}  // namespace ACIS
