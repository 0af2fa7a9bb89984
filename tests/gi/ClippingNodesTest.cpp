// The clipping nodes: the prism's cuts of lines and faces, the spatial filter's sorting by box,
// the ortho clipper keeping uncut curves exact, and the model-to-view processor clipping what
// is drawn while a boundary is pushed.
#include <gtest/gtest.h>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <vector>
#include "gi/OdGiExtendedClipBoundary.h"
#include "gi/OdGiModelToViewProc.h"
#include "gi/metafile/OdGiStoredPolyline.h"
#include "gi/clipping/OdGiClipPrism.h"
#include "gi/clipping/OdGiOrthoClipper.h"
#include "gi/clipping/OdGiSpatialFilter.h"
#include "platform/kernel/OdError.h"
#include "tests/support/GiModuleTest.h"
#include "tests/support/LoggingGeometrySink.h"
#include "tests/support/TraitsConveyorContext.h"

namespace {

using ClippingNodesTest = KxGiModuleTest;

// An L: the unit square [0,10]^2 with its upper right quarter [5,10]^2 cut away.
const std::vector<OdGePoint2d> kL = {{0, 0}, {10, 0}, {10, 5}, {5, 5}, {5, 10}, {0, 10}};

// Throws OdError for a boundary that setBoundary refuses, so callers must pass at least a usable
// outline of finite points.
OdGiClipPrism prismOf(const std::vector<OdGePoint2d>& boundary) {
  OdGiClipPrism prism;
  prism.setBoundary(boundary.data(), unsigned(boundary.size()));
  return prism;
}

// Puts each run in its own brackets, so that a line cut into two pieces reads differently from one
// piece with the same points. No runs give an empty string, which is the expected text for a
// polyline wholly outside.
std::string runsText(const std::vector<OdGiClipPrism::Run>& runs) {
  std::string text;
  for (const OdGiClipPrism::Run& run : runs) {
    text += "[";
    for (const OdGePoint3d& p : run) text += KxDrawLog::point(p);
    text += "]";
  }
  return text;
}

TEST(ClipPrism, PolylinesAreCutIntoTheRunsInside) {
  struct Case {
    const char* what;
    std::vector<OdGePoint3d> polyline;
    std::string runs;
  };
  // In the second case the diagonal from (2,2) to (8,8) leaves at the inner corner (5,5). The next
  // leg runs down x = 8 and comes back in where it meets the notch's lower edge, at (8,5).
  const Case cases[] = {
      {"a line across the L leaves through the notch",
       {{-5, 7, 0}, {15, 7, 0}},
       "[(0,7,0)(5,7,0)]"},
      {"in, out through the notch and back in: two runs",
       {{2, 2, 0}, {8, 8, 0}, {8, 2, 0}},
       "[(2,2,0)(5,5,0)][(8,5,0)(8,2,0)]"},
      {"along an edge of the boundary is kept", {{0, 2, 0}, {0, 8, 0}}, "[(0,2,0)(0,8,0)]"},
      {"wholly inside keeps every vertex",
       {{1, 1, 0}, {2, 1, 0}, {2, 2, 0}},
       "[(1,1,0)(2,1,0)(2,2,0)]"},
      {"wholly outside in the notch", {{6, 6, 0}, {9, 9, 0}}, ""},
  };
  const OdGiClipPrism prism = prismOf(kL);
  // One vector serves all the cases, so clipPolyline has to replace what the last call left there.
  // The final case proves it: it expects no runs straight after a case that gave one.
  std::vector<OdGiClipPrism::Run> runs;
  for (const Case& c : cases) {
    prism.clipPolyline(c.polyline.data(), int(c.polyline.size()), runs);
    EXPECT_EQ(runsText(runs), c.runs) << c.what;
  }
}

TEST(ClipPrism, ZBoundsCutLinesAndFaces) {
  OdGiClipPrism prism;
  prism.setZBounds(true, 0.0, true, 2.0);
  // Z bounds do not count as a boundary, so x and y stay unlimited here and only z can cut.
  EXPECT_FALSE(prism.hasBoundary());
  std::vector<OdGiClipPrism::Run> runs;
  const OdGePoint3d rising[2] = {{0, 0, -2}, {0, 0, 4}};
  prism.clipPolyline(rising, 2, runs);
  EXPECT_EQ(runsText(runs), "[(0,0,0)(0,0,2)]");
  // The edge from z = -1 to z = 3 crosses both bounds: it meets z = 0 a quarter of the way along,
  // at x = 1, and z = 2 at three quarters, at x = 3.
  const OdGePoint3d face[3] = {{0, 0, -1}, {4, 0, 3}, {0, 4, -1}};
  const OdGiClipPrism::Run cut = prism.cutByZBounds(face, 3);
  // An empty result would let the loop below pass without checking a single point, so the test
  // stops here instead.
  ASSERT_FALSE(cut.empty());
  for (const OdGePoint3d& p : cut) {
    EXPECT_GE(p.z, 0.0);
    EXPECT_LE(p.z, 2.0);
  }
}

TEST(ClipPrism, LoopsMakeHolesAndBoxesAcrossASlitAreNotInside) {
  OdGiClipPrism holed;
  // Both loops run counter-clockwise, so the inner one makes a hole without having to be wound the
  // opposite way.
  holed.setBoundaryLoops({{{0, 0}, {10, 0}, {10, 10}, {0, 10}}, {{4, 4}, {6, 4}, {6, 6}, {4, 6}}});
  std::vector<OdGiClipPrism::Run> runs;
  const OdGePoint3d across[2] = {{1, 5, 0}, {9, 5, 0}};
  holed.clipPolyline(across, 2, runs);
  EXPECT_EQ(runsText(runs), "[(1,5,0)(4,5,0)][(6,5,0)(9,5,0)]");
  EXPECT_FALSE(holed.containsBoxXY(OdGeExtents3d({3, 3, 0}, {7, 7, 0})))
      << "the hole lies inside the box, although every corner is kept";
  EXPECT_TRUE(holed.containsBoxXY(OdGeExtents3d({1, 1, 0}, {3, 3, 0})));

  // The region outside a square, cut open by a narrow slit to the frame: the slit passes
  // between the corners of a box that straddles it.
  const OdGiClipPrism slit = prismOf({{0, 0},
                                      {10, 0},
                                      {10, 4.99},
                                      {3, 4.99},
                                      {3, 7},
                                      {7, 7},
                                      {7, 5.01},
                                      {10, 5.01},
                                      {10, 10},
                                      {0, 10}});
  // The corners of this box lie at y = 4 and y = 6, all of them in kept area, while the slit runs
  // between y = 4.99 and y = 5.01 through its middle. Testing corners alone would wrongly answer
  // true; the boundary's edges have to be tested against the box too.
  EXPECT_FALSE(slit.containsBoxXY(OdGeExtents3d({8, 4, 0}, {9, 6, 0})));
  EXPECT_TRUE(slit.containsBoxXY(OdGeExtents3d({8, 1, 0}, {9, 2, 0})));
}

// Three inputs must be refused: a single point, a point with a NaN coordinate, and a loop of only
// two points. Each has to throw OdError with eInvalidInput.
TEST(ClipPrism, RefusesBoundariesItCannotUse) {
  const OdGePoint2d one(1, 1);
  const OdGePoint2d notFinite[3] = {{0, 0}, {NAN, 1}, {1, 0}};
  OdGiClipPrism prism;
  // Every lambda has a type of its own, so each is wrapped in std::function to give the braced
  // list one element type to loop over.
  for (auto assign :
       {std::function<void()>([&] { prism.setBoundary(&one, 1); }),
        std::function<void()>([&] { prism.setBoundary(notFinite, 3); }), std::function<void()>([&] {
          prism.setBoundaryLoops({{{0, 0}, {1, 1}}});
        })}) {
    try {
      assign();
      // Reached only when nothing was thrown. The failure is not fatal, so the remaining inputs
      // are still tried.
      ADD_FAILURE() << "accepted";
    } catch (const OdError& e) {
      EXPECT_EQ(e.code(), eInvalidInput);
    }
  }
}

TEST_F(ClippingNodesTest, SpatialFilterSortsBoxesWithoutTolerance) {
  OdGiSpatialFilter filter;
  // The flags after the rectangle switch the lower and the upper z bound on. With both off, the
  // rectangle's own z range of 0 to 0 is not used, which is why the first case is inside although
  // it spans z from -5 to 5.
  filter.setFilter(OdGeExtents3d({0, 0, 0}, {10, 10, 0}), false, 0, false, 0);
  struct Case {
    OdGePoint3d lo, hi;
    OdGiSpatialFilter::Side side;
  };
  // The second box shares only the line x = 10 with the rectangle and already counts as
  // intersecting. The last has its minimum above its maximum, so it is an empty box and sorts as
  // outside, even though both of its points lie within the rectangle.
  const Case cases[] = {
      {{0, 0, -5}, {10, 10, 5}, OdGiSpatialFilter::kInside},       // on the edges: inside
      {{10, 2, 0}, {12, 3, 0}, OdGiSpatialFilter::kIntersecting},  // touching from outside
      {{11, 2, 0}, {12, 3, 0}, OdGiSpatialFilter::kOutside},
      {{5, 5, 0}, {4, 4, 0}, OdGiSpatialFilter::kOutside},  // nothing measured
  };
  for (const Case& c : cases) EXPECT_EQ(filter.classify(OdGeExtents3d(c.lo, c.hi)), c.side);

  // An unset rectangle with a lower bound: only z decides.
  filter.setFilter(OdGeExtents3d::kInvalid, true, 1.0, false, 0);
  EXPECT_TRUE(filter.isActive());
  // The box starts exactly at the bound z = 1 and is still inside. The next one, from 0 to 2,
  // straddles the bound, and the last ends at 0.5, below it.
  EXPECT_EQ(filter.classify(OdGeExtents3d({-50, -50, 1}, {50, 50, 2})), OdGiSpatialFilter::kInside);
  EXPECT_EQ(filter.classify(OdGeExtents3d({0, 0, 0}, {0, 0, 2})), OdGiSpatialFilter::kIntersecting);
  EXPECT_EQ(filter.classify(OdGeExtents3d({0, 0, 0}, {0, 0, 0.5})), OdGiSpatialFilter::kOutside);
}

TEST_F(ClippingNodesTest, SpatialFilterRoutesUnchangedAndSendsInfiniteLinesToTheCrossingSide) {
  // A log for each side shows where a primitive went as well as that it arrived.
  KxDrawLog inLog, crossLog;
  KxLoggingGeometrySink inside(inLog), crossing(crossLog);
  OdGiSpatialFilter filter;
  filter.setFilter(OdGeExtents3d({0, 0, 0}, {10, 10, 0}), false, 0, false, 0);
  // The outside has no destination set, so what sorts there is simply not drawn.
  filter.setDestination(OdGiSpatialFilter::kInside, inside);
  filter.setDestination(OdGiSpatialFilter::kIntersecting, crossing);
  // With radius 2 the three circles span x from 3 to 7, from 8 to 12 and from 48 to 52, which
  // makes them inside, crossing and outside. Both survivors are logged as drawCircle, since the
  // filter sorts but does not cut.
  filter.drawCircle({5, 5, 0}, 2, OdGeVector3d::kZAxis, nullptr);
  filter.drawCircle({10, 5, 0}, 2, OdGeVector3d::kZAxis, nullptr);
  filter.drawCircle({50, 5, 0}, 2, OdGeVector3d::kZAxis, nullptr);  // outside: dropped
  filter.drawXline({50, 50, 0}, OdGeVector3d::kXAxis);
  EXPECT_EQ(inLog.only({"drawCircle"}).size(), 1u);
  EXPECT_EQ(crossLog.only({"drawCircle"}).size(), 1u);
  EXPECT_EQ(crossLog.only({"drawXline"}).size(), 1u) << "never measured, even far outside";
}

// Joins an entry point, the clipper and a logging sink into one chain. A test draws through in()
// and reads the result from log.
class OrthoClipperTest : public ClippingNodesTest {
 protected:
  void SetUp() override {
    ClippingNodesTest::SetUp();
    // Made once the module runs: the filter measures through the registered accumulator.
    clipperHolder.emplace();
    clipper().inputSide().attachSource(entry);
    clipper().outputSide().attachDestination(sink);
    clipper().assignFixedDeviations(OdArray<double>({0.01, 0.01, 0.01, 0.01, 0.01}));
  }
  // Ask for the sink anew after the boundary changes: without a boundary it is the logging sink
  // itself, and with one it is the clipper's. A reference kept from before assignClipBoundary
  // would go round the clipper.
  OdGiConveyorGeometry& in() { return entry.destinationSink(); }
  // Every point of every logged primitive lies in the L (with a little slack for round-off).
  void expectAllPointsInsideL() {
    // Scans the text of the log: each opening parenthesis must start a triple of numbers, of which
    // x and y are tested. An empty log passes, so the tests also check that something was drawn.
    const OdGiClipPrism l = prismOf(kL);
    for (const std::string& line : log.lines) {
      std::size_t at = 0;
      while ((at = line.find('(', at)) != std::string::npos) {
        double x, y, z;
        ASSERT_EQ(std::sscanf(line.c_str() + at, "(%lf,%lf,%lf)", &x, &y, &z), 3) << line;
        // The second try moves the point left and down by 1e-4, which brings back one that lies a
        // hair past a right or top edge: (10.00005, 3) is tested again as (9.99995, 3).
        const bool near = l.containsXY({x, y}) || l.containsXY({x - 1e-4, y - 1e-4});
        EXPECT_TRUE(near) << line;
        ++at;
      }
    }
  }

