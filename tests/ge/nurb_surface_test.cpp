// NURBS surfaces: definition checks and evaluation against closed forms.
#include <gtest/gtest.h>
#include <cmath>
#include <cstring>
#include <iterator>
#include <vector>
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

// The start of the search for the nearest parameters, found with the rows of basis values
// kept, and the general sample through evalPoint.
class SampledNurbSurface : public OdGeNurbSurface {
 public:
  explicit SampledNurbSurface(const OdGeNurbSurface& s) : OdGeNurbSurface(s) {}
  OdGePoint2d ownSample(const OdGePoint3d& p) const {
    OdGeInterval uR, vR;
    searchWindow(uR, vR);
    return nearestSample(p, uR, vR);
  }
  OdGePoint2d generalSample(const OdGePoint3d& p) const {
    OdGeInterval uR, vR;
    searchWindow(uR, vR);
    return OdGeSurface::nearestSample(p, uR, vR);
  }
};

bool sameBits(const OdGePoint2d& a, const OdGePoint2d& b) {
  return std::memcmp(&a, &b, sizeof a) == 0;
}

// The surface's own sample is the general one to the bit, and so is the answer, from points
// on, near and far from the surface and not finite, rational or not; degrees past the rows
// kept on the stack included.
TEST(GeNurbSurface, NearestSampleIsThatOfTheGeneralSearch) {
  const double ku[] = {0, 0, 0, 0, 0.4, 0.4, 1, 1, 1, 1};
  const double kv[] = {0, 0, 0, 0.3, 0.8, 1, 1, 1};
  OdGePoint3dArray pts;
  OdGeDoubleArray weights;
  for (int i = 0; i < 6; ++i)
    for (int j = 0; j < 5; ++j) {
      pts.push_back(OdGePoint3d(i * 1.7, j * 0.9 + 0.1 * i, std::sin(i + 2.0 * j)));
      weights.push_back(0.6 + 0.13 * ((i * 5 + j) % 7));
    }
  // Degree 9 by 1: ten points a row, two rows.
  double kHigh[20];
  for (int i = 0; i < 20; ++i) kHigh[i] = i < 10 ? 0.0 : 2.5;
  const double kLinear[] = {0, 0, 1, 1};
  OdGePoint3dArray highPts;
  for (int i = 0; i < 10; ++i)
    for (int j = 0; j < 2; ++j) highPts.push_back(OdGePoint3d(i, j * 2.0, std::cos(i * 0.7) * j));
  // A cone of degree 2 by 2 whose u = 0 side is one point (the apex): its samples there tie.
  const double kCone[] = {0, 0, 0, 1, 1, 1};
  OdGePoint3dArray conePts;
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j)
      conePts.push_back(OdGePoint3d(i * (j - 1.0), i * (j == 1 ? 1.5 : 0.0), 2.0 - i));
  OdGeNurbSurface surfaces[4];
  surfaces[0].set(3, 2, 1, 1, 6, 5, pts, OdGeDoubleArray(), OdGeKnotVector(10, ku),
                  OdGeKnotVector(8, kv));
  surfaces[1].set(3, 2, 1 | 8, 1 | 8, 6, 5, pts, weights, OdGeKnotVector(10, ku),
                  OdGeKnotVector(8, kv));
  surfaces[2].set(9, 1, 1, 1, 10, 2, highPts, OdGeDoubleArray(), OdGeKnotVector(20, kHigh),
                  OdGeKnotVector(4, kLinear));
  surfaces[3].set(2, 2, 1, 1, 3, 3, conePts, OdGeDoubleArray(), OdGeKnotVector(6, kCone),
                  OdGeKnotVector(6, kCone));
  const OdGePoint3d farAndOdd[] = {OdGePoint3d(0, 0, 2),      OdGePoint3d(0, 0, 2.5),
                                   OdGePoint3d(8.5, 4.0, -2), OdGePoint3d(-30, 55, 1e6),
                                   OdGePoint3d(3, 0.5, 7),    OdGePoint3d(NAN, 1, 1)};
  for (const OdGeNurbSurface& surface : surfaces) {
    const SampledNurbSurface s(surface);
    // Points just off the surface at parameters between the samples, and the odd ones.
    std::vector<OdGePoint3d> points(std::begin(farAndOdd), std::end(farAndOdd));
    double u0, u1, v0, v1;
    s.getParamRange(u0, u1, v0, v1);
    for (int k = 0; k < 40; ++k) {
      const double fu = std::fmod(0.618034 * k, 1.0), fv = std::fmod(0.414214 * k + 0.1, 1.0);
      points.push_back(s.evalPoint(u0 + (u1 - u0) * fu, v0 + (v1 - v0) * fv) +
                       OdGeVector3d(0.01, -0.02, 0.015));
    }
    for (const OdGePoint3d& p : points) {
      SCOPED_TRACE(::testing::Message() << s.degreeInU() << " x " << s.degreeInV() << " at " << p.x
                                        << ", " << p.y << ", " << p.z);
      const OdGePoint2d own = s.ownSample(p), general = s.generalSample(p);
      EXPECT_TRUE(sameBits(own, general))
          << own.x << ", " << own.y << " against " << general.x << ", " << general.y;
      EXPECT_TRUE(sameBits(s.paramOf(p), s.OdGeSurface::paramOf(p)));
    }
  }
  EXPECT_THROW(OdGeNurbSurface().paramOf(OdGePoint3d()), OdError);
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
