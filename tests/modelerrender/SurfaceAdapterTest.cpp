// The surface adapters against closed forms: grid boxes and steps, point inversion
// tolerances, poles, isoline counts, lattices and the isolines they draw.
#include <gtest/gtest.h>
#include <cmath>
#include <numbers>
#include "modeler/render/wrAnalyticSurfaces.h"
#include "platform/ge/OdGeLineSeg2d.h"
#include "platform/ge/OdGeNurbCurve2d.h"
#include "tests/modelerrender/AdapterTestShapes.h"
#include "tests/modelerrender/RecordingDraw.h"

namespace {

using namespace rendertest;

// A plane adapter that records the tolerance its inversion receives.
class ProbePlane : public wrPlane {
 public:
  ProbePlane() : wrPlane(std::make_unique<OdGePlane>()) {}
  // paramOfPoint() has to come through this virtual call for the probe to see the tolerance it
  // chose; the base class still does the inversion.
  OdGePoint2d paramOfPointTol(const OdGePoint3d& point, const OdGeTol& tol) override {
    lastTol = tol.equalPoint();
    return wrPlane::paramOfPointTol(point, tol);
  }
  double lastTol = 0.0;
};

// The edge limit bounds a cell's diagonal, so a square cell of side 0.25 needs a limit of about
// 0.354. A step of 0 stands for no limit. The plane keeps a pointer to the settings, which must
// outlive it.
std::unique_ptr<wrPlane> planeWithStep(wrRenderSettings& settings, double step) {
  settings.maxEdgeLength = step * std::sqrt(2.0);
  auto plane = std::make_unique<wrPlane>(std::make_unique<OdGePlane>());
  plane->settings = &settings;
  return plane;
}

TEST(SurfaceAdapter, GridBoxSplitsEachRangeIntoEqualCellsNoLongerThanTheStep) {
  struct Case {
    double step, range;
    double expectedCell;
  } cases[] = {
      {0.25, 1.0, (1.0 + 2e-9) / 4},  // the exact quarter
      {0.3, 1.0, (1.0 + 2e-9) / 4},   // trunc gives 3 cells of more than 0.3
      {0.0, 2.0, 2.0 + 2e-9},         // no step: one cell over the range
  };
  for (const Case& c : cases) {
    wrRenderSettings settings;
    auto plane = planeWithStep(settings, c.step);
    const OdGeExtents2d box(OdGePoint2d(0.0, 0.0), OdGePoint2d(c.range, c.range));
    wrLattice lattice;
    // False means the lattice was filled in; true, as for the null box below, means it was not.
    ASSERT_FALSE(plane->gridBox(&box, lattice, nullptr));
    // The box is widened by 1e-9 at each end, hence the 2e-9 in the expected cells. That widening
    // must not push an exact quarter into a fifth cell.
    EXPECT_DOUBLE_EQ(lattice.uStart, -1e-9);
    EXPECT_NEAR(lattice.uStep, c.expectedCell, 1e-15) << c.step;
    EXPECT_NEAR(lattice.vStep, c.expectedCell, 1e-15) << c.step;
    EXPECT_TRUE(plane->gridBox(nullptr, lattice, nullptr));
  }
}

TEST(SurfaceAdapter, AReducedZeroStepStaysZeroAndStepsAreComputedOnce) {
  wrRenderSettings settings;
  auto plane = planeWithStep(settings, 0.0);
  // Zero means no step. Reducing it like any other step would give -1e-9, a negative cell size.
  EXPECT_EQ(plane->uStep(true, nullptr), 0.0);
  auto stepped = planeWithStep(settings, 0.5);
  // The reduced step is nine tenths of the full one less 1e-9, here 0.449999999.
  EXPECT_NEAR(stepped->uStep(true, nullptr), 0.5 * 0.9 - 1e-9, 1e-15);
  settings.maxEdgeLength = 100.0;  // the cache keeps the first answer
  // vStep is asked for the first time here and still answers 0.5 rather than about 70.7, so the
  // uStep call above stored both directions, unreduced. Settings changed after the first request
  // have no effect on the adapter.
  EXPECT_NEAR(stepped->vStep(false, nullptr), 0.5, 1e-15);
}

TEST(SurfaceAdapter, PointInversionTakesTheAdaptersToleranceThenTheHintThenItsDefault) {
  // A zero counts as not given. The adapter's own tolerance beats the hint, and either one is
  // passed on with its sign turned, while the default of 0.0001 stays positive: own 0.5 with hint
  // 0.01 arrives as -0.5.
  struct Case {
    double own, hint, expected;
  } cases[] = {{0.0, 0.0, 0.0001}, {0.0, 0.01, -0.01}, {0.5, 0.01, -0.5}};
  for (const Case& c : cases) {
    ProbePlane plane;
    plane.inversionTolerance = c.own;
    const OdGePoint2d uv = plane.paramOfPoint(OdGePoint3d(2.0, 3.0, 0.0), c.hint);
    EXPECT_EQ(plane.lastTol, c.expected);
    EXPECT_NEAR(uv.x, 2.0, 1e-12);
    EXPECT_NEAR(uv.y, 3.0, 1e-12);
  }
}

TEST(SurfaceAdapter, AHintingPcurveIsWrappedIntoAClosedEnvelopeAndInversionIsNot) {
  auto sphere = unitSphere();
  const OdGeNurbCurve2d pcurve(OdGeLineSeg2d(OdGePoint2d(0.1, 7.0), OdGePoint2d(0.2, 7.0)));
  OdGeInterval interval;
  pcurve.getInterval(interval);
  // With a pcurve the answer is its point at the given parameter, (0.1, 7.0), and the 3D point
  // plays no part: the origin passed here is the sphere's centre, which has no unique parameters.
  // Only v is closed, so only v is wrapped, to about 0.717.
  const OdGePoint2d hinted =
      sphere->paramOfPointHinted(&pcurve, interval.lowerBound(), OdGePoint3d(), 0.0);
  EXPECT_NEAR(hinted.x, 0.1, 1e-12);
  EXPECT_NEAR(hinted.y, 7.0 - 2.0 * kPi, 1e-12);
  const OdGePoint3d onSphere = sphere->geSurface().evalPoint(OdGePoint2d(0.3, 1.0));
  // Without a pcurve the 3D point itself is inverted, so the parameters it was evaluated from come
  // back.
  const OdGePoint2d inverted = sphere->paramOfPointHinted(nullptr, 0.0, onSphere, 0.0);
  EXPECT_NEAR(inverted.x, 0.3, 1e-9);
  EXPECT_NEAR(inverted.y, 1.0, 1e-9);
  // A wild value from a drawing is wrapped in a few steps, not one turn at a time.
  const OdGeNurbCurve2d wild(OdGeLineSeg2d(OdGePoint2d(0.1, 1e300), OdGePoint2d(0.2, 1e300)));
  // Only finiteness is checked, because a double near 1e300 has no digits left to tell where
  // within a turn it lies.
  EXPECT_TRUE(std::isfinite(sphere->paramOfPointHinted(&wild, 0.0, OdGePoint3d(), 0.0).y));
}

TEST(SurfaceAdapter, AnalyticStepsFollowTheChordAndTheAngleOfTheSettings) {
  const double fifteen = 0.2617993877991494;
  wrRenderSettings defaults;
  auto sphere = unitSphere();
  sphere->settings = &defaults;
  EXPECT_NEAR(sphere->uStep(false, nullptr), fifteen, 1e-15);
  EXPECT_NEAR(sphere->vStep(false, nullptr), fifteen, 1e-15);
  auto plane = std::make_unique<wrPlane>(std::make_unique<OdGePlane>());
  // A plane has no curvature for the angle to limit, and the same holds along the cylinder's axis
  // below, so both steps are zero.
  EXPECT_EQ(plane->uStep(false, nullptr), 0.0);
  auto cylinder = unitCylinder();
  EXPECT_EQ(cylinder->uStep(false, nullptr), 0.0);
  EXPECT_NEAR(cylinder->vStep(false, nullptr), fifteen, 1e-15);
  // An edge limit longer than the sphere's diameter sets no chord: the angle decides.
  wrRenderSettings longEdges;
  longEdges.maxEdgeLength = 1.0;
  auto small = unitSphere(0.25);
  small->settings = &longEdges;
  // The diameter is 0.5, so a chord of 1.0 would ask for the arcsine of 2, which doesn't exist.
  EXPECT_NEAR(small->uStep(false, nullptr), fifteen, 1e-15);
  // A short limit on the unit sphere: the chord of 0.1 wins.
  wrRenderSettings shortEdges;
  shortEdges.maxEdgeLength = 0.1;
  auto chorded = unitSphere();
  chorded->settings = &shortEdges;
  // A chord of 0.1 on radius 1 spans 2 asin(0.05), about 0.1. Dividing by the root of 2 keeps the
  // cell's diagonal within the limit and leaves about 0.071, below the 0.262 of the angle.
  EXPECT_NEAR(chorded->uStep(false, nullptr), 2.0 * std::asin(0.05) / std::sqrt(2.0), 1e-15);
}

TEST(SurfaceAdapter, AFullSphereHasPolesAndLatitudeAndLongitudeLattices) {
  auto sphere = unitSphere();
  EXPECT_TRUE(sphere->hasDegenerateSide(kDegenerateUMin));
  EXPECT_TRUE(sphere->hasDegenerateSide(kDegenerateUMax));
  EXPECT_FALSE(sphere->hasDegenerateSide(kDegenerateVMin | kDegenerateVMax));
  // u isn't closed, so it has no seam and no jump can exceed an infinite margin. For v the margin
  // is three quarters of the period.
  EXPECT_EQ(sphere->uSeamMargin(), HUGE_VAL);
  EXPECT_DOUBLE_EQ(sphere->vSeamMargin(), 1.5 * kPi);

  // The 3 becomes 4 parallels because u is open, while the closed v keeps its 4. Four parallels
  // between the poles cut pi into five steps; four meridians cut 2 pi into four.
  wrIsolineRequest request{3, 4, 1, 0};
  EXPECT_EQ(sphere->uIsolineCount(&request), 4);
  EXPECT_EQ(sphere->vIsolineCount(&request), 4);
  wrLattice lattice;
  EXPECT_FALSE(sphere->isolineLattice(nullptr, lattice, &request));
  EXPECT_DOUBLE_EQ(lattice.uStart, -kPi / 2.0);
  EXPECT_DOUBLE_EQ(lattice.uStep, kPi / 5.0);
  EXPECT_DOUBLE_EQ(lattice.vStart, -kPi);
  EXPECT_DOUBLE_EQ(lattice.vStep, kPi / 2.0);

  // The drawing's isoline setting: second/2 - second/10 + 1 parallels.
  for (auto [second, parallels] : {std::pair{4, 3}, {10, 5}, {20, 9}}) {
    // The divisions are whole-number ones: 4 gives 2 - 0 + 1 = 3, and 10 gives 5 - 1 + 1 = 5.
    wrIsolineRequest setting{second, second, 0, 0};
    EXPECT_EQ(sphere->uIsolineCount(&setting), parallels) << second;
  }

  OdStaticRxObject<RecordingDraw> draw;
  // At a pole the parallel shrinks to a point, so there is no curve to draw.
  sphere->drawIsolineAtU(-kPi / 2.0, -kPi, kPi, draw);  // a pole: nothing
  sphere->drawIsolineAtU(kPi / 2.0, -kPi, kPi, draw);
  EXPECT_TRUE(draw.geometry.drawn.empty());
  sphere->drawIsolineAtU(0.0, -kPi, kPi, draw);              // the equator, a full circle
  sphere->drawIsolineAtV(0.0, -kPi / 2.0, kPi / 2.0, draw);  // a meridian, an arc
  EXPECT_EQ(draw.geometry.kinds(), (std::vector<std::string>{"circle3pt", "arc"}));
}

TEST(SurfaceAdapter, RuledSurfacesGetOnlyRulingsFromTheDrawingsIsolineSetting) {
  // The third field separates the two requests: 0 for the drawing's setting, which gives a ruled
  // surface no circles, and 1 for counts that apply to both directions.
  wrIsolineRequest setting{4, 4, 0, 0};
  wrIsolineRequest own{2, 6, 1, 0};
  auto cylinder = unitCylinder();
  auto cone = coneToApex();
  for (wrSurface* ruled :
       {static_cast<wrSurface*>(cylinder.get()), static_cast<wrSurface*>(cone.get())}) {
    EXPECT_EQ(ruled->uIsolineCount(&setting), 0);
    EXPECT_TRUE(ruled->noUIsolines(&setting));
    EXPECT_EQ(ruled->vIsolineCount(&setting), 4);
    EXPECT_EQ(ruled->uIsolineCount(&own), 3);  // open along the axis: one more
    EXPECT_EQ(ruled->vIsolineCount(&own), 6);  // closed round it
    wrLattice lattice;
    EXPECT_FALSE(ruled->isolineLattice(nullptr, lattice, &setting));
    EXPECT_DOUBLE_EQ(lattice.vStep, kPi / 2.0);
    EXPECT_TRUE(ruled->isolineLattice(nullptr, lattice, &own));  // circles need the box
  }
  OdStaticRxObject<RecordingDraw> draw;
  // The apex lies at u = 2, and a ruling is straight, so two points are enough.
  cone->drawIsolineAtV(0.5, 0.0, 2.0, draw);  // a ruling up to the apex
  ASSERT_EQ(draw.geometry.drawn.size(), 1u);
  EXPECT_EQ(draw.geometry.drawn[0].kind, "polyline");
  EXPECT_EQ(draw.geometry.drawn[0].points.size(), 2u);
  EXPECT_LT(draw.geometry.drawn[0].points[1].distanceTo(cone->surface().apex()), 1e-9);
  cylinder->drawIsolineAtU(1.0, -kPi, kPi, draw);
  ASSERT_EQ(draw.geometry.drawn.size(), 2u);
  EXPECT_EQ(draw.geometry.drawn[1].kind, "circle");
  EXPECT_NEAR(draw.geometry.drawn[1].radius, 1.0, 1e-12);
  // u measures the distance along the axis, so the circle at u = 1 is centred at z = 1.
  EXPECT_NEAR(draw.geometry.drawn[1].center.z, 1.0, 1e-12);
}

TEST(SurfaceAdapter, AConesApexIsItsPoleAndAVertexThereSweepsTheWholeAngleRange) {
  auto cone = coneToApex();
  EXPECT_TRUE(cone->hasDegenerateSide(kDegenerateUMax));
  EXPECT_FALSE(cone->hasDegenerateSide(kDegenerateUMin | kDegenerateVMin | kDegenerateVMax));
  OdGePoint2dArray image;
  // The apex is one point in space but a whole line in parameter space: u stays at 2 while v
  // sweeps from one end of its range to the other.
  cone->vertexImage(cone->surface().apex(), &image, nullptr);
  ASSERT_GE(image.size(), 6u);
  for (const OdGePoint2d& uv : image) EXPECT_NEAR(uv.x, 2.0, 1e-9);
  EXPECT_EQ(image.first(), image.last());  // closed
  EXPECT_DOUBLE_EQ(std::fabs(image[0].y), kPi);
  // The far end of the sweep is the last but one point, since the last repeats the first to close
  // the loop.
  EXPECT_DOUBLE_EQ(image[image.size() - 2].y, -image[0].y);
  // The sweep runs one way only.
  const double direction = image[1].y - image[0].y;
  // Either direction is accepted, so the first step sets the sign. The loop stops before the
  // closing point, which jumps back against the sweep.
  for (std::size_t i = 1; i + 1 < image.size(); ++i)
    EXPECT_GT((image[i].y - image[i - 1].y) * direction, 0.0) << i;
  // A tiny step (a huge radius against the edge limit) still sweeps in a bounded number of
  // points.
  wrRenderSettings fine;
  fine.maxEdgeLength = 1e-7;
  auto wide = coneToApex();
  wide->settings = &fine;
  OdGePoint2dArray bounded;
  wide->vertexImage(wide->surface().apex(), &bounded, nullptr);
  EXPECT_LE(bounded.size(), 1030u);
}

TEST(SurfaceAdapter, ATorusTouchingItsAxisCollapsesBothEndsOfItsTubeRange) {
  auto vortex = std::make_unique<OdGeTorus>();
  // With equal radii the tube's inner side touches the axis. That side is at v = -pi and v = pi,
  // so both ends collapse to the centre. The radii are set before the move, which leaves the
  // pointer null.
  vortex->set(1.0, 1.0, OdGePoint3d(), OdGeVector3d::kZAxis);
  wrTorus torus(std::move(vortex));
  EXPECT_TRUE(torus.hasDegenerateSide(kDegenerateVMin));
  EXPECT_TRUE(torus.hasDegenerateSide(kDegenerateVMax));
  EXPECT_FALSE(torus.hasDegenerateSide(kDegenerateUMin | kDegenerateUMax));
  wrTorus ring(std::make_unique<OdGeTorus>());  // R 2, r 1: no poles
  EXPECT_FALSE(ring.hasDegenerateSide(kDegenerateAny));
  wrIsolineRequest setting{4, 4, 0, 0};
  // Both directions are closed, so neither count gets an extra line.
  EXPECT_EQ(ring.uIsolineCount(&setting), 4);
  EXPECT_EQ(ring.vIsolineCount(&setting), 4);
  OdStaticRxObject<RecordingDraw> draw;
  ring.drawIsolineAtU(0.0, -kPi, kPi, draw);        // a tube circle
  ring.drawIsolineAtV(0.0, -kPi, kPi, draw);        // the outer equator
  ring.drawIsolineAtU(0.0, 1.0, 1.0 + 1e-7, draw);  // too short: nothing
  EXPECT_EQ(draw.geometry.kinds(), (std::vector<std::string>{"circle3pt", "circle3pt"}));
}

}  // namespace
