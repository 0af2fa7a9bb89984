// The NURBS surface builders and the NURBS forms of spheres and tori, against closed forms:
// revolved knots and nets, translational weights, and points of the built surfaces at the
// sphere's radius and the torus's radii.
#include <gtest/gtest.h>
#include <cmath>
#include <vector>
#include "modeler/model/topology/AcisFile.h"
#include "modeler/model/topology/AcisTopology.h"
#include "modeler/model/nurbs/NurbsSurface.h"
#include "modeler/model/geometry/SurfaceRecord.h"
#include "platform/ge/OdGeNurbSurface.h"

namespace {

ACIS::SurfaceDef* firstSurface(ACIS::File& model) {
  auto* face = static_cast<ACIS::Face*>(model.subentity(1, 1));
  return face ? face->surfaceDefinition() : nullptr;
}

// Points of the surface over its whole envelope, on a grid of n × n.
std::vector<OdGePoint3d> gridPoints(const OdGeNurbSurface& surface, int n) {
  OdGeInterval u, v;
  surface.getEnvelope(u, v);
  std::vector<OdGePoint3d> points;
  for (int i = 0; i <= n; ++i)
    for (int j = 0; j <= n; ++j)
      points.push_back(surface.evalPoint(
          OdGePoint2d(u.lowerBound() + u.length() * i / n, v.lowerBound() + v.length() * j / n)));
  return points;
}

TEST(NurbsSurface, RevolvingAProfileOnceRoundGivesNineRowsOnTheQuarterAngles) {
  // A straight profile from (2, 0, 0) to (2, 0, 3): a cylinder of radius 2.
  const ACIS::ABc_NURBSCurve line =
      ACIS::ABc_NURBSCurve::lineSegment(OdGePoint3d(2, 0, 0), OdGePoint3d(2, 0, 3));
  // And one whose middle lies on the axis: (−1, 0, 1) to (1, 0, 1).
  const ACIS::ABc_NURBSCurve across =
      ACIS::ABc_NURBSCurve::lineSegment(OdGePoint3d(-1, 0, 1), OdGePoint3d(1, 0, 1));
  for (const ACIS::ABc_NURBSCurve* profile : {&line, &across}) {
    const ACIS::ABc_NURBSSurface s = ACIS::ABc_NURBSSurface::revolution(
        OdGePoint3d(), OdGeVector3d::kZAxis, *profile, 0.0, 1.0, 0.0, Oda2PI);
    ASSERT_EQ(9, s.vCount());
    EXPECT_EQ(3, s.vOrder());
    const std::vector<double> knots = {0,     0,           0,           OdaPI2, OdaPI2, OdaPI,
                                       OdaPI, 1.5 * OdaPI, 1.5 * OdaPI, Oda2PI, Oda2PI, Oda2PI};
    ASSERT_EQ(knots.size(), s.vKnots().size());
    for (std::size_t k = 0; k < knots.size(); ++k) EXPECT_NEAR(knots[k], s.vKnots()[k], 1e-12);
    OdGeNurbSurface out;
    ASSERT_TRUE(s.toPlatformSurface(out));
    // Every point keeps its height and its distance from the axis; at the knots (the quarter
    // turns) it is the profile's point turned by the knot's angle.
    for (double t : {0.0, 0.3, 1.0}) {
      OdGePoint3d p;
      profile->pointAt(t, p);
      for (double a : {0.0, 0.7, OdaPI2, 2.0, OdaPI, 4.0, Oda2PI}) {
        const OdGePoint3d q = out.evalPoint(OdGePoint2d(t, a));
        EXPECT_NEAR(p.z, q.z, 1e-12);
        EXPECT_NEAR(std::hypot(p.x, p.y), std::hypot(q.x, q.y), 1e-12);
        if (std::fmod(a, OdaPI2) > 1e-12 && a != Oda2PI) continue;
        const OdGePoint3d back(q.x * std::cos(a) + q.y * std::sin(a),
                               -q.x * std::sin(a) + q.y * std::cos(a), q.z);
        EXPECT_NEAR(0.0, back.distanceTo(p), 1e-12) << t << " " << a;
      }
    }
  }
}

TEST(NurbsSurface, TranslationalAndRuledNetsCombineTheirCurves) {
  // P: a quarter circle (3 rational points); Q: a line cut into 4 points by insertion.
  const ACIS::ABc_NURBSSurface quarter = ACIS::ABc_NURBSSurface::revolution(
      OdGePoint3d(), OdGeVector3d::kZAxis,
      ACIS::ABc_NURBSCurve::lineSegment(OdGePoint3d(1, 0, 0), OdGePoint3d(1, 0, 1)), 0.0, 1.0, 0.0,
      OdaPI2);
  ASSERT_EQ(3, quarter.vCount());
  ACIS::ABc_NURBSCurve q =
      ACIS::ABc_NURBSCurve::lineSegment(OdGePoint3d(0, 0, 0), OdGePoint3d(0, 0, 2));
  q = ACIS::ABc_NURBSCurve::withInsertedKnot(q, 0.25, 1);
  q = ACIS::ABc_NURBSCurve::withInsertedKnot(q, 0.5, 2);
  ASSERT_EQ(4, q.controlPointCount());
  // The quarter circle as a curve: the first column of the revolved net.
  OdGeNurbSurface net;
  ASSERT_TRUE(quarter.toPlatformSurface(net));
  std::vector<double> weights;
  for (int j = 0; j < 3; ++j) {
    double w = 0.0;
    quarter.controlPointAt(0, j, w);
    weights.push_back(w);
  }
  EXPECT_NEAR(std::cos(OdaPI / 4), weights[1], 1e-12);
  // The translational surface of two straight lines is a parallelogram; with the rational
  // arc the weights multiply.
  const ACIS::ABc_NURBSSurface ruled =
      ACIS::ABc_NURBSSurface::linearInU(OdGePoint3d(0, 0, 0), OdGePoint3d(0, 5, 0), 0.0, 1.0, q);
  EXPECT_EQ(2, ruled.uCount());
  EXPECT_EQ(4, ruled.vCount());
  OdGeNurbSurface ruledOut;
  ASSERT_TRUE(ruled.toPlatformSurface(ruledOut));
  EXPECT_NEAR(0.0, ruledOut.evalPoint(OdGePoint2d(0.5, 0.75)).distanceTo(OdGePoint3d(0, 2.5, 1.5)),
              1e-12);
  const ACIS::ABc_NURBSSurface transposed =
      ACIS::ABc_NURBSSurface::linearInV(q, OdGePoint3d(0, 0, 0), OdGePoint3d(0, 5, 0), 0.0, 1.0);
  EXPECT_EQ(4, transposed.uCount());
  EXPECT_EQ(2, transposed.vCount());
  const ACIS::ABc_NURBSSurface sum =
      ACIS::ABc_NURBSSurface::translational(q, q, OdGePoint3d(0, 0, 1));
  EXPECT_EQ(4, sum.uCount());
  EXPECT_EQ(4, sum.vCount());
  double w = 0.0;
  EXPECT_NEAR(0.0, sum.controlPointAt(3, 3, w).distanceTo(OdGePoint3d(0, 0, 3)), 1e-12);
  EXPECT_EQ(1.0, w);
  sum.controlPointAt(9, 0, w);
  EXPECT_EQ(1.0, w);
}

TEST(NurbsSurface, SpheresAndToriGiveTheirPointsAtTheirRadii) {
  struct Case {
    const char* shape;
    double major, minor;  // a sphere's radius in major
  };
  const Case cases[] = {{"sphere", 3.0, 0.0},
                        {"sphere", 0.5, 0.0},
                        {"torus", 4.0, 1.0},
                        {"torus", 1.0, 2.0} /* an apple: the tube is cut */};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.shape) + " " + std::to_string(c.major));
    ACIS::File model;
    const bool sphere = std::string(c.shape) == "sphere";
    if (sphere)
      model.buildSphere(c.major);
    else
      model.buildTorus(c.major, c.minor);
    ACIS::SurfaceDef* definition = firstSurface(model);
    ASSERT_NE(nullptr, definition);
    OdGeNurbSurface nurbs;
    ASSERT_TRUE(definition->toNurbsSurface(nurbs, OdGeInterval(), OdGeInterval()));
    EXPECT_EQ(2, nurbs.degreeInU());
    EXPECT_EQ(2, nurbs.degreeInV());
    EXPECT_EQ(9, nurbs.numControlPointsInV());
    std::unique_ptr<OdGeSurface> exact(definition->createGeSurface());
    for (const OdGePoint3d& p : gridPoints(nurbs, 12)) {
      if (sphere) {
        EXPECT_NEAR(c.major, p.asVector().length(), 1e-12);
      } else {
        const double ring = std::hypot(p.x, p.y) - c.major;
        EXPECT_NEAR(c.minor, std::hypot(ring, p.z), 1e-12);
      }
      EXPECT_NEAR(0.0, exact->closestPointTo(p).distanceTo(p), 1e-9);
    }
  }
}

}  // namespace

