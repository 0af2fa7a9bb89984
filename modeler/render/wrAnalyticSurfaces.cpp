/*
 * Gives the plane, sphere, cylinder, cone and torus their closed-form answers for rendering: how
 * many isolines to draw and at what spacing, how to draw one as a line, arc or circle, how large a
 * tessellation step may be, and which sides of the parameter box shrink to a point. Counts come
 * from the isoline request and feed the lattices; steps come from the render settings, where 0
 * stands for no limit. A vertex at a degenerate side has no single parameter, so its image becomes
 * a sweep over the full turn. Degenerate sides are worked out once and remembered in m_poles, with
 * -1 for not yet known.
 */
#include "modeler/render/wrAnalyticSurfaces.h"
#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>
#include "modeler/render/wrCurveFunctions.h"

namespace {

constexpr double kRoundPi = std::numbers::pi;
constexpr double kRoundTwoPi = 2.0 * kRoundPi;
const double kRoundSqrt2 = std::sqrt(2.0);

bool wrNear(double a, double b) { return std::fabs(a - b) <= 1e-10; }

// The smaller of two steps, HUGE_VAL (no limit) reported as 0.
double wrLimitOf(double a, double b) {
  // HUGE_VAL survives the minimum only when neither rule limits the step; with steps of 0.3 and
  // HUGE_VAL the result is 0.3.
  const double step = std::min(a, b);
  return step == HUGE_VAL ? 0.0 : step;
}

// The stricter of the chord and the angle rule wins. For radius 10, edge length 10 and 15 degrees
// the chord rule gives about 0.74 and the angle rule about 0.262, so the step is 0.262.
double wrCircleStep(const wrRenderSettings& settings, double radius) {
  return wrLimitOf(wrChordStep(radius, settings.maxEdgeLength), wrAngleStep(settings.maxAngle));
}

// The count of one direction with explicit counts: a closed direction has as many lines as
// asked, an open one one more (both ends get a line).
int wrExplicitCount(int count, bool closed) { return closed ? count : count + 1; }

void wrDrawTwoPoints(OdGiGeometry& geometry, const OdGePoint3d& a, const OdGePoint3d& b) {
  const OdGePoint3d points[2] = {a, b};
  geometry.drawPolyline(2, points, nullptr, -1);
}

// The inside of a value wrapped into [-π, π].
double wrWrapAngle(double x) {
  // Values already inside are returned unchanged, so both -π and π can come out. 3.5π becomes π +
  // 0.5π = 1.5π after fmod, still above the range, and one more turn off gives -0.5π.
  const double p = -kRoundPi, q = kRoundPi;
  if (x < p) {
    x = p - std::fmod(p - x, kRoundTwoPi);
    if (x < p) x += kRoundTwoPi;
  }
  if (x > q) {
    x = q + std::fmod(x - q, kRoundTwoPi);
    if (x > q) x -= kRoundTwoPi;
  }
  if (x < p && p - x > std::fabs(q - x - kRoundTwoPi)) x += kRoundTwoPi;
  return x;
}

// A step that ends a sweep: the closed form gives none (0) in some settings, and the wire
// rule gives -HUGE_VAL for an open direction. A huge radius in a drawing gives a tiny chord
// step; the sweep keeps to at most 1024 steps all the same.
double wrSweepStep(double step) {
  // The negated comparison also catches NaN. Zero, negative, infinite and full-turn steps all
  // become a quarter turn, so the loop in wrAppendPoleSweep ends and a sweep has points between
  // its ends.
  if (!(step > 1e-10) || !std::isfinite(step) || step >= kRoundTwoPi) return kRoundPi / 2.0;
  return std::max(step, kRoundTwoPi / 1024.0);
}

}  // namespace

double wrChordStep(double radius, double maxEdgeLength) {
  // A zero length or a zero radius sets no limit.
  if (std::fabs(maxEdgeLength) <= 1e-10 || radius == 0.0) return HUGE_VAL;
  const double x = std::fabs((maxEdgeLength * 0.5) / radius);
  // The length exceeds the diameter, so no chord of this circle can be too long; asin would have
  // no value here either.
  if (x > 1.0) return HUGE_VAL;
  // A chord of length L on radius r spans 2 asin(L / 2r). The division by the square root of 2
  // leaves room for the diagonal of a cell that has this step in both directions.
  return 2.0 * std::asin(x) / kRoundSqrt2;
}

