// Loop tools: ordering outer loops and holes, slits and spikes, hole bridges, rebuilding loops
// through the boolean clipper in any plane, and the winding number in a coordinate plane.
#include <gtest/gtest.h>
#include <cmath>
#include <vector>
#include "gi/clipengine/ClipLoopTools.h"

using namespace ExClip;

namespace {

ClipLoop squareLoop(double x0, double y0, double size, bool hole = false, int tag = -1) {
  ClipLoop l;
  l.vertices = {{x0, y0, 0}, {x0 + size, y0, 0}, {x0 + size, y0 + size, 0}, {x0, y0 + size, 0}};
  if (hole) std::reverse(l.vertices.begin(), l.vertices.end());
  l.setHole(hole);
  l.tag = tag;
  return l;
}

TEST(ClipLoopTools, ClassifiesNestedLoopsAsOuterHoleAndIsland) {
  ClipLoopList loops = {squareLoop(4, 4, 2), squareLoop(0, 0, 10), squareLoop(2, 2, 6)};  // island first
  ASSERT_TRUE(classifyOuterAndHoles(loops));
  ASSERT_EQ(loops.size(), 3u);
  EXPECT_EQ(loops[0].vertices[0].x, 0);  // the outer squareLoop
  EXPECT_FALSE(loops[0].isHole());
  EXPECT_EQ(loops[1].vertices[0].x, 2);  // its hole
  EXPECT_TRUE(loops[1].isHole());
  EXPECT_EQ(loops[2].vertices[0].x, 4);  // the island, an outer loop of its own
  EXPECT_FALSE(loops[2].isHole());
}

TEST(ClipLoopTools, SplitsSlitsAndRemovesSpikes) {
  const ClipTolerancePair tol{1e-9, 1e-9};
  // A spike 1,0 -> 1,-1 -> 1,0 on the bottom side of a squareLoop.
  ClipLoop spiky;
  spiky.vertices = {{0, 0, 0}, {1, 0, 0}, {1, -1, 0}, {1, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 2, 0}};
  ClipLoopList loops = {spiky};
  EXPECT_FALSE(splitTouchingLoops(loops, tol) && loops[0].vertices.size() == 7);
  ASSERT_EQ(loops.size(), 1u);
  EXPECT_EQ(loops[0].vertices.size(), 5u);
  for (const auto& p : loops[0].vertices) EXPECT_GE(p.y, 0);

  // A squareLoop with a slit from its bottom edge in to a squareLoop hole: two loops, outer and hole.
  ClipLoop keyhole;
  keyhole.vertices = {{0, 0, 0}, {5, 0, 0}, {5, 3, 0}, {4, 3, 0},  {4, 7, 0},   {6, 7, 0},
                      {6, 3, 0}, {5, 3, 0}, {5, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}};
  loops = {keyhole};
  ASSERT_TRUE(splitTouchingLoops(loops, tol));
  ASSERT_EQ(loops.size(), 2u);
  EXPECT_FALSE(loops[0].isHole());
  EXPECT_TRUE(loops[1].isHole());
  EXPECT_NEAR(std::fabs(loops[1].signedArea2d()), 8.0, 1e-12);

  ClipLoopList plain = {squareLoop(0, 0, 1)};
  EXPECT_TRUE(splitTouchingLoops(plain, tol));
  EXPECT_EQ(plain[0].vertices.size(), 4u);
}

TEST(ClipLoopTools, BridgesEveryHoleIntoOneLoop) {
  const ClipTolerancePair tol{1e-9, 1e-9};
  ClipLoopList loops = {squareLoop(0, 0, 20), squareLoop(2, 2, 4, true), squareLoop(12, 12, 4, true)};
  ASSERT_TRUE(bridgeHoles(loops, tol));
  ASSERT_EQ(loops.size(), 1u);
  EXPECT_EQ(loops[0].vertices.size(), 4u + 4u + 4u + 4u);
  EXPECT_NEAR(loops[0].signedArea2d(), 400.0 - 16.0 - 16.0, 1e-9);

  ClipLoopList single = {squareLoop(0, 0, 1)};
  EXPECT_TRUE(bridgeHoles(single, tol));
  EXPECT_EQ(single[0].vertices.size(), 4u);
}

TEST(ClipLoopTools, NormalizesLoopsInAnyPlane) {
  PolyClip clipper;
  // Two overlapping squares and a hole, in mode 1: (a united with b) minus the hole.
  ClipLoopList loops = {squareLoop(0, 0, 4, false, 7), squareLoop(2, 0, 4, false, 8),
                        squareLoop(1, 1, 1, true, 9)};
  ASSERT_TRUE(normalizeLoops(loops, 1, false, nullptr, nullptr, clipper));
  ASSERT_EQ(loops.size(), 2u);
  EXPECT_FALSE(loops[0].isHole());
  EXPECT_TRUE(loops[1].isHole());
  EXPECT_EQ(loops[0].tag, 7);
  EXPECT_NEAR(loops[0].signedArea2d() + loops[1].signedArea2d(), 24.0 - 1.0, 1e-9);
  EXPECT_FALSE(clipper.simpleOutput()) << "restored";

  // The same figure standing in the y-z plane (normal along x) keeps its area.
  ClipLoopList upright = {squareLoop(0, 0, 4), squareLoop(2, 0, 4)};
  for (ClipLoop& l : upright)
    for (auto& p : l.vertices) p.set(5, p.x, p.y);
  ASSERT_TRUE(normalizeLoops(upright, 0, false, nullptr, nullptr, clipper));
  ASSERT_EQ(upright.size(), 2u) << "exclusive or: two rectangles";
  for (const ClipLoop& l : upright) {
    for (const auto& p : l.vertices) EXPECT_NEAR(p.x, 5, 1e-9);
  }

  // Normals that cancel out fit no plane; the loops stay.
  ClipLoop flipped = squareLoop(0, 0, 1);
  flipped.reverse();
  ClipLoopList cancelling = {squareLoop(0, 0, 1), flipped};
  EXPECT_FALSE(normalizeLoops(cancelling, 0, false, nullptr, nullptr, clipper));
  EXPECT_EQ(cancelling.size(), 2u);
}

TEST(ClipLoopTools, WindingCountsSmallCrossProducts) {
  // A unit squareLoop scaled down so every cross product is far below 1.
  const double s = 1e-3;
  std::vector<ClipSegment> ring = {{{0, 0, 0}, {s, 0, 0}},
                                   {{s, 0, 0}, {s, s, 0}},
                                   {{s, s, 0}, {0, s, 0}},
                                   {{0, s, 0}, {0, 0, 0}}};
  EXPECT_EQ(windingInAxisPlane({s / 2, s / 2, 0}, ring, 3), 1);
  EXPECT_EQ(windingInAxisPlane({2 * s, s / 2, 0}, ring, 3), 0);
  // The same ring seen with x dropped: y and z are the plane.
  for (ClipSegment& seg : ring) {
    seg.start.set(0, seg.start.x, seg.start.y);
    seg.end.set(0, seg.end.x, seg.end.y);
  }
  EXPECT_EQ(windingInAxisPlane({7, s / 2, s / 2}, ring, 1), 1);
}

}  // namespace
