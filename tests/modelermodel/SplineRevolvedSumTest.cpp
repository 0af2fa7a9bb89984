// Revolved, sum and subset surfaces: written back as read in every version, and built as
// B-spline surfaces (the revolved one also evaluated exactly) that match their closed forms.
#include <gtest/gtest.h>
#include <cmath>
#include "modeler/model/geometry/BlendGeometry.h"
#include "modeler/model/geometry/SplSurAdapters.h"
#include "modeler/model/geometry/SplineRevolvedSum.h"
#include "platform/ge/OdGeExternalSurface.h"
#include "tests/modelermodel/SplineSurfaceFixtures.h"

namespace {

using namespace ACIS;
using acistest::readModel;
using splinetest::expectWritesBack;
using splinetest::firstSpline;
using splinetest::splineModel;
using splinetest::subtypeOf;

constexpr double kPi = 3.141592653589793;

// Level "none" with the given ranges, open forms and no discontinuities.
std::string noApproximation(const std::string& u, const std::string& v,
                            const char* vForm = "OPEN") {
  return "none " + u + " " + v + " OPEN " + vForm + " NON_SINGULAR NON_SINGULAR 0 0 0 0 0 0";
}

// The line x = 2, y = 0 turned about the z axis: the cylinder of radius 2 for z in [0, 3].
const std::string kCylinderByRevolution =
    "straight 2 0 0 0 0 1 I I 0 0 0 0 0 1 " + noApproximation("F 0 F 3", "I I");
// The circle of radius 1 about (3, 0, 0) in the xz plane turned about z: a torus 3, 1.
const std::string kTorusByRevolution =
    "ellipse 3 0 0 0 -1 0 1 0 0 1 I I 0 0 0 0 0 2 " + noApproximation("I I", "I I");
// A line along z plus the unit circle about the origin: the cylinder of radius 1.
const std::string kCylinderBySum =
    "straight 0 0 0 0 0 1 I I ellipse 0 0 0 0 0 1 1 0 0 1 I I 0 0 0 " +
    noApproximation("F 0 F 2", "I I");
const std::string kPatch = "exactsur " + splinetest::kBilinearPatch + " F 0 F 1 F 0 F 1";

double axisDistance(const OdGePoint3d& p) { return std::hypot(p.x, p.y); }

TEST(SplineRevolvedSum, EachKindWritesBackWhatItReadInEveryVersion) {
  const std::string texts[] = {
      splineModel("rotsur", kCylinderByRevolution),
      splineModel("rotsur", kTorusByRevolution),
      splineModel("sumsur", kCylinderBySum),
      splineModel("subsur", "F 0 F 0.5 F 0 F 1 spline forward { " + kPatch + " } I I I I"),
  };
  for (const std::string& text : texts) {
    SCOPED_TRACE(text);
    for (std::uint32_t version : {400u, 700u, 21200u, 21800u}) expectWritesBack(text, version);
  }
  // Long names from 21200, with the data version before the fields and, from 21500, the T/F
  // logical after them; the short names below.
  auto model = readModel(texts[0]);
  ASSERT_TRUE(model);
  const std::string later = acistest::writeModel(*model, kTypeWordSat | 21800);
  EXPECT_NE(later.find("{ rot_spl_sur 20900 "), std::string::npos) << later;
  EXPECT_NE(later.find("F } I I I I"), std::string::npos) << later;
  EXPECT_NE(acistest::writeModel(*model, kTypeWordSat | 700).find("{ rotsur "), std::string::npos);
}

TEST(SplineRevolvedSum, OldVersionsKeepOnlyTheRangesAndDiscontinuities) {
  auto model = readModel(splineModel("rotsur", kCylinderByRevolution));
  ASSERT_TRUE(model);
  const std::string at400 = acistest::writeModel(*model, kTypeWordSat | 400);
  EXPECT_EQ(at400.find("none"), std::string::npos) << at400;
  auto old = readModel(at400);
  ASSERT_TRUE(old);
  auto* rot = subtypeOf<Rot_spl_sur>(*old);
  ASSERT_TRUE(rot);
  EXPECT_EQ(rot->level(), 2);
  EXPECT_EQ(rot->uRange().upperBound(), 3.0);
  EXPECT_FALSE(rot->vRange().isBounded());
  EXPECT_TRUE(firstSpline(*old)->evaluableNurbs());
}

TEST(SplineRevolvedSum, ALineTurnedAboutAParallelAxisIsACylinder) {
  auto model = readModel(splineModel("rotsur", kCylinderByRevolution));
  ASSERT_TRUE(model);
  SplineDef* spline = firstSpline(*model);
  const OdGeNurbSurface* nurbs = spline->evaluableNurbs();
  ASSERT_TRUE(nurbs);
  std::unique_ptr<OdGeSurface> exact = spline->createGeSurface();
  ASSERT_TRUE(exact);
  EXPECT_EQ(exact->type(), OdGe::kExternalSurface);
  OdGeInterval u, v;
  nurbs->getEnvelope(u, v);
  EXPECT_NEAR(u.lowerBound(), 0.0, 1e-12);
  EXPECT_NEAR(u.upperBound(), 3.0, 1e-12);
  EXPECT_NEAR(v.length(), 2 * kPi, 1e-12);
  for (double s : {0.0, 0.3, 1.0})
    for (double t : {0.0, 0.25, 0.6, 1.0}) {
      const OdGePoint3d p = nurbs->evalPoint(OdGePoint2d(3 * s, 2 * kPi * t));
      EXPECT_NEAR(axisDistance(p), 2.0, 1e-12);
      EXPECT_NEAR(p.z, 3 * s, 1e-12);
      const OdGePoint3d q = exact->evalPoint(OdGePoint2d(3 * s, 2 * kPi * t));
      EXPECT_NEAR(
          q.distanceTo(OdGePoint3d(2 * std::cos(2 * kPi * t), 2 * std::sin(2 * kPi * t), 3 * s)),
          0.0, 1e-12);
      // The parameters of a surface point come back, v within the full turn.
      const OdGePoint2d back = exact->paramOf(q);
      EXPECT_NEAR(exact->evalPoint(back).distanceTo(q), 0.0, 1e-9);
      EXPECT_GE(back.y, -1e-12);
    }
  // The v derivative at a quarter turn.
  OdGeVector3dArray d;
  const OdGePoint3d p = exact->evalPoint(OdGePoint2d(0, kPi / 2), 1, d);
  EXPECT_NEAR(p.distanceTo(OdGePoint3d(0, 2, 0)), 0.0, 1e-12);
  ASSERT_EQ(d.size(), 2u);
  EXPECT_TRUE(d[1].isEqualTo(OdGeVector3d(-2, 0, 0)));
  EXPECT_TRUE(d[0].isEqualTo(OdGeVector3d(0, 0, 1)));
}

TEST(SplineRevolvedSum, ACircleTurnedAboutAnAxisInItsPlaneIsATorus) {
  auto model = readModel(splineModel("rotsur", kTorusByRevolution));
  ASSERT_TRUE(model);
  SplineDef* spline = firstSpline(*model);
  const OdGeNurbSurface* nurbs = spline->evaluableNurbs();
  ASSERT_TRUE(nurbs);
  std::unique_ptr<OdGeSurface> exact = spline->createGeSurface();
  ASSERT_TRUE(exact);
  OdGeInterval u, v;
  nurbs->getEnvelope(u, v);
  EXPECT_NEAR(u.length(), 2 * kPi, 1e-12);
  for (int i = 0; i <= 8; ++i)
    for (int j = 0; j <= 8; ++j) {
      const OdGePoint2d param(u.lowerBound() + u.length() * i / 8.0,
                              v.lowerBound() + v.length() * j / 8.0);
      for (const OdGePoint3d& p : {nurbs->evalPoint(param), exact->evalPoint(param)}) {
        const double tube = std::hypot(axisDistance(p) - 3.0, p.z);
        EXPECT_NEAR(tube, 1.0, 1e-12) << i << " " << j;
      }
    }
  // An open form with an unbounded v range says nothing of a closure.
  EXPECT_FALSE(exact->isClosedInV());
}

TEST(SplineRevolvedSum, TheRangesCutTheRevolutionAndTheProfile) {
  // u range [0, π] takes half the circle; v range [0, π] a half turn.
  std::string halves = kTorusByRevolution;
  halves.replace(halves.find("none I I I I"), 12,
                 "none F 0 F 3.1415926535897931 F 0 F 3.1415926535897931");
  auto model = readModel(splineModel("rotsur", halves));
  ASSERT_TRUE(model);
  const OdGeNurbSurface* nurbs = firstSpline(*model)->evaluableNurbs();
  ASSERT_TRUE(nurbs);
  OdGeInterval u, v;
  nurbs->getEnvelope(u, v);
  EXPECT_NEAR(u.length(), kPi, 1e-12);
  EXPECT_NEAR(v.length(), kPi, 1e-12);
  std::unique_ptr<OdGeSurface> exact = firstSpline(*model)->createGeSurface();
  EXPECT_FALSE(exact->isClosedInV());

  // An unbounded line cut by the u range [1, 3].
  std::string segment = kCylinderByRevolution;
  segment.replace(segment.find("F 0 F 3"), 7, "F 1 F 3");
  auto cut = readModel(splineModel("rotsur", segment));
  ASSERT_TRUE(cut);
  const OdGeNurbSurface* ruled = firstSpline(*cut)->evaluableNurbs();
  ASSERT_TRUE(ruled);
  ruled->getEnvelope(u, v);
  EXPECT_NEAR(ruled->evalPoint(OdGePoint2d(u.lowerBound(), 0)).z, 1.0, 1e-12);
  EXPECT_NEAR(ruled->evalPoint(OdGePoint2d(u.upperBound(), 0)).z, 3.0, 1e-12);
}

TEST(SplineRevolvedSum, ALineAndACircleSumToACylinder) {
  auto model = readModel(splineModel("sumsur", kCylinderBySum));
  ASSERT_TRUE(model);
  const OdGeNurbSurface* nurbs = firstSpline(*model)->evaluableNurbs();
  ASSERT_TRUE(nurbs);
  OdGeInterval u, v;
  nurbs->getEnvelope(u, v);
  EXPECT_NEAR(u.lowerBound(), 0.0, 1e-12);
  EXPECT_NEAR(u.upperBound(), 2.0, 1e-12);
  for (double s : {0.0, 0.5, 1.0})
    for (double t : {0.0, 0.3, 0.7, 1.0}) {
      const OdGePoint3d p = nurbs->evalPoint(OdGePoint2d(2 * s, v.lowerBound() + v.length() * t));
      EXPECT_NEAR(axisDistance(p), 1.0, 1e-12);
      EXPECT_NEAR(p.z, 2 * s, 1e-12);
    }
  // Two lines give no B-spline form: the second has none to sweep.
  auto lines =
      readModel(splineModel("sumsur", "straight 0 0 0 0 0 1 I I straight 0 0 0 1 0 0 I I 0 0 0 " +
                                          noApproximation("F 0 F 1", "F 0 F 1")));
  ASSERT_TRUE(lines);
  EXPECT_FALSE(firstSpline(*lines)->evaluableNurbs());
}

TEST(SplineRevolvedSum, ASubsetIsDrawnThroughASplineSupportOnly) {
  auto overSpline = readModel(
      splineModel("subsur", "F 0 F 0.5 F 0 F 1 spline forward { " + kPatch + " } I I I I"));
  ASSERT_TRUE(overSpline);
  auto* subset = subtypeOf<Sub_spl_sur>(*overSpline);
  ASSERT_TRUE(subset);
  EXPECT_EQ(subset->uRange().upperBound(), 0.5);
  const OdGeNurbSurface* nurbs = firstSpline(*overSpline)->evaluableNurbs();
  ASSERT_TRUE(nurbs);
  EXPECT_TRUE(nurbs->evalPoint(OdGePoint2d(1, 1)).isEqualTo(OdGePoint3d(2, 3, 1)));

  auto overPlane =
      readModel(splineModel("subsur", "F 0 F 1 F 0 F 1 plane 0 0 0 0 0 1 1 0 0 forward_v I I I I"));
  ASSERT_TRUE(overPlane);
  EXPECT_FALSE(firstSpline(*overPlane)->evaluableNurbs());
}

TEST(SplineRevolvedSum, ASubsetOfItselfHasNoSurfaceAndDoesNotRecurse) {
  // The support's subtype refers back to the subset's own block.
  auto model = readModel(splineModel("subsur", "F 0 F 1 F 0 F 1 spline forward { ref 0 } I I I I"));
  ASSERT_TRUE(model);
  EXPECT_FALSE(firstSpline(*model)->evaluableNurbs());
}

TEST(RevolvedSurfaceAdapter, OperationsItDoesNotAnswerRaiseNotImplemented) {
  auto model = readModel(splineModel("rotsur", kCylinderByRevolution));
  ASSERT_TRUE(model);
  auto* rot = subtypeOf<Rot_spl_sur>(*model);
  ASSERT_TRUE(rot);
  spl_sur_ExternalImpl adapter;
  adapter.set(rot, 0, false);
  EXPECT_THROW(adapter.closestPointTo(OdGePoint3d(), OdGeTol()), OdError_GeNotImplemted);
  EXPECT_THROW(adapter.distanceTo(OdGePoint3d(), OdGeTol()), OdError_GeNotImplemted);
  OdGeVector3dArray d;
  EXPECT_THROW(adapter.evalPoint(OdGePoint2d(), 2, d), OdError_GeNotImplemted);
  try {
    adapter.set(rot, 0, true);
    ADD_FAILURE();
  } catch (const OdError_GeNotImplemted& e) {
    EXPECT_NE(e.description().toUtf8().find("ACIS::spl_sur_ExternalImpl::set"), std::string::npos);
  }
  adapter.reverseNormal();
  std::unique_ptr<OdIGeExternalSurface> copy = adapter.clone();
  EXPECT_TRUE(copy->isNormalReversed());
  EXPECT_EQ(copy->adapterKind(), OdGe::kExternalSurface);
  // Points off the cylinder are not on it.
  EXPECT_FALSE(adapter.isOn(OdGePoint3d(0, 0, 1), OdGeTol()));
  EXPECT_TRUE(adapter.isOn(OdGePoint3d(0, 2, 1), OdGeTol()));
}

}  // namespace

