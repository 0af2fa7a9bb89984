// The plot generator node: when a line becomes a filled shape, the shapes of caps, joins, dots,
// rings and bands, plot-style dashes and hatched fills, and the switch that takes it out.
#include <gtest/gtest.h>
#include <cmath>
#include <vector>
#include "gi/OdGiEmptyGeometry.h"
#include "gi/plot/OdGiPlotGeneratorImpl.h"
#include "platform/kernel/OdError.h"
#include "tests/support/TraitsConveyorContext.h"

namespace {

using Points = std::vector<OdGePoint3d>;

// Records what leaves the node, with the fill type the traits said at that moment.
class Sink : public OdGiEmptyGeometry {
 public:
  struct Shape {
    Points points;
    // Copied when the polygon arrives, because the node restores the traits afterwards.
    OdGiFillType fill;
  };
  std::vector<Points> polylines;
  std::vector<Shape> polygons;
  int circles = 0;
  // Must be set before the first polygon arrives: drawPolygon reads the fill type through it.
  KxTraitsConveyorContext* context = nullptr;

  void drawPolyline(OdInt32 n, const OdGePoint3d* pts, const OdGeVector3d*, const OdGeVector3d*,
                    OdInt32) override {
    polylines.emplace_back(pts, pts + n);
  }
  void drawPolygon(OdInt32 n, const OdGePoint3d* pts, const OdGeVector3d*,
                   const OdGeVector3d*) override {
    polygons.push_back({Points(pts, pts + n), context->traits.data.fillType});
  }
  void drawCircle(const OdGePoint3d&, double, const OdGeVector3d&, const OdGeVector3d*) override {
    ++circles;
  }
  // Largest distance of any polygon point from `at`.
  double reach(const OdGePoint3d& at) const {
    // Stays 0 when no polygon was recorded, so a check for an upper limit also passes on an empty
    // sink.
    double far = 0.0;
    for (const Shape& s : polygons)
      for (const OdGePoint3d& p : s.points) far = std::max(far, p.distanceTo(at));
    return far;
  }
  bool anyPolygonPointNear(const OdGePoint3d& at, double tol = 1e-9) const {
    for (const Shape& s : polygons)
      for (const OdGePoint3d& p : s.points)
        if (p.distanceTo(at) < tol) return true;
    return false;
  }
};

// Holds the node between a traits context and the recording sink. The tests mostly feed its output
// methods directly, so no source is needed. The fill type starts as "never", which makes a change
// to "always" visible.
struct PlotGeneratorTest : ::testing::Test {
  KxTraitsConveyorContext context;
  OdStaticRxObject<OdGiPlotGeneratorImpl> node;
  Sink sink;
  void SetUp() override {
    sink.context = &context;
    context.traits.data.fillType = kOdGiFillNever;
    node.attachConveyorContext(&context);
    // Deliberately coarse in proportion to widths of 4; tests that depend on round shapes choose a
    // finer value.
    node.useFixedDeviations({0.5, 0.5, 0.5, 0.5, 0.5});
    node.outputSide().attachDestination(sink);
    node.setResolution(100.0);
  }
  // A plot style whose lineweight is `width` device units at 100 dots per inch.
  void style(double width, int end, int join, int linetype = 31, int fill = 73) {
    // Turns device units into millimetres: a width of 4 at 100 dots per inch is 4 * 25.4 / 100 =
    // 1.016 mm. In these tests end 0 adds no cap, 1 a square and 4 a disk; join 0 is a miter, 1 a
    // bevel and 5 a disk. Linetype 31 means none.
    PlotStyleRecord record;
    record.lineweight = width * 25.4 / 100.0;
    record.endStyle = OdUInt16(end);
    record.joinStyle = OdUInt16(join);
    record.linetype = OdInt16(linetype);
    record.fillStyle = OdUInt16(fill);
    node.setPlotStyle(record);
  }
};

TEST_F(PlotGeneratorTest, LineweightInDeviceUnitsDecidesWhetherALineIsWidened) {
  // 0.3 mm at 100 dots per inch is 1.181 units (a line); 0.35 mm is 1.378 (widened).
  struct Case {
    // A scale of 0 leaves the resolution in charge, as in 0.35 / 25.4 * 100 = 1.378. Otherwise the
    // scale applies to hundredths of a millimetre: 0.50 mm is 50 of them, and 50 * 0.05 = 2.5.
    double millimetres, scale, units;
    bool widened;
  } cases[] = {{0.30, 0.0, 0.3 / 25.4 * 100, false},
               {0.35, 0.0, 0.35 / 25.4 * 100, true},
               {0.50, 0.05, 2.5, true}};
  const OdGePoint3d line[2] = {{0, 0, 0}, {10, 0, 0}};
  for (const Case& c : cases) {
    // Assigning a fresh Sink empties the records but keeps the object at the address the node is
    // attached to. It also clears the context pointer, which is why that is set again.
    sink = Sink{};
    sink.context = &context;
    node.setLineweightToDeviceScale(c.scale);
    PlotStyleRecord record;
    record.lineweight = c.millimetres;
    node.setPlotStyle(record);
    EXPECT_NEAR(node.deviceLineweight(), c.units, 1e-9) << c.millimetres;
    node.polylineOut(2, line);
    EXPECT_EQ(sink.polylines.empty(), c.widened) << c.millimetres;
    EXPECT_EQ(sink.polygons.empty(), !c.widened) << c.millimetres;
  }
}

TEST_F(PlotGeneratorTest, WideShapesAreFilledAndTheTraitsComeBack) {
  style(4.0, 1, 0);
  const OdGePoint3d line[2] = {{0, 0, 0}, {10, 0, 0}};
  node.polylineOut(2, line);
  ASSERT_FALSE(sink.polygons.empty());
  // The fill recorded with each shape is compared, not the traits as they stand now; those must be
  // back to "never", as checked next.
  for (const Sink::Shape& s : sink.polygons) EXPECT_EQ(s.fill, kOdGiFillAlways);
  EXPECT_EQ(context.traits.data.fillType, kOdGiFillNever);
  EXPECT_EQ(context.traits.data.drawFlags, 0u);
}

TEST_F(PlotGeneratorTest, SquareCapsReachHalfTheWidthBeyondBothEnds) {
  style(4.0, 1, 0);
  const OdGePoint3d line[2] = {{0, 0, 0}, {10, 0, 0}};
  node.polylineOut(2, line);
  // Band plus two caps: three quadrilaterals; the corners of the caps lie h = 2 beyond.
  ASSERT_EQ(sink.polygons.size(), 3u);
  EXPECT_TRUE(sink.anyPolygonPointNear({-2, 2, 0}));
  EXPECT_TRUE(sink.anyPolygonPointNear({12, -2, 0}));
  // From the middle of the line a cap corner is 5 + 2 = 7 along and 2 across.
  EXPECT_NEAR(sink.reach({5, 0, 0}), std::hypot(7.0, 2.0), 1e-9);
}

TEST_F(PlotGeneratorTest, JoinsByStyleAndTurn) {
  const OdGePoint3d corner[3] = {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}};
  const OdGePoint3d straight[3] = {{0, 0, 0}, {5, 0, 0}, {10, 0, 0}};
  // Butt ends, so only bands and the join are drawn.
  style(4.0, 0, 0);
  node.polylineOut(3, corner);
  ASSERT_EQ(sink.polygons.size(), 3u) << "two bands and a miter";
  // A right-angle miter reaches h * sqrt(2) from the vertex, on the outer side.
  EXPECT_TRUE(sink.anyPolygonPointNear({12, -2, 0}));

