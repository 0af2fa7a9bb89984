/*
 * Builds surface nets from profile curves and converts the result for the platform. Each builder
 * computes Cartesian points with separate weights, lays them out with u fastest, takes knots from
 * its curves or limits, and hands all to the one constructor that checks the counts. A failed
 * check leaves the surface empty, so callers test isEmpty instead of catching an error. The
 * conversion walks the net in the other order, v fastest, and turns a platform error into false.
 */
#include "modeler/model/nurbs/NurbsSurface.h"
#include <cmath>
#include "modeler/model/nurbs/NurbsEllipse.h"
#include "modeler/model/nurbs/NurbsVectorOps.h"
#include "platform/ge/OdGeCircArc3d.h"
#include "platform/ge/OdGeEllipArc3d.h"
#include "platform/ge/OdGeNurbSurface.h"
#include "platform/kernel/OdError.h"

namespace ACIS {

namespace {

// The point turned by the angle about the line through a along the unit direction d, its
// distance from the line divided by `shrink`.
OdGePoint3d turned(const OdGePoint3d& p, const OdGePoint3d& a, const OdGeVector3d& d, double angle,
                   double shrink = 1.0) {
  const OdGeVector3d offset = p - a;
  const double along = offset.dotProduct(d);
  const OdGeVector3d radial = offset - d * along;
  // Rotates only the part perpendicular to the axis, by the cosine and sine of the angle; the part
  // along it is kept. This needs d to be a unit vector, or both the split and the cross product
  // would be scaled.
  const OdGeVector3d turnedRadial =
      (radial * std::cos(angle) + d.crossProduct(radial) * std::sin(angle)) / shrink;
  return a + d * along + turnedRadial;
}

}  // namespace

ABc_NURBSSurface::ABc_NURBSSurface(std::vector<AUXpPoint> points, int nu, int nv,
                                   const double* uKnots, int uKnotCount, const double* vKnots,
                                   int vKnotCount) {
  // Two points with four knots give order 2. The check comes before any member is set, so a
  // refused net leaves the default empty state, not a half-filled one.
  const int uOrder = uKnotCount - nu, vOrder = vKnotCount - nv;
  if (nu <= 0 || nv <= 0 || uOrder <= 0 || vOrder <= 0 || !uKnots || !vKnots ||
      points.size() != std::size_t(nu) * std::size_t(nv))
    return;
  m_points = std::move(points);
  m_nu = nu;
  m_nv = nv;
  m_uKnots = ABc_KnotVector(nu - 1, uOrder, uKnots);
  m_vKnots = ABc_KnotVector(nv - 1, vOrder, vKnots);
}

ABc_NURBSSurface ABc_NURBSSurface::linearInU(const OdGePoint3d& a, const OdGePoint3d& b, double u0,
                                             double u1, const ABc_NURBSCurve& profile) {
  const int nv = profile.controlPointCount();
  std::vector<AUXpPoint> net(std::size_t(2 * nv));
  for (int j = 0; j < nv; ++j) {
    const AUXpPoint& p = profile.homogeneousPointAt(j);
    const OdGePoint3d q = p.cartesian();
    // The shift is applied to the Cartesian point and the weight attached afterwards; added to
    // weighted coordinates, the same shift would come out divided by the weight.
    net[std::size_t(2 * j)] = AUXpPoint(q + a.asVector(), p.weight());
    net[std::size_t(2 * j + 1)] = AUXpPoint(q + b.asVector(), p.weight());
  }
  // Each limit is doubled so the order 2 direction starts and ends exactly on its two rows of
  // points.
  const double uKnots[] = {u0, u0, u1, u1};
  const std::vector<double>& vKnots = profile.knotValues();
  return ABc_NURBSSurface(std::move(net), 2, nv, uKnots, 4, vKnots.data(), int(vKnots.size()));
}

ABc_NURBSSurface ABc_NURBSSurface::linearInV(const ABc_NURBSCurve& profile, const OdGePoint3d& a,
                                             const OdGePoint3d& b, double v0, double v1) {
  const int nu = profile.controlPointCount();
  std::vector<AUXpPoint> net(std::size_t(2 * nu));
  for (int i = 0; i < nu; ++i) {
    const AUXpPoint& p = profile.homogeneousPointAt(i);
    const OdGePoint3d q = p.cartesian();
    // Here the profile runs along u, so the two moved copies lie one after the other, nu points
    // apart, instead of interleaved as in linearInU.
    net[std::size_t(i)] = AUXpPoint(q + a.asVector(), p.weight());
    net[std::size_t(nu + i)] = AUXpPoint(q + b.asVector(), p.weight());
  }
  const std::vector<double>& uKnots = profile.knotValues();
  const double vKnots[] = {v0, v0, v1, v1};
  return ABc_NURBSSurface(std::move(net), nu, 2, uKnots.data(), int(uKnots.size()), vKnots, 4);
}

ABc_NURBSSurface ABc_NURBSSurface::translational(const ABc_NURBSCurve& p, const ABc_NURBSCurve& q,
                                                 const OdGePoint3d& o) {
  const int nu = p.controlPointCount(), nv = q.controlPointCount();
  std::vector<AUXpPoint> net(std::size_t(nu) * std::size_t(nv));
  for (int j = 0; j < nv; ++j) {
    const AUXpPoint& qj = q.homogeneousPointAt(j);
    for (int i = 0; i < nu; ++i) {
      const AUXpPoint& pi = p.homogeneousPointAt(i);
      // Taking o away once stops a common base point from being counted twice: when both curves
      // start at o, point (0, 0) is o itself.
      net[std::size_t(i + j * nu)] =
          AUXpPoint(pi.cartesian() + (qj.cartesian() - o), pi.weight() * qj.weight());
    }
  }
  const std::vector<double>& uKnots = p.knotValues();
  const std::vector<double>& vKnots = q.knotValues();
  return ABc_NURBSSurface(std::move(net), nu, nv, uKnots.data(), int(uKnots.size()), vKnots.data(),
                          int(vKnots.size()));
}

ABc_NURBSSurface ABc_NURBSSurface::revolution(const OdGePoint3d& axisPoint,
                                              const OdGeVector3d& axis,
                                              const ABc_NURBSCurve& profile, double profileStart,
                                              double profileEnd, double startAngle,
                                              double endAngle) {
  OdGeVector3d d = axis;
  // The call also makes d a unit vector, as the turns below require; a zero axis has no direction
  // to turn about.
  if (d.normalizeGetLength() == 0.0 || profile.controlPointCount() == 0) return {};
  OdGePoint3d middle;
  if (!profile.pointAt(profileStart + (profileEnd - profileStart) / 2.0, middle)) return {};
  const OdGeVector3d offset = middle - axisPoint;
  OdGeVector3d reference = offset - d * offset.dotProduct(d);
  double radius = reference.length();
  if (radius < 1e-6) {
    radius = 5.0;
    reference = anyPerpendicular(d);
  }
  reference.normalize();
  // The arc gives the v knots: the angles, one segment per quarter turn or less.
  const OdGeCircArc3d arc(axisPoint, d, reference, radius, startAngle, endAngle);
  const ABc_NURBSEllipse circle(arc, startAngle, endAngle, ABc_NURBSEllipse::kAngleKnots,
                                OdGeInterval(0.0, 1.0), 1);
  const double sweep = endAngle - startAngle;
  const int segments = ABc_NURBSEllipse::segmentsForSweep(sweep);
  const int nv = 2 * segments + 1;
  // The net is sized from the segment count and the knots come from the circle; if the two
  // disagree, the knots would not fit the rows.
  if (circle.controlPointCount() != nv) return {};
  // A half turn in two segments has 5 rows, a step of 90° and w = cos 45° = 0.7071.
  const double step = sweep / segments, w = std::cos(step / 2.0);

  const int nu = profile.controlPointCount();
  std::vector<AUXpPoint> net(std::size_t(nu) * std::size_t(nv));
  for (int i = 0; i < nu; ++i) {
    const AUXpPoint& p = profile.homogeneousPointAt(i);
    const double wi = p.weight();
    // The start angle is counted from where the profile lies, not from the arc's reference
    // direction.
    OdGePoint3d q = turned(p.cartesian(), axisPoint, d, startAngle);
    net[std::size_t(i)] = AUXpPoint(q, wi);
    // Starts half a step before the first row and pushed out by 1 / w, so that a full step brings
    // it midway into the first segment, where the end tangents meet. For a quarter turn, radius 1
    // becomes 1.4142.
    OdGePoint3d r = turned(q, axisPoint, d, -step / 2.0, w);
    for (int j = 1; j <= segments; ++j) {
      q = turned(q, axisPoint, d, step);
      r = turned(r, axisPoint, d, step);
      net[std::size_t(i + 2 * j * nu)] = AUXpPoint(q, wi);
      // Segment j ends at row 2j and has its corner at row 2j - 1. Only the corners carry the
      // extra factor w, which is what makes each segment a true circular arc.
      net[std::size_t(i + (2 * j - 1) * nu)] = AUXpPoint(r, wi * w);
    }
  }
  const std::vector<double>& uKnots = profile.knotValues();
  const std::vector<double>& vKnots = circle.knotValues();
  ABc_NURBSSurface surface(std::move(net), nu, nv, uKnots.data(), int(uKnots.size()), vKnots.data(),
                           int(vKnots.size()));
  int uFlags = profile.flags();
  // Swaps bit 1 for bit 2 and keeps the profile's other flags: 1 becomes 2, and 5 becomes 6.
  if (profile.isClosed()) uFlags = (uFlags & ~1) | 2;
  surface.setFlags(uFlags, 0);
  return surface;
}

OdGePoint3d ABc_NURBSSurface::controlPointAt(int i, int j, double& weight) const {
  weight = 1.0;
  if (i < 0 || j < 0 || i >= m_nu || j >= m_nv) return OdGePoint3d();
  const AUXpPoint& p = m_points[std::size_t(i + j * m_nu)];
  weight = p.weight();
  return p.cartesian();
}

bool ABc_NURBSSurface::toPlatformSurface(OdGeNurbSurface& out) const {
  if (isEmpty()) return false;
  OdGePoint3dArray points;
  OdGeDoubleArray weights;
  // The platform takes v fastest, so the net is transposed on the way: a 2 by 3 net is sent in the
  // stored order 0, 2, 4, 1, 3, 5. Points and weights are pushed together to stay paired.
  for (int i = 0; i < m_nu; ++i) {
    for (int j = 0; j < m_nv; ++j) {
      double weight = 1.0;
      points.push_back(controlPointAt(i, j, weight));
      weights.push_back(weight);
    }
  }
  const std::vector<double>& u = m_uKnots.values();
  const std::vector<double>& v = m_vKnots.values();
  try {
    out.set(uOrder() - 1, vOrder() - 1, m_uFlags, m_vFlags, m_nu, m_nv, points, weights,
            OdGeKnotVector(int(u.size()), u.data(), 1e-9),
            OdGeKnotVector(int(v.size()), v.data(), 1e-9));
  } catch (const OdError&) {
    return false;
  }
  return true;
}

}  // namespace ACIS