namespace {

TEST(RevolvedSurfaceAdapter, ClosureAndTheAxis) {
  // The line from the origin along (1, 0, 1) turned about z: a cone with its apex at u = 0.
  auto cone =
      readModel(splineModel("rotsur", "straight 0 0 0 1 0 1 I I 0 0 0 0 0 1 " +
                                          noApproximation("F 0 F 1", "F 0 F 6.2831853071695862")));
  ASSERT_TRUE(cone);
  std::unique_ptr<OdGeSurface> surface = firstSpline(*cone)->createGeSurface();
  ASSERT_TRUE(surface);
  // A v range a hundred-billionth short of a turn is closed.
  EXPECT_TRUE(surface->isClosedInV());
  // At the apex the turn has no speed: the v derivative is the axis across the profile.
  OdGeVector3dArray d;
  surface->evalPoint(OdGePoint2d(0, 1), 1, d);
  ASSERT_EQ(d.size(), 2u);
  EXPECT_TRUE(d[1].isEqualTo(OdGeVector3d(0, 0, 1).crossProduct(d[0])));
  EXPECT_FALSE(d[1].isZeroLength());

  auto short_ = readModel(splineModel("rotsur", "straight 0 0 0 1 0 1 I I 0 0 0 0 0 1 " +
                                                    noApproximation("F 0 F 1", "F 0 F 6.28")));
  ASSERT_TRUE(short_);
  EXPECT_FALSE(firstSpline(*short_)->createGeSurface()->isClosedInV());
}

TEST(BlendSupportAdapter, AnswersOnlyItsSupportsNearestPoint) {
  File file;
  curvetest::InputOver in(
      "@11 blendsupsur plane 0 0 0 0 0 1 1 0 0 forward_v I I I I null_curve nullbs 0 0 0 ", false,
      700);
  std::unique_ptr<BlendSupport> support = readBlendSupport(&file, *in);
  blendSupportExternalImpl adapter;
  adapter.set(support.get(), 0, false);
  OdGePoint3d nearest;
  ASSERT_TRUE(adapter.supportPointQuery(OdGePoint3d(1, 2, 3), nearest));
  EXPECT_EQ(nearest, OdGePoint3d(1, 2, 0));
  EXPECT_THROW(adapter.isPlane(), OdError_GeNotImplemted);
  EXPECT_THROW(adapter.evalPoint(OdGePoint2d()), OdError_GeNotImplemted);
  EXPECT_THROW(adapter.distanceTo(OdGePoint3d(), OdGeTol()), OdError_GeNotImplemted);
  adapter.reverseNormal();
  std::unique_ptr<OdIGeExternalSurface> copy = adapter.clone();
  EXPECT_TRUE(copy->isNormalReversed());
  EXPECT_TRUE(copy->supportPointQuery(OdGePoint3d(1, 2, 3), nearest));
  // Only another support adapter can be assigned.
  spl_sur_ExternalImpl revolved;
  EXPECT_THROW(adapter.assign(revolved), OdError_GeNotImplemted);
  // The platform's surface over it hands the query on.
  const OdGeExternalSurface surface(adapter);
  EXPECT_TRUE(surface.supportPoint(OdGePoint3d(4, 5, 6), nearest));
  EXPECT_EQ(nearest, OdGePoint3d(4, 5, 0));
}

}  // namespace
