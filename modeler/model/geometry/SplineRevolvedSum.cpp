#include "modeler/model/geometry/SplineRevolvedSum.h"
#include <cmath>
#include "modeler/model/stream/AcisException.h"
#include "modeler/model/geometry/CurveEllipse.h"
#include "modeler/model/geometry/CurveStraight.h"
#include "modeler/model/nurbs/NurbsEllipse.h"
#include "modeler/model/nurbs/NurbsRangeClamp.h"
#include "modeler/model/nurbs/NurbsSurface.h"
#include "modeler/model/geometry/SplSurAdapters.h"
#include "modeler/model/geometry/SurfaceSpline.h"

namespace ACIS {

namespace {

constexpr double kFullTurn = 6.283185307179586;

bool isFinitePoint(const OdGePoint3d& p) {
  return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}

}  // namespace

void writeOwnedCurve(const std::unique_ptr<CurveDef>& curve, AUXStreamOut& out) {
  if (!curve) throw ABException(6);
  out.writeIdentifier(curve->definitionName(out.version()));
  curve->writeFields(out);
}

void readOwnSplineFields(Spl_sur& surface, AUXStreamIn& in) {
  if (in.version() >= 500) {
    surface.Spl_sur::readFields(in);
    return;
  }
  OdGeInterval u(1e-12), v(1e-12);
  in.readInterval(u).readInterval(v);
  surface.storeURange(u);
  surface.storeVRange(v);
  if (in.version() >= 300) {
    surface.uDiscontinuities().readFields(in);
    surface.vDiscontinuities().readFields(in);
  }
}

void writeOwnSplineFields(Spl_sur& surface, AUXStreamOut& out) {
  if (out.version() >= 500) {
    surface.Spl_sur::writeFields(out);
    return;
  }
  out.writeInterval(surface.uRange()).writeInterval(surface.vRange()).newLine();
  if (out.version() >= 300) {
    surface.uDiscontinuities().writeFields(out);
    surface.vDiscontinuities().writeFields(out);
  }
}

// --- revolved ----------------------------------------------------------------------------

void Rot_spl_sur::readFields(AUXStreamIn& in) {
  m_profile.reset();
  m_axisPoint = OdGePoint3d();
  m_axisDirection = OdGeVector3d();
  m_profile = curveDefinitionByName(file(), in);
  in.readPosition(m_axisPoint).readVector(m_axisDirection);
  readOwnSplineFields(*this, in);
}

void Rot_spl_sur::writeFields(AUXStreamOut& out) {
  out.newLine();
  writeOwnedCurve(m_profile, out);
  out.newLine();
  out.writePosition(m_axisPoint).newLine();
  out.writeVector(m_axisDirection).newLine();
  writeOwnSplineFields(*this, out);
}

std::optional<ABc_NURBSCurve> Rot_spl_sur::profileNurbs() const {
  if (!m_profile) return std::nullopt;
  if (auto* ellipse = dynamic_cast<const EllipseDef*>(m_profile.get())) {
    double lower = 0.0, upper = kFullTurn;
    clampToRange(uRange(), lower, upper);
    ABc_NURBSEllipse arc(ellipse->ellipse(), lower, upper, ABc_NURBSEllipse::kAngleKnots,
                         OdGeInterval(), 1);
    if (arc.controlPointCount() == 0) return std::nullopt;
    return ABc_NURBSCurve(arc);
  }
  if (auto* line = dynamic_cast<const StraightDef*>(m_profile.get())) {
    // The segment keeps the line's own parameters, so that the approximation and the exact
    // surface agree on u.
    const OdGeInterval& range = line->parameterRange().isBounded() || !uRange().isBounded()
                                    ? line->parameterRange()
                                    : uRange();
    if (!range.isBounded()) return std::nullopt;
    const OdGePoint3d start = line->evalPoint(range.lowerBound());
    const OdGePoint3d end = line->evalPoint(range.upperBound());
    if (!isFinitePoint(start) || !isFinitePoint(end)) return std::nullopt;
    return ABc_NURBSCurve::lineSegment(start, end, range);
  }
  const OdGeNurbCurve3d* nurbs = m_profile->cachedNurbs();
  if (!nurbs) return std::nullopt;
  return ABc_NURBSCurve::fromPlatformCurve(*nurbs);
}

bool Rot_spl_sur::buildApproximation(BS3_Surface& out) const {
  std::optional<ABc_NURBSCurve> profile = profileNurbs();
  if (!profile || profile->controlPointCount() == 0) return false;
  double uLow = profile->rangeStart(), uHigh = profile->rangeEnd();
  if (clampToRange(uRange(), uLow, uHigh)) reverseOnto(*profile, uLow, uHigh);
  double vLow = 0.0, vHigh = kFullTurn;
  clampToRange(vRange(), vLow, vHigh);
  const ABc_NURBSSurface surface = ABc_NURBSSurface::revolution(m_axisPoint, m_axisDirection,
                                                                *profile, uLow, uHigh, vLow, vHigh);
  return surface.toPlatformSurface(out);
}

std::unique_ptr<OdGeSurface> Rot_spl_sur::makePlatformSurface() const {
  if (!m_profile) return nullptr;
  spl_sur_ExternalImpl adapter;
  adapter.set(this, 0, false);
  return std::make_unique<OdGeExternalSurface>(adapter);
}

// --- sum ---------------------------------------------------------------------------------

void Sum_spl_sur::setCurves(std::unique_ptr<CurveDef> first, std::unique_ptr<CurveDef> second,
                            const OdGePoint3d& base) {
  m_first = std::move(first);
  m_second = std::move(second);
  m_base = base;
}

void Sum_spl_sur::readFields(AUXStreamIn& in) {
  reset();
  m_first.reset();
  m_second.reset();
  m_first = curveDefinitionByName(file(), in);
  m_second = curveDefinitionByName(file(), in);
  in.readPosition(m_base);
  readOwnSplineFields(*this, in);
}

void Sum_spl_sur::writeFields(AUXStreamOut& out) {
  out.newLine();
  writeOwnedCurve(m_first, out);
  out.newLine();
  writeOwnedCurve(m_second, out);
  out.newLine();
  out.writePosition(m_base).newLine();
  writeOwnSplineFields(*this, out);
}

namespace {

// One curve of a sum: its NURBS form (none for a straight line) and its bounds.
struct SumCurve {
  std::optional<ABc_NURBSCurve> nurbs;
  double lower = 0.0, upper = 0.0;
  bool linear = false;
  bool bounded = true;
};

SumCurve sumCurve(CurveDef& curve, const OdGeInterval& range) {
  SumCurve result;
  if (dynamic_cast<StraightDef*>(&curve)) {
    result.linear = true;
    result.bounded = range.isBounded();
    result.lower = range.lowerBound();
    result.upper = range.upperBound();
    return result;
  }
  if (const OdGeNurbCurve3d* nurbs = curve.cachedNurbs()) {
    result.nurbs = ABc_NURBSCurve::fromPlatformCurve(*nurbs);
    result.lower = result.nurbs->rangeStart();
    result.upper = result.nurbs->rangeEnd();
    if (clampToRange(range, result.lower, result.upper))
      reverseOnto(*result.nurbs, result.lower, result.upper);
    result.linear = nurbs->degree() == 1;
  }
  return result;
}

}  // namespace

bool Sum_spl_sur::buildApproximation(BS3_Surface& out) const {
  if (!m_first || !m_second) return false;
  const SumCurve first = sumCurve(*m_first, uRange());
  const SumCurve second = sumCurve(*m_second, vRange());
  if (!first.nurbs && !second.nurbs) return false;
  const OdGeVector3d base = m_base.asVector();
  auto ends = [&](CurveDef& curve, const SumCurve& c, OdGePoint3d& a, OdGePoint3d& b) {
    if (!c.bounded) return false;
    a = curve.evalPoint(c.lower) - base;
    b = curve.evalPoint(c.upper) - base;
    return isFinitePoint(a) && isFinitePoint(b);
  };
  ABc_NURBSSurface surface;
  OdGePoint3d a, b;
  if (first.linear) {
    if (!second.nurbs || !ends(*m_first, first, a, b)) return false;
    surface = ABc_NURBSSurface::linearInU(a, b, first.lower, first.upper, *second.nurbs);
  } else if (second.linear) {
    if (!first.nurbs || !ends(*m_second, second, a, b)) return false;
    surface = ABc_NURBSSurface::linearInV(*first.nurbs, a, b, second.lower, second.upper);
  } else {
    if (!first.nurbs || !second.nurbs) return false;
    surface = ABc_NURBSSurface::translational(*first.nurbs, *second.nurbs, m_base);
  }
  return surface.toPlatformSurface(out);
}

// --- subset ------------------------------------------------------------------------------

void Sub_spl_sur::readFields(AUXStreamIn& in) {
  m_support.reset();
  OdGeInterval u(1e-12), v(1e-12);
  in.readInterval(u).readInterval(v);
  storeURange(u);
  storeVRange(v);
  m_support = surfaceDefinitionByName(file(), in);
}

void Sub_spl_sur::writeFields(AUXStreamOut& out) {
  out.writeInterval(uRange()).writeInterval(vRange());
  if (!m_support) throw ABException(6);
  writeSurfaceDefinition(*m_support, out);
}

bool Sub_spl_sur::buildApproximation(BS3_Surface& out) const {
  auto* spline = dynamic_cast<SplineDef*>(m_support.get());
  if (!spline) return false;
  const OdGeNurbSurface* nurbs = spline->evaluableNurbs();
  if (!nurbs) return false;
  static_cast<OdGeNurbSurface&>(out) = *nurbs;
  return true;
}

}  // namespace ACIS
