/*
 * Builds one-face modeler bodies by extruding, revolving, sweeping or lofting profile entities.
 * The four public functions share one route: nurbsOf turns each entity into a NURBS curve, the
 * function forms a control net from the curve or curves, and patchBody trims that net by its own
 * sides and hands it to the modeler creator. Sweeping knows straight and circular paths only, so
 * it comes down to an extrusion or a revolution. Unusable input is answered with eInvalidInput,
 * and curve kinds or section forms not covered with eNotImplementedYet.
 */
#include "modeler/entities/surfaces/OdModelerSweptBodies.h"
#include <cmath>
#include "db/entities/curves/OdDbArc.h"
#include "db/entities/curves/OdDbCircle.h"
#include "db/entities/curves/OdDbEllipse.h"
#include "db/entities/curves/OdDbLine.h"
#include "db/entities/curves/OdDbSpline.h"
#include "modeler/entities/OdModelerGeometryCreatorPEImpl.h"
#include "modeler/model/nurbs/NurbsSurface.h"
#include "platform/ge/OdGe.h"
#include "platform/ge/OdGeCircArc3d.h"
#include "platform/ge/OdGeEllipArc3d.h"
#include "platform/ge/OdGeNurbCurve2d.h"
#include "platform/ge/OdGeNurbCurve3d.h"
#include "platform/ge/OdGeNurbSurface.h"

