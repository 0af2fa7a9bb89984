// Axis-aligned extents and bounding blocks.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/ge/OdGeBoundBlock3d.h"
#include "platform/ge/OdGeExtents2d.h"
#include "platform/ge/OdGeExtents3d.h"
#include "platform/ge/OdGeMatrix2d.h"
#include "platform/ge/OdGeMatrix3d.h"

// Checks that boxes grow, move and compare correctly, with expected corners worked out by hand. An
// empty box is a value of its own here: it adds nothing to a union, stays empty through a
// transform and makes an intersection unknown. Extents are realigned with the axes after a
// rotation and so get larger, while a bounding block turns with its contents and stays tight. Most
// calls change the box in place, so each later check depends on the calls before it.
TEST(GeExtents3d, EmptyBoxAndAccumulation) {
  OdGeExtents3d e;
  EXPECT_FALSE(e.isValidExtents());
  EXPECT_EQ(e.minPoint().x, 1e20);
  EXPECT_EQ(e.maxPoint().z, -1e20);

  e.addExt(OdGeExtents3d());  // an empty box adds nothing
  EXPECT_FALSE(e.isValidExtents());
  e.addPoint(OdGePoint3d(1, 2, 3));
  EXPECT_TRUE(e.isValidExtents());
  EXPECT_TRUE(e.minPoint().isEqualTo(e.maxPoint()));
  e.addPoint(OdGePoint3d(std::nan(""), 0, 0));  // ignored, not poisoning
  e.addExt(OdGeExtents3d(OdGePoint3d(-1, 5, 0), OdGePoint3d(0, 6, 1)));
  EXPECT_TRUE(e.minPoint().isEqualTo(OdGePoint3d(-1, 2, 0)));
  EXPECT_TRUE(e.maxPoint().isEqualTo(OdGePoint3d(1, 6, 3)));

  // Swept by a vector: the box grows by its shifted corners (a thickness along the normal).
  OdGeExtents3d s(OdGePoint3d(0, 0, 0), OdGePoint3d(1, 1, 0));
  s.sweepByVector(OdGeVector3d(0, -2, 5));
  EXPECT_TRUE(s.minPoint().isEqualTo(OdGePoint3d(0, -2, 0)));
  EXPECT_TRUE(s.maxPoint().isEqualTo(OdGePoint3d(1, 1, 5)));
}

TEST(GeExtents3d, TransformTakesTheBoxOfAllCorners) {
  // Each row gives the expected image of the box from (0,0,0) to (2,1,1).
  struct Case {
    const char* name;
    OdGeMatrix3d m;
    OdGePoint3d min, max;
  } cases[] = {
      {"translation", OdGeMatrix3d::translation(OdGeVector3d(1, 2, 3)), {1, 2, 3}, {3, 3, 4}},
      {"quarter turn", OdGeMatrix3d::rotation(OdaPI2, OdGeVector3d::kZAxis), {-1, 0, 0}, {0, 2, 1}},
      {"eighth turn", OdGeMatrix3d::rotation(OdaPI4, OdGeVector3d::kZAxis),
       {-std::sqrt(0.5), 0, 0}, {std::sqrt(2.0), 3 * std::sqrt(0.5), 1}},
      {"mirror", OdGeMatrix3d().setToMirroring(OdGePoint3d()), {-2, -1, -1}, {0, 0, 0}},
  };
  for (const Case& c : cases) {
    // Rebuilt for each row because transformBy changes the box in place.
    OdGeExtents3d e(OdGePoint3d(0, 0, 0), OdGePoint3d(2, 1, 1));
    // Two opposite corners are not enough. In the eighth turn they land at (0,0,0) and about
    // (0.71, 2.12, 1), but the corner (2,0,0) reaches x = 1.41 and (0,1,0) reaches x = -0.71.
    e.transformBy(c.m);
    EXPECT_TRUE(e.minPoint().isEqualTo(c.min, OdGeTol(1e-12))) << c.name;
    EXPECT_TRUE(e.maxPoint().isEqualTo(c.max, OdGeTol(1e-12))) << c.name;
  }
  OdGeExtents3d empty;
  // The inverted corners of an empty box must not be treated as real points, or scaling could turn
  // them into a valid box.
  empty.transformBy(OdGeMatrix3d::scaling(2.0));
  EXPECT_FALSE(empty.isValidExtents());
}

