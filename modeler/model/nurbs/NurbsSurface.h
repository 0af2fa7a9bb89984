#pragma once
// NURBS surfaces of the model's small kernel, for the surfaces simple enough to build their
// own B-spline form: ruled (linear in one direction), translational and revolved surfaces.
// The net is kept in homogeneous points with the u index running fastest and handed to the
// platform as an OdGeNurbSurface.
#include <functional>
#include <optional>
#include <vector>
#include "modeler/model/nurbs/NurbsCurve.h"

class OdGeNurbSurface;

namespace ACIS {

class ABc_NURBSSurface {
 public:
  ABc_NURBSSurface() = default;
  // A net of nu × nv points (point (i, j) at i + j·nu) and the two knot vectors; the orders
  // are the knot counts less the point counts. A net or knot count that does not fit gives
  // an empty surface.
  ABc_NURBSSurface(std::vector<AUXpPoint> points, int nu, int nv, const double* uKnots,
                   int uKnotCount, const double* vKnots, int vKnotCount);
  virtual ~ABc_NURBSSurface() = default;

  // Order 2 in u over [u0, u1] between the profile moved by a (u0) and by b (u1).
  static ABc_NURBSSurface linearInU(const OdGePoint3d& a, const OdGePoint3d& b, double u0,
                                    double u1, const ABc_NURBSCurve& profile);
  // The transpose: u from the profile, order 2 in v over [v0, v1].
  static ABc_NURBSSurface linearInV(const ABc_NURBSCurve& profile, const OdGePoint3d& a,
                                    const OdGePoint3d& b, double v0, double v1);
  // Point (i, j) = P(i) + Q(j) − o with weight w(i)·w(j); u from p, v from q.
  static ABc_NURBSSurface translational(const ABc_NURBSCurve& p, const ABc_NURBSCurve& q,
                                        const OdGePoint3d& o);
  // The profile (u) swept round the axis from startAngle to endAngle (v, rational quadratic,
  // the angles as knots). A profile whose middle lies on the axis still revolves: only the
  // arc the v knots are taken from changes.
  static ABc_NURBSSurface revolution(const OdGePoint3d& axisPoint, const OdGeVector3d& axis,
                                     const ABc_NURBSCurve& profile, double profileStart,
                                     double profileEnd, double startAngle, double endAngle);

  bool isEmpty() const { return m_points.empty(); }
  int uCount() const { return m_nu; }
  int vCount() const { return m_nv; }
  int uOrder() const { return m_uKnots.order(); }
  int vOrder() const { return m_vKnots.order(); }
  const std::vector<double>& uKnots() const { return m_uKnots.values(); }
  const std::vector<double>& vKnots() const { return m_vKnots.values(); }
  int uFlags() const { return m_uFlags; }
  int vFlags() const { return m_vFlags; }
  void setFlags(int uFlags, int vFlags) {
    m_uFlags = uFlags;
    m_vFlags = vFlags;
  }
  // The Cartesian point (i, j) and its weight; the origin with weight 1 outside the net.
  OdGePoint3d controlPointAt(int i, int j, double& weight) const;
  // Degrees, flags, counts, the points and weights (u outer, v inner) and both knot vectors
  // (tolerance 1e-9). False, out untouched, for an empty surface or one the platform refuses.
  bool toPlatformSurface(OdGeNurbSurface& out) const;

 private:
  std::vector<AUXpPoint> m_points;
  int m_nu = 0;
  int m_nv = 0;
  ABc_KnotVector m_uKnots;
  ABc_KnotVector m_vKnots;
  int m_uFlags = 0;
  int m_vFlags = 0;
};

// The cross-section curve of a pipe at a spine parameter; none where it cannot be made.
using PipeCrossSection = std::function<std::optional<ABc_NURBSCurve>(double)>;

// The pipe along the spine: u from the cross-sections, v from the spine split into Bezier
// spans. The cross-sections at the span ends are the boundary rows; the rows between are the
// start row swept forward and the end row swept backward along the spine's control polygon
// onto the mitre planes of its corners, blended, so that a circle swept along a circular arc
// gives the exact torus. Empty when a cross-section is missing or the polygon folds.
ABc_NURBSSurface buildPipeSurface(const ABc_NURBSCurve& spine,
                                  const PipeCrossSection& crossSection);

}  // namespace ACIS