namespace {

TEST(NurbsSurface, ConeFacesGiveTheirRulingsBetweenTheEndSections) {
  struct Case {
    double height, r1, r2, r3;  // a frustum: base radii r1 and r2 (elliptic), top radius r3
    int kind;
    int uFlags;
  };
  const Case cases[] = {
      {8.0, 5.0, 5.0, 0.0, 32, 0x21},  // to its apex, where u starts: the first row collapses
      {8.0, 5.0, 5.0, 2.0, 32, 0x11},  // a frustum
      {6.0, 3.0, 3.0, 3.0, 30, 0x11},  // a cylinder
      {6.0, 4.0, 2.0, 2.0, 73, 0x11},  // an elliptic frustum
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    ACIS::File model;
    model.buildFrustum(c.height, c.r1, c.r2, c.r3);
    ACIS::Face* side = nullptr;
    for (int i = 1; i <= model.faceCount() && !side; ++i) {
      auto* face = static_cast<ACIS::Face*>(model.subentity(1, i));
      int kind = 0;
      if (face->getSurfaceType(kind) && kind == c.kind) side = face;
    }
    ASSERT_NE(nullptr, side);
    std::unique_ptr<OdGeSurface> exact(side->getSurface());
    OdGeNurbSurface nurbs;
    ASSERT_TRUE(side->getSurfaceAsNurb(nurbs));
    EXPECT_EQ(1, nurbs.degreeInU());
    EXPECT_EQ(2, nurbs.degreeInV());
    EXPECT_EQ(c.uFlags, nurbs.propertiesInU());
    OdGeInterval u, v;
    nurbs.getEnvelope(u, v);
    OdGeInterval faceU, faceV;
    exact->getEnvelope(faceU, faceV);
    EXPECT_NEAR(faceU.lowerBound(), u.lowerBound(), 1e-12);
    EXPECT_NEAR(faceU.upperBound(), u.upperBound(), 1e-12);
    for (int i = 0; i <= 8; ++i) {
      const double uu = u.lowerBound() + u.length() * i / 8;
      for (int j = 0; j <= 16; ++j) {
        const double vv = -OdaPI + Oda2PI * j / 16;
        const OdGePoint3d p = nurbs.evalPoint(OdGePoint2d(uu, vv));
        // Every point lies on the cone; on the quarter turns it is the cone's own point.
        EXPECT_NEAR(0.0, exact->closestPointTo(p).distanceTo(p), 1e-9) << uu << " " << vv;
        if (j % 4 == 0) {
          EXPECT_NEAR(0.0, exact->evalPoint(OdGePoint2d(uu, vv)).distanceTo(p), 1e-9)
              << uu << " " << vv;
        }
      }
    }
  }
}

}  // namespace
