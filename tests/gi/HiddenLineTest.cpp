// Hidden-line removal: one segment against one triangle, the interval lists, and the node that
// collects a pass and draws what no face hides.
#include <gtest/gtest.h>
#include "gi/hlr/OdGiHLRemover.h"
#include "gi/hlr/OdGiHlrGeometry.h"
#include "tests/support/GiModuleTest.h"
#include "tests/support/LoggingGeometrySink.h"
#include "tests/support/TraitsConveyorContext.h"

namespace {

using namespace OdGiHlr;

constexpr double kEps = 1e-9;

// A triangle over x 0..10, y 0..10 (right angle at the origin) at depth z.
Triangle flatTriangle(double z) {
  return Triangle(OdGePoint3d(0, 0, z), OdGePoint3d(10, 0, z), OdGePoint3d(0, 10, z));
}

TEST(HiddenLineGeometry, SegmentAgainstTriangle) {
  struct Case {
    const char* name;
    OdGePoint3d s, e;
    Triangle t;
    bool inverted;
    Cover cover;
    double tIn, tOut;
  };
  const Case cases[] = {
      {"inside and behind", {1, 1, 0}, {3, 1, 0}, flatTriangle(1), false, Cover::kWhole, 0, 0},
      {"inside and in front", {1, 1, 2}, {3, 1, 2}, flatTriangle(1), false, Cover::kNone, 0, 0},
      {"equal depth", {1, 1, 1}, {3, 1, 1}, flatTriangle(1), false, Cover::kNone, 0, 0},
      {"crossing behind", {-5, 2, 0}, {5, 2, 0}, flatTriangle(1), false, Cover::kPart, 0.5, 1.0},
      {"outside", {20, 20, 0}, {30, 20, 0}, flatTriangle(1), false, Cover::kNone, 0, 0},
      {"touching one edge", {-5, 0, 0}, {0, 5, 0}, flatTriangle(1), false, Cover::kNone, 0, 0},
      {"inverted depth", {1, 1, 2}, {3, 1, 2}, flatTriangle(1), true, Cover::kWhole, 0, 0},
      // Through the plane of the face at x = 0: hidden only behind it.
      {"piercing",
       {-5, 2, 2},
       {5, 2, 0},
       Triangle({-10, 0, 1}, {10, 0, 1}, {0, 10, 1}),
       false,
       Cover::kPart,
       0.5,
       1.0},
  };
  for (const Case& c : cases) {
    const SegmentTest r = segmentVersusTriangle(c.s, c.e, c.t, kEps, kEps, c.inverted);
    EXPECT_EQ(int(r.cover), int(c.cover)) << c.name;
    if (c.cover == Cover::kPart) {
      EXPECT_NEAR(std::max(r.tIn, 0.0), c.tIn, 1e-9) << c.name;
      EXPECT_NEAR(std::min(r.tOut, 1.0), c.tOut, 1e-9) << c.name;
    }
  }
  // A segment along an edge of a face that lies on it reports the edge.
  const SegmentTest along =
      segmentVersusTriangle({0, 0, 0}, {10, 0, 0}, flatTriangle(1), kEps, kEps, false);
  EXPECT_TRUE(along.onEdge);
  EXPECT_TRUE(pointHiddenBy({1, 1, 0}, flatTriangle(1), kEps, kEps, false));
  EXPECT_FALSE(pointHiddenBy({1, 1, 2}, flatTriangle(1), kEps, kEps, false));
  EXPECT_FALSE(pointHiddenBy({9, 9, 0}, flatTriangle(1), kEps, kEps, false));
}

TEST(HiddenLineGeometry, IntervalsMergeWithinToleranceAndLeaveGapsVisible) {
  Intervals hidden;
  hidden.merge(0.2, 0.4, kEps);
  hidden.merge(0.4 + 0.5e-9, 0.5, kEps);  // closer than the tolerance: one interval
  hidden.merge(0.7, 0.8, kEps);
  ASSERT_EQ(hidden.spans().size(), 2u);
  EXPECT_DOUBLE_EQ(hidden.spans()[0].b, 0.5);
  std::vector<OdGePoint3d> pairs;
  appendUncovered({0, 0, 0}, {10, 0, 0}, hidden, kEps, pairs);
  ASSERT_EQ(pairs.size(), 6u);
  EXPECT_TRUE(pairs[1].isEqualTo({2, 0, 0}));
  EXPECT_TRUE(pairs[2].isEqualTo({5, 0, 0}) && pairs[3].isEqualTo({7, 0, 0}));
  EXPECT_TRUE(pairs[4].isEqualTo({8, 0, 0}) && pairs[5].isEqualTo({10, 0, 0}));
  const Intervals gaps = hidden.complementInUnit(kEps);
  ASSERT_EQ(gaps.spans().size(), 3u);
  hidden.merge(-0.1, 0.3, kEps);
  hidden.merge(0.45, 1.2, kEps);
  EXPECT_TRUE(hidden.coversUnit(kEps));
  pairs.clear();
  appendUncovered({0, 0, 0}, {10, 0, 0}, hidden, kEps, pairs);
  EXPECT_TRUE(pairs.empty());
}

class HiddenLineNodeTest : public KxGiModuleTest {
 protected:
  void SetUp() override {
    KxGiModuleTest::SetUp();
    node = OdGiHLRemover::cast(OdGiHLRemover::desc()->create().get());
    node->attachConveyorContext(&context);
    node->assignFixedDeviations(OdArray<double>{0.5, 0.5, 0.5, 0.5, 0.5});
    node->inputSide().attachSource(entry);
  }
  void TearDown() override {
    node.release();
    KxGiModuleTest::TearDown();
  }
  OdGiConveyorGeometry& in() { return entry.destinationSink(); }
  // A square face, x and y 0..10 at depth z, as a shell.
  void drawSquare(double z) {
    const OdGePoint3d corners[4] = {{0, 0, z}, {10, 0, z}, {10, 10, z}, {0, 10, z}};
    const OdInt32 faces[5] = {4, 0, 1, 2, 3};
    in().drawShell(4, corners, 5, faces);
  }
  void drawLine(OdGePoint3d a, OdGePoint3d b) {
    const OdGePoint3d pts[2] = {a, b};
    in().drawPolyline(2, pts);
  }
  KxDrawLog log;
  KxLoggingGeometrySink sink{log};
  KxTraitsConveyorContext context;
  OdGiHLRemoverPtr node;
  OdGiConveyorEntryPoint entry;
};

TEST_F(HiddenLineNodeTest, DisabledNodePassesThroughAndEnabledOneDrawsOnlyAtProcess) {
  node->outputSide().attachDestination(sink);
  EXPECT_EQ(&entry.destinationSink(), &sink) << "starts disabled";
  node->setEnabled(true);
  drawSquare(1.0);
  drawLine({-5, 5, 0}, {15, 5, 0});  // behind the square
  in().drawXline({0, 0, 0}, {1, 0, 0});
  EXPECT_TRUE(log.lines.empty()) << "nothing leaves before process";
  node->process();
  // The square's four edges whole, the line's two ends beyond the square; no construction line.
  std::vector<std::string> expected = {"drawPolyline 2 (-5,5,0) (0,5,0)",
                                       "drawPolyline 2 (10,5,0) (15,5,0)"};
  for (const std::string& line : expected)
    EXPECT_NE(std::find(log.lines.begin(), log.lines.end(), line), log.lines.end()) << line;
  for (const std::string& line : log.lines) {
    EXPECT_EQ(line.rfind("drawPolyline 2 ", 0), 0u) << line;
    EXPECT_EQ(line.find("(5,5,0)"), std::string::npos) << "the middle is hidden: " << line;
  }
  EXPECT_EQ(node->resultCount(), 0u) << "drawn records are cleared";
  EXPECT_GE(context.modifications, 1);
}

TEST_F(HiddenLineNodeTest, ResultsStayWithoutADestinationAndCollectHiddenSkipsFaceEdges) {
  node->setEnabled(true);
  node->setCollectHidden(true);
  drawSquare(1.0);
  drawLine({-5, 5, 0}, {15, 5, 0});
  drawLine({0, 0, 0.5}, {10, 0, 0.5});  // along the square's lower edge, behind it
  node->process();
  ASSERT_EQ(node->resultCount(), 3u) << "the square's outline and two lines";
  const OdGiHlrLine& crossing = node->resultAt(1);
  EXPECT_EQ(crossing.visible.size(), 4u);
  ASSERT_EQ(crossing.points.size(), 2u) << "the hidden part";
  EXPECT_TRUE(crossing.points[0].isEqualTo({0, 5, 0}));
  EXPECT_TRUE(crossing.points[1].isEqualTo({10, 5, 0}));
  const OdGiHlrLine& alongEdge = node->resultAt(2);
  EXPECT_TRUE(alongEdge.visible.isEmpty());
  EXPECT_TRUE(alongEdge.points.isEmpty()) << "a line along a hiding face's edge is not hidden";
  EXPECT_THROW(node->resultAt(3), OdError);
  node->clearResults();
  EXPECT_EQ(node->resultCount(), 0u);
}

TEST_F(HiddenLineNodeTest, FlatFacesHideNothingAndLinesInFrontStay) {
  node->outputSide().attachDestination(sink);
  node->setEnabled(true);
  const OdGePoint3d sliver[4] = {{0, 0, 5}, {10, 0, 5}, {10, 1e-11, 5}, {0, 1e-11, 5}};
  const OdInt32 faces[5] = {4, 0, 1, 2, 3};
  in().drawShell(4, sliver, 5, faces);
  drawSquare(0.0);
  drawLine({5, -5, 1}, {5, 15, 1});  // in front of the square
  node->process();
  EXPECT_NE(std::find(log.lines.begin(), log.lines.end(), "drawPolyline 2 (5,-5,1) (5,15,1)"),
            log.lines.end());
}

TEST_F(HiddenLineNodeTest, BeyondItsBudgetsTheNodeDrawsLinesWhole) {
  node->outputSide().attachDestination(sink);
  node->setEnabled(true);
  OdGiHLRemover::Limits limits;
  limits.tests = 0;
  node->setLimits(limits);
  drawSquare(1.0);
  drawLine({-5, 5, 0}, {15, 5, 0});
  node->process();
  EXPECT_TRUE(node->fellBack());
  EXPECT_NE(std::find(log.lines.begin(), log.lines.end(), "drawPolyline 2 (-5,5,0) (15,5,0)"),
            log.lines.end());

  log.lines.clear();
  limits = OdGiHLRemover::Limits();
  limits.triangles = 1;
  limits.linePoints = 100;
  node->setLimits(limits);
  node->setEnabled(true);
  drawSquare(1.0);  // two triangles: over the budget
  drawLine({-5, 5, 0}, {15, 5, 0});
  node->process();
  EXPECT_TRUE(node->fellBack());
  EXPECT_NE(std::find(log.lines.begin(), log.lines.end(), "drawPolyline 2 (-5,5,0) (15,5,0)"),
            log.lines.end());
}

}  // namespace

