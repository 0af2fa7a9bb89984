// The clipping node on the clip space: stage building and routing, the classification and
// stage queries, each kind of primitive clipped or passed whole, and the section clip
// connector's choice of where section geometry goes.
#include <gtest/gtest.h>
#include <cmath>
#include <limits>
#include <string>
#include <vector>
#include "gi/OdGiExtendedClipBoundary.h"
#include "gi/raster/OdGiRasterImages.h"
#include "gi/simplifier/OdGiShellData.h"
#include "gi/clipping/OdGiOrthoClipperEx.h"
#include "gi/clipping/OdGiSectionGeometryClipConnector.h"
#include "platform/ge/OdGeBoundBlock3d.h"
#include "platform/kernel/OdError.h"
#include "platform/kernel/OdRxObjectImpl.h"
#include "tests/support/GiModuleTest.h"
#include "tests/support/LoggingGeometrySink.h"
#include "tests/support/TraitsConveyorContext.h"

namespace {

// The sink also keeps the edge visibility of every shell, to see which edges a cut made.
class ShellEdgeSink : public KxLoggingGeometrySink {
 public:
  using KxLoggingGeometrySink::KxLoggingGeometrySink;
  // Keeps one string per shell with one digit per edge, empty when the shell carries no
  // visibility. The index counts shells only, whereas log lines count other primitives too, so the
  // two indexes agree only if both are cleared together and nothing but shells is drawn.
  void drawShell(OdInt32 n, const OdGePoint3d* pts, OdInt32 fs, const OdInt32* faces,
                 const OdGiEdgeData* e, const OdGiFaceData* f, const OdGiVertexData* v) override {
    KxLoggingGeometrySink::drawShell(n, pts, fs, faces, e, f, v);
    std::string vis;
    OdInt32 edges = 0, loops = 0;
    odGiFaceListCounts(fs, faces, edges, loops);
    for (OdInt32 i = 0; e && e->visibility() && i < edges; ++i)
      vis += std::to_string(int(e->visibility()[i]));
    visibility.push_back(vis);
  }
  std::vector<std::string> visibility;
};

// Wires the entry point through the node to the sink, so a test draws into in() and reads in log
// what came through the clipping. SetUp attaches no conveyor context here; a test that needs one
// attaches its own.
class ClippingNodeExTest : public KxGiModuleTest {
 protected:
  void SetUp() override {
    KxGiModuleTest::SetUp();
    node = OdGiOrthoClipperEx::createInstance();
    node->inputSide().attachSource(entry);
    node->outputSide().attachDestination(sink);
    node->assignFixedDeviations(OdArray<double>({0.01, 0.01, 0.01, 0.01, 0.01}));
  }
  void TearDown() override {
    // The node goes first, before the base class takes down what it set up ahead of the node.
    node.release();
    KxGiModuleTest::TearDown();
  }
  // Asks the entry again on each call because its destination changes as stages are pushed or
  // popped and as the node is disabled. A reference kept across such a change could bypass the
  // clipping.
  OdGiConveyorGeometry& in() { return entry.destinationSink(); }
  void square(double x0, double y0, double x1, double y1, bool inverted = false) {
    const OdGePoint2dArray pts({{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}});
    node->assignClipPolygon(inverted, pts, false, 0, false, 0);
  }

