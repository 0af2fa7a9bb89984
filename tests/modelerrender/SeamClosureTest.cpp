// Seam closure: loops that cross a closed surface's seam are cut there, their crossings are
// recorded on the box sides, and closed regions are assembled from loop pieces and box sides.
#include <gtest/gtest.h>
#include <numbers>
#include "modeler/render/wrParamBox.h"
#include "tests/modelerrender/AdapterTestShapes.h"

namespace {

using namespace rendertest;

constexpr double kSeamPi = std::numbers::pi;

TEST(SeamClosure, AFullTorusWithoutLoopsIsTheWholeBox) {
  auto surface = std::make_unique<OdGeTorus>();
  surface->set(3.0, 1.0, OdGePoint3d(), OdGeVector3d::kZAxis);
  wrTorus torus(std::move(surface));
  OdGePoint3dArray points;
  stNodePool nodes;
  stEdgePool edges;
  wrFaceLoops loops(torus, points, &edges, nodes);
  wrParamBox box(torus, points, &edges, nodes);
  box.splitLoops(loops);
  box.sortSides();
  EXPECT_TRUE(box.addCorners(loops));
  ASSERT_EQ(loops.loops().size(), 1u);
  const wrFaceLoop& whole = loops.loops()[0];
  EXPECT_EQ(whole.kind, 10);
  ASSERT_EQ(whole.nodes.size(), 5u);
  EXPECT_EQ(whole.nodes.front(), whole.nodes.back());
  EXPECT_EQ(whole.nodes[0]->point(), OdGePoint2d(kSeamPi, kSeamPi));
  EXPECT_EQ(whole.nodes[2]->point(), OdGePoint2d(-kSeamPi, -kSeamPi));
  // The four corners are one point of the torus, and the seams are linked.
  EXPECT_EQ(points.size(), 1u);
  for (const stNode* corner : whole.nodes) {
    EXPECT_EQ(corner->pointIndex, 0);
    EXPECT_EQ(corner->linkCount(), 2u);
  }
}

TEST(SeamClosure, AHoleAcrossACylindersSeamIsCutIntoTheBoxSides) {
  auto cylinder = unitCylinder();  // v in [-pi, pi] closed, u in [0, 2]
  OdGePoint3dArray points;
  stNodePool nodes;
  wrFaceLoops loops(*cylinder, points, nullptr, nodes);
  wrParamBox box(*cylinder, points, nullptr, nodes);
  // A hole straddling the seam: down across it at u 0.5, back up across it at u 1.5.
  wrFaceLoop& hole = loops.beginLoop();
  for (const OdGePoint2d& p : {OdGePoint2d(0.5, 3.0), OdGePoint2d(0.5, -3.0),
                               OdGePoint2d(1.5, -3.0), OdGePoint2d(1.5, 3.0)})
    hole.nodes.push_back(nodes.newNode(p, -1));
  box.splitLoops(loops);
  EXPECT_EQ(loops.loops()[0].cutAtSeam, 1);
  ASSERT_EQ(box.side(1000).size(), 2u);
  ASSERT_EQ(box.side(3000).size(), 2u);
  // Downward: leaves through v = vUpper (link ~k), enters through v = vLower; both kind +1.
  const wrSideCrossing& downExit = box.side(1000).at(0);
  EXPECT_EQ(downExit.kind, 1);
  EXPECT_LT(downExit.link, 0);
  EXPECT_EQ(box.side(3000).at(0).kind, 1);
  EXPECT_GE(box.side(3000).at(0).link, 0);
  // Upward: leaves through v = vLower, enters through v = vUpper; both kind -1.
  EXPECT_EQ(box.side(3000).at(1).kind, -1);
  EXPECT_EQ(box.side(1000).at(1).kind, -1);
  EXPECT_EQ(box.side(1000).at(1).param, 1.5);
  // The seam nodes sit on the sides, one per crossing.
  EXPECT_EQ(loops.loops()[0].nodes.size(), 8u);
  box.sortSides();
  box.addCorners(loops);
  box.sortSides();
  EXPECT_TRUE(box.assembleRegions(loops, false));
  // The cut loop is gone; the two halves on either side of the seam are closed regions.
  ASSERT_EQ(loops.loops().size(), 2u);
  for (const wrFaceLoop& region : loops.loops()) {
    EXPECT_EQ(region.cutAtSeam, 0);
    EXPECT_EQ(region.nodes.size(), 4u);
  }
}

}  // namespace