double wrAngleStep(double maxAngleDegrees) {
  if (std::fabs(maxAngleDegrees) <= 1e-10) return HUGE_VAL;
  // Degrees to radians, kept within one turn: 15 becomes about 0.262, and 720 is cut to 2π.
  return std::clamp(maxAngleDegrees / 360.0 * kRoundTwoPi, 0.0, kRoundTwoPi);
}

void wrAppendPoleSweep(OdGePoint2dArray& uv, double fixed, double step, bool downward,
                       bool alongV) {
  step = wrSweepStep(step);
  // Besides the regular steps, a point is set a tenth of a step inside either end. A step of π/2
  // gives -π, -0.95π, -0.5π, 0, 0.5π, 0.95π and π.
  std::vector<double> values = {-kRoundPi, -kRoundPi + 0.1 * step};
  double x = -kRoundPi + step;
  values.push_back(x);
  // Stops before a regular point would reach the one set a tenth of a step from the end, so the
  // values keep rising.
  while (x + step < kRoundPi - 0.1 * step) {
    x += step;
    values.push_back(x);
  }
  values.push_back(kRoundPi - 0.1 * step);
  values.push_back(kRoundPi);
  for (double value : values) {
    // Negating the values turns the direction round without changing the spacing, because they lie
    // symmetrically about 0.
    const double t = downward ? -value : value;
    uv.push_back(alongV ? OdGePoint2d(fixed, t) : OdGePoint2d(t, fixed));
  }
  // Closes the sweep by repeating the array's first point, which is the sweep's own start only if
  // uv came in empty. The point is copied first because push_back may move the array's storage.
  uv.push_back(OdGePoint2d(uv.first()));
}

// Plane.

int wrPlane::uIsolineCount(const wrIsolineRequest* params) {
  // A plane gets isolines only for explicit counts. It is open in both directions, so a count of 3
  // makes 4 lines.
  const wrIsolineRequest* request = requestFor(params);
  return request && request->explicitCounts ? request->first + 1 : 0;
}

int wrPlane::vIsolineCount(const wrIsolineRequest* params) {
  const wrIsolineRequest* request = requestFor(params);
  return request && request->explicitCounts ? request->second + 1 : 0;
}

void wrPlane::drawIsolineAtV(double v, double uFrom, double uTo, OdGiCommonDraw& draw) {
  wrDrawTwoPoints(draw.plainGeometry(), wrSurfacePointAt(surface(), uFrom, v),
                  wrSurfacePointAt(surface(), uTo, v));
}

void wrPlane::drawIsolineAtU(double u, double vFrom, double vTo, OdGiCommonDraw& draw) {
  wrDrawTwoPoints(draw.plainGeometry(), wrSurfacePointAt(surface(), u, vFrom),
                  wrSurfacePointAt(surface(), u, vTo));
}

void wrPlane::maxSteps(double& uStep, double& vStep) {
  // A square cell of this side has maxEdgeLength as its diagonal: a length of 10 gives steps of
  // about 7.07. A length of practically 0 stays 0, meaning no limit.
  double step = renderSettings().maxEdgeLength / kRoundSqrt2;
  if (std::fabs(step) <= 1e-10) step = 0.0;
  uStep = vStep = step;
}

// Round surfaces.

template <class G>
double wrRoundSurface<G>::vSeamMargin() {
  // For an open direction the margin is infinite, so no finite distance in v reaches it.
  return this->geSurface().isClosedInV() ? 1.5 * kRoundPi : HUGE_VAL;
}

template <class G>
int wrRoundSurface<G>::vIsolineCount(const wrIsolineRequest* params) {
  const wrIsolineRequest* request = this->requestFor(params);
  if (!request) return 0;
  // The extra closing line is added only for an explicit count on an open surface; on a closed one
  // it would fall on the first line.
  if (!request->explicitCounts || this->geSurface().isClosedInV()) return request->second;
  return request->second + 1;
}

