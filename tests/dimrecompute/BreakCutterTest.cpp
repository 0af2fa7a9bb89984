// Cutting a block's lines and arcs at breaks: gaps around crossings, two-point breaks on the
// entity of their index, gaps clipped to the ends, arcs left whole under a gap that covers them.
#include <gtest/gtest.h>
#include <cmath>
#include <vector>
#include "DbDump.h"
#include "db/entities/curves/OdDbArc.h"
#include "db/entities/curves/OdDbLine.h"
#include "dimrecompute/OdDimBreakCutter.h"
#include "platform/ge/OdGe.h"

namespace {

class BreakCutter : public testing::Test {
 protected:
  static OdDbEntityPtr line(double x0, double y0, double x1, double y1) {
    OdDbLinePtr l = OdDbLine::createObject();
    l->setStartPointValue(OdGePoint3d(x0, y0, 0));
    l->setEndPointValue(OdGePoint3d(x1, y1, 0));
    return l;
  }
  static OdDbEntityPtr arc(double r, double start, double end) {
    OdDbArcPtr a = OdDbArc::createObject();
    a->setRadiusValue(r);
    a->setStartAngleValue(start);
    a->setEndAngleValue(end);
    return a;
  }
  // The x ranges of the line pieces that remain.
  static std::vector<std::pair<double, double>> pieces(const OdDimEntityList& cut) {
    std::vector<std::pair<double, double>> xs;
    for (const OdDbEntityPtr& e : cut)
      if (const OdDbLine* l = OdDbLine::cast(e.get()).get())
        xs.emplace_back(l->startPointValue().x, l->endPointValue().x);
    return xs;
  }
  OdDimEntityList cut(const OdDimEntityList& entities, const std::vector<int>& tags,
                      const std::vector<OdDimBreak>& breaks, double size = 1.0,
                      const OdGeMatrix3d& toWorld = OdGeMatrix3d()) {
    OdDimBreakCutter cutter;
    cutter.init(size);
    cutter.setUp(entities, tags, toWorld);
    return cutter.cutEntities(breaks);
  }
  static OdDimBreak crossingSegment(double x0, double y0, double x1, double y1) {
    OdDimBreak b;
    b.segments = {OdGePoint3d(x0, y0, 0), OdGePoint3d(x1, y1, 0)};
    return b;
  }
  kxdump::Kernel kernel;  // the entity classes
};

TEST_F(BreakCutter, ACrossingLeavesAGapOfTheBreakSize) {
  const auto xs = pieces(cut({line(0, 0, 10, 0)}, {3}, {crossingSegment(4, -1, 4, 1)}));
  ASSERT_EQ(xs.size(), 2u);
  EXPECT_NEAR(xs[0].second, 3.5, 1e-12);
  EXPECT_NEAR(xs[1].first, 4.5, 1e-12);
}

TEST_F(BreakCutter, ACircleCutsTwoGapsInOrder) {
  OdDimBreak circle;
  circle.circles = {{OdGePoint3d(5, 0, 0), 2.0}};
  const auto xs = pieces(cut({line(0, 0, 10, 0)}, {3}, {circle}));
  ASSERT_EQ(xs.size(), 3u);
  EXPECT_NEAR(xs[0].second, 2.5, 1e-12);
  EXPECT_NEAR(xs[1].first, 3.5, 1e-12);
  EXPECT_NEAR(xs[1].second, 6.5, 1e-12);
  EXPECT_NEAR(xs[2].first, 7.5, 1e-12);
}

TEST_F(BreakCutter, AGapNearAnEndIsClippedAndLeavesNoEmptyPiece) {
  const auto xs = pieces(cut({line(0, 0, 10, 0)}, {3}, {crossingSegment(0.2, -1, 0.2, 1)}));
  ASSERT_EQ(xs.size(), 1u);
  EXPECT_NEAR(xs[0].first, 0.7, 1e-12);
  // A gap wider than the line removes it.
  EXPECT_TRUE(
      pieces(cut({line(0, 0, 0.5, 0)}, {3}, {crossingSegment(0.25, -1, 0.25, 1)}, 4.0)).empty());
}

TEST_F(BreakCutter, TwoPointBreaksCutOnlyTheEntityOfTheirIndex) {
  OdDimBreak twoPoints;
  twoPoints.kind = OdDimBreak::kTwoPoints;
  twoPoints.first = OdGePoint3d(2, 1, 0);
  twoPoints.second = OdGePoint3d(6, -1, 0);
  twoPoints.entityIndex = 3;
  const OdDimEntityList result = cut({line(0, 0, 10, 0), line(0, 5, 10, 5)}, {3, 0}, {twoPoints});
  const auto xs = pieces(result);
  ASSERT_EQ(xs.size(), 3u);
  EXPECT_NEAR(xs[0].second, 2.0, 1e-12);  // between the projections, not widened
  EXPECT_NEAR(xs[1].first, 6.0, 1e-12);
  EXPECT_NEAR(xs[2].first, 0.0, 1e-12);  // the other line, tagged 0, stays whole
  EXPECT_NEAR(xs[2].second, 10.0, 1e-12);
}

TEST_F(BreakCutter, CrossingsAreFoundInTheWorld) {
  // The block is drawn moved by (100, 0): a crossing at world x 104 cuts the block's x 4.
  const auto xs = pieces(cut({line(0, 0, 10, 0)}, {3}, {crossingSegment(104, -1, 104, 1)}, 1.0,
                             OdGeMatrix3d::translation(OdGeVector3d(100, 0, 0))));
  ASSERT_EQ(xs.size(), 2u);
  EXPECT_NEAR(xs[0].second, 3.5, 1e-12);
}

TEST_F(BreakCutter, ArcsAreCutInAnglesAndAWholeGapLeavesThemWhole) {
  const OdDimEntityList result = cut({arc(10, 0, OdaPI)}, {3}, {crossingSegment(0, 0, 0, 20)});
  ASSERT_EQ(result.size(), 2u);
  EXPECT_NEAR(OdDbArc::cast(result[0].get())->endAngleValue(),
              OdaPI / 2 - std::acos(1.0 - 0.25 / 200.0), 1e-9);
  // A break wider than the arc leaves it as it was.
  const OdDimEntityList whole =
      cut({arc(1, 0, 0.1)}, {3}, {crossingSegment(0.99, -1, 0.99, 1)}, 10.0);
  ASSERT_EQ(whole.size(), 1u);
  EXPECT_NEAR(OdDbArc::cast(whole[0].get())->endAngleValue(), 0.1, 1e-12);
}

}  // namespace