  KxDrawLog log;
  // Built from log, so log has to stay declared before it.
  ShellEdgeSink sink{log};
  OdGiConveyorEntryPoint entry;
  OdGiOrthoClipperExPtr node;
};

TEST_F(ClippingNodeExTest, RoutingFollowsTheStages) {
  EXPECT_EQ(&entry.destinationSink(), &sink) << "no stage: pass-through";
  in().drawCircle({50, 50, 0}, 1, OdGeVector3d::kZAxis, nullptr);
  EXPECT_EQ(node->clipStatus(), 0);
  square(0, 0, 10, 10);
  EXPECT_NE(&entry.destinationSink(), &sink);
  EXPECT_TRUE(node->isSingleStage());

  // A stage that misses the region so far empties it: everything is discarded.
  const OdGePoint2d far[4] = {{20, 20}, {30, 20}, {30, 30}, {20, 30}};
  const OdInt32 four = 4;
  // The first stage leaves 0 to 10 and this one 20 to 30 on both axes, so they have nothing in
  // common. Popping this one brings the first region back.
  node->pushClipContours(1, &four, 4, far, false, OdGiOrthoClipperEx::kNested, nullptr, 0, nullptr);
  EXPECT_TRUE(node->clipsEverything());
  EXPECT_FALSE(node->isSingleStage());
  EXPECT_EQ(&entry.destinationSink(), &OdGiEmptyGeometry::kind());
  EXPECT_EQ(node->classifyPoint({5, 5, 0}), -1);
  EXPECT_TRUE(node->popClipStage());
  EXPECT_FALSE(node->clipsEverything());
  EXPECT_EQ(node->classifyPoint({5, 5, 0}), 1);
  EXPECT_NE(&entry.destinationSink(), &OdGiEmptyGeometry::kind());

  // Disabling leaves the stage in place: after enable() there is still one to pop, and the pop
  // after that finds none.
  node->disable();
  EXPECT_EQ(&entry.destinationSink(), &sink) << "a disabled node is bypassed";
  node->enable();
  EXPECT_TRUE(node->popClipStage());
  EXPECT_FALSE(node->popClipStage());
  EXPECT_EQ(&entry.destinationSink(), &sink);
}

TEST_F(ClippingNodeExTest, ContoursBecomeOuterLoopsHolesAndIslands) {
  auto ring = [](double r) { return std::vector<OdGePoint2d>{{-r, -r}, {r, -r}, {r, r}, {-r, r}}; };
  struct Case {
    const char* what;
    std::vector<std::vector<OdGePoint2d>> contours;
    int kind;
    // A negative size marks a hole. With nested contours the sign alternates with depth, so three
    // rings give 4, -4, 4.
    std::vector<OdInt32> sizes;  // as the stage keeps them
  };
  const Case cases[] = {
      {"two nested: a hole", {ring(10), ring(5)}, OdGiOrthoClipperEx::kNested, {4, -4}},
      {"three nested: a hole and an island",
       {ring(10), ring(5), ring(2)},
       OdGiOrthoClipperEx::kNested,
       {4, -4, 4}},
      {"signed sizes", {ring(10), ring(5)}, OdGiOrthoClipperEx::kSigned, {4, -4}},
      {"two points span a rectangle", {{{10, 10}, {0, 0}}}, OdGiOrthoClipperEx::kNested, {4}},
      {"fewer than three points are skipped",
       {ring(10), {{1, 1}}},
       OdGiOrthoClipperEx::kSigned,
       {4}},
  };
  for (const Case& c : cases) {
    std::vector<OdInt32> sizes;
    std::vector<OdGePoint2d> points;
    for (std::size_t i = 0; i < c.contours.size(); ++i) {
      const OdInt32 n = OdInt32(c.contours[i].size());
      // For signed contours the caller states the holes: every second contour is passed with a
      // negative size. The single point in the last case goes in as -1 and is dropped.
      sizes.push_back(c.kind == OdGiOrthoClipperEx::kSigned && i % 2 ? -n : n);
      points.insert(points.end(), c.contours[i].begin(), c.contours[i].end());
    }
    // Pushed stages stack up, so without clearing, stage 0 would still be the one from the case
    // before.
    node->clearClipStages();
    node->pushClipContours(OdUInt32(sizes.size()), sizes.data(), OdUInt32(points.size()),
                           points.data(), false, c.kind, nullptr, 0, nullptr);
    OdIntArray kept;
    OdGePoint2dArray keptPoints;
    OdGePoint3d origin;
    node->stageContours2d(0, kept, keptPoints, origin);
    EXPECT_EQ(std::vector<OdInt32>(kept.begin(), kept.end()), c.sizes) << c.what;
  }
  // The rectangle clips the same whichever corners were given.
  EXPECT_EQ(node->classifyPoint({5, 5, 0}), 1);
  node->clearClipStages();
  const OdGePoint2d corners[2] = {{0, 0}, {10, 10}};
  const OdInt32 two = 2;
  node->pushClipContours(1, &two, 2, corners, false, 1, nullptr, 0, nullptr);
  EXPECT_EQ(node->classifyPoint({5, 5, 0}), 1);
  EXPECT_EQ(node->classifyPoint({11, 5, 0}), -1);

  // A hole in the middle: its centre is outside, the ring between inside.
  node->clearClipStages();
  const OdGePoint2d nested[8] = {{-10, -10}, {10, -10}, {10, 10}, {-10, 10},
                                 {-5, -5},   {5, -5},   {5, 5},   {-5, 5}};
  const OdInt32 fours[2] = {4, 4};
  node->pushClipContours(2, fours, 8, nested, false, OdGiOrthoClipperEx::kNested, nullptr, 0,
                         nullptr);
  // The centre lies in the inner square, which is the hole; (7,0) lies between the squares that
  // reach 5 and 10.
  EXPECT_EQ(node->classifyPoint({0, 0, 0}), -1);
  EXPECT_EQ(node->classifyPoint({7, 0, 0}), 1);
  EXPECT_EQ(node->firstStageKind(), 2);
  EXPECT_TRUE(node->hasSeveralContours());
}

TEST_F(ClippingNodeExTest, MergedContoursAndInvertedStages) {
  // Two overlapping squares merge into one outline.
  const OdGePoint2d two[8] = {{0, 0}, {6, 0}, {6, 6}, {0, 6}, {4, 4}, {10, 4}, {10, 10}, {4, 10}};
  const OdInt32 fours[2] = {4, 4};
  // (5,5) lies in both squares, 0 to 6 and 4 to 10. Merging makes it part of one outline instead
  // of a hole, and the stage must report a single contour.
  node->pushClipContours(2, fours, 8, two, false, OdGiOrthoClipperEx::kMergeNested, nullptr, 0,
                         nullptr);
  EXPECT_EQ(node->classifyPoint({5, 5, 0}), 1) << "where they overlap";
  EXPECT_EQ(node->classifyPoint({8, 8, 0}), 1);
  OdUInt32 planes = 0, contours = 0;
  // Starts as true so that the false expected below must have been written by stageInfo.
  bool inverted = true;
  node->stageInfo(0, planes, contours, inverted);
  EXPECT_EQ(contours, 1u);
  EXPECT_FALSE(inverted);

  // Merged into nothing: an ordinary stage clips everything, an inverted one nothing.
  const OdGePoint2d flat[3] = {{0, 0}, {1, 0}, {2, 0}};
  const OdInt32 three = 3;
  node->clearClipStages();
  node->pushClipContours(1, &three, 3, flat, false, OdGiOrthoClipperEx::kMergeNested, nullptr, 0,
                         nullptr);
  EXPECT_TRUE(node->clipsEverything());
  node->clearClipStages();
  node->pushClipContours(1, &three, 3, flat, true, OdGiOrthoClipperEx::kMergeNested, nullptr, 0,
                         nullptr);
  EXPECT_FALSE(node->clipsEverything());
  EXPECT_EQ(node->classifyPoint({0, 5, 0}), 1);

  square(0, 0, 10, 10, true);
  EXPECT_TRUE(node->isInverted());
  EXPECT_EQ(node->firstStageKind(), 1);
  EXPECT_EQ(node->classifyPoint({5, 5, 0}), -1);
  EXPECT_EQ(node->classifyPoint({15, 5, 0}), 1);
}

TEST_F(ClippingNodeExTest, SettingsQueriesAndTheirErrors) {
  node->setMemoryLimit(0, 1000);
  EXPECT_EQ(node->memoryLimit(0), 11200u) << "at least 100 items of 112 bytes";
  EXPECT_THROW(node->setMemoryLimit(1, 1000), OdError);
  EXPECT_THROW(node->memoryLimit(2), OdError);

  const OdGePoint2dArray pts({{0, 0}, {10, 0}, {10, 10}, {0, 10}});
  node->assignClipPolygon(false, pts, true, -1.0, true, 2.0);
  bool lower = false, upper = false;
  double lowerZ = 0, upperZ = 0;
  OdGePoint2dArray back;
  node->currentClipBoundary(back, lower, lowerZ, upper, upperZ);
  EXPECT_EQ(back.size(), 4u);
  EXPECT_TRUE(lower && upper);
  EXPECT_EQ(lowerZ, -1.0);
  EXPECT_EQ(upperZ, 2.0);
  EXPECT_EQ(node->classifyPoint({5, 5, 3}), -1) << "above the upper plane";
  // The result is 1 for wholly inside, 0 for crossing and -1 for outside: the second box starts at
  // x = -1 and so straddles the edge at x = 0.
  EXPECT_EQ(node->classifyExtents(OdGeExtents3d({1, 1, 0}, {2, 2, 1})), 1);
  EXPECT_EQ(node->classifyExtents(OdGeExtents3d({-1, 1, 0}, {2, 2, 1})), 0);
  EXPECT_EQ(node->classifySphere({50, 50, 0}, 1), -1);
  OdGiClipPlaneDescArray planes;
  node->stagePlanes(0, planes);
  ASSERT_EQ(planes.size(), 2u);
  EXPECT_EQ(planes[0].kind, OdGiClipPlaneDesc::kLower);

  // An index equal to the count finds no stage.
  OdUInt32 planeCount = 9, contours = 9;
  bool inverted = true;
  // The nines and the true set beforehand show that the outputs are reset instead of left as they
  // were. The same goes for the origin below, which starts at (1,1,1).
  node->stageInfo(node->stageCount(), planeCount, contours, inverted);
  EXPECT_EQ(planeCount + contours, 0u);
  EXPECT_FALSE(inverted);
  OdIntArray sizes;
  OdGePoint3dArray points;
  OdGePoint3d origin(1, 1, 1);
  node->stageContours3d(1, sizes, points, origin);
  EXPECT_TRUE(sizes.isEmpty() && points.isEmpty());
  EXPECT_EQ(origin, OdGePoint3d());

  // A clip boundary record with a damaged loop count clips nothing rather than read past.
  OdGiClipBoundary record;
  record.m_Points = OdGePoint2dArray({{0, 0}, {10, 10}});
  const OdGiExtendedClipBoundary damaged(OdIntArray({4, 9}), OdGePoint2dArray({{0, 0}}));
  // The sizes 4 and 9 call for 13 points and the array has one. The throw leaves the node usable:
  // the plain record assigned next works, its two points spanning the square from 0 to 10.
  EXPECT_THROW(node->assignClipBoundaryRecord(record, &damaged), OdError);
  node->assignClipBoundaryRecord(record);
  EXPECT_EQ(node->classifyPoint({5, 5, 0}), 1);
  EXPECT_EQ(node->classifyPoint({15, 5, 0}), -1);
}

TEST_F(ClippingNodeExTest, PolylinesLinesAndRaysAreCutExactly) {
  square(0, 0, 10, 10);
  const OdGePoint3d zigzag[4] = {{-5, 2, 0}, {5, 2, 0}, {15, 2, 0}, {5, 8, 0}};
  in().drawPolyline(4, zigzag, nullptr, nullptr, 10);
  // Segment 0 enters at x = 0 and segment 1 leaves at x = 10, which makes the first piece. Segment
  // 2 runs from (15,2) to (5,8) and is back inside halfway, at (10,5). A piece's marker is the
  // base plus the index of the segment it starts in: 10 + 0 and 10 + 2.
  EXPECT_EQ(log.lines, (std::vector<std::string>{
                           "drawPolyline 3 (0,2,0) (5,2,0) (10,2,0) marker=10",
                           "drawPolyline 2 (10,5,0) (5,8,0) marker=12",
                       }));
  EXPECT_EQ(node->clipStatus(), OdGiOrthoClipperEx::kStatusCut);
  node->clearClipStatus();
  log.lines.clear();

  // A closed outline cut open stays one piece over its closing vertex.
  const OdGePoint3d closed[5] = {{5, 2, 0}, {15, 2, 0}, {15, 8, 0}, {5, 8, 0}, {5, 2, 0}};
  // The outline leaves at (10,2) and comes back at (10,8) on segment 2, hence the marker. The last
  // stretch up to (5,2) and the first one from there are joined, so one piece results rather than
  // two that meet at the start vertex.
  in().drawPolyline(5, closed, nullptr, nullptr, 0);
  EXPECT_EQ(log.lines,
            std::vector<std::string>{"drawPolyline 4 (10,8,0) (5,8,0) (5,2,0) (10,2,0) marker=2"});
  log.lines.clear();

  in().drawXline({-20, 5, 0}, {1, 0, 0});
  in().drawRay({-20, 5, 0}, {1, 0, 0});
  in().drawRay2pt({5, 5, 0}, {6, 5, 0});
  in().drawXline({-20, 50, 0}, {1, 0, 0});
  in().drawXline({5, 5, 0}, {-1, 0, 0});  // from inside, against the axis
  // Five calls give four lines: the one at y = 50 misses the square. The ray from (5,5) keeps its
  // start point, and the last line comes out from 10 to 0 because pieces follow the drawing
  // direction.
  EXPECT_EQ(log.lines, (std::vector<std::string>{
                           "drawPolyline 2 (0,5,0) (10,5,0)",
                           "drawPolyline 2 (0,5,0) (10,5,0)",
                           "drawPolyline 2 (5,5,0) (10,5,0)",
                           "drawPolyline 2 (10,5,0) (0,5,0)",
                       }));
  log.lines.clear();
  node->clearClipStatus();
  const OdGePoint3d inside[2] = {{1, 1, 0}, {2, 2, 0}};
  in().drawPolyline(2, inside, nullptr, nullptr, -1);
  EXPECT_EQ(log.lines, std::vector<std::string>{"drawPolyline 2 (1,1,0) (2,2,0)"});
  EXPECT_EQ(node->clipStatus(), 0);
}

TEST_F(ClippingNodeExTest, CurvesStayExactUnlessCut) {
  square(0, 0, 10, 10);
  for (bool analytic : {false, true}) {
    node->setAnalyticCurves(analytic);
    log.lines.clear();
    in().drawCircle({5, 5, 0}, 1, OdGeVector3d::kZAxis, nullptr);
    EXPECT_EQ(log.lines, std::vector<std::string>{"drawCircle (5,5,0) r=1 n=(0,0,1)"});
    log.lines.clear();
    // The centre sits on the edge x = 10, so exactly the left half stays. In analytic mode that is
    // one arc from (10,7), counter-clockwise over pi to (10,3); otherwise it comes as polylines.
    in().drawCircle({10, 5, 0}, 2, OdGeVector3d::kZAxis, nullptr);
    if (analytic) {
      ASSERT_EQ(log.lines.size(), 1u);
      EXPECT_EQ(log.lines[0],
                "drawCircularArc (10,5,0) r=2 n=(0,0,1) start=(0,1,0) sweep=3.14159 type=0");
    } else {
      ASSERT_FALSE(log.lines.empty());
      for (const std::string& line : log.lines) EXPECT_EQ(line.rfind("drawPolyline", 0), 0u);
    }
    EXPECT_EQ(node->clipStatus(), OdGiOrthoClipperEx::kStatusCut);
    node->clearClipStatus();
    log.lines.clear();
    // Over the top from the left to the right, cut at x = 10: the left quarter stays.
    in().drawCircularArc3pt({8, 5, 0}, {10, 7, 0}, {12, 5, 0}, kOdGiArcSimple, nullptr);
    ASSERT_FALSE(log.lines.empty());
    // Half of the half circle is left, from (8,5) to (10,7), so the sweep is pi / 2 = 1.5708.
    if (analytic) {
      ASSERT_EQ(log.lines.size(), 1u);
      EXPECT_EQ(log.lines[0].rfind("drawCircularArc (10,5,0) r=2", 0), 0u) << log.lines[0];
      EXPECT_NE(log.lines[0].find("sweep=1.5708"), std::string::npos) << log.lines[0];
    }
    node->clearClipStatus();
  }
  log.lines.clear();
  in().drawCircle({50, 5, 0}, 2, OdGeVector3d::kZAxis, nullptr);
  EXPECT_TRUE(log.lines.empty());
  // The circle spans x from 48 to 52, so it is dropped without a cut. The status was cleared at
  // the end of the loop; otherwise the cut flag could still be set here.
  EXPECT_EQ(node->clipStatus(), OdGiOrthoClipperEx::kStatusDropped);
}

TEST_F(ClippingNodeExTest, FacesAreCutWithInvisibleEdgesAlongTheCut) {
  square(0, 0, 10, 10);
  // Repeated last point and two distinct points.
  const OdGePoint3d tri[4] = {{1, 1, 0}, {3, 1, 0}, {1, 3, 0}, {1, 1, 0}};
  in().drawPolygon(4, tri, nullptr, nullptr);
  const OdGePoint3d pair[3] = {{1, 1, 0}, {3, 1, 0}, {1, 1, 0}};
  in().drawPolygon(3, pair, nullptr, nullptr);
  EXPECT_EQ(log.lines, (std::vector<std::string>{
                           "drawPolygon 3 (1,1,0) (3,1,0) (1,3,0)",
                           "drawPolyline 2 (1,1,0) (3,1,0)",
                       }));
  log.lines.clear();

  // A polyline with thickness is cut as the band it sweeps.
  const OdGePoint3d thick[2] = {{5, 5, 0}, {15, 5, 0}};
  const OdGeVector3d up(0, 0, 2);
  // The segment swept by (0,0,2) is a rectangle from x = 5 to 15, cut at x = 10 to a smaller one
  // of four vertices.
  in().drawPolyline(2, thick, nullptr, &up, -1);
  ASSERT_EQ(log.lines.size(), 1u);
  EXPECT_EQ(log.lines[0].rfind("drawShell 4", 0), 0u) << log.lines[0];
  EXPECT_EQ(log.lines[0].find("(15,"), std::string::npos) << log.lines[0];
  log.lines.clear();
  // The band above was a shell too and left an entry; without this, visibility[0] would not belong
  // to the first batch.
  sink.visibility.clear();

  // A shell of a strip of quads crossing x = 10, clipped in batches of at least 100 vertex
  // references: the faces of a batch wholly inside go out as they came, the cut edges are
  // invisible.
  node->setMemoryLimit(0, 0);
  // 40 quads of 4 references make 160. A batch that closes at 100 holds 25 quads, all with their
  // right side at x = 5. The step to x = 15 comes in quad 29, between point pairs 29 and 30, so
  // only the second batch crosses the edge at 10.
  std::vector<OdGePoint3d> pts;
  std::vector<OdInt32> faces;
  const int quads = 40;
  for (int i = 0; i <= quads; ++i) {
    pts.push_back({1, 1 + 8.0 * i / quads, 0});
    pts.push_back({i < 30 ? 5.0 : 15.0, 1 + 8.0 * i / quads, 0});
  }
  // Quad i joins point pairs i and i + 1 around its outline; quad 0 becomes 4, 0, 1, 3, 2, which
  // is the list looked for below.
  for (int i = 0; i < quads; ++i)
    faces.insert(faces.end(), {4, 2 * i, 2 * i + 1, 2 * i + 3, 2 * i + 2});
  in().drawShell(OdInt32(pts.size()), pts.data(), OdInt32(faces.size()), faces.data(), nullptr,
                 nullptr, nullptr);
  ASSERT_EQ(log.lines.size(), 2u) << "two batches";
  EXPECT_NE(log.lines[0].find("faces=4,0,1,3,2,"), std::string::npos) << "the first as it came";
  EXPECT_EQ(sink.visibility[0], "") << "no edge data in, none out";
  // The input has no edge data, so these flags come from the cut itself: 0 along x = 10, 1 for
  // edges that were there before.
  EXPECT_NE(sink.visibility[1].find('0'), std::string::npos) << "edges along the cut hidden";
  EXPECT_NE(sink.visibility[1].find('1'), std::string::npos) << "the others stay";
  EXPECT_EQ(log.lines[1].find("(15,"), std::string::npos) << "the cut shell keeps only what is in";
}

TEST_F(ClippingNodeExTest, PointsDotsAndBoundaryInfo) {
  square(0, 0, 10, 10);
  const OdGePoint3d pts[3] = {{1, 1, 0}, {20, 1, 0}, {2, 2, 0}};
  const OdInt32 markers[3] = {7, 8, 9};
  in().drawPolypoint(3, pts, nullptr, nullptr, nullptr, nullptr, markers, 0);
  // The dots run from x = -5 to 15 in steps of 1. Those from 0 to 10, both ends included, make 11.
  in().drawRowOfDots(21, {-5, 5, 0}, {1, 0, 0});
  ASSERT_EQ(log.lines.size(), 2u);
  EXPECT_EQ(log.lines[0].rfind("drawPolypoint", 0), 0u);
  EXPECT_NE(log.lines[0].find("(2,2,0)"), std::string::npos);
  EXPECT_EQ(log.lines[0].find("(20,1,0)"), std::string::npos);
  EXPECT_NE(log.lines[1].find("11"), std::string::npos)
      << "the dots from x = 0 to 10: " << log.lines[1];

  struct Case {
    OdGePoint3d min, max;
    OdUInt32 added;
  } cases[] = {
      {{1, 1, 0}, {2, 2, 0}, 0}, {{5, 5, 0}, {15, 6, 0}, 8}, {{20, 20, 0}, {30, 30, 0}, 0x18}};
  for (const Case& c : cases) {
    OdGeBoundBlock3d box(c.min, c.max);
    // A bit set beforehand shows that flags are added to and not overwritten. A box inside adds
    // nothing, one that crosses adds 8 and one outside adds 0x18.
    OdUInt32 flags = 0x100;
    in().passBoundaryInfo(box, flags);
    EXPECT_EQ(flags, 0x100 | c.added);
  }
}

TEST_F(ClippingNodeExTest, ImagesHalfOutsideKeepTheirPixelsBehindAClipBoundary) {
  square(0, 0, 5, 20);
  OdGiRasterImagePtr image = odGiMakeRasterImage(10, 10, 0, 0, 0);
  // At one unit per pixel the image reaches x = 10, past the edge at 5. It is passed on whole,
  // with a clip boundary of four points in place of cut pixels. The second image ends at (2,2),
  // wholly inside, and gets no boundary.
  in().drawRasterImage({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, image.get(), nullptr, 0, false, 50, 50, 0);
  in().drawRasterImage({1, 1, 0}, {0.1, 0, 0}, {0, 0.1, 0}, image.get(), nullptr, 0, false, 50, 50,
                       0);
  EXPECT_EQ(log.lines,
            (std::vector<std::string>{
                "drawRasterImage (0,0,0) u=(1,0,0) v=(0,1,0) boundary=4 image=10x10@0",
                "drawRasterImage (1,1,0) u=(0.1,0,0) v=(0,0.1,0) boundary=0 image=10x10@0",
            }));
}

// Coordinates from a damaged drawing: not finite or near the end of the double range. Nothing
// may crash or hang; what comes out is not judged.
TEST_F(ClippingNodeExTest, HostileCoordinatesAreSurvived) {
  square(0, 0, 10, 10);
  node->setAnalyticCurves(true);
  KxTraitsConveyorContext context;
  context.traits.data.fillType = kOdGiFillAlways;
  node->attachConveyorContext(&context);
  const double nan = std::nan("");
  for (const double bad : {nan, 1e308, -1e308, std::numeric_limits<double>::infinity()}) {
    // The bad value takes its turn as x, y and z beside one good point, so each axis is hit and
    // some edges run between finite and bad coordinates.
    const OdGePoint3d pts[4] = {{bad, 1, 0}, {5, bad, 0}, {15, 5, bad}, {-5, 5, 0}};
    in().drawPolyline(4, pts, nullptr, nullptr, -1);
    in().drawPolygon(4, pts, nullptr, nullptr);
    const OdInt32 faces[5] = {4, 0, 1, 2, 3};
    in().drawShell(4, pts, 5, faces, nullptr, nullptr, nullptr);
    in().drawCircle(pts[0], 5, OdGeVector3d::kZAxis, nullptr);
    in().drawCircle({5, 5, 0}, bad, OdGeVector3d::kZAxis, nullptr);
    in().drawXline(pts[0], {1, bad, 0});
    in().drawRowOfDots(3, pts[0], {bad, 1, 0});
  }
  // Face lists that run past their end or name missing vertices are cut short.
  const OdGePoint3d quad[4] = {{-5, 1, 0}, {5, 1, 0}, {5, 2, 0}, {-5, 2, 0}};
  // After one good face comes a count of 9 with no indices behind it.
  const OdInt32 broken[6] = {4, 0, 1, 2, 3, 9};
  in().drawShell(4, quad, 6, broken, nullptr, nullptr, nullptr);
  const OdInt32 missing[5] = {4, 0, 1, 7, 3};
  in().drawShell(4, quad, 5, missing, nullptr, nullptr, nullptr);
  // The context is a local and the node lives until TearDown, so it is detached before the context
  // goes out of scope.
  node->attachConveyorContext(nullptr);
}

// A section output that logs what reaches it.
class LoggingSectionOutput : public OdGiSectionGeometryOutput {
 public:
  explicit LoggingSectionOutput(KxDrawLog& log) : m_sink(log) {}
  OdGiConveyorGeometry& geometry() override { return m_sink; }

 private:
  KxLoggingGeometrySink m_sink;
};

TEST_F(ClippingNodeExTest, SectionConnectorChoosesWhereSectionsGo) {
  OdGiSectionGeometryClipConnectorPtr connector =
      OdGiSectionGeometryClipConnector::createInstance();
  OdGiConveyorEntryPoint source;
  connector->inputSide().attachSource(source);
  const OdGePoint3d seg[2] = {{0, 0, 0}, {1, 0, 0}};
  // Nothing is attached to the output yet, so this line is lost, and the count of 1 below comes
  // from the second call alone.
  source.geometry().drawPolyline(2, seg, nullptr, nullptr, -1);  // to the empty geometry
  connector->outputSide().attachDestination(sink);
  source.geometry().drawPolyline(2, seg, nullptr, nullptr, -1);
  EXPECT_EQ(log.lines.size(), 1u);

  KxDrawLog sectionLog;
  OdSmartPtr<LoggingSectionOutput> output =
      OdRxObjectImpl<LoggingSectionOutput>::createObject(sectionLog);
  connector->setSectionGeometryOutput(output.get());
  EXPECT_EQ(output->connector() != nullptr, true);
  EXPECT_TRUE(connector->closedSectionsWanted() && connector->openSectionsWanted());
  source.geometry().drawPolyline(2, seg, nullptr, nullptr, -1);
  EXPECT_EQ(log.lines.size(), 2u) << "no context yet: still to the destination";
  KxTraitsConveyorContext context;
  connector->attachConveyorContext(&context);
  // The section output takes over only once a context is attached as well.
  source.geometry().drawPolyline(2, seg, nullptr, nullptr, -1);
  EXPECT_EQ(sectionLog.lines.size(), 1u) << "to the section output";
  connector->setForwardToOutput(true);
  source.geometry().drawPolyline(2, seg, nullptr, nullptr, -1);
  EXPECT_EQ(log.lines.size(), 3u);
  connector->setDiscardSections(true);
  source.geometry().drawPolyline(2, seg, nullptr, nullptr, -1);
  // The sum is 3 + 1: the forwarded line went to the destination alone, and the discarded one to
  // neither log.
  EXPECT_EQ(log.lines.size() + sectionLog.lines.size(), 4u) << "discarding wins";
  connector->setDiscardSections(false);

  // A new destination takes effect at once; extents and boundary info reach nothing.
  KxDrawLog other;
  KxLoggingGeometrySink otherSink(other);
  connector->outputSide().attachDestination(otherSink);
  // Forwarding is still on, so the line goes to the new destination and not to the section output.
  source.geometry().drawPolyline(2, seg, nullptr, nullptr, -1);
  const OdGePoint3d ext[2] = {{0, 0, 0}, {1, 1, 1}};
  source.geometry().passExtents(ext, true);
  EXPECT_EQ(other.lines.size(), 1u);
}

TEST_F(ClippingNodeExTest, SectioningPlanesEmitTheCutOutline) {
  KxDrawLog sectionLog;
  KxLoggingGeometrySink sections(sectionLog);
  // The section side has its own sink and log, which keeps the cut outline apart from the clipped
  // box in log.
  node->sectionOutput().attachDestination(sections);
  OdGiClipPlaneDesc plane;
  plane.point = {0, 0, 0.5};
  plane.normal = {0, 0, -1};
  node->pushClipPlanes(1, &plane, nullptr, 1);
  EXPECT_TRUE(node->stageHasSections(0));
  EXPECT_EQ(node->firstStageKind(), 4);
  // A closed box of six faces, cut through the middle.
  const OdGePoint3d box[8] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0},
                              {0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}};
  // Each face is a count of 4 and its indices. Every edge of the box is used by two faces in
  // opposite directions, so the four side faces each give one segment at z = 0.5 and these close
  // into a square.
  const OdInt32 faces[] = {4, 0, 3, 2, 1, 4, 4, 5, 6, 7, 4, 0, 1, 5, 4,
                           4, 1, 2, 6, 5, 4, 2, 3, 7, 6, 4, 3, 0, 4, 7};
  in().drawShell(8, box, OdInt32(std::size(faces)), faces, nullptr, nullptr, nullptr);
  EXPECT_FALSE(log.lines.empty());
  // Called after the shell because the outline is complete only once all side faces have been cut.
  // The square then comes out as a shell of four points.
  node->emitSections(true, true, true);
  ASSERT_FALSE(sectionLog.lines.empty());
  EXPECT_EQ(sectionLog.lines[0].rfind("drawShell 4", 0), 0u) << sectionLog.lines[0];
}

}  // namespace