template <class G>
void wrRoundSurface<G>::drawArcThrough(OdGiGeometry& geometry, double fixed, double from, double to,
                                       bool alongU) {
  const OdGeSurface& s = this->geSurface();
  auto at = [&](double t) {
    return alongU ? wrSurfacePointAt(s, t, fixed) : wrSurfacePointAt(s, fixed, t);
  };
  // The middle parameter fixes which way round the arc runs, which the two ends alone would leave
  // open.
  const OdGePoint3d points[3] = {at(from), at((from + to) / 2.0), at(to)};
  OdGe::ErrorCondition status = OdGe::kOk;
  m_arc.set(points[0], points[1], points[2], status);
  // No arc goes through the points, for instance when they coincide or lie on a line; the polyline
  // still shows the isoline.
  if (status != OdGe::kOk) {
    geometry.drawPolyline(3, points, nullptr, -1);
    return;
  }
  // The sweep starts at the vector from the centre to the first point, so the arc begins at from
  // whatever reference direction m_arc has chosen.
  geometry.drawCircularArc(m_arc.center(), m_arc.radius(), m_arc.normal(),
                           points[0] - m_arc.center(), m_arc.endAng() - m_arc.startAng(),
                           kOdGiArcSimple);
}

// Sphere.

bool wrSphere::hasDegenerateSide(int mask) {
  // Computed on the first call only, so a later change of the surface's limits would not be
  // noticed. On a sphere u runs from pole to pole, and a side is degenerate only if the envelope
  // reaches ±π/2 there.
  if (m_poles == -1) {
    const wrEnvelope envelope = wrEnvelope::of(surface());
    m_poles = 0;
    if (wrNear(envelope.uLower, -kRoundPi / 2.0)) m_poles |= kDegenerateUMin;
    if (wrNear(envelope.uUpper, kRoundPi / 2.0)) m_poles |= kDegenerateUMax;
  }
  return (m_poles & mask) != 0;
}

int wrSphere::uIsolineCount(const wrIsolineRequest* params) {
  const wrIsolineRequest* request = requestFor(params);
  if (!request) return 0;
  if (request->explicitCounts) return wrExplicitCount(request->first, surface().isClosedInU());
  // Without explicit counts the parallels follow from the second count, thinned out as it grows: 4
  // gives 2 - 0 + 1 = 3, and 20 gives 10 - 2 + 1 = 9.
  const unsigned second = unsigned(request->second);
  return int(second / 2 - second / 10 + 1);
}

void wrSphere::drawIsolineAtV(double v, double uFrom, double uTo, OdGiCommonDraw& draw) {
  drawArcThrough(draw.plainGeometry(), v, uFrom, uTo, true);
}

void wrSphere::drawIsolineAtU(double u, double vFrom, double vTo, OdGiCommonDraw& draw) {
  OdGiGeometry& geometry = draw.plainGeometry();
  // A full turn cannot go through drawArcThrough, since its first and last point would coincide
  // and determine no arc.
  if (vTo - vFrom < kRoundTwoPi - 1e-10) {
    drawArcThrough(geometry, u, vFrom, vTo, false);
    return;
  }
  // v = 0 and v = π lie opposite each other on the parallel, so half their distance is its radius.
  const OdGePoint3d p1 = wrSurfacePointAt(surface(), u, 0.0);
  const OdGePoint3d p2 = wrSurfacePointAt(surface(), u, kRoundPi / 2.0);
  const OdGePoint3d p3 = wrSurfacePointAt(surface(), u, kRoundPi);
  // A parallel of no radius is a pole.
  if (p1.distanceTo(p3) / 2.0 > 1e-10) geometry.drawCircle3pt(p1, p2, p3);
}

bool wrSphere::isolineLattice(const OdGeExtents2d*, wrLattice& out,
                              const wrIsolineRequest* params) {
  const int nu = uIsolineCount(params), nv = vIsolineCount(params);
  out = wrLattice();
  if (nu != 0) {
    out.uStart = -kRoundPi / 2.0;
    // Dividing by nu + 1 keeps the lines off the poles: nu = 3 gives steps of π/4 and parallels at
    // -π/4, 0 and π/4.
    out.uStep = kRoundPi / (nu + 1);
  }
  if (nv != 0) {
    out.vStart = -kRoundPi;
    // The turn is closed, so nv lines need nv steps: 4 lines stand at -π, -π/2, 0 and π/2, and a
    // fifth would repeat the first.
    out.vStep = kRoundTwoPi / nv;
  }
  return false;
}

void wrSphere::maxSteps(double& uStep, double& vStep) {
  uStep = vStep = wrCircleStep(renderSettings(), surface().radius());
}