TEST(GeExtents3d, ContainmentAndIntersection) {
  const OdGeExtents3d a(OdGePoint3d(0, 0, 0), OdGePoint3d(10, 10, 10));
  // Containment has a small tolerance by default: 1e-11 outside still counts as inside, 0.001 does
  // not.
  EXPECT_TRUE(a.contains(OdGePoint3d(10 + 1e-11, 5, 5)));
  EXPECT_FALSE(a.contains(OdGePoint3d(10.001, 5, 5)));
  EXPECT_TRUE(a.contains(OdGeExtents3d(OdGePoint3d(1, 1, 1), OdGePoint3d(2, 2, 2))));

  OdGeExtents3d r;
  // A partial overlap gives Ok, and r receives the box common to both.
  EXPECT_EQ(a.intersectWith(OdGeExtents3d(OdGePoint3d(5, 5, 5), OdGePoint3d(15, 15, 15)), &r), OdGeExtents3d::kIntersectOk);
  EXPECT_TRUE(r.minPoint().isEqualTo(OdGePoint3d(5, 5, 5)));
  EXPECT_TRUE(r.maxPoint().isEqualTo(OdGePoint3d(10, 10, 10)));
  // The names are from the argument's side: OpIn when it lies inside a, OpOut in the next check
  // when it encloses a. The result pointer may be left out.
  EXPECT_EQ(a.intersectWith(OdGeExtents3d(OdGePoint3d(1, 1, 1), OdGePoint3d(2, 2, 2))), OdGeExtents3d::kIntersectOpIn);
  EXPECT_EQ(a.intersectWith(OdGeExtents3d(OdGePoint3d(-1, -1, -1), OdGePoint3d(20, 20, 20))),
            OdGeExtents3d::kIntersectOpOut);
  // r still holds the overlap from above. A miss must reset it to an empty box rather than leave
  // the old corners.
  EXPECT_EQ(a.intersectWith(OdGeExtents3d(OdGePoint3d(11, 0, 0), OdGePoint3d(12, 1, 1)), &r), OdGeExtents3d::kIntersectNot);
  EXPECT_FALSE(r.isValidExtents());
  // An empty box is neither apart from a nor inside it, so it gets an answer of its own.
  EXPECT_EQ(a.intersectWith(OdGeExtents3d()), OdGeExtents3d::kIntersectUnknown);
  EXPECT_TRUE(a.isDisjoint(OdGeExtents3d(OdGePoint3d(11, 0, 0), OdGePoint3d(12, 1, 1))));
}

TEST(GeExtents2d, AccumulateAndTransform) {
  OdGeExtents2d e;
  EXPECT_FALSE(e.isValidExtents());
  // addPoint returns the box itself, which allows the calls to be chained.
  e.addPoint(OdGePoint2d(1, 1)).addPoint(OdGePoint2d(3, 2));
  // A quarter turn maps (x, y) to (-y, x): (1,1) goes to (-1,1) and (3,2) to (-2,3), so the
  // minimum and maximum have to be sorted again.
  e.transformBy(OdGeMatrix2d::rotation(OdaPI2));
  EXPECT_TRUE(e.minPoint().isEqualTo(OdGePoint2d(-2, 1)));
  EXPECT_TRUE(e.maxPoint().isEqualTo(OdGePoint2d(-1, 3)));
  EXPECT_TRUE(e.contains(OdGePoint2d(-1.5, 2)));
}

