/*
 * Cuts lines, circular arcs and elliptical arcs by a plane and builds curves from the parameter
 * intervals that remain. Crossings are gathered as parameters in a chain the caller owns, so
 * several cuts can add to the same one. Both arc kinds go through one angle solver, which sees
 * them as a centre with two axis vectors. Intervals that meet at the seam of a closed curve are
 * joined before pieces are made, so that one stretch does not come out as two curves.
 */
#include "gi/clipengine/ClipCurves.h"
#include <cmath>
#include <numbers>
#include "platform/ge/OdGeCircArc3d.h"
#include "platform/ge/OdGeEllipArc3d.h"
#include "platform/ge/OdGeInterval.h"
#include "platform/ge/OdGeLineSeg3d.h"
#include "platform/ge/OdGeLinearEnt3d.h"

namespace ExClip {

// The answer -1 covers a null curve as well as a kind that is not handled; cutCurveByPlane refuses
// such a reference before it reads the curve.
int curveKind(const OdGeCurve3d* curve) {
  if (!curve) return -1;
  if (curve->isKindOf(OdGe::kLinearEnt3d)) return OdGe::kLinearEnt3d;
  if (curve->isKindOf(OdGe::kCircArc3d)) return OdGe::kCircArc3d;
  if (curve->isKindOf(OdGe::kEllipArc3d)) return OdGe::kEllipArc3d;
  return -1;
}

namespace {

OdGeVector3d unit(const OdGeVector3d& v) {
  const double len = std::sqrt(v.lengthSqrd());
  // A vector of practically no length is handed back as it is, which avoids dividing by zero.
  return len > 1e-300 ? v / len : v;
}

// For an arc point(θ) = centre + cos θ · P + sin θ · Q, the angles in [start, end] where
// n · point(θ) + d = 0: A cos θ + B sin θ + C = 0.
void arcPlaneAngles(const OdGePoint3d& centre, const OdGeVector3d& p, const OdGeVector3d& q,
                    double start, double end, const OdGeVector3d& n, double d, double t,
                    std::vector<double>& angles) {
  const double a = n.dotProduct(p), b = n.dotProduct(q);
  const double c = n.dotProduct(centre - OdGePoint3d()) + d;
  const double r = std::hypot(a, b);
  if (r <= t) return;  // the arc's plane is parallel to the cutting plane
  const double ratio = -c / r;
  // Out of reach, or not a number (a plane that is not one crosses nothing).
  if (!(ratio >= -1 - t / r && ratio <= 1 + t / r)) return;
  // A cos θ + B sin θ equals r cos(θ - φ), so the solutions are φ ± acos(-C / r). For a unit
  // circle about the origin and the plane x = 0.5, A = 1, B = 0 and C = -0.5, giving ±π/3.
  const double phi = std::atan2(b, a);
  // The reach test lets the ratio pass 1 by t / r, where acos would give no number; the clamp
  // turns such a near miss into a tangent point.
  const double delta = std::acos(std::clamp(ratio, -1.0, 1.0));
  const double twoPi = 2 * std::numbers::pi;
  for (double base : {phi + delta, phi - delta}) {
    // fmod keeps the sign of its first operand, so a negative remainder gets a full turn added.
    // With start 0, -π/3 becomes 5π/3, and it is dropped if the arc ends before that.
    double angle = std::fmod(base - start, twoPi);
    if (angle < 0) angle += twoPi;
    angle += start;
    if (angle > end + 1e-12) continue;
    // At a tangent point both solutions are the same angle, which must enter the list once.
    bool repeat = false;
    for (double seen : angles) repeat |= std::fabs(seen - angle) <= 1e-12;
    if (!repeat) angles.push_back(angle);
  }
}

}  // namespace

bool cutCurveByPlane(const ClipCurveRef& ref, const OdGePoint3d& origin, const OdGeVector3d& normal,
                     ClipParamChain& out, double t) {
  if (!ref.curve || ref.kind == -1) return false;
  // The plane is kept as n · p + d = 0, so the sign of that sum tells which side a point is on.
  const double d = -normal.dotProduct(origin - OdGePoint3d());
  std::vector<double> params;
  OdGePoint3d reference;
  if (ref.kind == OdGe::kLinearEnt3d) {
    const auto& line = static_cast<const OdGeLinearEnt3d&>(*ref.curve);
    reference = line.pointOnLine();
    const double l = normal.dotProduct(reference - OdGePoint3d()) + d;
    const double k = normal.dotProduct(line.vector());
    // A line parallel to the plane, or lying in it, has no single crossing and is left to the side
    // test at the end. Otherwise, from the origin along (4, 0, 0) to the plane x = 1, l = -1 and k
    // = 4 give the parameter 0.25.
    if (std::fabs(k) > t) {
      const double param = -l / k;
      OdGeInterval interval;
      line.getInterval(interval);
      if (interval.contains(param)) params.push_back(param);
    }
  } else if (ref.kind == OdGe::kCircArc3d) {
    const auto& arc = static_cast<const OdGeCircArc3d&>(*ref.curve);
    reference = arc.startPoint();
    // This local hides the parameter of the same name until the block ends. The arc's angles count
    // from this direction, turning about the normal, hence the cross product for the second axis.
    const OdGeVector3d ref = unit(arc.refVec());
    arcPlaneAngles(arc.center(), ref * arc.radius(),
                   unit(arc.normal()).crossProduct(ref) * arc.radius(), arc.startAng(),
                   arc.endAng(), normal, d, t, params);
  } else {
    const auto& arc = static_cast<const OdGeEllipArc3d&>(*ref.curve);
    reference = arc.startPoint();
    arcPlaneAngles(arc.center(), unit(arc.majorAxis()) * arc.majorRadius(),
                   unit(arc.minorAxis()) * arc.minorRadius(), arc.startAng(), arc.endAng(), normal,
                   d, t, params);
  }
  for (double p : params) insertSorted(out, ClipParam{p, 0, false});
  // The chain is not cleared on entry, so crossings from an earlier cut also answer true here.
  // With an empty chain the curve stays on one side, and one reference point decides for all of
  // it; a point within t of the plane still counts as inside.
  if (!out.empty()) return true;
  return normal.dotProduct(reference - OdGePoint3d()) + d > -t;
}

OdGePoint3d curvePoint(const ClipCurveRef& ref, std::optional<double> param,
                       OdGeVector3d* derivative) {
  const double at = param.value_or(0.0);
  if (!derivative) return ref.curve->evalPoint(at);
  OdGeVector3dArray derivs;
  const OdGePoint3d p = ref.curve->evalPoint(at, 1, derivs);
  *derivative = derivs.empty() ? OdGeVector3d() : derivs.front();
  return p;
}

void curveParamRange(const ClipCurveRef& ref, std::optional<ClipParam>& lower,
                     std::optional<ClipParam>& upper) {
  OdGeInterval interval;
  ref.curve->getInterval(interval);
  // Both are emptied first, so an unbounded end reads as absent whatever the caller passed in.
  lower.reset();
  upper.reset();
  if (interval.isBoundedBelow()) lower = ClipParam{interval.lowerBound(), 0, true};
  if (interval.isBoundedAbove()) upper = ClipParam{interval.upperBound(), 0, false};
}

void joinSeamIntervals(const ClipCurveRef& ref, ClipIntervalList& list) {
  if (list.size() < 2 || !ref.curve->isClosed()) return;
  OdGeInterval interval;
  ref.curve->getInterval(interval);
  ClipInterval& first = list.front();
  ClipInterval& last = list.back();
  if (!interval.isBoundedBelow() || !interval.isBoundedAbove()) return;
  if (!first.start || std::fabs(first.start->value - interval.lowerBound()) > 1e-12) return;
  if (!last.end || std::fabs(last.end->value - interval.upperBound()) > 1e-12) return;
  // On a circle from 0 to 2π, the intervals [0, 1] and [5, 2π] become [5, 1 + 2π]: the last takes
  // over the first's end, moved one period on so that it stays above its start. The copy must come
  // before the erase, which invalidates both references.
  last.end = first.end;
  double period = 0;
  if (last.end && ref.curve->isPeriodic(period)) last.end->value += period;
  list.erase(list.begin());
}

std::unique_ptr<OdGeCurve3d> makeCurvePiece(const OdGeCurve3d& curve, std::optional<double> start,
                                            std::optional<double> end) {
  const int kind = curveKind(&curve);
  if (kind == OdGe::kLinearEnt3d) {
    const auto& line = static_cast<const OdGeLinearEnt3d&>(curve);
    if (start && end)
      return std::make_unique<OdGeLineSeg3d>(line.evalPoint(*start), line.evalPoint(*end));
    return std::make_unique<OdGeLine3d>(line.pointOnLine(), line.vector());
  }
  // An arc piece needs both ends, so the caller must be ready for null. An end angle past a full
  // turn, as joinSeamIntervals makes, is passed on unchanged.
  if (!start || !end) return nullptr;
  if (kind == OdGe::kCircArc3d) {
    const auto& arc = static_cast<const OdGeCircArc3d&>(curve);
    return std::make_unique<OdGeCircArc3d>(arc.center(), arc.normal(), arc.refVec(), arc.radius(),
                                           *start, *end);
  }
  if (kind == OdGe::kEllipArc3d) {
    const auto& arc = static_cast<const OdGeEllipArc3d&>(curve);
    return std::make_unique<OdGeEllipArc3d>(arc.center(), arc.majorAxis(), arc.minorAxis(),
                                            arc.majorRadius(), arc.minorRadius(), *start, *end);
  }
  return nullptr;
}

}  // namespace ExClip