// Cylinders and cones.

template <class G>
int wrRuledSurface<G>::uIsolineCount(const wrIsolineRequest* params) {
  const wrIsolineRequest* request = this->requestFor(params);
  // The rings round the axis are drawn only on an explicit request; otherwise just the straight
  // lines along it appear.
  if (!request || !request->explicitCounts) return 0;
  return wrExplicitCount(request->first, this->geSurface().isClosedInU());
}

template <class G>
void wrRuledSurface<G>::drawIsolineAtV(double v, double uFrom, double uTo, OdGiCommonDraw& draw) {
  wrDrawTwoPoints(draw.plainGeometry(), wrSurfacePointAt(this->geSurface(), uFrom, v),
                  wrSurfacePointAt(this->geSurface(), uTo, v));
}

template <class G>
bool wrRuledSurface<G>::isolineLattice(const OdGeExtents2d* box, wrLattice& out,
                                       const wrIsolineRequest* params) {
  const int nu = uIsolineCount(params), nv = this->vIsolineCount(params);
  // True tells the caller that a box is needed: u has no natural range here, so its spacing can
  // come only from the box. out is left untouched in that case.
  if (nu != 0 && !box) return true;
  out = wrLattice();
  // The box is divided into nu steps: a box from 0 to 2 with nu = 4 gives 0.5.
  if (nu != 0) out.uStep = (box->maxPoint().x - box->minPoint().x) / nu;
  if (nv != 0) out.vStep = kRoundTwoPi / nv;
  return false;
}

template <class G>
void wrRuledSurface<G>::drawCircleAtU(OdGiGeometry& geometry, double u, double vFrom, double vTo,
                                      const OdGeVector3d& axis) {
  // Only the exact range from -π to π counts as a full ring. A range of any other position or
  // length goes through the three-point arc.
  if (!wrNear(vFrom, -kRoundPi) || !wrNear(vTo, kRoundPi)) {
    this->drawArcThrough(geometry, u, vFrom, vTo, false);
    return;
  }
  // These two points are opposite ends of a diameter, so their midpoint is the centre and half
  // their distance the radius.
  const OdGePoint3d p1 = wrSurfacePointAt(this->geSurface(), u, 0.0);
  const OdGePoint3d p2 = wrSurfacePointAt(this->geSurface(), u, kRoundPi);
  const double radius = p1.distanceTo(p2) / 2.0;
  // The circle through a cone's apex is the apex itself.
  if (radius <= 1e-10) return;
  geometry.drawCircle(p1 + (p2 - p1) * 0.5, radius, axis);
}

// The template members are defined in this source file, so the surface types used elsewhere have
// to be instantiated here. A further round or ruled surface type needs its own line, or linking
// fails.
template class wrRoundSurface<OdGeSphere>;
template class wrRoundSurface<OdGeTorus>;
template class wrRoundSurface<OdGeCylinder>;
template class wrRoundSurface<OdGeEllipCylinder>;
template class wrRoundSurface<OdGeCone>;
template class wrRoundSurface<OdGeEllipCone>;
template class wrRuledSurface<OdGeCylinder>;
template class wrRuledSurface<OdGeEllipCylinder>;
template class wrRuledSurface<OdGeCone>;
template class wrRuledSurface<OdGeEllipCone>;

void wrCylinder::drawIsolineAtU(double u, double vFrom, double vTo, OdGiCommonDraw& draw) {
  drawCircleAtU(draw.plainGeometry(), u, vFrom, vTo, surface().axisOfSymmetry());
}

void wrCylinder::maxSteps(double& uStep, double& vStep) {
  const wrRenderSettings& settings = renderSettings();
  const double radius = surface().radius();
  const double length = settings.maxEdgeLength;
  // The step along the axis is a length divided by the radius: length 10 on radius 5 gives 2 and,
  // after the diagonal factor, about 1.41. No length or no radius gives 0, no limit.
  uStep =
      std::fabs(length) > 1e-10 && radius != 0.0 ? std::fabs(length / radius) / kRoundSqrt2 : 0.0;
  vStep = wrCircleStep(settings, radius);
}