TEST(GeBoundBlock3d, BoxAndParallelepiped) {
  OdGeBoundBlock3d box(OdGePoint3d(2, 2, 2), OdGePoint3d(0, 0, 0));  // corners reordered
  EXPECT_TRUE(box.isBox());
  OdGePoint3d lo, hi;
  box.getMinMaxPoints(lo, hi);
  EXPECT_TRUE(lo.isEqualTo(OdGePoint3d(0, 0, 0)));
  EXPECT_TRUE(hi.isEqualTo(OdGePoint3d(2, 2, 2)));

  // Rotated by 45° the block stays tight (a parallelepiped); its min/max is the rotated box's.
  box.transformBy(OdGeMatrix3d::rotation(OdaPI4, OdGeVector3d::kZAxis));
  EXPECT_FALSE(box.isBox());
  // The block keeps its edges as vectors: the edge (2,0,0) has turned with it and still has length
  // 2.
  EXPECT_TRUE(box.direction1().isEqualTo(OdGeVector3d(std::sqrt(2.0), std::sqrt(2.0), 0)));
  box.getMinMaxPoints(lo, hi);
  // The extremes come from different corners: (0,2) turns to x = -1.41, (2,0) to x = 1.41, and
  // (2,2) to y = 2.83.
  EXPECT_NEAR(lo.x, -std::sqrt(2.0), 1e-12);
  EXPECT_NEAR(hi.x, std::sqrt(2.0), 1e-12);
  EXPECT_NEAR(hi.y, 2 * std::sqrt(2.0), 1e-12);
  EXPECT_TRUE(box.contains(OdGePoint3d(0, 1, 1)));
  // Turned back by 45 degrees the point is about (0.99, -0.85), below the block's y range of 0 to
  // 2. The point tested before it turns back to (0.71, 0.71), which is inside.
  EXPECT_FALSE(box.contains(OdGePoint3d(1.3, 0.1, 1)));  // inside the box of it, outside the block

  // A translation keeps a box a box.
  OdGeBoundBlock3d moved(OdGePoint3d(0, 0, 0), OdGePoint3d(1, 1, 1));
  moved.transformBy(OdGeMatrix3d::translation(OdGeVector3d(5, 0, 0)));
  EXPECT_TRUE(moved.isBox());
  EXPECT_TRUE(moved.basePoint().isEqualTo(OdGePoint3d(5, 0, 0)));

  OdGeBoundBlock3d para(OdGePoint3d(), OdGeVector3d(1, 1, 0), OdGeVector3d(-1, 1, 0), OdGeVector3d(0, 0, 1));
  // Gives up the tight shape for the axis box around it. The corners (0,0), (1,1), (-1,1) and
  // (0,2) span -1 to 1 in x and 0 to 2 in y.
  para.setToBox(true);
  EXPECT_TRUE(para.isBox());
  para.getMinMaxPoints(lo, hi);
  EXPECT_TRUE(lo.isEqualTo(OdGePoint3d(-1, 0, 0)));
  EXPECT_TRUE(hi.isEqualTo(OdGePoint3d(1, 2, 1)));

  const OdGeBoundBlock3d a(OdGePoint3d(0, 0, 0), OdGePoint3d(1, 1, 1));
  EXPECT_TRUE(a.isDisjoint(OdGeBoundBlock3d(OdGePoint3d(2, 0, 0), OdGePoint3d(3, 1, 1))));
  EXPECT_FALSE(a.isDisjoint(OdGeBoundBlock3d(OdGePoint3d(0.5, 0.5, 0.5), OdGePoint3d(3, 1, 1))));
  // Diamond beside the corner: the axis boxes overlap, the shapes do not.
  const OdGeBoundBlock3d diamond(OdGePoint3d(1.6, 1.0, 0), OdGeVector3d(0.5, 0.5, 0), OdGeVector3d(-0.5, 0.5, 0),
                                 OdGeVector3d(0, 0, 1));
  EXPECT_TRUE(a.isDisjoint(diamond));
}
