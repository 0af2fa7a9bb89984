// The offset of NURBS surfaces against closed forms: a plane moves along its normal, a
// cylinder patch keeps its axis and grows by the distance.
#include <gtest/gtest.h>
#include <cmath>
#include "platform/ge/OdGeNurbSurfaceOffset.h"

namespace {

// A quarter of the cylinder of radius 2 round the z axis, from x = 2 to y = 2 (u, rational
// quadratic) and from z = 0 to z = 3 (v, linear).
OdGeNurbSurface quarterCylinder() {
  const double w = std::sqrt(0.5);
  const double ku[] = {0, 0, 0, 1, 1, 1};
  const double kv[] = {0, 0, 1, 1};
  OdGeNurbSurface s;
  s.set(2, 1, OdGeNurbSurface::kOpen | OdGeNurbSurface::kRational, OdGeNurbSurface::kOpen, 3, 2,
        OdGePoint3dArray{OdGePoint3d(2, 0, 0), OdGePoint3d(2, 0, 3), OdGePoint3d(2, 2, 0),
                         OdGePoint3d(2, 2, 3), OdGePoint3d(0, 2, 0), OdGePoint3d(0, 2, 3)},
        OdGeDoubleArray{1, 1, w, w, 1, 1}, OdGeKnotVector(6, ku), OdGeKnotVector(4, kv));
  return s;
}

TEST(GeNurbSurfaceOffset, APlaneMovesAlongItsNormal) {
  const double k[] = {0, 0, 1, 1};
  OdGeNurbSurface plane;
  plane.set(1, 1, 1, 1, 2, 2,
            OdGePoint3dArray{OdGePoint3d(0, 0, 0), OdGePoint3d(0, 1, 0), OdGePoint3d(2, 0, 0),
                             OdGePoint3d(2, 1, 0)},
            OdGeDoubleArray(), OdGeKnotVector(4, k), OdGeKnotVector(4, k));
  OdGeNurbSurface offset;
  ASSERT_TRUE(offsetNurbSurface(plane, 1.5, offset));
  for (double u : {0.0, 0.3, 1.0})
    for (double v : {0.0, 0.6, 1.0})
      EXPECT_LT(offset.evalPoint(u, v).distanceTo(plane.evalPoint(u, v) +
                                                  OdGeVector3d(0, 0, 1.5) *
                                                      (plane.normalAt(OdGePoint2d(u, v)).z)),
                1e-12);
}

TEST(GeNurbSurfaceOffset, ACylinderGrowsByTheDistanceOverTheSameParameters) {
  const OdGeNurbSurface cylinder = quarterCylinder();
  const double outward = cylinder.normalAt(OdGePoint2d(0.5, 0.5)).x > 0 ? 1.0 : -1.0;
  for (double distance : {1.0, -0.5}) {
    SCOPED_TRACE(distance);
    OdGeNurbSurface offset;
    ASSERT_TRUE(offsetNurbSurface(cylinder, distance * outward, offset));
    double u0, u1, v0, v1;
    offset.getParamRange(u0, u1, v0, v1);
    EXPECT_EQ(u0, 0.0);
    EXPECT_EQ(u1, 1.0);
    EXPECT_EQ(v1, 1.0);
    for (int i = 0; i <= 20; ++i)
      for (double v : {0.0, 0.5, 1.0}) {
        const double u = i / 20.0;
        const OdGePoint3d p = offset.evalPoint(u, v), q = cylinder.evalPoint(u, v);
        EXPECT_NEAR(std::hypot(p.x, p.y), 2.0 + distance, 1e-5);
        EXPECT_NEAR(p.z, q.z, 1e-9);
        // Straight above the point of the same parameters.
        EXPECT_NEAR(std::atan2(p.y, p.x), std::atan2(q.y, q.x), 1e-5);
      }
  }
}

TEST(GeNurbSurfaceOffset, SurfacesWithoutAnOffset) {
  OdGeNurbSurface offset;
  EXPECT_FALSE(offsetNurbSurface(OdGeNurbSurface(), 1.0, offset));
  EXPECT_FALSE(offsetNurbSurface(quarterCylinder(), std::nan(""), offset));
  EXPECT_TRUE(offset.isEmpty());
}

}  // namespace
