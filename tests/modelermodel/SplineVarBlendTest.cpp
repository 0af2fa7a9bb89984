// Variable-radius and surface-to-surface blends, and the rolling-ball blend's own surface.
#include <gtest/gtest.h>
#include <cmath>
#include "modeler/model/topology/AcisTopology.h"
#include "modeler/model/geometry/SplineVarBlend.h"
#include "tests/modelermodel/SplineSurfaceFixtures.h"

namespace {

using namespace ACIS;
using acistest::readModel;
using acistest::writeModel;
using splinetest::expectWritesBack;
using splinetest::firstSpline;
using splinetest::splineModel;
using splinetest::subtypeOf;

// The leading @11 is the character count of "blendsupsur". The text ends in a space because
// blendFields joins two of these and the spine with no separator of its own.
std::string supportOn(const std::string& surface) {
  return "@11 blendsupsur " + surface + " null_curve nullbs 0 0 0 ";
}

// After the origin come the normal and the u direction, so the floor faces +z and the wall below
// faces +y, both towards the ball's side of the corner.
const std::string kFloor = "plane 0 0 0 0 0 1 1 0 0 forward_v I I I I";
const std::string kWall = "plane 0 0 0 0 1 0 1 0 0 forward_v I I I I";

// The blend fields between two supports along a spine, with a level "none" tail.
std::string blendFields(const std::string& first, const std::string& second,
                        const std::string& spine, const std::string& offset,
                        const std::string& radii, const std::string& spineRange,
                        const std::string& common) {
  // The one offset is written twice, once for each support, so both contacts lie at the same
  // distance from the spine. The u range is fixed at [0, 1], while the caller's spine range
  // becomes the range along v.
  return supportOn(first) + supportOn(second) + spine + " " + offset + " " + offset + " " + radii +
         " F 0 F 1 " + spineRange + " 0 0 0 0 " + common;
}

// No approximation is stored at this level, so a surface evaluated from these fields has to be
// computed from the supports, spine and offsets.
const std::string kNone = "none F 0 F 1 I I OPEN OPEN NON_SINGULAR NON_SINGULAR 0 0 0 0 0 0";

// A ball of radius 1.5 in the corner of the floor z = 0 and the wall y = 0, along x over [0, 4].
const std::string kCorner = blendFields(kFloor, kWall, "straight 0 1.5 1.5 1 0 0 I I", "-1.5",
                                        "no_radius", "F 0 F 4", kNone);

TEST(RollingBallBlend, BetweenTwoPerpendicularPlanesIsAQuarterCylinderOfItsRadius) {
  auto model = readModel(splineModel("rbblnsur", kCorner));
  ASSERT_TRUE(model);
  const OdGeNurbSurface* nurbs = firstSpline(*model)->evaluableNurbs();
  ASSERT_TRUE(nurbs);
  OdGeInterval u, v;
  nurbs->getEnvelope(u, v);
  EXPECT_NEAR(v.lowerBound(), 0.0, 1e-12);
  EXPECT_NEAR(v.upperBound(), 4.0, 1e-12);
  for (int i = 0; i <= 8; ++i)
    for (int j = 0; j <= 4; ++j) {
      const OdGePoint3d p = nurbs->evalPoint(
          OdGePoint2d(u.lowerBound() + u.length() * i / 8, v.lowerBound() + v.length() * j / 4));
      // The ball's centre at any x is (x, 1.5, 1.5), so the distance in the yz plane alone is the
      // radius.
      EXPECT_NEAR(std::hypot(p.y - 1.5, p.z - 1.5), 1.5, 1e-12);
      // The radius check would pass on the whole circle. This bound keeps only the quarter facing
      // the corner, from (1.5, 0) on the floor to (0, 1.5) on the wall in (y, z).
      EXPECT_LE(std::max(p.y, p.z), 1.5 + 1e-12);
      // The v range is 4 long and cut into 4 steps, so step j is v = j. The spine starts at x = 0
      // with a unit direction, which makes x equal to v.
      EXPECT_NEAR(p.x, j, 1e-12);
    }
  // The face on it answers that surface to the renderer.
  std::unique_ptr<OdGeSurface> surface = firstSpline(*model)->createGeSurface();
  ASSERT_TRUE(surface);
  // The arc starts on the first support: at the lower u bound the point touches the floor, so
  // swapping the supports would fail here.
  EXPECT_NEAR(surface->evalPoint(OdGePoint2d(u.lowerBound(), 2.0)).z, 0.0, 1e-12);
}

TEST(RollingBallBlend, ACircleSpineWithoutARangeRunsAFullTurn) {
  // A ball of radius 1 rolled round a post of radius 3 standing on the floor.
  const std::string post = "cone 0 0 0 0 0 1 3 0 0 1 I I 0 1 3 forward I I I I";
  // The spine circle has radius 4, the post's 3 plus the ball's 1, and runs at height 1, so the
  // ball touches both floor and post. Its range is "I I", which leaves v to come from the circle's
  // own period.
  auto model = readModel(splineModel(
      "rbblnsur",
      blendFields(kFloor, post, "ellipse 0 0 1 0 0 1 4 0 0 1 I I", "1", "no_radius", "I I",
                  "none F 0 F 1 I I OPEN PERIODIC NON_SINGULAR NON_SINGULAR 0 0 0 0 0 0")));
  ASSERT_TRUE(model);
  const OdGeNurbSurface* nurbs = firstSpline(*model)->evaluableNurbs();
  ASSERT_TRUE(nurbs);
  OdGeInterval u, v;
  nurbs->getEnvelope(u, v);
  EXPECT_NEAR(v.lowerBound(), 0.0, 1e-12);
  EXPECT_NEAR(v.upperBound(), 6.283185307179586, 1e-12);
  for (int i = 0; i <= 4; ++i)
    for (int j = 0; j <= 16; ++j) {
      const OdGePoint3d p = nurbs->evalPoint(
          OdGePoint2d(u.lowerBound() + u.length() * i / 4, v.lowerBound() + v.length() * j / 16));
      // The inner hypot is the distance from the z axis; less 4, and with z - 1, it gives the
      // distance to the spine circle. The floor contact (4, 0, 0) gives hypot(0, -1) = 1. The
      // tolerance is 1e-3, not the straight spine's 1e-12, so a close approximation of the torus
      // passes.
      EXPECT_NEAR(std::hypot(std::hypot(p.x, p.y) - 4.0, p.z - 1.0), 1.0, 1e-3);
    }
}

TEST(RollingBallBlend, WithoutItsSupportsSurfacesThereIsNone) {
  // Supports of no surface answer no nearest point.
  auto model = readModel(splineModel(
      "rbblnsur", blendFields("null_surface", "null_surface", "straight 0 1 1 1 0 0 I I", "1",
                              "no_radius", "F 0 F 4", kNone)));
  // The record itself must still read; only the request for a surface comes back null.
  ASSERT_TRUE(model);
  EXPECT_FALSE(firstSpline(*model)->evaluableNurbs());
}

// The variable blend's own fields after the blend's: the second curve, convexity, envelope.
const std::string kVariable = kCorner + " straight 0 0 0 1 0 0 I I concave rb_snapshot";

TEST(VariableBlend, WritesBackWhatItReadInEveryVersion) {
  for (const char* name : {"varblendsplsur", "srfsrfblndsur"}) {
    SCOPED_TRACE(name);
    const std::string text = splineModel(name, kVariable);
    for (std::uint32_t version : {400u, 700u, 21200u, 21800u}) expectWritesBack(text, version);
  }
  auto model = readModel(splineModel("srfsrfblndsur", kVariable));
  ASSERT_TRUE(model);
  EXPECT_NE(writeModel(*model, kTypeWordSat | 21800).find("{ srf_srf_v_bl_spl_sur 20900 "),
            std::string::npos);
  // Version 300 has no envelope: it reads back as "rb_envelope".
  const std::string at300 = writeModel(*model, kTypeWordSat | 300);
  EXPECT_EQ(at300.find("rb_snapshot"), std::string::npos);
  auto old = readModel(at300);
  ASSERT_TRUE(old);
  auto* blend = subtypeOf<Var_blend_spl_sur>(*old);
  ASSERT_TRUE(blend);
  // The source text says rb_snapshot, so true here can only be the default taken on reading. The
  // convexity is still written at version 300, and "concave" survives as false.
  EXPECT_TRUE(blend->envelope());
  EXPECT_FALSE(blend->convex());
}

TEST(VariableBlend, ARadiusAVersionCannotHoldTurnsTheBlendIntoAnExactSurface) {
  // A surface-to-surface blend with an edge-offset radius and its approximation, then two
  // records that share one subtype block.
  std::string fields = blendFields(kFloor, kWall, "straight 0 1.5 1.5 1 0 0 I I", "-1.5",
                                   "single_radius edge_offset uncalibrated 0 0 0.5 circular",
                                   "F 0 F 4", splinetest::kBilinearPatch) +
                       " straight 0 0 0 1 0 0 I I convex rb_envelope";
  // This block is the second in the file, after the blend's block 0, so the third record's "ref 1"
  // names it.
  const std::string shared = "exactsur " + splinetest::kBilinearPatch + " F 0 F 1 F 0 F 1";
  const std::string text =
      acistest::satHeader(700) + "spline-surface $-1 -1 $-1 forward { srfsrfblndsur " + fields +
      " } I I I I #\r\nspline-surface $-1 -1 $-1 forward { " + shared +
      " } I I I I #\r\nspline-surface $-1 -1 $-1 reversed { ref 1 } I I I I #\r\n"
      "End-of-ACIS-data \r\n";
  auto model = readModel(text);
  ASSERT_TRUE(model);
  const std::string at700 = writeModel(*model, kTypeWordSat | 700);
  EXPECT_NE(at700.find("{ exactsur full "), std::string::npos) << at700;
  EXPECT_EQ(at700.find("edge_offset"), std::string::npos);
  // The exact surface written in the blend's place must still take up one block number, or this
  // reference would point at the wrong block.
  EXPECT_NE(at700.find("{ ref 1 }"), std::string::npos);
  auto back = readModel(at700);
  ASSERT_TRUE(back);
  EXPECT_TRUE(subtypeOf<Exact_spl_sur>(*back));
  // From 20800 the blend keeps its own form.
  EXPECT_NE(writeModel(*model, kTypeWordSat | 20800).find("{ srfsrfblndsur "), std::string::npos);
}

}  // namespace