namespace {
using ACIS::ABc_NURBSCurve;
using ACIS::ABc_NURBSSurface;

// An arc's plane: its normal and the direction its angles are measured from.
OdGeVector3d referenceOf(const OdDbEntity* entity) {
  OdGeMatrix3d ocs;
  entity->objectCoordinateSystem(ocs);
  OdGeVector3d x = OdGeVector3d::kXAxis;
  x.transformBy(ocs);
  return x.normal();
}

// The arc of an arc entity, its end raised past its start.
OdGeCircArc3d arcOf(const OdDbArc* arc) {
  // A start of 270 and an end of 90 degrees become 270 and 450, a turn of 180. Equal angles give a
  // full circle, since the test includes equality.
  double start = arc->startAngleValue(), end = arc->endAngleValue();
  while (end <= start) end += Oda2PI;
  return OdGeCircArc3d(arc->centerPoint(), arc->normalValue(), referenceOf(arc), arc->radiusValue(),
                       start, end);
}

// The curve as the NURBS the net is built from; 3 for a kind not swept here.
OdResult nurbsOf(const OdDbEntity* entity, ABc_NURBSCurve& curve) {
  if (!entity) return eInvalidInput;
  // The class is matched exactly: an entity of a class derived from one of these ends at
  // eNotImplementedYet.
  const OdRxClass* cls = entity->isA();
  try {
    if (cls == OdDbLine::desc()) {
      const auto* line = static_cast<const OdDbLine*>(entity);
      if (line->startPointValue().isEqualTo(line->endPointValue())) return eInvalidInput;
      curve = ABc_NURBSCurve::lineSegment(line->startPointValue(), line->endPointValue());
    } else if (cls == OdDbArc::desc()) {
      curve = ABc_NURBSCurve::fromPlatformCurve(
          OdGeNurbCurve3d(arcOf(static_cast<const OdDbArc*>(entity))));
    } else if (cls == OdDbCircle::desc()) {
      const auto* circle = static_cast<const OdDbCircle*>(entity);
      // The negated test refuses a NaN radius as well as zero and negative ones.
      if (!(circle->radiusValue() > 0.0)) return eInvalidInput;
      curve = ABc_NURBSCurve::fromPlatformCurve(
          OdGeNurbCurve3d(OdGeCircArc3d(circle->centerPoint(), circle->normalValue(),
                                        referenceOf(circle), circle->radiusValue(), 0.0, Oda2PI)));
    } else if (cls == OdDbEllipse::desc()) {
      const auto* ellipse = static_cast<const OdDbEllipse*>(entity);
      const OdGeVector3d major = ellipse->majorAxisVector();
      const OdGeVector3d minor = ellipse->minorAxisVector();
      double start = ellipse->startAngleValue(), end = ellipse->endAngleValue();
      while (end <= start) end += Oda2PI;
      curve = ABc_NURBSCurve::fromPlatformCurve(
          OdGeNurbCurve3d(OdGeEllipArc3d(ellipse->centerPoint(), major.normal(), minor.normal(),
                                         major.length(), minor.length(), start, end)));
    } else if (cls == OdDbSpline::desc()) {
      curve =
          ABc_NURBSCurve::fromPlatformCurve(static_cast<const OdDbSpline*>(entity)->nurbsCurve());
    } else {
      return eNotImplementedYet;
    }
  } catch (const OdError&) {
    return eInvalidInput;
  }
  return curve.controlPointCount() >= 2 ? eOk : eInvalidInput;
}

// A side of the net: the row of v index j or the column of u index i, as a curve.
OdGeNurbCurve3d sideOf(const OdGeNurbSurface& s, bool row, int index) {
  // On a net of 4 by 2 points, row 0 collects (0,0) to (3,0), and column 3 collects (3,0) and
  // (3,1).
  const int count = row ? s.numControlPointsInU() : s.numControlPointsInV();
  OdGePoint3dArray points;
  OdGeDoubleArray weights;
  for (int k = 0; k < count; ++k) {
    const int i = row ? k : index, j = row ? index : k;
    points.push_back(s.controlPointAt(i, j));
    weights.push_back(s.weightAt(i, j));
  }
  bool rational = false;
  for (double w : weights) rational = rational || std::fabs(w - 1.0) > 1e-12;
  if (!rational) weights.clear();
  return OdGeNurbCurve3d(row ? s.degreeInU() : s.degreeInV(), row ? s.uKnots() : s.vKnots(), points,
                         weights);
}

OdGeNurbCurve2d paramLine(const OdGePoint2d& from, const OdGePoint2d& to, double t0, double t1) {
  // Doubled end knots give a degree 1 curve that is at `from` for t0 and at `to` for t1. With u
  // from 0 to 4, the bottom line at t = 1 is (1, v0), so it shares its parameter with the side
  // curve it goes with.
  const double knots[] = {t0, t0, t1, t1};
  OdGePoint2dArray points;
  points.push_back(from);
  points.push_back(to);
  return OdGeNurbCurve2d(1, OdGeKnotVector(4, knots), points);
}

bool collapsed(const OdGeNurbCurve3d& curve) {
  for (int k = 1; k < curve.numControlPoints(); ++k)
    if (!curve.controlPointAt(k).isEqualTo(curve.controlPointAt(0))) return false;
  return true;
}

// One face on the net, its loop the net's four sides in turn (bottom, right, top and left,
// the last two reversed) with their lines in (u, v). A side that shrinks to a point (a profile
// end on a revolve's axis) is left out of the loop.
OdResult patchBody(ABc_NURBSSurface net, OdModelerGeometryPtr& body) {
  if (net.isEmpty()) return eInvalidInput;
  // Weights count only where a direction says it is rational.
  bool rational = false;
  for (int j = 0; j < net.vCount(); ++j)
    for (int i = 0; i < net.uCount(); ++i) {
      double weight = 1.0;
      net.controlPointAt(i, j, weight);
      rational = rational || std::fabs(weight - 1.0) > 1e-12;
    }
  const int form = OdGeNurbSurface::kOpen | (rational ? OdGeNurbSurface::kRational : 0);
  net.setFlags(form, form);
  OdGeNurbSurface surface;
  if (!net.toPlatformSurface(surface)) return eInvalidInput;
  double u0, u1, v0, v1;
  surface.getParamRange(u0, u1, v0, v1);
  const OdGePoint2d a(u0, v0), b(u1, v0), c(u1, v1), d(u0, v1);
  std::vector<OdGeNurbCurve3d> curves = {
      sideOf(surface, true, 0), sideOf(surface, false, surface.numControlPointsInU() - 1),
      sideOf(surface, true, surface.numControlPointsInV() - 1), sideOf(surface, false, 0)};
  std::vector<OdGeNurbCurve2d> lines = {paramLine(a, b, u0, u1), paramLine(b, c, v0, v1),
                                        paramLine(d, c, u0, u1), paramLine(a, d, v0, v1)};
  // The top was built from d to c and the left side from a to d, both with rising parameter.
  // Reversing them makes each side start where the one before ends, a-b-c-d-a. Curve and line turn
  // together so that equal parameters still mean the same point.
  curves[2].reverseParam();
  lines[2].reverseParam();
  curves[3].reverseParam();
  lines[3].reverseParam();
  // The loops hold addresses into `curves` and `lines`, so both vectors must keep their size and
  // outlive the creator call below.
  OdTrimLoops3d loops3d(1);
  OdTrimLoops2d loops2d(1);
  for (std::size_t k = 0; k < curves.size(); ++k) {
    // The side and its parameter line are dropped together, which keeps the two loops in step
    // entry by entry.
    if (collapsed(curves[k])) continue;
    loops3d[0].push_back(&curves[k]);
    loops2d[0].push_back(&lines[k]);
  }
  // Two sides can still close a loop, as when both profile ends lie on the axis; a single one is
  // refused.
  if (loops3d[0].size() < 2) return eInvalidInput;
  return odModelerCreatorNurbsExtension().createModelerFromNurbs(&surface, loops3d, loops2d, {},
                                                                 body, false);
}

// The arc or circle of a path: centre, axis and the angle it turns through.
bool turnOf(const OdDbEntity* path, OdGePoint3d& center, OdGeVector3d& axis, double& angle) {
  // The path must not be null here; odSweptSurfaceBody checks that before the call.
  if (path->isA() == OdDbArc::desc()) {
    const OdGeCircArc3d arc = arcOf(static_cast<const OdDbArc*>(path));
    center = arc.center();
    axis = arc.normal();
    angle = arc.endAng() - arc.startAng();
    return true;
  }
  if (path->isA() == OdDbCircle::desc()) {
    const auto* circle = static_cast<const OdDbCircle*>(path);
    center = circle->centerPoint();
    axis = circle->normalValue();
    angle = Oda2PI;
    return true;
  }
  return false;
}

// Sections can share one net only if order, point count and knots agree, the knots within 1e-9.
// Knots are compared unscaled, so 0, 0, 1, 1 and 0, 0, 2, 2 do not match. Points and weights are
// free to differ.
bool sameForm(const ABc_NURBSCurve& a, const ABc_NURBSCurve& b) {
  if (a.order() != b.order() || a.controlPointCount() != b.controlPointCount()) return false;
  const std::vector<double>& ka = a.knotValues();
  const std::vector<double>& kb = b.knotValues();
  if (ka.size() != kb.size()) return false;
  for (std::size_t k = 0; k < ka.size(); ++k)
    if (std::fabs(ka[k] - kb[k]) > 1e-9) return false;
  return true;
}

}  // namespace

