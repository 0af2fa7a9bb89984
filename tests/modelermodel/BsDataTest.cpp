// Stored B-spline data: knot blocks in both directions, the curve kinds and forms taken from
// platform curves, surface property words and summaries.
#include <gtest/gtest.h>
#include <cmath>
#include <vector>
#include "modeler/model/nurbs/BsCurve.h"
#include "modeler/model/nurbs/BsKnotBlock.h"
#include "modeler/model/nurbs/BsSummary.h"
#include "modeler/model/nurbs/BsSurface.h"
#include "platform/ge/OdGeCircArc3d.h"

namespace {

using ACIS::BsKnotEntry;

OdGeKnotVector knotsOf(std::vector<double> values) {
  return OdGeKnotVector(static_cast<int>(values.size()), values.data());
}

struct KnotBlockCase {
  const char* name;
  std::vector<double> knots;
  int degree;
  std::vector<BsKnotEntry> entries;
};

TEST(BsKnotBlock, EntriesAndFullVectorsConvertBothWays) {
  const KnotBlockCase cases[] = {
      {"clamped cubic", {0, 0, 0, 0, 1, 1, 1, 1}, 3, {{0, 3}, {1, 3}}},
      {"interior knots", {0, 0, 0, 0.5, 0.5, 1, 1, 1}, 2, {{0, 2}, {0.5, 2}, {1, 2}}},
      {"first knot degree + 2", {0, 0, 0, 0, 0, 1, 1, 1, 1}, 3, {{0, 3}, {0, 1}, {1, 3}}},
      {"last knot degree + 2", {0, 0, 0, 1, 1, 1, 1}, 2, {{0, 2}, {1, 1}, {1, 2}}},
      {"interior above degree", {0, 0, 1, 1, 1, 2, 2}, 1, {{0, 1}, {1, 1}, {1, 1}, {1, 1}, {2, 1}}},
      {"unclamped", {0, 1, 2, 3, 4, 5}, 2, {{0, 0}, {1, 1}, {2, 1}, {3, 1}, {4, 1}, {5, 0}}},
  };
  for (const KnotBlockCase& c : cases) {
    const std::vector<BsKnotEntry> entries =
        ACIS::bsKnotEntriesFromVector(knotsOf(c.knots), c.degree);
    ASSERT_EQ(entries.size(), c.entries.size()) << c.name;
    for (std::size_t i = 0; i < entries.size(); ++i) {
      EXPECT_DOUBLE_EQ(entries[i].value, c.entries[i].value) << c.name << " " << i;
      EXPECT_EQ(entries[i].multiplicity, c.entries[i].multiplicity) << c.name << " " << i;
    }
    OdGeKnotVector back;
    ASSERT_TRUE(ACIS::bsKnotVectorFromEntries(entries, 1000, back)) << c.name;
    ASSERT_EQ(back.length(), static_cast<int>(c.knots.size())) << c.name;
    for (int i = 0; i < back.length(); ++i) EXPECT_DOUBLE_EQ(back[i], c.knots[i]) << c.name;
  }
}

TEST(BsKnotBlock, HostileEntriesAreRefused) {
  OdGeKnotVector knots;
  EXPECT_FALSE(ACIS::bsKnotVectorFromEntries({{0, 3}, {1, -1}, {2, 3}}, 1000, knots));
  EXPECT_FALSE(ACIS::bsKnotVectorFromEntries({{0, 3}, {1, 2147483647}, {2, 3}}, 1000, knots));
  EXPECT_FALSE(ACIS::bsKnotVectorFromEntries({{0, 2147483647}, {1, 2147483647}}, 1000, knots));
  // Values the written data could not tell apart (a fuzzer's find: written back as one value).
  EXPECT_FALSE(ACIS::bsKnotVectorFromEntries({{0, 1}, {1e-12, 1}}, 1000, knots));
  EXPECT_TRUE(knots.isEmpty());
  // A value repeated to split a multiplicity is not such a pair.
  EXPECT_TRUE(ACIS::bsKnotVectorFromEntries({{0, 1}, {1, 1}, {1, 1}, {2, 1}}, 1000, knots));
  EXPECT_TRUE(ACIS::bsKnotVectorFromEntries({}, 10, knots));
  EXPECT_TRUE(knots.isEmpty());
}

TEST(BsCurve, KindAndFormFollowThePlatformCurve) {
  const double k[] = {0, 0, 0, 0, 1, 1, 1, 1};
  const OdGePoint3dArray open{OdGePoint3d(0, 0, 0), OdGePoint3d(1, 1, 0), OdGePoint3d(2, 1, 0),
                              OdGePoint3d(3, 0, 0)};
  const OdGePoint3dArray closed{OdGePoint3d(0, 0, 0), OdGePoint3d(1, 1, 0), OdGePoint3d(2, 1, 0),
                                OdGePoint3d(0, 0, 0)};
  const ACIS::BS3_Curve a(OdGeNurbCurve3d(3, OdGeKnotVector(8, k), open));
  EXPECT_EQ(a.kindName(), "nubs");
  EXPECT_EQ(a.form(), ACIS::kBsOpen);
  EXPECT_EQ(a.dimension(), 3);
  EXPECT_DOUBLE_EQ(a.knotSpan(), 1.0);
  EXPECT_NEAR(a.paramOf(a.curve().evalPoint(0.4)), 0.4, 1e-8);
  const ACIS::BS3_Curve b(OdGeNurbCurve3d(3, OdGeKnotVector(8, k), closed));
  EXPECT_EQ(b.form(), ACIS::kBsClosed);
  EXPECT_TRUE(b.closedWithinMicron());
  const ACIS::BS3_Curve c(OdGeNurbCurve3d(OdGeCircArc3d(OdGePoint3d(), OdGeVector3d::kZAxis, 1.0)));
  EXPECT_EQ(c.kindName(), "nurbs");

  ACIS::BS2_Curve p;
  EXPECT_EQ(p.kindName(), "nullbs");
  p.setData(3, OdGeKnotVector(8, k), closed, OdGeDoubleArray{1, 2, 2, 1}, false);
  EXPECT_EQ(p.kindName(), "nurbs");
  EXPECT_EQ(p.form(), ACIS::kBsClosed);
  OdGePoint2d lo, hi;
  ASSERT_TRUE(p.controlPointBox(lo, hi));
  EXPECT_EQ(hi, OdGePoint2d(2, 1));
  p.setKindName("bspline");  // not one of the three names: ignored
  EXPECT_EQ(p.kindName(), "nurbs");
  EXPECT_FALSE(ACIS::BS2_Curve().controlPointBox(lo, hi));
}

TEST(BsSurface, PropertyWordsRangesAndSummaries) {
  EXPECT_EQ(ACIS::bsSurfacePropertyFlags(ACIS::kBsOpen, ACIS::kBsSingNone, false), 17);
  EXPECT_EQ(ACIS::bsSurfacePropertyFlags(ACIS::kBsPeriodic, ACIS::kBsSingBoth, true), 6 + 128 + 8);
  EXPECT_EQ(ACIS::bsSurfacePropertyFlags(ACIS::kBsUnknown, ACIS::kBsSingLow, false), 32);

  const double k[] = {0, 0, 1, 1};
  ACIS::BS3_Surface s;
  s.set(1, 1, 17, 17, 2, 2,
        OdGePoint3dArray{OdGePoint3d(0, 0, 0), OdGePoint3d(0, 1, 0), OdGePoint3d(1, 0, 0),
                         OdGePoint3d(1, 1, 1)},
        OdGeDoubleArray(), OdGeKnotVector(4, k), OdGeKnotVector(4, k));
  s.setURange(2.0, 6.0);
  EXPECT_DOUBLE_EQ(s.uKnotAt(3), 6.0);
  EXPECT_DOUBLE_EQ(s.uKnotAt(4), 0.0);
  EXPECT_NEAR(s.evalPoint(6.0, 1.0).distanceTo(OdGePoint3d(1, 1, 1)), 0.0, 1e-14);
  s.setUForm(ACIS::kBsClosed);
  s.reset();
  EXPECT_TRUE(s.isEmpty());
  EXPECT_EQ(s.uForm(), ACIS::kBsOpen);

  ACIS::Summary_BS3_Curve summary;
  summary.resize(3);
  summary.setParameterAt(2, 4.5);
  summary.resize(-1);
  EXPECT_EQ(summary.count(), 3);
  EXPECT_DOUBLE_EQ(summary.lastParameter(), 4.5);
  EXPECT_DOUBLE_EQ(summary.parameterAt(7), 0.0);
  ACIS::Summary_BS3_Surface surface;
  EXPECT_TRUE(surface.summaryRange(true).isUnBounded());
  surface.setArrays(nullptr, std::make_shared<std::vector<double>>(std::vector<double>{1, 2, 5}));
  const OdGeInterval range = surface.summaryRange(true);  // u empty: the v values
  EXPECT_DOUBLE_EQ(range.lowerBound(), 1.0);
  EXPECT_DOUBLE_EQ(range.upperBound(), 5.0);
}

}  // namespace