namespace {

// An elliptic ring of a surface at u from vFrom to vTo as a polyline whose chords stay within
// the draw object's isoline deviation at its start (by the ring's larger radius); sixteen
// points without a usable deviation, at most 1025.
void wrDrawEllipticRing(OdGiCommonDraw& draw, const OdGeSurface& surface, double u, double vFrom,
                        double vTo, double radius) {
  const OdGePoint3d start = wrSurfacePointAt(surface, u, vFrom);
  const double matrixScale = draw.plainGeometry().modelToWorldMatrix().scale();
  const double scale = matrixScale > 0.0 && std::isfinite(matrixScale) ? matrixScale : 1.0;
  // The deviation is divided by the matrix scale because the points are in model coordinates: 0.1
  // under a scale of 10 allows 0.01 here.
  const double deviation = draw.deviationFor(kOdGiMaxDevForIsoline, start) / scale;
  const double r = std::fabs(radius);
  int pieces = 15;
  // A deviation as large as the radius or larger would give a meaningless piece count, so such a
  // ring keeps the 15 pieces.
  if (deviation > 0.0 && r > 0.0 && deviation < r) {
    // A chord that strays d from a circle of radius r spans 2 acos(1 - d / r). For d = 0.1 and r =
    // 10 that is about 0.283, so a full turn needs 23 pieces, 24 points. The upper bound also
    // keeps the conversion to int in range.
    const double step = 2.0 * std::acos(1.0 - deviation / r);
    const double wanted = std::ceil(std::fabs(vTo - vFrom) / step);
    if (std::isfinite(wanted)) pieces = int(std::clamp(wanted, 15.0, 1024.0));
  }
  std::vector<OdGePoint3d> points(std::size_t(pieces) + 1);
  for (int k = 0; k <= pieces; ++k)
    points[std::size_t(k)] = wrSurfacePointAt(surface, u, vFrom + k * (vTo - vFrom) / pieces);
  draw.plainGeometry().drawPolyline(OdInt32(points.size()), points.data(), nullptr, -1);
}

}  // namespace

void wrEllipCylinder::drawIsolineAtU(double u, double vFrom, double vTo, OdGiCommonDraw& draw) {
  wrDrawEllipticRing(draw, surface(), u, vFrom, vTo, surface().majorRadius());
}

void wrEllipCone::drawIsolineAtU(double u, double vFrom, double vTo, OdGiCommonDraw& draw) {
  wrDrawEllipticRing(draw, surface(), u, vFrom, vTo, surface().majorRadius());
}

void wrEllipCylinder::maxSteps(double& uStep, double& vStep) {
  const wrRenderSettings& settings = renderSettings();
  const double radius = surface().majorRadius();
  const double length = settings.maxEdgeLength;
  uStep =
      std::fabs(length) > 1e-10 && radius != 0.0 ? std::fabs(length / radius) / kRoundSqrt2 : 0.0;
  vStep = wrCircleStep(settings, radius);
}

namespace {

// The apex's side of a cone's parameter box: 4 at u minimum, 1 at u maximum.
int wrApexSide(const OdGeEllipCone& cone) {
  const OdGePoint2d apex = cone.paramOf(cone.apex());
  const wrEnvelope envelope = wrEnvelope::of(cone);
  if (wrNear(apex.x, envelope.uLower)) return kDegenerateUMin;
  if (wrNear(apex.x, envelope.uUpper)) return kDegenerateUMax;
  // The surface stops short of the apex, so neither side is degenerate.
  return 0;
}

void wrConeSteps(const wrRenderSettings& settings, const OdGeEllipCone& cone, double& uStep,
                 double& vStep) {
  const double radius = cone.majorRadius();
  const double c = cone.cosAngle();
  const double length = settings.maxEdgeLength;
  // The length is divided by radius times cosine: length 10, radius 5 and cosine 0.8 give 2.5 and,
  // after the diagonal factor, about 1.77. A zero product would divide by zero and gives 0
  // instead.
  uStep = std::fabs(length) > 1e-10 && radius * c != 0.0
              ? std::fabs(length / (radius * c)) / kRoundSqrt2
              : 0.0;
  vStep = wrCircleStep(settings, radius);
}

}  // namespace

bool wrCone::hasDegenerateSide(int mask) {
  if (m_poles == -1) m_poles = wrApexSide(surface());
  return (m_poles & mask) != 0;
}

