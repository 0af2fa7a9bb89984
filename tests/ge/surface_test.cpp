// Surfaces: each kind checked by its own identity and, through one table, by the properties
// every surface shares (finite differences of the derivatives, a unit normal across them, the
// parameter and closest point of points on and off the surface).
#include <gtest/gtest.h>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>
#include "platform/ge/OdGeCone.h"
#include "platform/ge/OdGeCylinder.h"
#include "platform/ge/OdGeEllipCone.h"
#include "platform/ge/OdGeEllipCylinder.h"
#include "platform/ge/OdGeExternalSurface.h"
#include "platform/ge/OdGeLineSeg2d.h"
#include "platform/ge/OdGeNurbSurface.h"
#include "platform/ge/OdGePlane.h"
#include "platform/ge/OdGeSphere.h"
#include "platform/ge/OdGeSurfaceCurve2dTo3d.h"
#include "platform/ge/OdGeTorus.h"
#include "platform/kernel/OdError.h"

namespace {

struct SurfaceCase {
  std::string name;
  std::shared_ptr<OdGeSurface> surface;
  OdGe::EntityId kind;
  std::vector<OdGePoint2d> params;  // inside the range, away from poles and seams
  // The surface's own identity at a point of it (zero when it holds).
  std::function<double(const OdGePoint3d&)> identity;
};

OdGeVector3d tilted(double x, double y, double z) {
  OdGeVector3d v(x, y, z);
  v.normalizeGetLength();
  return v;
}

double distanceToLine(const OdGePoint3d& p, const OdGePoint3d& o, const OdGeVector3d& a) {
  const OdGeVector3d d = p - o;
  return (d - a * d.dotProduct(a)).length();
}

std::vector<SurfaceCase> surfaceCases() {
  std::vector<SurfaceCase> cases;
  const OdGePoint3d o(1.0, -2.0, 0.5);
  const OdGeVector3d axis = tilted(0.2, -0.3, 1.0);
  const OdGeVector3d ref = odgeReferencePerpendicular(axis, OdGeVector3d::kXAxis);
  const std::vector<OdGePoint2d> mid = {{0.3, 0.4}, {-0.7, 2.1}, {0.05, -1.3}};

  auto plane = std::make_shared<OdGePlane>(o, OdGeVector3d(2, 0, 0), OdGeVector3d(1, 3, 1));
  cases.push_back({"plane",
                   plane,
                   OdGe::kPlane,
                   {{0.3, 0.4}, {-7, 12}, {250, -3}},
                   [plane](const OdGePoint3d& p) { return plane->distanceTo(p); }});

  auto sphere = std::make_shared<OdGeSphere>();
  sphere->set(2.5, o, axis, ref, -OdaPI2, OdaPI2, -OdaPI, OdaPI);
  cases.push_back({"sphere", sphere, OdGe::kSphere, mid,
                   [o](const OdGePoint3d& p) { return std::fabs(p.distanceTo(o) - 2.5); }});

  auto cylinder = std::make_shared<OdGeCylinder>();
  cylinder->set(1.5, o, axis, ref, OdGeInterval(), -OdaPI, OdaPI);
  cylinder->setReparameterization(false, 2.0, 1.0);
  cases.push_back({"cylinder", cylinder, OdGe::kCylinder, mid, [o, axis](const OdGePoint3d& p) {
                     return std::fabs(distanceToLine(p, o, axis) - 1.5);
                   }});

  auto ellipCylinder = std::make_shared<OdGeEllipCylinder>();
  ellipCylinder->set(0.75, 2.0, o, axis, ref, OdGeInterval(), -OdaPI, OdaPI);
  const OdGeVector3d y = axis.crossProduct(ref);
  cases.push_back(
      {"elliptic cylinder", ellipCylinder, OdGe::kEllipCylinder, mid, [=](const OdGePoint3d& p) {
         const OdGeVector3d d = p - o;
         const double a = d.dotProduct(ref) / 2.0, b = d.dotProduct(y) / 0.75;
         return std::fabs(a * a + b * b - 1.0);
       }});

  // Half angle 30°: radius 2 at the base, the apex 2·cot 30° from it.
  const double k = std::cos(OdaPI / 6), s = std::sin(OdaPI / 6);
  auto cone = std::make_shared<OdGeCone>();
  cone->set(k, s, o, 2.0, axis, ref, OdGeInterval(), -OdaPI, OdaPI);
  const OdGePoint3d apex = cone->apex();
  cases.push_back({"cone",
                   cone,
                   OdGe::kCone,
                   {{0.3, 0.4}, {-0.7, 2.1}, {0.5, -1.3}},
                   [=](const OdGePoint3d& p) {
                     // The angle between the apex line and the axis is the half angle.
                     const OdGeVector3d d = p - apex;
                     return std::fabs(std::fabs(d.dotProduct(axis)) - d.length() * k);
                   }});

  auto ellipCone = std::make_shared<OdGeEllipCone>();
  ellipCone->set(k, s, o, 1.0, 2.0, axis, ref, OdGeInterval(), -OdaPI, OdaPI);
  cases.push_back({"elliptic cone",
                   ellipCone,
                   OdGe::kEllipCone,
                   {{0.3, 0.4}, {-0.7, 2.1}, {0.5, -1.3}},
                   [=](const OdGePoint3d& p) {
                     // The section through the point is the base ellipse scaled about the axis.
                     const OdGeVector3d d = p - o;
                     const double t = -d.dotProduct(axis) / k;
                     const double scale = 1.0 - s * t / 2.0;
                     const double a = d.dotProduct(ref) / (2.0 * scale);
                     const double b = d.dotProduct(y) / (1.0 * scale);
                     return std::fabs(a * a + b * b - 1.0);
                   }});

  auto torus = std::make_shared<OdGeTorus>();
  torus->set(3.0, 1.25, o, axis, ref, -OdaPI, OdaPI, -OdaPI, OdaPI);
  cases.push_back({"torus", torus, OdGe::kTorus, mid, [o, axis](const OdGePoint3d& p) {
                     const OdGeVector3d d = p - o;
                     const double z = d.dotProduct(axis);
                     const double rho = (d - axis * z).length();
                     return std::fabs(std::hypot(rho - 3.0, z) - 1.25);
                   }});

  // A rational quadratic quarter cylinder of radius 2 (u round, v up to height 3).
  auto nurbs = std::make_shared<OdGeNurbSurface>();
  {
    const double ku[] = {0, 0, 0, 1, 1, 1};
    const double kv[] = {0, 0, 1, 1};
    const double w = std::sqrt(0.5);
    OdGePoint3dArray points;
    OdGeDoubleArray weights;
    const OdGePoint3d ring[] = {{2, 0, 0}, {2, 2, 0}, {0, 2, 0}};
    const double ringW[] = {1, w, 1};
    for (int i = 0; i < 3; ++i)
      for (int j = 0; j < 2; ++j) {
        points.push_back(ring[i] + OdGeVector3d(0, 0, 3.0 * j));
        weights.push_back(ringW[i]);
      }
    nurbs->set(2, 1, OdGeNurbSurface::kOpen | OdGeNurbSurface::kRational, OdGeNurbSurface::kOpen, 3,
               2, points, weights, OdGeKnotVector(6, ku), OdGeKnotVector(4, kv));
  }
  cases.push_back({"nurbs",
                   nurbs,
                   OdGe::kNurbSurface,
                   {{0.3, 0.4}, {0.7, 0.1}, {0.5, 0.95}},
                   [](const OdGePoint3d& p) { return std::fabs(std::hypot(p.x, p.y) - 2.0); }});
  return cases;
}

TEST(GeSurface, EachKindEvaluatesOnItselfWithConsistentDerivativesAndSearches) {
  for (const SurfaceCase& c : surfaceCases()) {
    SCOPED_TRACE(c.name);
    const OdGeSurface& s = *c.surface;
    EXPECT_EQ(s.type(), c.kind);
    EXPECT_TRUE(s.isKindOf(OdGe::kSurface));
    for (const OdGePoint2d& uv : c.params) {
      SCOPED_TRACE(std::to_string(uv.x) + ", " + std::to_string(uv.y));
      OdGeVector3dArray d;
      OdGeVector3d normal;
      const OdGePoint3d p = s.evalPoint(uv, 2, d, normal);
      EXPECT_NEAR(c.identity(p), 0.0, 1e-12);
      ASSERT_EQ(d.size(), 5u);
      // First derivatives against central differences of the point.
      const double h = 1e-6;
      const OdGeVector3d fu =
          (s.evalPoint(OdGePoint2d(uv.x + h, uv.y)) - s.evalPoint(OdGePoint2d(uv.x - h, uv.y))) /
          (2 * h);
      const OdGeVector3d fv =
          (s.evalPoint(OdGePoint2d(uv.x, uv.y + h)) - s.evalPoint(OdGePoint2d(uv.x, uv.y - h))) /
          (2 * h);
      EXPECT_NEAR((fu - d[0]).length(), 0.0, 1e-7 * (1 + d[0].length()));
      EXPECT_NEAR((fv - d[1]).length(), 0.0, 1e-7 * (1 + d[1].length()));
      // The second mixed derivative is symmetric: d(du)/dv = d(dv)/du.
      OdGeVector3dArray du1, du2;
      s.evalPoint(OdGePoint2d(uv.x + h, uv.y), 1, du1);
      s.evalPoint(OdGePoint2d(uv.x - h, uv.y), 1, du2);
      EXPECT_NEAR(((du1[1] - du2[1]) / (2 * h) - d[3]).length(), 0.0, 1e-4 * (1 + d[3].length()));
      // A unit normal across both derivatives.
      EXPECT_NEAR(normal.length(), 1.0, 1e-12);
      EXPECT_NEAR(normal.dotProduct(d[0]), 0.0, 1e-9 * d[0].length());
      EXPECT_NEAR(normal.dotProduct(d[1]), 0.0, 1e-9 * d[1].length());
      // The parameters of a point of the surface give it back; a point off it along the
      // normal comes back to it as its closest point.
      EXPECT_NEAR(s.evalPoint(s.paramOf(p)).distanceTo(p), 0.0, 1e-9);
      const OdGePoint3d off = p + normal * 0.1;
      EXPECT_NEAR(s.closestPointTo(off).distanceTo(p), 0.0, 1e-8);
      EXPECT_NEAR(s.distanceTo(off), 0.1, 1e-8);
      EXPECT_TRUE(s.isOn(p));
      EXPECT_FALSE(s.isOn(off));
    }
  }
}

TEST(GeSurface, NormalsPointOutwardUnlessReversed) {
  OdGeSphere sphere(2.0, OdGePoint3d(1, 1, 1));
  const OdGePoint2d uv(0.2, 0.3);
  const OdGeVector3d out = sphere.evalPoint(uv) - OdGePoint3d(1, 1, 1);
  EXPECT_GT(sphere.normalAt(uv).dotProduct(out), 0.0);
  sphere.reverseNormal();
  EXPECT_LT(sphere.normalAt(uv).dotProduct(out), 0.0);
  // A negative radius is an inward sphere of the same size.
  OdGeSphere inward(-2.0, OdGePoint3d(1, 1, 1));
  EXPECT_DOUBLE_EQ(inward.radius(), 2.0);
  EXPECT_TRUE(inward.isNormalReversed());

  OdGeCylinder cylinder;
  cylinder.set(-1.0, OdGePoint3d(), OdGeVector3d::kZAxis, OdGeVector3d::kXAxis, OdGeInterval(),
               -OdaPI, OdaPI);
  EXPECT_FALSE(cylinder.isOuterNormal());
  EXPECT_DOUBLE_EQ(cylinder.radius(), -1.0);
  EXPECT_LT(cylinder.normalAt(OdGePoint2d(0, 0)).x, 0.0);

  // A torus with a negative minor radius faces its tube's centre line.
  OdGeTorus torus;
  torus.set(3.0, -1.0, OdGePoint3d(), OdGeVector3d::kZAxis);
  const OdGePoint3d p = torus.evalPoint(OdGePoint2d(0.0, 0.0));
  EXPECT_NEAR(p.distanceTo(OdGePoint3d(2, 0, 0)), 0.0, 1e-12);
  EXPECT_GT(torus.normalAt(OdGePoint2d(0.0, 0.0)).x, 0.0);
}

// A point of a torus has its parameters found from either side of the axis: the tube at the
// point's own angle (a ring), the tube of the opposite angle (a negative major radius puts it
// there) or either (a lemon, whose tube crosses the axis). A point off a ring comes to the
// closest point of it.
TEST(GeSurface, TorusParametersFromEitherSideOfTheAxis) {
  struct Case {
    const char* name;
    double major, minor;
  };
  for (const Case& c :
       {Case{"ring", 3.0, 1.0}, Case{"ring of negative major radius", -3.0, 1.0},
        Case{"lemon", 1.0, 2.0}, Case{"lemon of negative major radius", -1.0, 2.0}}) {
    SCOPED_TRACE(c.name);
    OdGeTorus torus;
    torus.set(c.major, c.minor, OdGePoint3d(1, 2, 3), OdGeVector3d(0, 1, 1));
    for (const OdGePoint2d uv : {OdGePoint2d(0.4, 0.3), OdGePoint2d(-2.5, 1.2),
                                 OdGePoint2d(2.9, -2.8), OdGePoint2d(-0.1, 3.0)}) {
      SCOPED_TRACE(std::to_string(uv.x) + ", " + std::to_string(uv.y));
      const OdGePoint3d p = torus.evalPoint(uv);
      EXPECT_NEAR(torus.evalPoint(torus.paramOf(p)).distanceTo(p), 0.0, 1e-9);
    }
  }
  OdGeTorus ring;
  ring.set(3.0, 1.0, OdGePoint3d(), OdGeVector3d::kZAxis);
  EXPECT_NEAR(ring.closestPointTo(OdGePoint3d(0, 5, 0.5))
                  .distanceTo(OdGePoint3d(0, 3, 0) + OdGeVector3d(0, 2, 0.5).normal()),
              0.0, 1e-9);
}

TEST(GeSurface, RangesAndClosure) {
  OdGeSphere sphere(1.0, OdGePoint3d());
  OdGeInterval u, v;
  sphere.getEnvelope(u, v);
  EXPECT_DOUBLE_EQ(u.lowerBound(), -OdaPI2);
  EXPECT_DOUBLE_EQ(v.upperBound(), OdaPI);
  EXPECT_FALSE(sphere.isClosedInU());
  EXPECT_TRUE(sphere.isClosedInV());

  OdGeCone cone;
  cone.set(0.8, 0.6, OdGePoint3d(), 1.0, OdGeVector3d::kZAxis, OdGeVector3d::kXAxis,
           OdGeInterval(-1.0, 1.0), -OdaPI, OdaPI);
  // u is scaled by 2: the caller's u range is half the cone's own.
  cone.setReparameterization(false, 2.0, 1.0);
  cone.getEnvelope(u, v);
  EXPECT_DOUBLE_EQ(u.upperBound(), 0.5);
  EXPECT_NEAR(cone.evalPoint(OdGePoint2d(0.5, 0.0)).distanceTo(OdGePoint3d(0.4, 0, -0.8)), 0.0,
              1e-12);
  EXPECT_NEAR(cone.apex().distanceTo(OdGePoint3d(0, 0, -4.0 / 3.0)), 0.0, 1e-12);
  EXPECT_TRUE(cone.isClosedInV());
  EXPECT_FALSE(cone.isClosedInU());

  const OdGePlane plane;
  plane.getEnvelope(u, v);
  EXPECT_TRUE(u.isUnBounded());
  EXPECT_TRUE(v.isUnBounded());
}

TEST(GeSurface, CopiesAreIndependentAndTransformed) {
  OdGeTorus torus;
  torus.set(3.0, 1.0, OdGePoint3d(), OdGeVector3d::kZAxis);
  std::unique_ptr<OdGeSurface> copy = torus.copySurface();
  copy->transformBy(OdGeMatrix3d::scaling(2.0) * OdGeMatrix3d::translation(OdGeVector3d(0, 0, 1)));
  const auto& moved = static_cast<const OdGeTorus&>(*copy);
  EXPECT_DOUBLE_EQ(moved.majorRadius(), 6.0);
  EXPECT_DOUBLE_EQ(moved.minorRadius(), 2.0);
  EXPECT_NEAR(moved.center().z, 2.0, 1e-12);
  EXPECT_DOUBLE_EQ(torus.majorRadius(), 3.0);
}

TEST(GeSurfaceCurve, A2dCurveCarriedOntoTheSurfaceFollowsTheChainRule) {
  OdGeCylinder cylinder;
  cylinder.set(2.0, OdGePoint3d(), OdGeVector3d::kZAxis, OdGeVector3d::kXAxis, OdGeInterval(),
               -OdaPI, OdaPI);
  // A helix-like diagonal of the parameter plane.
  const OdGeLineSeg2d line(OdGePoint2d(0.0, 0.0), OdGePoint2d(1.0, OdaPI2));
  const OdGeSurfaceCurve2dTo3dImpl curve(line, cylinder);
  EXPECT_EQ(curve.type(), OdGe::kSurfaceCurve2dTo3d);
  OdGeInterval interval;
  curve.getInterval(interval);
  EXPECT_DOUBLE_EQ(interval.upperBound(), 1.0);
  EXPECT_NEAR(curve.evalPoint(1.0).distanceTo(OdGePoint3d(0, 2, 2)), 0.0, 1e-12);
  OdGeVector3dArray d;
  curve.evalPoint(0.5, 2, d);
  const double h = 1e-6;
  const OdGeVector3d fd = (curve.evalPoint(0.5 + h) - curve.evalPoint(0.5 - h)) / (2 * h);
  EXPECT_NEAR((fd - d[0]).length(), 0.0, 1e-7);
  // The curve's second derivative on the cylinder points at the axis.
  EXPECT_NEAR(d[1].z, 0.0, 1e-4);
  std::unique_ptr<OdGeCurve3d> reversed = curve.copy();
  reversed->reverseParam();
  reversed->getInterval(interval);
  EXPECT_NEAR(reversed->evalPoint(interval.lowerBound()).distanceTo(OdGePoint3d(0, 2, 2)), 0.0,
              1e-12);
}

TEST(GeSurface, TheNotImplementedHandlerRaisesItsCode) {
  try {
    odgeNotImplemented(eNotImplementedYet);
    FAIL();
  } catch (const OdError& e) {
    EXPECT_EQ(e.code(), eNotImplementedYet);
  }
  EXPECT_STREQ(odgeEntityKindName(OdGe::kExternalSurface), "OdGeExternalSurface");
}

}  // namespace
