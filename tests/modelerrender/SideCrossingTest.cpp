// Side crossing lists and the parameter-domain tests of the curve and parameter functions.
#include <gtest/gtest.h>
#include <numbers>
#include "modeler/render/wrAnalyticSurfaces.h"
#include "modeler/render/wrBoxSide.h"
#include "modeler/render/wrCurveFunctions.h"
#include "platform/ge/OdGeCircArc3d.h"
#include "platform/ge/OdGeLineSeg2d.h"
#include "platform/ge/OdGeLineSeg3d.h"
#include "tests/modelerrender/AdapterTestShapes.h"

namespace {

using rendertest::kPi;

// Reads the kinds in the side's current order, so a call after sortAndPair() shows the repaired
// sequence. An entering crossing is 1, a leaving one -1.
std::vector<int> kindsOf(wrBoxSide& side) {
  std::vector<int> kinds;
  for (std::size_t i = 0; i < side.size(); ++i) kinds.push_back(side.at(i).kind);
  return kinds;
}

TEST(SideCrossing, CrossingsGetTheSidesIdsAndSortEnteringFirstAtOnePlace) {
  // The constructor's argument is the first id. Ids then count up in order of adding, not of
  // parameter, and stay with their crossings through the sort.
  wrBoxSide side(2000);
  EXPECT_EQ(side.first(), nullptr);
  // On an empty side first() answers null but last() throws, so the two need different guards.
  EXPECT_THROW(side.last(), OdError);
  EXPECT_EQ(side.add(0.5, -1, 7, -1, nullptr), 2000);
  // A gap of 1e-12 counts as the same place, so the kind decides the order and 2001 goes ahead of
  // 2000 despite its larger parameter.
  EXPECT_EQ(side.add(0.5 + 1e-12, 1, 8, -1, nullptr), 2001);
  EXPECT_EQ(side.add(0.2, -1, -1, -1, nullptr), 2002);
  side.sortAndPair();
  EXPECT_EQ(side.at(0).id, 2002);
  EXPECT_EQ(side.at(1).id, 2001);  // equal in place: the entering one first
  EXPECT_EQ(side.at(2).id, 2000);
  // The sorted kinds are -1, 1, -1.
  EXPECT_TRUE(side.sortedEndsLeaving());
  EXPECT_FALSE(side.sortedStartsEntering());
  EXPECT_EQ(side.firstOpen()->id, 2001);  // the first with a reference
}

TEST(SideCrossing, PairingRepairsTheAlternationBetweenCrossingsAtOnePlace) {
  wrBoxSide side(1000);
  // Sorted, the kinds would run 1, 1, -1, -1. Only the two crossings at 0.2 can trade places
  // without breaking the parameter order, which gives 1, -1, 1, -1.
  for (auto [param, kind] : {std::pair{0.1, 1}, {0.2, 1}, {0.2, -1}, {0.6, -1}})
    side.add(param, kind, 0, 0, nullptr);
  side.sortAndPair();
  EXPECT_EQ(kindsOf(side), (std::vector<int>{1, -1, 1, -1}));
  side.flipKindsFrom(2);
  EXPECT_EQ(kindsOf(side), (std::vector<int>{1, -1, -1, 1}));
}

TEST(SideCrossing, TakingACrossingAnswersItsPartner) {
  wrBoxSide side(3000);
  side.add(0.1, -1, 0, 0, nullptr);
  side.add(0.3, 1, 0, 0, nullptr);
  side.add(0.4, -1, 0, 0, nullptr);
  // The crossing is marked used even when no partner is found.
  EXPECT_EQ(side.takeById(3000), nullptr);  // leaving, first: no partner
  EXPECT_TRUE(side.at(0).used);
  EXPECT_EQ(side.takeById(3001), &side.at(2));
  // A leaving crossing pairs with the entering one before it, even though that one was itself
  // asked for just above.
  EXPECT_EQ(side.takeById(3002), &side.at(1));
  EXPECT_EQ(side.takeById(42), nullptr);
}

TEST(CurveFunctions, PeriodsOfClosedCurvesAndShiftsByWholePeriods) {
  double period = 0.0;
  const OdGeCircArc3d circle(OdGePoint3d(), OdGeVector3d::kZAxis, 1.0);
  EXPECT_TRUE(curvePeriod(circle, &period));
  EXPECT_DOUBLE_EQ(period, 2.0 * kPi);
  // The sentinel shows that the output is left untouched when the curve has no period.
  period = -1.0;
  EXPECT_FALSE(curvePeriod(OdGeLineSeg3d(OdGePoint3d(), OdGePoint3d(1, 0, 0)), &period));
  EXPECT_EQ(period, -1.0);

  const OdGeInterval interval(0.0, 2.0 * kPi);
  // Both ends move by the same single period, to about 0.717 and 1.717, so the length of the range
  // is kept.
  double t0 = 7.0, t1 = 8.0;
  shiftIntoInterval(interval, 2.0 * kPi, t0, t1, 0.0);
  EXPECT_NEAR(t0, 7.0 - 2.0 * kPi, 1e-12);
  EXPECT_NEAR(t1, 8.0 - 2.0 * kPi, 1e-12);
  t0 = -1.0, t1 = 0.5;
  shiftIntoInterval(interval, 0.0, t0, t1, 0.0);  // no period: unchanged
  EXPECT_EQ(t0, -1.0);
  // At this size subtracting 2 pi doesn't change a double, so a loop that waits for the value to
  // come into range would never end.
  t0 = 1e300, t1 = 1e300;  // far away: a bounded number of steps, no hang
  shiftIntoInterval(interval, 2.0 * kPi, t0, t1, 0.0);

  const OdGeNurbCurve2d pcurve(OdGeLineSeg2d(OdGePoint2d(0, 0), OdGePoint2d(1, 0)));
  // Three periods of 0.5 bring 2.1 and 2.2 to 0.6 and 0.7; two would leave them at 1.1 and 1.2,
  // beyond the curve's end.
  EXPECT_NEAR(shiftOffset(pcurve, 0.5, 2.1, 2.2), 1.5, 1e-12);
}

TEST(CurveFunctions, SeamsPolesAndCornersOfASphereDomain) {
  wrSphere sphere(std::make_unique<OdGeSphere>(1.0, OdGePoint3d()));
  const wrParamDomain domain = wrParamDomain::build(sphere);
  EXPECT_FALSE(domain.closedU);
  EXPECT_TRUE(domain.closedV);
  EXPECT_TRUE(domain.poleULower && domain.poleUUpper && domain.anyPole);
  EXPECT_FALSE(domain.planeOrNurbs);
  EXPECT_NEAR(domain.periodV, 2.0 * kPi, 1e-12);
  struct Case {
    OdGePoint2d uv;
    int expected;
  } cases[] = {
      {OdGePoint2d(-kPi / 2.0, -kPi), 3},  // the seam at a pole
      {OdGePoint2d(0.3, kPi), 1},          // the seam only
      {OdGePoint2d(kPi / 2.0, 0.5), 2},    // a pole only
      {OdGePoint2d(0.3, 0.5), 4},
  };
  for (const Case& c : cases) EXPECT_EQ(classifyPoint(domain, c.uv, 1e-9), c.expected);
  EXPECT_TRUE(onVSeam(domain, OdGePoint2d(0.0, -kPi), 1e-9));
  EXPECT_FALSE(onUSeam(domain, OdGePoint2d(-kPi / 2.0, 0.0), 1e-9));
  EXPECT_FALSE(atDomainCorner(sphere.geSurface(), OdGePoint2d(-kPi / 2.0, -kPi), 1e-9));
  EXPECT_TRUE(insideEnvelope(sphere.geSurface(), OdGePoint2d(0.0, 40.0)));  // v is closed
  // u ends at pi/2, about 1.571, and isn't closed, so 2.0 can't be wrapped back.
  EXPECT_FALSE(insideEnvelope(sphere.geSurface(), OdGePoint2d(2.0, 0.0)));
  EXPECT_TRUE(triangleHasArea(OdGePoint2d(0, 0), OdGePoint2d(1, 0), OdGePoint2d(0, 1e-3),
                              OdGeTol(1e-10, 1e-2)));
  EXPECT_FALSE(triangleHasArea(OdGePoint2d(0, 0), OdGePoint2d(1, 0), OdGePoint2d(0, 1e-5),
                               OdGeTol(1e-10, 1e-2)));
}

TEST(CurveFunctions, ParameterSpaceRunsTheOtherWayWhereTheFaceOpposesItsSurface) {
  wrPlane plane(std::make_unique<OdGePlane>());
  wrSphere sphere(std::make_unique<OdGeSphere>(1.0, OdGePoint3d()));
  for (bool oriented : {false, true}) {
    plane.orientedToSurface = oriented;
    sphere.orientedToSurface = oriented;
    // A plane answers false for either flag; the sphere's answer follows the flag.
    EXPECT_FALSE(paramOrientationFlip(plane));
    EXPECT_EQ(paramOrientationFlip(sphere), !oriented);
  }
}

}  // namespace
