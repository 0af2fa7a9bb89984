// Where the lines of a surface's own isoline counts go: the inner division points of the
// face's range (or the period) into count + 1 parts, a share of them across a face that covers
// part of a closed direction, and a plane face's box taken from its edges' control polygons.
#include <gtest/gtest.h>
#include <cmath>
#include "modeler/render/wrExplicitIsolines.h"
#include "platform/ge/OdGeEllipArc3d.h"
#include "platform/ge/OdGeLineSeg3d.h"
#include "platform/ge/OdGePlane.h"

namespace {

TEST(ExplicitIsolines, CountLinesDivideTheRangeIntoOneMorePart) {
  EXPECT_EQ(wrExplicitIsolineValues(3, 0.0, 1.0), (std::vector<double>{0.25, 0.5, 0.75}));
  const std::vector<double> rulings = wrExplicitIsolineValues(6, -M_PI, M_PI);
  ASSERT_EQ(rulings.size(), 6u);  // none on the seam
  EXPECT_NEAR(rulings.front(), -M_PI + 2 * M_PI / 7, 1e-12);
  EXPECT_NEAR(rulings.back(), M_PI - 2 * M_PI / 7, 1e-12);
  EXPECT_TRUE(wrExplicitIsolineValues(0, 0.0, 1.0).empty());
  EXPECT_TRUE(wrExplicitIsolineValues(-5, 0.0, 1.0).empty());
  EXPECT_TRUE(wrExplicitIsolineValues(3, 1.0, 1.0).empty());
  EXPECT_TRUE(wrExplicitIsolineValues(3, 0.0, HUGE_VAL).empty());
  EXPECT_EQ(wrExplicitIsolineValues(2000000000, 0.0, 1.0).size(),
            std::size_t(kMaxExplicitIsolines));
}

TEST(ExplicitIsolines, APartOfAClosedDirectionGetsItsShareOfTheLines) {
  // Six lines a turn: a face of 46 degrees gets one, of 8 degrees one, of 101 and of 106 two.
  const struct {
    double range;
    int lines;
  } cases[] = {{0.805, 1}, {0.137, 1}, {1.773, 2}, {1.842, 2}, {2 * M_PI, 6}};
  for (const auto& c : cases)
    EXPECT_EQ(wrPartialPeriodLines(6, c.range, 2 * M_PI), c.lines) << c.range;
  EXPECT_EQ(wrPartialPeriodLines(0, 1.0, 2 * M_PI), 0);

  // The boundary's pieces of a face running from 1.64 over the seam at pi to -2.87.
  double lo = 0.0, range = 0.0;
  ASSERT_TRUE(wrCoveredPartOfPeriod({{1.64, 2.5}, {2.5, M_PI}, {-M_PI, -2.87}, {-2.87, -2.87}},
                                    -M_PI, 2 * M_PI, lo, range));
  EXPECT_NEAR(lo, 1.64, 1e-12);
  EXPECT_NEAR(range, 2 * M_PI - (1.64 + 2.87), 1e-12);
  // A face between 0.2 and 1.0, its pieces in any order.
  ASSERT_TRUE(wrCoveredPartOfPeriod({{1.0, 0.6}, {0.2, 0.6}}, -M_PI, 2 * M_PI, lo, range));
  EXPECT_NEAR(lo, 0.2, 1e-12);
  EXPECT_NEAR(range, 0.8, 1e-12);
  // Pieces round the whole period, or none: the whole period.
  EXPECT_FALSE(wrCoveredPartOfPeriod({{-M_PI, 0.0}, {0.0, M_PI}}, -M_PI, 2 * M_PI, lo, range));
  EXPECT_FALSE(wrCoveredPartOfPeriod({}, -M_PI, 2 * M_PI, lo, range));
}

TEST(ExplicitIsolines, APlaneFaceIsBoundedByItsEdgesControlPolygons) {
  const OdGePlane plane(OdGePoint3d(0, 0, 0), OdGeVector3d::kXAxis, OdGeVector3d::kYAxis);
  // An ellipse of radii 4 and 2 turned by 30 degrees: its frame's corners bound it, wider than
  // the curve's own box (4.36 by 2.65 about its centre).
  const double c = std::cos(M_PI / 6), s = std::sin(M_PI / 6);
  const OdGeEllipArc3d ellipse(OdGePoint3d(10, 0, 0), OdGeVector3d(c, s, 0), OdGeVector3d(-s, c, 0),
                               4.0, 2.0);
  OdGeExtents2d box;
  wrAddControlPolygonToBox(ellipse, plane, {}, box);
  EXPECT_NEAR(box.maxPoint().x - 10.0, 4 * c + 2 * s, 1e-9);
  EXPECT_NEAR(box.maxPoint().y, 4 * s + 2 * c, 1e-9);
  EXPECT_NEAR(box.minPoint().x - 10.0, -(4 * c + 2 * s), 1e-9);
  // A line adds its ends, whatever was traced for it.
  OdGeExtents2d lineBox;
  wrAddControlPolygonToBox(OdGeLineSeg3d(OdGePoint3d(1, 1, 0), OdGePoint3d(3, 2, 0)), plane,
                           {OdGePoint2d(50, 50)}, lineBox);
  EXPECT_TRUE(lineBox.maxPoint().isEqualTo(OdGePoint2d(3, 2)));
  // An arc of more turns than an int counts (a hostile model's edge) takes the most pieces: a
  // box of finite points about the ellipse's start.
  OdGeEllipArc3d endless(OdGePoint3d(10, 0, 0), OdGeVector3d(c, s, 0), OdGeVector3d(-s, c, 0), 4.0,
                         2.0, 0.0, 1e243);
  OdGeExtents2d endlessBox;
  wrAddControlPolygonToBox(endless, plane, {}, endlessBox);
  ASSERT_TRUE(endlessBox.isValidExtents());
  EXPECT_TRUE(std::isfinite(endlessBox.maxPoint().x) && std::isfinite(endlessBox.minPoint().y));
  EXPECT_TRUE(endlessBox.contains(OdGePoint2d(endless.startPoint().x, endless.startPoint().y)));
}

}  // namespace