OdResult odExtrudedSurfaceBody(const OdDbEntity* profile, const OdGeVector3d& vector,
                               OdModelerGeometryPtr& body) {
  ABc_NURBSCurve curve;
  if (const OdResult result = nurbsOf(profile, curve)) return result;
  if (vector.isZeroLength()) return eInvalidInput;
  // The vector is handed over as the displacement from the origin, with v running from 0 to 1.
  return patchBody(ABc_NURBSSurface::linearInV(curve, OdGePoint3d::kOrigin,
                                               OdGePoint3d::kOrigin + vector, 0.0, 1.0),
                   body);
}

OdResult odRevolvedSurfaceBody(const OdDbEntity* profile, const OdGePoint3d& axisPoint,
                               const OdGeVector3d& axisVector, double revolveAngle,
                               double startAngle, OdModelerGeometryPtr& body) {
  ABc_NURBSCurve curve;
  if (const OdResult result = nurbsOf(profile, curve)) return result;
  // The turn has to exceed 1e-9 and may reach a full circle plus 1e-9 of slack. The negated
  // comparison also refuses a NaN angle.
  if (axisVector.isZeroLength() || !(std::fabs(revolveAngle) > 1e-9) ||
      std::fabs(revolveAngle) > Oda2PI + 1e-9)
    return eInvalidInput;
  // A turn the other way is the same turn about the reversed axis.
  const OdGeVector3d axis = revolveAngle < 0 ? -axisVector : axisVector;
  // A turn of -90 degrees from 30 runs from 30 to -60. About the reversed axis that is -30 to 60,
  // so the start changes sign along with the axis.
  const double start = revolveAngle < 0 ? -startAngle : startAngle;
  return patchBody(
      ABc_NURBSSurface::revolution(axisPoint, axis, curve, curve.rangeStart(), curve.rangeEnd(),
                                   start, start + std::fabs(revolveAngle)),
      body);
}

