// Cutting loops by a plane: convex pieces with their crossing vertices, U shapes falling into
// two pieces, outer loops with holes, and holes moved to the piece that contains them.
#include <gtest/gtest.h>
#include <cmath>
#include "gi/clipengine/ClipPlaneCut.h"

using namespace ExClip;

namespace {

ClipLoop taggedLoop(std::initializer_list<OdGePoint3d> points, int tag = 5, bool hole = false) {
  ClipLoop l;
  l.vertices = points;
  l.tag = tag;
  l.setHole(hole);
  l.flags |= kClipLoopCallerBit;
  return l;
}

// Keeps y >= 0.
const ClipPlaneDef kAbove = ClipPlaneDef::through({0, 0, 0}, {0, 1, 0});

TEST(ClipPlaneCut, ConvexLoopKeepsItsInsidePartWithCrossings) {
  ClipLoop piece;
  // A inside, B exactly on the plane, C outside.
  const ClipLoop tri = taggedLoop({{0, 2, 0}, {2, 0, 0}, {1, -2, 0}});
  ASSERT_EQ(cutConvexLoop(kAbove, tri, piece), 0);
  ASSERT_EQ(piece.vertices.size(), 4u);
  EXPECT_EQ(piece.vertices[1], OdGePoint3d(2, 0, 0));
  EXPECT_EQ(piece.vertices[2], OdGePoint3d(2, 0, 0)) << "the crossing at fraction 0 on B-C";
  EXPECT_NEAR(piece.vertices[3].x, 0.5, 1e-12);
  EXPECT_EQ(piece.tag, 5);
  EXPECT_EQ(piece.flags & kClipLoopCallerBit, 0u);

  EXPECT_EQ(cutConvexLoop(kAbove, taggedLoop({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}}), piece), 1)
      << "lying on the plane counts as inside";
  EXPECT_EQ(cutConvexLoop(kAbove, taggedLoop({{0, -1, 0}, {1, -1, 0}, {0, -2, 0}}), piece), -1);
}

TEST(ClipPlaneCut, UShapeAcrossThePlaneFallsIntoTwoPieces) {
  // A U opening upwards whose bottom lies below the plane y = 0... cut to keep y >= 0.
  const ClipLoop u = taggedLoop(
      {{0, -2, 0}, {6, -2, 0}, {6, 4, 0}, {4, 4, 0}, {4, -1, 0}, {2, -1, 0}, {2, 4, 0}, {0, 4, 0}});
  ClipLoopList out;
  ASSERT_EQ(cutLoop(kAbove, u, out), 0);
  ASSERT_EQ(out.size(), 2u);
  for (const ClipLoop& l : out) {
    EXPECT_EQ(l.tag, 5);
    EXPECT_NEAR(std::fabs(l.signedArea2d()), 8.0, 1e-12);
    for (const auto& p : l.vertices) EXPECT_GE(p.y, 0);
  }
}

TEST(ClipPlaneCut, HolesStayWithTheOuterPieceThatContainsThem) {
  // Outer 0..10 square crossing y = 2 (keep y >= 2); one hole above the cut, one below it.
  const ClipPlaneDef above2 = ClipPlaneDef::through({0, 2, 0}, {0, 1, 0});
  const ClipLoopList group = {taggedLoop({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}}),
                              taggedLoop({{4, 6, 0}, {4, 8, 0}, {6, 8, 0}, {6, 6, 0}}, 6, true),
                              taggedLoop({{4, 0.5, 0}, {4, 1, 0}, {6, 1, 0}, {6, 0.5, 0}}, 7, true)};
  ClipLoopList out;
  ASSERT_EQ(cutLoopWithHoles(above2, group, out), 0);
  ASSERT_EQ(out.size(), 2u);
  EXPECT_FALSE(out[0].isHole());
  EXPECT_NEAR(std::fabs(out[0].signedArea2d()), 80.0, 1e-12);
  EXPECT_TRUE(out[1].isHole());
  EXPECT_EQ(out[1].tag, 6);

  // A hole that no outer loop holds any more becomes an outer loop, turned round.
  ClipLoopList orphan = {taggedLoop({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}),
                         taggedLoop({{5, 5, 0}, {5, 6, 0}, {6, 6, 0}}, 6, true)};
  const double before = orphan[1].signedArea2d();
  reassignHoles(orphan);
  EXPECT_FALSE(orphan[1].isHole());
  EXPECT_NEAR(orphan[1].signedArea2d(), -before, 1e-12);
  EXPECT_EQ(orphan[1].flags & kClipLoopReversed, 0u);
}

}  // namespace