// The apex's image runs along its side of the parameter box so that the face lies on the side
// its loops keep it on: with the face normal along du x dv the face is on the left of its
// boundary, so a sweep at the lower u runs towards lower v and one at the upper u towards higher
// v; a face normal against du x dv turns that round.
namespace {
bool wrApexSweepDownward(const OdGeEllipCone& cone, double apexU, bool orientedToSurface) {
  // The apex is at the lower end when its u does not exceed that of the base centre, so the cone's
  // own extent in u decides and not the sign of u.
  const bool apexAtLower = apexU <= cone.paramOf(cone.baseCenter()).x;
  // Equality covers the four cases: apex at the lower u with the normal along gives downward, at
  // the upper u with the normal against also downward, and the two mixed cases upward.
  return apexAtLower == wrFaceNormalAlongDuDv(cone, orientedToSurface);
}
}  // namespace

void wrCone::vertexImage(const OdGePoint3d& point, OdGePoint2dArray* uv,
                         const wrIsolineRequest* params) {
  const OdGePoint2d at = surface().paramOf(point);
  const double step = vStep(false, params);
  if (!uv) return;
  wrAppendPoleSweep(*uv, at.x, step, wrApexSweepDownward(surface(), at.x, orientedToSurface), true);
}

void wrCone::drawIsolineAtU(double u, double vFrom, double vTo, OdGiCommonDraw& draw) {
  drawCircleAtU(draw.plainGeometry(), u, vFrom, vTo, surface().axisOfSymmetry());
}

OdGePoint2d wrCone::paramOfPoint(const OdGePoint3d& point, double) {
  // The caller's tolerance is ignored in favour of a fixed 1e-10.
  return paramOfPointTol(point, OdGeTol(1e-10, 1e-10));
}

void wrCone::maxSteps(double& uStep, double& vStep) {
  wrConeSteps(renderSettings(), surface(), uStep, vStep);
}

bool wrEllipCone::hasDegenerateSide(int mask) {
  if (m_poles == -1) m_poles = wrApexSide(surface());
  return (m_poles & mask) != 0;
}

void wrEllipCone::vertexImage(const OdGePoint3d& point, OdGePoint2dArray* uv,
                              const wrIsolineRequest* params) {
  const OdGePoint2d at = surface().paramOf(point);
  const double step = vStep(false, params);
  if (!uv) return;
  wrAppendPoleSweep(*uv, at.x, step, wrApexSweepDownward(surface(), at.x, orientedToSurface), true);
}

void wrEllipCone::maxSteps(double& uStep, double& vStep) {
  wrConeSteps(renderSettings(), surface(), uStep, vStep);
}

// Torus. The tube angle is v here, so the rules of the tube direction (its steps, the poles
// where the tube meets the axis, the sweep of a vertex there) apply to v and those of the
// direction round the axis to u.

bool wrTorus::hasDegenerateSide(int mask) {
  if (m_poles == -1) {
    m_poles = 0;
    const double major = surface().majorRadius(), minor = surface().minorRadius();
    double s = 0.0, e = 0.0;
    surface().getAnglesInV(s, e);
    double lower = 0.0, upper = 0.0;
    bool limits = false;
    // The tube meets the axis where major + minor cos v is 0. With equal positive radii that is v
    // = ±π, one point with two values, so the ends are wrapped and compared with both.
    if (wrNear(std::fabs(major), std::fabs(minor))) {
      s = wrWrapAngle(s);
      e = wrWrapAngle(e);
      if (wrNear(s, -kRoundPi) || wrNear(s, kRoundPi)) m_poles |= kDegenerateVMin;
      if (wrNear(e, -kRoundPi) || wrNear(e, kRoundPi)) m_poles |= kDegenerateVMax;
    } else if (0.0 < major && major < std::fabs(minor)) {
      const double theta = std::acos(std::fabs(major) / minor);
      // For major 1 and minor 2, theta is π/3 and the limits are ±2π/3, where 1 + 2 cos v is 0.
      lower = minor >= 0.0 ? theta - kRoundPi : -theta;
      upper = minor >= 0.0 ? kRoundPi - theta : theta;
      limits = true;
    } else if (major < 0.0 && std::fabs(major) < std::fabs(minor) + 1e-10) {
      // With a negative major radius the tube meets the axis on the other side: major -1 and minor
      // 2 give ±π/3, where -1 + 2 cos v is 0.
      const double theta = std::acos(std::min(1.0, std::fabs(major / minor)));
      lower = -theta;
      upper = theta;
      limits = true;
    }
    if (limits) {
      if (wrNear(s, lower)) m_poles |= kDegenerateVMin;
      if (wrNear(e, upper)) m_poles |= kDegenerateVMax;
    }
  }
  return (m_poles & mask) != 0;
}