OdResult odSweptSurfaceBody(const OdDbEntity* profile, const OdDbEntity* path,
                            OdModelerGeometryPtr& body) {
  ABc_NURBSCurve curve;
  if (const OdResult result = nurbsOf(profile, curve)) return result;
  // nurbsOf has checked only the profile; the path is dereferenced from here on, in turnOf too.
  if (!path) return eInvalidInput;
  if (path->isA() == OdDbLine::desc()) {
    const auto* line = static_cast<const OdDbLine*>(path);
    if (line->startPointValue().isEqualTo(line->endPointValue())) return eInvalidInput;
    // Only end minus start counts, not where the line lies: a path from (1,0,0) to (1,0,5) moves
    // the profile by (0,0,5).
    return patchBody(
        ABc_NURBSSurface::linearInV(
            curve, OdGePoint3d::kOrigin,
            OdGePoint3d::kOrigin + (line->endPointValue() - line->startPointValue()), 0.0, 1.0),
        body);
  }
  OdGePoint3d center;
  OdGeVector3d axis;
  double angle = 0.0;
  if (!turnOf(path, center, axis, angle)) return eNotImplementedYet;
  // The turn begins at 0, from where the profile already stands; the path's own start angle and
  // radius play no part, only its centre, axis and total angle.
  return patchBody(ABc_NURBSSurface::revolution(center, axis, curve, curve.rangeStart(),
                                                curve.rangeEnd(), 0.0, angle),
                   body);
}

OdResult odLoftedSurfaceBody(const std::vector<const OdDbEntity*>& sections,
                             OdModelerGeometryPtr& body) {
  if (sections.size() < 2) return eInvalidInput;
  std::vector<ABc_NURBSCurve> curves(sections.size());
  for (std::size_t k = 0; k < sections.size(); ++k) {
    if (const OdResult result = nurbsOf(sections[k], curves[k])) return result;
    if (!sameForm(curves[k], curves[0])) return eNotImplementedYet;
  }
  const int nu = curves[0].controlPointCount(), nv = int(curves.size());
  std::vector<ACIS::AUXpPoint> points;
  points.reserve(std::size_t(nu) * std::size_t(nv));
  // Points go in section by section, so point i of section j is at j * nu + i: with nu = 4, point
  // 1 of section 2 is at 9. The homogeneous form carries the weights along.
  for (const ABc_NURBSCurve& section : curves)
    for (int i = 0; i < nu; ++i) points.push_back(section.homogeneousPointAt(i));
  // Order 2 across the sections, one knot span between each two.
  std::vector<double> vKnots = {0.0};
  // Three sections give 0, 0, 1, 2, 2: nv + 2 knots, as order 2 needs, with section j lying at v =
  // j.
  for (int j = 0; j < nv; ++j) vKnots.push_back(double(j));
  vKnots.push_back(double(nv - 1));
  const std::vector<double>& uKnots = curves[0].knotValues();
  return patchBody(ABc_NURBSSurface(std::move(points), nu, nv, uKnots.data(), int(uKnots.size()),
                                    vKnots.data(), int(vKnots.size())),
                   body);
}