  KxDrawLog log;
  KxLoggingGeometrySink sink{log};
  OdGiConveyorEntryPoint entry;
  void TearDown() override {
    // The clipper must go before the base class ends the module it was made under.
    clipperHolder.reset();
    ClippingNodesTest::TearDown();
  }

  // Optional, because the fixture's members are constructed before SetUp and destroyed after
  // TearDown, while the clipper may exist only between the two. Calling clipper() outside that
  // span would dereference an empty optional.
  std::optional<OdStaticRxObject<OdGiOrthoClipper>> clipperHolder;
  OdGiOrthoClipper& clipper() { return *clipperHolder; }
};

TEST_F(OrthoClipperTest, InactiveUntilABoundaryThenCurvesStayExactUnlessCut) {
  // Comparing addresses shows that an inactive clipper takes no part in the call at all, rather
  // than passing the geometry on.
  EXPECT_EQ(&entry.destinationSink(), &sink) << "no boundary: the sources call the destination";
  clipper().assignClipBoundary(kL.data(), unsigned(kL.size()), false, 0, false, 0);
  EXPECT_NE(&entry.destinationSink(), &sink);

  in().drawCircle({2, 2, 0}, 1, OdGeVector3d::kZAxis, nullptr);
  EXPECT_EQ(log.only({"drawCircle"}).size(), 1u) << "wholly inside: the exact circle";
  // This circle spans 6.5 to 8.5 in both directions, so it fits the bounding box of the L and lies
  // wholly in the notch. A test against the box alone would let it through.
  in().drawCircle({7.5, 7.5, 0}, 1, OdGeVector3d::kZAxis, nullptr);
  EXPECT_TRUE(log.lines.size() == 1) << "inside the box but in the notch: dropped";
  log.lines.clear();
  // Centred on the inner corner of the L, the circle loses the quarter that lies in the notch and
  // can no longer be passed on as a circle.
  in().drawCircle({5, 5, 0}, 2, OdGeVector3d::kZAxis, nullptr);
  EXPECT_TRUE(log.only({"drawCircle"}).empty());
  EXPECT_FALSE(log.only({"drawPolyline"}).empty()) << "cut: pieces of polyline";
  expectAllPointsInsideL();

  // A one-point boundary is refused and the L stays.
  const OdGePoint2d one(0, 0);
  // One point is an error, whereas no points, as in the call further down, is the way to remove
  // the boundary. The refused call must leave the six-point L in force.
  EXPECT_THROW(clipper().assignClipBoundary(&one, 1, false, 0, false, 0), OdError);
  EXPECT_EQ(clipper().prism().loops().front().size(), kL.size());
  clipper().assignClipBoundary(nullptr, 0, false, 0, false, 0);
  EXPECT_EQ(&entry.destinationSink(), &sink) << "no boundary again: pass-through";
}

TEST_F(OrthoClipperTest, FilledFacesAreCutByThePolygonClipperAndRaysToTheBoundary) {
  clipper().assignClipBoundary(kL.data(), unsigned(kL.size()), false, 0, false, 0);
  const OdGePoint3d square[4] = {{2, 2, 1}, {8, 2, 1}, {8, 8, 1}, {2, 8, 1}};
  KxTraitsConveyorContext context;
  // With the fill always on, the polygon is a face whose area has to be cut, and the result must
  // be a closed outline again.
  context.traits.data.fillType = kOdGiFillAlways;
  clipper().attachConveyorContext(&context);
  OdGiConveyorGeometry& geometry = in();
  geometry.drawPolygon(4, square);
  expectAllPointsInsideL();
  const auto polygons = log.only({"drawPolygon"});
  // The square from 2 to 8 loses its quarter from 5 to 8, which leaves the corners (2,2), (8,2),
  // (8,5), (5,5), (5,8) and (2,8).
  ASSERT_EQ(polygons.size(), 1u) << "the square less the notch is one L-shaped face";
  // Searching backwards from position 0 can match only at the start, so this is a prefix test. It
  // fixes the count of six vertices but leaves open which one comes first.
  EXPECT_EQ(polygons[0].rfind("drawPolygon 6 ", 0), 0u) << polygons[0];

  log.lines.clear();
  // The ray starts below the L and has no end. At x = 2 it enters at y = 0 and leaves at y = 10,
  // so it comes out as a finite polyline.
  geometry.drawRay({2, -20, 0}, OdGeVector3d::kYAxis);
  EXPECT_EQ(log.lines, (std::vector<std::string>{"drawPolyline 2 (2,0,0) (2,10,0)"}));
}

// A model-to-view processor whose model entry is `model` and whose output is logged.
class ProcessorClipTest : public ClippingNodesTest {
 protected:
  void SetUp() override {
    ClippingNodesTest::SetUp();
    proc = OdGiModelToViewProc::createObject();
    proc->modelEntry().attachSource(model);
    proc->outputSide().attachDestination(sink);
  }
  void TearDown() override {
    // The processor is let go while the module still runs, before the base class ends it.
    proc.release();
    ClippingNodesTest::TearDown();
  }
  OdGiModelToViewProcPtr proc;
  KxDrawLog log;
  KxLoggingGeometrySink sink{log};
  OdGiConveyorEntryPoint model;
};

TEST_F(ProcessorClipTest, ClipsWhatIsDrawnWhileABoundaryIsPushed) {
  proc->setEyeToOutputTransform(OdGeMatrix3d::scaling(10.0));
  // A block inserted at (100, 0): its clip boundary is given in world coordinates.
  const OdGeMatrix3d insert = OdGeMatrix3d::translation(OdGeVector3d(100, 0, 0));
  // The transform stays pushed to the end of the test, so the last, unclipped line is still moved
  // to 95..105 and scaled to 950..1050.
  proc->pushModelTransform(insert);
  OdGiClipBoundary boundary;
  // Two points stand for opposite corners of a rectangle, here x from 98 to 102 and y from -1 to
  // 1.
  boundary.m_Points.append(OdGePoint2d(98, -1));
  boundary.m_Points.append(OdGePoint2d(102, 1));
  boundary.m_xInverseBlockRefXForm = insert.inverse();
  proc->pushClipBoundary(&boundary);
  const OdGePoint3d line[2] = {{-5, 0, 0}, {5, 0, 0}};
  model.destinationSink().drawPolyline(2, line);
  // A nested boundary (another block inside, clipped to x >= 100) cuts what the first kept.
  OdGiClipBoundary inner = boundary;
  inner.m_Points[0] = OdGePoint2d(100, -1);
  inner.m_Points[1] = OdGePoint2d(200, 1);
  // Boundaries add up: 100..200 within 98..102 leaves 100..102, which the scale of ten turns into
  // 1000..1020. Had the inner one replaced the outer, the line would run on to 1050.
  proc->pushClipBoundary(&inner);
  model.destinationSink().drawPolyline(2, line);
  proc->popClipBoundary();
  proc->popClipBoundary();
  model.destinationSink().drawPolyline(2, line);
  EXPECT_EQ(log.lines, (std::vector<std::string>{"drawPolyline 2 (980,0,0) (1020,0,0)",
                                                 "drawPolyline 2 (1000,0,0) (1020,0,0)",
                                                 "drawPolyline 2 (950,0,0) (1050,0,0)"}));
  EXPECT_FALSE(proc->isClipping());
  // Both boundaries are already popped, so one pop more than there were pushes must throw.
  EXPECT_THROW(proc->popClipBoundary(), OdError);
}

TEST_F(ProcessorClipTest, TakesTheLoopsOfAnExtendedBoundaryAndFrontAndBackPlanes) {
  OdIntArray counts;
  // The counts split the eight points in order: the first four are the outer square, the next four
  // the hole from 4 to 6.
  counts.append(4);
  counts.append(4);
  OdGePoint2dArray points;
  for (const OdGePoint2d& p :
       {OdGePoint2d(0, 0), OdGePoint2d(10, 0), OdGePoint2d(10, 10), OdGePoint2d(0, 10),
        OdGePoint2d(4, 4), OdGePoint2d(6, 4), OdGePoint2d(6, 6), OdGePoint2d(4, 6)})
    points.append(p);
  OdGiClipBoundary boundary;
  boundary.m_Points = points;
  boundary.m_bClippingFront = true;
  boundary.m_dFrontClipZ = 1.0;
  OdGiExtendedClipBoundary loops(counts, points);
  // The loops travel beside the plain boundary, which still supplies the front plane. A single
  // outline through all eight points would not give the hole that the test expects.
  proc->pushClipBoundary(&boundary, &loops);
  const OdGePoint3d across[2] = {{-1, 5, 0}, {11, 5, 0}};
  model.destinationSink().drawPolyline(2, across);
  // In x and y this line lies between the outer square and the hole, so only its height can remove
  // it: z = 2 is in front of the front plane at 1.
  const OdGePoint3d above[2] = {{1, 1, 2}, {2, 2, 2}};
  model.destinationSink().drawPolyline(2, above);
  proc->popClipBoundary();
  EXPECT_EQ(log.lines, (std::vector<std::string>{"drawPolyline 2 (0,5,0) (4,5,0)",
                                                 "drawPolyline 2 (6,5,0) (10,5,0)"}));
}

}  // namespace
namespace {

// A wide ring's pieces cut by an L whose notch takes its upper right corner. One of its
// triangles leaves and re-enters so that its cut outline keeps as many points as it had: it
// must still be cut, not passed whole.
TEST_F(OrthoClipperTest, WideRingPiecesAreCutEvenWhenTheCutKeepsTheirPointCount) {
  // A square from -8 to 8 whose notch takes everything beyond 2 in both x and y. The ring's centre
  // line runs at 5 with width 2, so its band from 4 to 6 has its upper right corner in the notch.
  const std::vector<OdGePoint2d> l = {{-8, -8}, {8, -8}, {8, 2}, {2, 2}, {2, 8}, {-8, 8}};
  clipper().assignClipBoundary(l.data(), unsigned(l.size()), false, 0, false, 0);
  KxTraitsConveyorContext context;
  context.traits.data.fillType = kOdGiFillAlways;
  clipper().attachConveyorContext(&context);
  OdGiRPlPlineProc ring;
  const OdGePoint2d corners[4] = {{-5, -5}, {5, -5}, {5, 5}, {-5, 5}};
  for (int i = 0; i < 4; ++i) {
    OdGiRPlPlineProc::Segment s;
    s.start = corners[i];
    // The remainder leads the last segment from (-5,5) back to the first corner, so the four
    // segments close the ring.
    s.end = corners[(i + 1) % 4];
    s.startWidth = s.endWidth = 2;
    ring.segments.push_back(s);
  }
  ring.closed = true;
  ring.constantWidth = 2;
  in().plineProc(ring, nullptr, 0, 0);
  // Guards the loop below, which would pass on an empty log.
  ASSERT_FALSE(log.only({"drawPolygon", "drawShell"}).empty());
  const OdGiClipPrism prism = prismOf(l);
  for (const std::string& line : log.lines) {
    for (std::size_t at = line.find('('); at != std::string::npos; at = line.find('(', at + 1)) {
      double x, y, z;
      if (std::sscanf(line.c_str() + at, "(%lf,%lf,%lf)", &x, &y, &z) != 3) continue;
      // A normal is logged as a triple too, but it is a direction and has no place inside the
      // boundary.
      if (line.compare(at - 2, 2, "n=") == 0) continue;  // the normal
      // No slack is given here. Cut points land on the notch's edges x = 2 and y = 2, so this
      // relies on containsXY counting the boundary itself as inside.
      EXPECT_TRUE(prism.containsXY({x, y})) << line;
    }
  }
}

}  // namespace