TEST_F(HiddenLineNodeTest, FacesAllAtDepthZeroKeepTheirOwnEdges) {
  // A plan view of faces on the plane z = 0: every depth is 0, and the edges lying on the faces
  // are not behind them.
  node->outputSide().attachDestination(sink);
  node->setEnabled(true);
  drawSquare(0.0);
  drawLine({-5, 5, -1e-3}, {15, 5, -1e-3});  // just below the square: its middle is hidden
  node->process();
  for (const char* edge : {"drawPolyline 2 (0,0,0) (10,0,0)", "drawPolyline 2 (10,10,0) (0,10,0)"})
    EXPECT_NE(std::find(log.lines.begin(), log.lines.end(), edge), log.lines.end()) << edge;
  for (const std::string& line : log.lines)
    EXPECT_EQ(line.find("(5,5,"), std::string::npos) << "the middle is hidden: " << line;
}

TEST_F(HiddenLineNodeTest, FillsHideAlikeInEveryViewAndStayOutlines) {
  // A 2D fill seen in plan arrives with draw flag 0x10 (which turns the hidden-line mode's fill
  // off) and a fill type; seen tilted, without them. Either way it hides what lies behind it,
  // and only its outline is drawn. An unfilled polygon is an outline: it hides nothing.
  struct Case {
    const char* name;
    bool polygon;
    OdUInt32 drawFlags;
    OdGiFillType fillType;
    bool hides;
  };
  const Case cases[] = {
      {"shell of a fill seen in plan", false, 0x10, kOdGiFillAlways, true},
      {"sides of a filled prism", false, 0x10, kOdGiFillNever, true},
      {"shell of a fill seen tilted", false, 0, kOdGiFillNever, true},
      {"filled polygon with 0x10", true, 0x10, kOdGiFillAlways, true},
      {"filled polygon", true, 0, kOdGiFillAlways, true},
      {"unfilled polygon", true, 0x10, kOdGiFillNever, false},
  };
  node->outputSide().attachDestination(sink);
  const OdGePoint3d corners[4] = {{0, 0, 1}, {10, 0, 1}, {10, 10, 1}, {0, 10, 1}};
  for (const Case& c : cases) {
    log.lines.clear();
    node->setEnabled(true);
    context.traits.data.drawFlags = c.drawFlags;
    context.traits.data.fillType = c.fillType;
    if (c.polygon) {
      in().drawPolygon(4, corners);
    } else {
      const OdInt32 faces[5] = {4, 0, 1, 2, 3};
      in().drawShell(4, corners, 5, faces);
    }
    context.traits.data.drawFlags = 0;
    context.traits.data.fillType = kOdGiFillNever;
    drawLine({-5, 5, 0}, {15, 5, 0});  // behind the square
    node->process();
    const bool whole = std::find(log.lines.begin(), log.lines.end(),
                                 "drawPolyline 2 (-5,5,0) (15,5,0)") != log.lines.end();
    EXPECT_EQ(!whole, c.hides) << c.name;
    EXPECT_NE(std::find(log.lines.begin(), log.lines.end(), "drawPolyline 2 (0,0,1) (10,0,1)"),
              log.lines.end())
        << c.name << ": the outline is drawn";
  }
}
