// A face's loops in parameter space: how edges join, how loops close, and how the repair steps
// unwrap them, collapse pole runs, merge coincident nodes, cross seams one at a time and drop
// loops without area.
#include <gtest/gtest.h>
#include <numbers>
#include "modeler/render/wrFaceLoops.h"
#include "tests/modelerrender/AdapterTestShapes.h"

namespace {

using namespace rendertest;

constexpr double kLoopPi = std::numbers::pi;

std::unique_ptr<wrTorus> fullTorus() {
  auto torus = std::make_unique<OdGeTorus>();
  torus->set(3.0, 1.0, OdGePoint3d(), OdGeVector3d::kZAxis);
  return std::make_unique<wrTorus>(std::move(torus));
}

std::unique_ptr<wrPlane> xyPlane() {
  return std::make_unique<wrPlane>(
      std::make_unique<OdGePlane>(OdGePoint3d(), OdGeVector3d::kZAxis));
}

// A loop of fresh nodes at the points.
wrFaceLoop loopOf(stNodePool& pool, std::initializer_list<OdGePoint2d> points) {
  wrFaceLoop loop;
  for (const OdGePoint2d& p : points) loop.nodes.push_back(pool.newNode(p, -1));
  return loop;
}

struct Fixture {
  explicit Fixture(wrSurface& surface) : loops(surface, points, nullptr, pool) {}
  OdGePoint3dArray points;
  stNodePool pool;
  wrFaceLoops loops;
};

TEST(FaceLoops, EdgesThatMeetAcrossASeamKeepABridgingNode) {
  auto cylinder = unitCylinder();
  Fixture f(*cylinder);
  f.loops.beginLoopClearingFlags();
  f.loops.appendSamples({OdGePoint2d(0, 0), OdGePoint2d(0, kLoopPi)}, nullptr, false);
  // The next edge starts at the same 3D point on the other side of the seam: kept.
  f.loops.appendSamples({OdGePoint2d(0, -kLoopPi), OdGePoint2d(1, -kLoopPi)}, nullptr, false);
  ASSERT_EQ(f.loops.lastLoop().nodes.size(), 4u);
  EXPECT_EQ(f.loops.lastLoop().nodes[2]->v, -kLoopPi);
  // One that starts somewhere else is no bridge.
  f.loops.appendSamples({OdGePoint2d(1.5, 0), OdGePoint2d(0, 0)}, nullptr, false);
  EXPECT_EQ(f.loops.lastLoop().nodes.size(), 5u);
  f.loops.closeLoop();
  EXPECT_EQ(f.loops.lastLoop().nodes.back()->point(), f.loops.lastLoop().nodes.front()->point());
}

TEST(FaceLoops, AFlaggedLastEdgeGivesWayToTheFirstNodeOfTheFirstLoop) {
  auto plane = xyPlane();
  Fixture f(*plane);
  f.loops.beginLoopClearingFlags();
  f.loops.appendSamples({OdGePoint2d(0, 0), OdGePoint2d(1, 0)}, nullptr, false);
  f.loops.appendSamples({OdGePoint2d(1, 0), OdGePoint2d(1, 1)}, nullptr, false);
  f.loops.appendSamples({OdGePoint2d(1, 1), OdGePoint2d(0, 0.001)}, nullptr, true);
  f.loops.closeLoop();
  const wrFaceLoop& loop = f.loops.lastLoop();
  ASSERT_EQ(loop.nodes.size(), 4u);
  EXPECT_EQ(loop.nodes.back(), loop.nodes.front());
}

TEST(FaceLoops, ACircleRoundACylinderUnwrapsAndWindsRoundIt) {
  auto cylinder = unitCylinder();
  stNodePool pool;
  const wrParamDomain domain = wrParamDomain::build(*cylinder);
  // Across the seam at v = ±pi: 2.5 → -2.5 is a jump.
  wrFaceLoop loop = loopOf(pool, {OdGePoint2d(1, 1.5), OdGePoint2d(1, 2.5), OdGePoint2d(1, -2.5),
                                  OdGePoint2d(1, -1.5), OdGePoint2d(1, 0)});
  loop.unwrapAndClassify(domain, false, 1e-6, 1e-7, cylinder->geSurface());
  EXPECT_EQ(loop.kind, 5);  // increasing v across the seam
  EXPECT_NEAR(loop.nodes[2]->v, -2.5 + 2 * kLoopPi, 1e-12);
  loop.wrapIntoDomain(domain, 1e-6);
  EXPECT_NEAR(loop.nodes[2]->v, -2.5, 1e-12);
}

TEST(FaceLoops, ARunAlongAPoleBecomesTwoNodesWithTheNeighboursParameters) {
  auto sphere = unitSphere();
  stNodePool pool;
  const double top = kLoopPi / 2;
  wrFaceLoop loop =
      loopOf(pool, {OdGePoint2d(0, 0), OdGePoint2d(1, 0.5), OdGePoint2d(top, 0.7),
                    OdGePoint2d(top, 1.0), OdGePoint2d(top, 1.4), OdGePoint2d(1, 2.0)});
  loop.collapsePoleRun(top, 0, 1, pool);
  ASSERT_EQ(loop.nodes.size(), 5u);
  EXPECT_EQ(loop.nodes[2]->point(), OdGePoint2d(top, 0.5));
  EXPECT_EQ(loop.nodes[3]->point(), OdGePoint2d(top, 2.0));
  // A single pole node is doubled, entering and leaving.
  wrFaceLoop single = loopOf(pool, {OdGePoint2d(0, 0), OdGePoint2d(top, 1), OdGePoint2d(0, 2)});
  single.collapsePoleRun(top, 0, 1, pool);
  ASSERT_EQ(single.nodes.size(), 4u);
  EXPECT_EQ(single.nodes[1]->point(), OdGePoint2d(top, 0));
  EXPECT_EQ(single.nodes[2]->point(), OdGePoint2d(top, 2));
}

TEST(FaceLoops, CoincidentNodesMergeAndALoneNodeEmptiesItsLoop) {
  stNodePool pool;
  stEdgePool edges;
  wrFaceLoop loop = loopOf(pool, {OdGePoint2d(0, 0), OdGePoint2d(1, 0), OdGePoint2d(1, 1e-9),
                                  OdGePoint2d(1, 1), OdGePoint2d(0, 1e-9)});
  stNode* twin = loop.nodes[2];
  stNode* after = loop.nodes[3];
  edges.newEdge()->connect(twin, after, 1);
  loop.mergeCoincidentNodes(1e-6, pool);
  ASSERT_EQ(loop.nodes.size(), 3u);
  EXPECT_TRUE(twin->removed);
  EXPECT_TRUE(loop.nodes[1]->hasStarEdgeTo(after));  // the merged node's edge moved over
  wrFaceLoop tiny = loopOf(pool, {OdGePoint2d(0, 0), OdGePoint2d(1e-9, 0), OdGePoint2d(0, 1e-9)});
  tiny.mergeCoincidentNodes(1e-6, pool);
  EXPECT_TRUE(tiny.nodes.empty());
}

TEST(FaceLoops, ADiagonalJumpOnATorusCrossesOneSeamAtATime) {
  auto torus = fullTorus();
  stNodePool pool;
  const wrParamDomain domain = wrParamDomain::build(*torus);
  ASSERT_TRUE(domain.closedU && domain.closedV);
  wrFaceLoop loop = loopOf(
      pool, {OdGePoint2d(0, 0), OdGePoint2d(-kLoopPi, -kLoopPi), OdGePoint2d(kLoopPi, kLoopPi)});
  loop.nodes[1]->pointIndex = 7;
  loop.insertSeamCorners(domain, pool, 1e-4);
  // (-pi, -pi) to (pi, pi): the corner copies M, M in between, with the first corner's point.
  ASSERT_EQ(loop.nodes.size(), 5u);
  EXPECT_EQ(loop.nodes[2]->point(), OdGePoint2d(kLoopPi, -kLoopPi));
  EXPECT_EQ(loop.nodes[3]->point(), OdGePoint2d(kLoopPi, -kLoopPi));
  EXPECT_EQ(loop.nodes[2]->pointIndex, 7);
  EXPECT_EQ(loop.nodes[3]->pointIndex, 7);
}

TEST(FaceLoops, LoopsWithoutAreaGoAndKindsFlip) {
  auto plane = xyPlane();
  Fixture f(*plane);
  // A 1 x 1 box: the area tolerance is capped at 1e-7 (for twice the area).
  f.loops.loops().push_back(
      loopOf(f.pool, {OdGePoint2d(0, 0), OdGePoint2d(1, 0), OdGePoint2d(1, 1)}));
  f.loops.loops().push_back(
      loopOf(f.pool, {OdGePoint2d(0, 0), OdGePoint2d(0.5, 0), OdGePoint2d(0.5, 1e-7)}));
  f.loops.loops().push_back(
      loopOf(f.pool, {OdGePoint2d(0, 0), OdGePoint2d(0.5, 0), OdGePoint2d(0.5, 4e-7)}));
  EXPECT_NEAR(f.loops.areaTolerance(), 1e-7, 1e-20);
  EXPECT_FALSE(f.loops.removeDegenerateLoops());
  EXPECT_EQ(f.loops.loops().size(), 2u);  // 2·area 5e-8 went, 2e-7 stayed
  const std::pair<int, int> kinds[] = {{5, 6}, {6, 5}, {0, 1}, {3, 2}, {9, 10}};
  for (auto [from, to] : kinds) {
    f.loops.loops()[0].kind = from;
    f.loops.flipLoopKinds();
    EXPECT_EQ(f.loops.loops()[0].kind, to) << from;
  }
  // A last node at the first one's place becomes the first node; no node is added.
  wrFaceLoop& loop = f.loops.loops()[0];
  loop.nodes.push_back(f.pool.newNode(OdGePoint2d(0, 0), -1));
  f.loops.closeAllLoops();
  EXPECT_EQ(loop.nodes.size(), 4u);
  EXPECT_EQ(loop.nodes.back(), loop.nodes.front());
}

}  // namespace