double wrTorus::uSeamMargin() { return surface().isClosedInU() ? 1.5 * kRoundPi : HUGE_VAL; }

int wrTorus::uIsolineCount(const wrIsolineRequest* params) {
  const wrIsolineRequest* request = requestFor(params);
  if (!request) return 0;
  if (request->explicitCounts) return wrExplicitCount(request->first, surface().isClosedInU());
  return request->second;
}

void wrTorus::vertexImage(const OdGePoint3d& point, OdGePoint2dArray* uv,
                          const wrIsolineRequest* params) {
  const OdGePoint2d at = surface().paramOf(point);
  const double step = uStep(false, params);
  if (!uv) return;
  // The pole lies at one v, so the sweep runs along u, the reverse of the cones, and its direction
  // follows the surface's normal flag.
  wrAppendPoleSweep(*uv, at.y, step, surface().isNormalReversed(), false);
}

void wrTorus::drawIsolineAtU(double u, double vFrom, double vTo, OdGiCommonDraw& draw) {
  OdGiGeometry& geometry = draw.plainGeometry();
  // An empty range would put the arc's three points in one place, so nothing is drawn.
  if (std::fabs(vFrom - vTo) <= 1e-6) return;
  if (!wrNear(vFrom, -kRoundPi) || !wrNear(vTo, kRoundPi)) {
    drawArcThrough(geometry, u, vFrom, vTo, false);
    return;
  }
  const OdGePoint3d points[3] = {wrSurfacePointAt(surface(), u, 0.0),
                                 wrSurfacePointAt(surface(), u, kRoundPi),
                                 wrSurfacePointAt(surface(), u, -kRoundPi / 2.0)};
  OdGe::ErrorCondition status = OdGe::kOk;
  // Here the arc only tests whether the three points determine a circle. Where the ring has shrunk
  // to a point they do not, and the polyline is drawn instead.
  m_arc.set(points[0], points[1], points[2], status);
  if (status == OdGe::kOk)
    geometry.drawCircle3pt(points[0], points[1], points[2]);
  else
    geometry.drawPolyline(3, points, nullptr, -1);
}

void wrTorus::drawIsolineAtV(double v, double uFrom, double uTo, OdGiCommonDraw& draw) {
  OdGiGeometry& geometry = draw.plainGeometry();
  if (!wrNear(uFrom, -kRoundPi) || !wrNear(uTo, kRoundPi)) {
    drawArcThrough(geometry, v, uFrom, uTo, true);
    return;
  }
  geometry.drawCircle3pt(wrSurfacePointAt(surface(), 0.0, v),
                         wrSurfacePointAt(surface(), kRoundPi, v),
                         wrSurfacePointAt(surface(), -kRoundPi / 2.0, v));
}

OdGePoint2d wrTorus::paramOfPoint(const OdGePoint3d& point, double) {
  // As for the cone, the caller's tolerance is ignored; here it is zero.
  return paramOfPointTol(point, OdGeTol(0.0, 0.0));
}

bool wrTorus::isolineLattice(const OdGeExtents2d*, wrLattice& out, const wrIsolineRequest* params) {
  const int nu = uIsolineCount(params), nv = vIsolineCount(params);
  out = wrLattice();
  if (nu != 0) out.uStep = kRoundTwoPi / nu;
  if (nv != 0) out.vStep = kRoundTwoPi / nv;
  return false;
}

void wrTorus::maxSteps(double& uStep, double& vStep) {
  const wrRenderSettings& settings = renderSettings();
  const double major = surface().majorRadius(), minor = surface().minorRadius();
  vStep = wrCircleStep(settings, minor);
  // Sized for the outer equator, the largest circle round the axis when both radii are positive,
  // so the smaller ones keep the limit too. With major 10, minor 2, edge length 3 and no angle
  // limit, u steps by about 0.177 and v by about 1.2.
  uStep = wrCircleStep(settings, major + minor);
}
