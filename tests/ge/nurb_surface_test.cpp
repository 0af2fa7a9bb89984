// NURBS surfaces: definition checks and evaluation against closed forms.
#include <gtest/gtest.h>
#include <cmath>
#include "platform/ge/OdGeNurbSurface.h"
#include "platform/kernel/OdError.h"

namespace {

// A bilinear patch over [0, 2] x [0, 1] with corners (0,0,0), (0,1,0), (2,0,0), (2,1,4):
// the point at (u, v) is (u, v, 2uv).
OdGeNurbSurface bilinearPatch() {
  const double k[] = {0, 0, 1, 1};
  const double ku[] = {0, 0, 2, 2};
  OdGeNurbSurface s;
  s.set(1, 1, 1, 1, 2, 2,
        OdGePoint3dArray{OdGePoint3d(0, 0, 0), OdGePoint3d(0, 1, 0), OdGePoint3d(2, 0, 0),
                         OdGePoint3d(2, 1, 4)},
        OdGeDoubleArray(), OdGeKnotVector(4, ku), OdGeKnotVector(4, k));
  return s;
}

TEST(GeNurbSurface, BilinearPatchEvaluates) {
  const OdGeNurbSurface s = bilinearPatch();
  EXPECT_EQ(s.type(), OdGe::kNurbSurface);
  double u0, u1, v0, v1;
  s.getParamRange(u0, u1, v0, v1);
  EXPECT_DOUBLE_EQ(u1, 2.0);
  EXPECT_DOUBLE_EQ(v1, 1.0);
  for (double u : {0.0, 0.5, 1.3, 2.0})
    for (double v : {0.0, 0.25, 1.0})
      EXPECT_NEAR(s.evalPoint(u, v).distanceTo(OdGePoint3d(u, v, 2 * u * v)), 0.0, 1e-14);
}

TEST(GeNurbSurface, RationalCylinderQuarterLiesOnTheCylinder) {
  // A quarter of the unit cylinder: a rational quadratic in u, linear in v (height 3).
  const double ku[] = {0, 0, 0, 1, 1, 1};
  const double kv[] = {0, 0, 1, 1};
  const double w = std::sqrt(0.5);
  OdGePoint3dArray pts;
  OdGeDoubleArray weights;
  const OdGePoint3d ring[] = {OdGePoint3d(1, 0, 0), OdGePoint3d(1, 1, 0), OdGePoint3d(0, 1, 0)};
  const double rw[] = {1.0, w, 1.0};
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 2; ++j) {
      pts.push_back(ring[i] + OdGeVector3d(0, 0, 3.0 * j));
      weights.push_back(rw[i]);
    }
  OdGeNurbSurface s;
  s.set(2, 1, 1 | 8, 1, 3, 2, pts, weights, OdGeKnotVector(6, ku), OdGeKnotVector(4, kv));
  EXPECT_TRUE(s.isRationalInU());
  EXPECT_FALSE(s.isRationalInV());
  for (double u : {0.0, 0.3, 0.7, 1.0})
    for (double v : {0.0, 0.5, 1.0}) {
      const OdGePoint3d p = s.evalPoint(u, v);
      EXPECT_NEAR(std::hypot(p.x, p.y), 1.0, 1e-14);
      EXPECT_NEAR(p.z, 3.0 * v, 1e-14);
    }
}

// The point alone is the point evaluated with its derivatives, to the bit: tracing inverts
// and draws a surface through both, and the picture must not depend on which one ran.
TEST(GeNurbSurface, ThePointAloneIsThePointWithItsDerivatives) {
  // Cubic by quadratic, two spans in u with a double knot, three in v, weights off one.
  const double ku[] = {0, 0, 0, 0, 0.4, 0.4, 1, 1, 1, 1};
  const double kv[] = {0, 0, 0, 0.3, 0.8, 1, 1, 1};
  OdGePoint3dArray pts;
  OdGeDoubleArray weights;
  for (int i = 0; i < 6; ++i)
    for (int j = 0; j < 5; ++j) {
      pts.push_back(OdGePoint3d(i * 1.7, j * 0.9 + 0.1 * i, std::sin(i + 2.0 * j)));
      weights.push_back(0.6 + 0.13 * ((i * 5 + j) % 7));
    }
  for (const bool rational : {false, true}) {
    SCOPED_TRACE(rational ? "rational" : "polynomial");
    OdGeNurbSurface s;
    s.set(3, 2, rational ? 1 | 8 : 1, rational ? 1 | 8 : 1, 6, 5, pts,
          rational ? weights : OdGeDoubleArray(), OdGeKnotVector(10, ku), OdGeKnotVector(8, kv));
    for (double u : {0.0, 0.1234567, 0.4, 0.77, 1.0})
      for (double v : {0.0, 0.3, 0.512345, 0.95, 1.0}) {
        OdGeVector3dArray d;
        const OdGePoint3d withDerivatives = s.evalPoint(OdGePoint2d(u, v), 1, d);
        const OdGePoint3d alone = s.evalPoint(OdGePoint2d(u, v));
        EXPECT_EQ(alone.x, withDerivatives.x) << u << ", " << v;
        EXPECT_EQ(alone.y, withDerivatives.y) << u << ", " << v;
        EXPECT_EQ(alone.z, withDerivatives.z) << u << ", " << v;
      }
  }
}

TEST(GeNurbSurface, InconsistentDefinitionsAreRefused) {
  const double k[] = {0, 0, 1, 1};
  const OdGeKnotVector kv(4, k);
  const OdGePoint3dArray four{OdGePoint3d(), OdGePoint3d(1, 0, 0), OdGePoint3d(0, 1, 0),
                              OdGePoint3d(1, 1, 0)};
  struct Case {
    int du, dv, nu, nv;
    OdGePoint3dArray pts;
    OdGeDoubleArray w;
  } cases[] = {
      {0, 1, 2, 2, four, {}},                                           // degree 0
      {1, 1, 2, 2, {OdGePoint3d(), OdGePoint3d(), OdGePoint3d()}, {}},  // points != nu × nv
      {1, 1, 2, 2, four, {1.0, 1.0}},                                   // weights count
      {1, 1, 2, 2, four, {1.0, 0.0, 1.0, 1.0}},                         // weight not positive
      {2, 1, 2, 2, four, {}},           // too few points for the degree
      {1, 1, 2000000000, 2, four, {}},  // counts that overflow
  };
  for (const Case& c : cases) {
    OdGeNurbSurface s = bilinearPatch();
    EXPECT_THROW(s.set(c.du, c.dv, 1, 1, c.nu, c.nv, c.pts, c.w, kv, kv), OdError);
    EXPECT_FALSE(s.isEmpty());  // unchanged
  }
  EXPECT_THROW(OdGeNurbSurface().evalPoint(0, 0), OdError);
}

}  // namespace