  sink.polygons.clear();
  style(4.0, 0, 1);
  node.polylineOut(3, corner);
  ASSERT_EQ(sink.polygons.size(), 3u);
  // The join is drawn after both bands, so it is the third shape.
  EXPECT_EQ(sink.polygons[2].points.size(), 3u) << "a bevel is a triangle";

  sink.polygons.clear();
  style(4.0, 0, 0);
  node.polylineOut(3, straight);
  EXPECT_EQ(sink.polygons.size(), 2u) << "collinear points need no join";

  sink.polygons.clear();
  style(4.0, 0, 5);
  node.polylineOut(3, straight);
  EXPECT_EQ(sink.polygons.size(), 3u) << "a disk join is drawn whatever the turn";
  // The farthest points are the band corners, 5 along and 2 across. The disk has radius 2 and
  // stays within the bands.
  EXPECT_NEAR(sink.reach({5, 0, 0}), std::hypot(5.0, 2.0), 1e-9);
}

TEST_F(PlotGeneratorTest, OnePointBecomesADiskAndDegenerateSegmentsAreSkipped) {
  style(4.0, 4, 5);
  const OdGePoint3d point(3, 3, 0);
  // A lone point has no direction for a band, so it becomes a disk of half the width, 2.
  node.polylineOut(1, &point);
  ASSERT_EQ(sink.polygons.size(), 1u);
  for (const OdGePoint3d& p : sink.polygons[0].points) EXPECT_NEAR(p.distanceTo(point), 2.0, 1e-9);

  sink.polygons.clear();
  style(4.0, 0, 0);
  // Of the three segments only the middle one has a length.
  const OdGePoint3d repeated[4] = {{0, 0, 0}, {0, 0, 0}, {10, 0, 0}, {10, 0, 0}};
  node.polylineOut(4, repeated);
  EXPECT_EQ(sink.polygons.size(), 1u) << "one band, no join from the zero-length pieces";
}