namespace {

// Random boundaries (crossing themselves too) against random lines, arcs and filled faces:
// nothing fails and every point that comes out lies inside the boundary (even-odd) or on it.
TEST_F(OrthoClipperTest, RandomBoundariesKeepOnlyWhatLiesInside) {
  // The fixed seed repeats the same shapes on each run of a given build, so the round number in a
  // failure is enough to find its case again.
  unsigned seed = 12345;
  auto next = [&seed](double lo, double hi) {
    seed = seed * 1103515245u + 12345u;
    // Takes sixteen bits from above the lowest eight, because the low bits of such a generator
    // repeat after short periods. The values 0 and 65535 map exactly to lo and hi, so both ends
    // can occur.
    return lo + (hi - lo) * double((seed >> 8) & 0xFFFF) / 65535.0;
  };
  KxTraitsConveyorContext context;
  context.traits.data.fillType = kOdGiFillAlways;
  clipper().attachConveyorContext(&context);
  for (int round = 0; round < 40; ++round) {
    // The size cycles from 3 to 9 points. The points are unordered, so outlines that cross
    // themselves are common.
    std::vector<OdGePoint2d> boundary(3 + round % 7);
    for (OdGePoint2d& p : boundary) p = OdGePoint2d(next(-10, 10), next(-10, 10));
    clipper().assignClipBoundary(boundary.data(), unsigned(boundary.size()), false, 0, false, 0);
    // The reference is a prism of its own, built from the same points as the clipper's boundary.
    const OdGiClipPrism prism = prismOf(boundary);
    log.lines.clear();
    // Coordinates reach 15 while the boundary stays within 10, so lines can start or end outside.
    // The same three points serve as an open polyline and as a filled triangle.
    const OdGePoint3d line[3] = {{next(-15, 15), next(-15, 15), 0},
                                 {next(-15, 15), next(-15, 15), 0},
                                 {next(-15, 15), next(-15, 15), 0}};
    in().drawPolyline(3, line);
    in().drawCircularArc({next(-5, 5), next(-5, 5), 0}, next(1, 8), OdGeVector3d::kZAxis,
                         OdGeVector3d::kXAxis, next(0.5, 6), kOdGiArcSimple, nullptr);
    in().drawPolygon(3, line);
    // The loop variable hides the fixture's member of the same name, so the entry point cannot be
    // reached by that name in here.
    for (const std::string& entry : log.lines) {
      for (std::size_t at = entry.find('('); at != std::string::npos;
           at = entry.find('(', at + 1)) {
        double x, y, z;
        if (std::sscanf(entry.c_str() + at, "(%lf,%lf,%lf)", &x, &y, &z) != 3) continue;
        if (at >= 2 && entry.compare(at - 2, 2, "n=") == 0) continue;
        // The log prints six digits: points on the boundary may print a hair outside it.
        const OdGePoint2d p(x, y);
        bool near = prism.containsXY(p);
        for (std::size_t i = 0; i < boundary.size() && !near; ++i) {
          const OdGePoint2d& a = boundary[i];
          const OdGeVector2d ab = boundary[(i + 1) % boundary.size()] - a;
          // Projects the point on the edge and clamps to its ends, so the distance is to the edge
          // and not to the endless line through it. For an edge from (0,0) to (10,0), the point
          // (12,0) gives 1.2, clamped to 1, and a distance of 2.
          const double t = std::clamp((p - a).dotProduct(ab) / ab.dotProduct(ab), 0.0, 1.0);
          near = (a + ab * t - p).length() < 1e-4;
        }
        EXPECT_TRUE(near) << "round " << round << ": " << entry;
      }
    }
  }
}

}  // namespace