namespace {

TEST(RollingBallBlend, AFaceOnItAnswersItsSurfaceAndItsEdgesTheirCurves) {
  auto model = readModel(splinetest::cornerBlendFaceBody());
  ASSERT_TRUE(model);
  ASSERT_EQ(model->faceCount(), 1);
  // Subentity type 1 selects faces and type 2, used below, edges; both are numbered from 1, hence
  // the edge loop's bounds.
  auto* face = static_cast<Face*>(model->subentity(1, 1));
  std::unique_ptr<OdGeSurface> surface(face->getSurface());
  ASSERT_TRUE(surface);
  OdGeNurbSurface nurbs;
  ASSERT_TRUE(face->getSurfaceAsNurb(nurbs));
  OdGeInterval u, v;
  nurbs.getEnvelope(u, v);
  for (double s : {0.0, 0.5, 1.0}) {
    const OdGePoint3d p =
        surface->evalPoint(OdGePoint2d(u.lowerBound() + u.length() * s, v.lowerBound() + 2.0));
    EXPECT_NEAR(std::hypot(p.y - 1.5, p.z - 1.5), 1.5, 1e-12);
  }
  // Each edge's ends lie on the face's surface.
  for (int i = 1; i <= model->edgeCount(); ++i) {
    auto* edge = static_cast<Edge*>(model->subentity(2, i));
    std::unique_ptr<OdGeCurve3d> curve(edge->getCurve());
    ASSERT_TRUE(curve) << i;
    OdGeInterval range;
    curve->getInterval(range);
    for (double t : {range.lowerBound(), range.upperBound()}) {
      const OdGePoint3d p = curve->evalPoint(t);
      // The trim corners are where the arcs meet the lines, such as (0, 1.5, 0), which is 1.5
      // below the ball's centre (0, 1.5, 1.5). Only the ends are tested, so a curve that leaves
      // the surface between them would not be noticed.
      EXPECT_NEAR(nurbs.closestPointTo(p).distanceTo(p), 0.0, 1e-9) << i;
    }
  }
}

}  // namespace