TEST_F(PlotGeneratorTest, ClosedOutlineHasRoundInnerJoinsAndNoCaps) {
  // At this deviation a round join has well over four points, which is how the count below tells
  // it from a four-cornered band.
  node.useFixedDeviations({0.01, 0.01, 0.01, 0.01, 0.01});
  style(4.0, 1, 0);
  context.traits.data.fillType = kOdGiFillNever;
  const OdGePoint3d square[4] = {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}};
  // With the fill off, only the outline is drawn: four bands, and joins at the second, third and
  // fourth vertex. The corner where the outline starts and ends gets none.
  node.polygonFaceOut(4, square);
  // Four bands and round joins at the three inner corners, whatever the style says.
  ASSERT_EQ(sink.polygons.size(), 7u);
  int rounds = 0;
  for (const Sink::Shape& s : sink.polygons) rounds += s.points.size() > 4 ? 1 : 0;
  EXPECT_EQ(rounds, 3);
  EXPECT_LE(sink.reach({5, 5, 0}), std::hypot(7.0, 7.0) + 1e-9) << "no caps stick out";
}

TEST_F(PlotGeneratorTest, WideCirclesAndArcsBecomeRingsDisksAndSectors) {
  style(4.0, 0, 5);
  const OdGeVector3d z(0, 0, 1);
  // Half the width lies on either side of the radius, so the ring runs from 10 - 2 = 8 to 10 + 2 =
  // 12.
  node.drawCircle(OdGePoint3d(0, 0, 0), 10.0, z);
  ASSERT_EQ(sink.polygons.size(), 1u);
  EXPECT_NEAR(sink.reach({0, 0, 0}), 12.0, 1e-9);
  EXPECT_TRUE(sink.anyPolygonPointNear({8, 0, 0})) << "the inner edge of the ring";

  sink.polygons.clear();
  node.drawCircle(OdGePoint3d(0, 0, 0), 1.5, z);  // radius within half the width
  ASSERT_EQ(sink.polygons.size(), 1u);
  // The inner radius would be 1.5 - 2 = -0.5; a ring built from it would have points at x = -0.5.
  EXPECT_FALSE(sink.anyPolygonPointNear({-0.5, 0, 0}, 1e-6)) << "a disk has no hole";

  sink.polygons.clear();
  // The radius, 1, is again within half the width, so the band closes up to the centre.
  node.drawCircularArc(OdGePoint3d(0, 0, 0), 1.0, z, OdGeVector3d(1, 0, 0), M_PI / 2);
  ASSERT_EQ(sink.polygons.size(), 1u) << "a sector, no caps";
  EXPECT_TRUE(sink.anyPolygonPointNear({0, 0, 0}));

  sink.polygons.clear();
  style(4.0, 4, 5);
  node.drawCircularArc(OdGePoint3d(0, 0, 0), 10.0, z, OdGeVector3d(1, 0, 0), M_PI / 2);
  EXPECT_EQ(sink.polygons.size(), 3u) << "the band and a disk at each end";

  // A thin circle without linetype passes whole when the destination keeps arcs.
  sink.polygons.clear();
  // Half a unit is too thin to be widened, so the circle need not become a polygon.
  style(0.5, 0, 5);
  context.contextFlags = 0x200;
  node.drawCircle(OdGePoint3d(0, 0, 0), 10.0, z);
  EXPECT_EQ(sink.circles, 1);
  EXPECT_TRUE(sink.polygons.empty());
}

TEST_F(PlotGeneratorTest, PlotStyleLinetypeDashesThinAndWideLines) {
  style(0.5, 0, 5, 1);
  const OdGePoint3d line[2] = {{0, 0, 0}, {200, 0, 0}};
  node.polylineOut(2, line);
  EXPECT_GT(sink.polylines.size(), 2u) << "thin dashes";
  // No dash may span the whole line, which would mean that the pattern had not been applied.
  for (const Points& dash : sink.polylines) EXPECT_LT(dash.front().distanceTo(dash.back()), 200.0);

  sink.polylines.clear();
  style(4.0, 0, 5, 1);
  node.polylineOut(2, line);
  EXPECT_TRUE(sink.polylines.empty());
  EXPECT_GT(sink.polygons.size(), 2u) << "wide dashes are bands";

  // Adaptive: a segment shorter than one scaled pattern (25 units) takes it stretched.
  PlotStyleRecord record;
  record.linetype = 1;
  record.adaptiveLinetype = true;
  // 0.1 mm is about 0.39 units at this resolution, so the dashes stay polylines whose lengths can
  // be added up.
  record.lineweight = 0.1;
  node.setPlotStyle(record);
  EXPECT_TRUE(node.adaptiveActive());
  sink.polylines.clear();
  const OdGePoint3d shortLine[2] = {{0, 0, 0}, {10, 0, 0}};
  node.polylineOut(2, shortLine);
  // The pattern is laid centred, so its one dash may be split across the two ends.
  double drawn = 0.0;
  // Adds up the pieces, so the result does not depend on where the dash was split: 10 * 16 / 25 =
  // 6.4 units.
  for (const Points& dash : sink.polylines) drawn += dash.front().distanceTo(dash.back());
  EXPECT_LE(sink.polylines.size(), 2u);
  EXPECT_NEAR(drawn, 10.0 * 16 / 25, 1e-6) << "16 of 25 pattern units are dash";
  record.linetype = 2;
  node.setPlotStyle(record);
  EXPECT_FALSE(node.adaptiveActive()) << "dots only: nothing to stretch";
  record.linetype = 31;
  node.setPlotStyle(record);
  EXPECT_FALSE(node.adaptiveActive()) << "no linetype, nothing to fit";
}

// Fill style 66 replaces the solid interior with lines, even though the traits ask for a fill.
TEST_F(PlotGeneratorTest, PatternedFillDrawsOnlyStrokes) {
  style(0.5, 0, 5, 31, 66);
  context.traits.data.fillType = kOdGiFillAlways;
  const OdGePoint3d rectangle[4] = {{0, 0, 0}, {100, 0, 0}, {100, 50, 0}, {0, 50, 0}};
  node.polygonFaceOut(4, rectangle);
  EXPECT_TRUE(sink.polygons.empty());
  ASSERT_FALSE(sink.polylines.empty());
  for (const Points& stroke : sink.polylines) {
    // Each stroke is a single straight piece, cut where it meets the rectangle; the tolerance
    // allows for rounding at the edges.
    EXPECT_EQ(stroke.size(), 2u);
    for (const OdGePoint3d& p : stroke) {
      EXPECT_GE(p.x, -1e-6);
      EXPECT_LE(p.x, 100 + 1e-6);
    }
  }
}

TEST_F(PlotGeneratorTest, BadLinetypeIsRefusedAndDisablingRoutesAroundTheNode) {
  PlotStyleRecord record;
  record.linetype = 40;
  // The record is stored before its linetype is refused, so after the exception plotStyle()
  // returns the new record and not the previous one.
  EXPECT_THROW(node.setPlotStyle(record), OdError);
  EXPECT_EQ(node.plotStyle().linetype, 40) << "the record is kept";

  // A source wired to the node calls the sink directly while the node is off.
  OdGiConveyorEntryPoint source;
  node.inputSide().attachSource(source);
  // The casts select the geometry base that is reached through the simplifier, since that is the
  // address the entry holds.
  EXPECT_EQ(&source.destinationSink(),
            static_cast<OdGiConveyorGeometry*>(static_cast<OdGiGeometrySimplifier*>(&node)));
  node.enable(false);
  EXPECT_EQ(&source.destinationSink(), &sink);
  node.enable(true);
  EXPECT_NE(&source.destinationSink(), &sink);
}

TEST_F(PlotGeneratorTest, HostileSizesStayBounded) {
  style(4.0, 4, 5);
  const OdGeVector3d z(0, 0, 1);
  // Without a limit, radius 1e12 at deviation 0.5 would call for about three million samples: a
  // chord may span only some 2e-6 radians.
  node.drawCircle(OdGePoint3d(0, 0, 0), 1e12, z);
  ASSERT_EQ(sink.polygons.size(), 1u);
  // The ring has an inner and an outer edge, each sampled up to the limit, hence the factor of 2.
  EXPECT_LE(sink.polygons[0].points.size(), 2u * (OdGiPlotGeneratorImpl::kMaxArcSamples + 2));
  EXPECT_THROW(node.setResolution(std::nan("")), OdError);
}

}  // namespace
