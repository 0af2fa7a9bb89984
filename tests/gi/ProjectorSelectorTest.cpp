// The projector nodes (flattening onto the XY plane or any plane) and the selector node.
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "gi/simplifier/OdGiShellData.h"
#include "gi/clipping/OdGiModelSection.h"
#include "gi/nodes/OdGiProjectors.h"
#include "gi/nodes/OdGiRectIntersDetector.h"
#include "gi/nodes/OdGiSelector.h"
#include "platform/ge/OdGeBoundBlock3d.h"
#include "platform/kernel/OdError.h"
#include "tests/support/GiModuleTest.h"
#include "tests/support/LoggingGeometrySink.h"
#include "tests/support/TraitsConveyorContext.h"

namespace {

// Pushes geometry calls into an entry point, through one node under test, and compares what
// reaches the far end as lines of text. The node sits between entry and sink, and whatever it
// sends on is written to log. A node out of the stream is bypassed, so in() is then the sink
// itself. The projector, selector, rectangle detector and section tests share this wiring and
// differ in how they set up the node. Tests that draw several times clear the log in between,
// since it keeps growing.
class ProjectorTest : public KxGiModuleTest {
 protected:
  // Creates the node through its class descriptor and wires it between entry and sink. Switching
  // it on is left to the test, so the state of a new node can be checked first.
  template <class Node>
  OdSmartPtr<Node> make() {
    OdRxObjectPtr made = Node::desc()->create();
    OdSmartPtr<Node> node = Node::cast(made.get());
    node->inputSide().attachSource(entry);
    node->outputSide().attachDestination(sink);
    return node;
  }
  // Asks the entry point afresh on each call, because enabling or disabling a node changes where
  // the entry leads. A reference kept across such a change could bypass the node.
  OdGiConveyorGeometry& in() { return entry.destinationSink(); }
  // Declared before sink, whose initializer takes it: members are built in this order and
  // destroyed in reverse, so the log outlives the sink.
  KxDrawLog log;
  KxLoggingGeometrySink sink{log};
  OdGiConveyorEntryPoint entry;
};

TEST_F(ProjectorTest, XYProjectorFlattensPointsNormalsAndCurves) {
  OdGiXYProjectorPtr node = make<OdGiXYProjector>();
  EXPECT_FALSE(node->enabled());
  EXPECT_EQ(&in(), &sink) << "a new projector is out of the stream";
  node->enable();
  const OdGePoint3d line[2] = {{1, 2, 3}, {4, 5, -6}};
  // Only the sign of z survives in a flattened normal: -0.5 gives (0,0,-1), while the sideways
  // normal has no z at all and falls back to (0,0,1).
  const OdGeVector3d down(0, 0, -0.5), sideways(1, 0, 0), up(0, 0, 5);
  in().drawPolyline(2, line, &down, &up, 7);
  in().drawPolyline(2, line, &sideways, nullptr, -1);
  // A circle facing z stays a circle, one seen edge on becomes an elliptic arc, and one of radius
  // 0 shrinks to a single point.
  in().drawCircle({1, 1, 4}, 2, OdGeVector3d::kZAxis, nullptr);
  in().drawCircle({0, 0, 0}, 2, OdGeVector3d::kYAxis, nullptr);
  in().drawCircle({3, 3, 3}, 0, OdGeVector3d(1, 0, 1), nullptr);
  // Three points in line define no circle, so they come out as a polyline of three. Three equal
  // points come out as one, and the chord arc below, also straight, becomes a polygon.
  in().drawCircle3pt({0, 0, 1}, {1, 0, 2}, {2, 0, 3}, nullptr);
  in().drawCircle3pt({1, 1, 1}, {1, 1, 1}, {1, 1, 1}, nullptr);
  in().drawCircularArc3pt({0, 0, 1}, {1, 1, 1}, {2, 2, 1}, kOdGiArcChord, nullptr);
  in().drawXline({1, 1, 1}, {0, 1, 1});
  const std::vector<std::string> expected = {
      "drawPolyline 2 (1,2,0) (4,5,0) n=(0,0,-1) marker=7",
      "drawPolyline 2 (1,2,0) (4,5,0) n=(0,0,1)",
      "drawCircle (1,1,0) r=2 n=(0,0,1)",
      "drawEllipArc (0,0,0) major=(",
      "drawPolyline 1 (3,3,0)",
      "drawPolyline 3 (0,0,0) (1,0,0) (2,0,0)",
      "drawPolyline 1 (1,1,0)",
      "drawPolygon 3 (0,0,0) (1,1,0) (2,2,0)",
      "drawXline (1,1,0) (0,1,0)",
  };
  ASSERT_EQ(log.lines.size(), expected.size());
  // The circle seen edge on: a flat ellipse closed at its start point, drawn as a closed figure.
  const std::string& flat = log.lines[3];
  // The record holds both end points as "ends=(..),(..) type=". The text is split at "),(" and the
  // two halves must match exactly, which shows the arc ends where it starts.
  const std::size_t ends = flat.find("ends=");
  ASSERT_NE(ends, std::string::npos) << flat;
  const std::size_t comma = flat.find("),(", ends);
  EXPECT_EQ(flat.substr(ends + 5, comma + 1 - ends - 5),
            flat.substr(comma + 2, flat.find(" type") - comma - 2));
  EXPECT_NE(flat.find("type=2"), std::string::npos);
  for (std::size_t i = 0; i < expected.size(); ++i)
    EXPECT_EQ(log.lines[i].substr(0, expected[i].size()), expected[i]) << log.lines[i];

  log.lines.clear();
  OdGeBoundBlock3d box;
  box.set(OdGePoint3d(0, 0, 0), OdGePoint3d(1, 1, 1));
  // A bit already set shows that the node adds to the flags instead of overwriting them: 0x100
  // comes back as 0x107.
  OdUInt32 flags = 0x100;
  in().passBoundaryInfo(box, flags);
  EXPECT_EQ(flags, 0x107u);
  const OdGePoint3d extents[2] = {{0, 0, 5}, {1, 1, 9}};
  in().passExtents(extents, false);
  in().passExtents(extents, true);
  ASSERT_EQ(log.lines.size(), 3u);
  EXPECT_EQ(log.lines[1], "passExtents invalid") << "flag clear: passed as it came";
  EXPECT_EQ(log.lines[2], "passExtents (0,0,0) (1,1,0)");

  node->disable();
  EXPECT_EQ(&in(), &sink);
}

TEST_F(ProjectorTest, PlaneProjectorTurnsNormalsToThePlanesSide) {
  OdGiPlaneProjectorPtr node = make<OdGiPlaneProjector>();
  node->enable();
  // The plane lies at z = 2 and faces down, so a wrong offset or a normal simply copied from the
  // plane would show in the log.
  node->setProjectionPlane(OdGePlane(OdGePoint3d(0, 0, 2), OdGeVector3d(0, 0, -1)));
  EXPECT_TRUE(node->projectionDirection().isEqualTo(OdGeVector3d(0, 0, -1)));
  EXPECT_TRUE(node->enabled()) << "a new plane keeps the routing";
  const OdGePoint3d line[2] = {{1, 2, 3}, {4, 5, -6}};
  const OdGeVector3d up(0, 0, 2), down(0, 0, -3);
  in().drawPolyline(2, line, &up, nullptr, -1);
  in().drawPolyline(2, line, &down, nullptr, -1);
  // The second argument is flattened as a direction: (0,0,4) loses its whole length and becomes
  // (0,0,0), where a point would have landed at z = 2.
  in().drawXline({1, 1, 1}, {0, 0, 4});
  in().drawCircle({1, 1, 7}, 1, OdGeVector3d(0, 0, 3), nullptr);
  EXPECT_EQ(log.lines, (std::vector<std::string>{
                           "drawPolyline 2 (1,2,2) (4,5,2) n=(0,0,1)",
                           "drawPolyline 2 (1,2,2) (4,5,2) n=(0,0,-1)",
                           "drawXline (1,1,2) (0,0,0)",
                           "drawCircle (1,1,2) r=1 n=(0,0,1)",
                       }));
}

// Face normals are replaced only for outer loops: a hole has none.
class FaceNormalSink : public KxLoggingGeometrySink {
 public:
  explicit FaceNormalSink(KxDrawLog& log) : KxLoggingGeometrySink(log) {}
  // Copies four points and one normal so that they can be checked after the call. It therefore
  // suits only shells with at least four vertices and with face normals present.
  void drawShell(OdInt32, const OdGePoint3d* pts, OdInt32, const OdInt32*, const OdGiEdgeData*,
                 const OdGiFaceData* faces, const OdGiVertexData*) override {
    points.assign(pts, pts + 4);
    normals.assign(faces->normals(), faces->normals() + 1);
  }
  std::vector<OdGePoint3d> points;
  std::vector<OdGeVector3d> normals;
};

TEST_F(ProjectorTest, ShellFaceNormalsAreTurnedOncePerFace) {
  OdGiXYProjectorPtr node = make<OdGiXYProjector>();
  FaceNormalSink shells(log);
  // Replaces the logging sink that make() attached, so the shell's arrays arrive here and not as
  // text.
  node->outputSide().attachDestination(shells);
  node->enable();
  const OdGePoint3d points[4] = {{0, 0, 1}, {1, 0, 2}, {1, 1, 3}, {0, 1, 4}};
  // A negative count opens a hole in the face before it: 3 and -3 make one face with two loops.
  // One normal is therefore enough, and reading a second for the hole would run past the array.
  const OdInt32 faces[8] = {3, 0, 1, 2, -3, 0, 2, 3};
  const OdGeVector3d normals[1] = {{0.3, 0, -0.7}};
  OdGiFaceData faceData;
  faceData.setNormals(normals);
  in().drawShell(4, points, 8, faces, nullptr, &faceData, nullptr);
  EXPECT_TRUE(shells.points[3].isEqualTo({0, 1, 0}));
  EXPECT_TRUE(shells.normals[0].isEqualTo({0, 0, -1}));
}

// A context whose current drawable is `desc`.
class DescContext : public KxTraitsConveyorContext {
 public:
  const OdGiDrawableDesc* currentDrawableDesc() const override { return desc; }
  OdGiDrawableDesc* desc = nullptr;
};

class Receiver : public OdGiSelectionReceiver {
 public:
  // Keeps addresses in order of arrival and drops no repeats, so a drawable reported twice would
  // fail the comparison.
  void drawableSelected(const OdGiDrawableDesc& desc) override { selected.push_back(&desc); }
  std::vector<const OdGiDrawableDesc*> selected;
};

TEST_F(ProjectorTest, SelectorReportsEachDrawableOnce) {
  OdRxObjectPtr made = OdGiSelector::desc()->create();
  OdGiSelectorPtr selector = OdGiSelector::cast(made.get());
  DescContext context;
  Receiver receiver;
  selector->attachConveyorContext(&context);
  selector->setSelectionReceiver(&receiver);
  selector->inputSide().attachSource(entry);
  selector->outputSide().attachDestination(sink);

  OdGiDrawableDesc first, second, marked;
  // Already flagged as selected before anything is drawn, so its polygon must bring no report.
  marked.nDrawableFlags = OdGiSelector::kSelected;
  const OdGePoint3d line[2] = {{0, 0, 0}, {1, 1, 0}};
  const OdGePoint3d extents[2] = {{0, 0, 0}, {1, 1, 1}};
  context.desc = &first;
  in().passExtents(extents, true);
  EXPECT_TRUE(receiver.selected.empty()) << "extents select nothing";
  // Three draws under one drawable give one report. The first sets kSelected in the descriptor, as
  // checked below.
  for (int i = 0; i < 3; ++i) in().drawPolyline(2, line, nullptr, nullptr, -1);
  context.desc = &second;
  in().drawCircle({0, 0, 0}, 1, OdGeVector3d::kZAxis, nullptr);
  context.desc = &marked;
  in().drawPolygon(2, line, nullptr, nullptr);
  EXPECT_EQ(receiver.selected, (std::vector<const OdGiDrawableDesc*>{&first, &second}));
  EXPECT_EQ(first.nDrawableFlags & OdGiSelector::kSelected, OdGiSelector::kSelected);
  EXPECT_TRUE(log.lines.empty()) << "nothing is passed on";
}

}  // namespace

namespace {

class RectDetectorTest : public ProjectorTest {
 protected:
  void SetUp() override {
    ProjectorTest::SetUp();
    OdRxObjectPtr made = OdGiRectIntersDetector::desc()->create();
    node = OdGiRectIntersDetector::cast(made.get());
    context.traits.data.fillType = kOdGiFillAlways;
    node->attachConveyorContext(&context);
    node->inputSide().attachSource(entry);
    node->outputSide().attachDestination(sink);
    // The corners are given high to low on purpose; a later test reads them back in order. Both z
    // bounds are off, so the box is the unit square at every height.
    const OdGePoint2d corners[2] = {{1, 1}, {0, 0}};
    node->setRectangle(corners, false, 0, false, 0);
  }
  // Lets go of the node before the base class tears down. As a member it would otherwise live
  // until the fixture is destroyed, and outlast context, which is declared after it and so
  // destroyed first.
  void TearDown() override {
    node.release();
    ProjectorTest::TearDown();
  }
  OdGiRectIntersDetectorPtr node;
  KxTraitsConveyorContext context;
};

TEST_F(RectDetectorTest, SegmentsAndPointsAreDecidedCheaplyOrByTheExactClipper) {
  struct Case {
    const char* what;
    std::vector<OdGePoint3d> points;
    std::vector<std::string> log;
  };
  // A sure hit is reported as an empty polyline, "drawPolyline 0", and a miss leaves no line. Only
  // the undecided diagonal brings real points, cut from (-1,-1)..(2,2) to (0,0)..(1,1).
  const Case cases[] = {
      {"across the box on one axis: a sure hit", {{-1, 0.5, 0}, {2, 0.5, 0}}, {"drawPolyline 0"}},
      {"diagonal: undecided, the clipper keeps its inside part",
       {{-1, -1, 0}, {2, 2, 0}},
       {"drawPolyline 2 (0,0,0) (1,1,0)"}},
      {"both ends above: a miss", {{-1, 2, 0}, {0.5, 3, 0}}, {}},
      {"a point inside", {{0.5, 0.5, 0}}, {"drawPolyline 0"}},
      {"a point on the edge is inside", {{1, 0.5, 0}}, {"drawPolyline 0"}},
      {"a point outside", {{1.5, 0.5, 0}}, {}},
  };
  for (const Case& c : cases) {
    log.lines.clear();
    in().drawPolyline(OdInt32(c.points.size()), c.points.data(), nullptr, nullptr, -1);
    EXPECT_EQ(log.lines, c.log) << c.what;
  }
  OdGePoint2dArray corners;
  // Starting values differ from the expected results, so a flag that was never written, or a bound
  // that was, would show.
  bool lowOn = true, highOn = true;
  double low = 7, high = 7;
  node->getRectangle(corners, lowOn, low, highOn, high);
  EXPECT_EQ(corners[0], OdGePoint2d(0, 0)) << "corners come back ordered";
  EXPECT_FALSE(lowOn);
  EXPECT_EQ(low, 7) << "a bound that is off leaves the value alone";
  EXPECT_THROW(node->setRectangle(OdGePoint2dArray(), false, 0, false, 0), OdError);
}

TEST_F(RectDetectorTest, FacesAroundTheBoxHitUnlessTheBoxSitsInAHole) {
  // Every edge runs at a distance of 5, far outside the box, so testing edges alone would miss
  // this face; the hit comes from its interior.
  const OdGePoint3d around[4] = {{-5, -5, 0}, {5, -5, 0}, {5, 5, 0}, {-5, 5, 0}};
  in().drawPolygon(4, around, nullptr, nullptr);
  EXPECT_EQ(log.lines, std::vector<std::string>{"drawPolyline 0"}) << "the box lies in the face";

  log.lines.clear();
  // The inner loop at 2 runs the opposite way round and is marked as a hole by -4. The box from 0
  // to 1 lies wholly within it.
  const OdGePoint3d ring[8] = {{-5, -5, 0}, {5, -5, 0}, {5, 5, 0}, {-5, 5, 0},
                               {-2, -2, 0}, {-2, 2, 0}, {2, 2, 0}, {2, -2, 0}};
  const OdInt32 faces[10] = {4, 0, 1, 2, 3, -4, 4, 5, 6, 7};
  in().drawShell(8, ring, 10, faces, nullptr, nullptr, nullptr);
  EXPECT_TRUE(log.only({"drawPolyline"}).empty()) << "the box lies in the hole";

  log.lines.clear();
  // The face stands at y = 0.5 and, looked at along z, shrinks to a segment from x = -3 to 3 that
  // passes through the box.
  const OdGePoint3d upright[4] = {{-3, 0.5, -1}, {3, 0.5, -1}, {3, 0.5, 1}, {-3, 0.5, 1}};
  in().drawPolygon(4, upright, nullptr, nullptr);
  EXPECT_EQ(log.lines, std::vector<std::string>{"drawPolyline 0"}) << "seen edge on, it crosses";

  // A degenerate rectangle without z bounds takes the node out of the stream.
  const OdGePoint2d point[2] = {{0, 0}, {0, 0}};
  node->setRectangle(point, false, 0, false, 0);
  EXPECT_EQ(&in(), &sink);
}

}  // namespace

namespace {

using ModelSectionTest = ProjectorTest;

TEST_F(ModelSectionTest, ClipsInTheBoundarysPlaneAndMapsBack) {
  OdRxObjectPtr made = OdGiModelSection::desc()->create();
  OdGiModelSectionPtr section = OdGiModelSection::cast(made.get());
  section->inputSide().attachSource(entry);
  section->outputSide().attachDestination(sink);
  EXPECT_FALSE(section->isEnabled());

  // A boundary across world x: its plane's z runs along x, so the z bounds cut along x.
  OdGiClipBoundary boundary;
  boundary.m_vNormal = OdGeVector3d::kXAxis;
  // Two points are opposite corners of a rectangle. At 100 each way it is too wide to touch the
  // line, which leaves the cutting to the z bounds.
  boundary.m_Points = {OdGePoint2d(-100, -100), OdGePoint2d(100, 100)};
  boundary.m_bClippingBack = boundary.m_bClippingFront = true;
  boundary.m_dBackClipZ = -1;
  boundary.m_dFrontClipZ = 2;
  section->setSection(&boundary);
  EXPECT_TRUE(section->isEnabled());
  // Runs along x from -5 to 5, so the bounds -1 and 2 become its new ends, while y = 3 must
  // survive the trip into the boundary's plane and back.
  const OdGePoint3d line[2] = {{-5, 3, 0}, {5, 3, 0}};
  in().drawPolyline(2, line, nullptr, nullptr, -1);
  ASSERT_EQ(log.lines.size(), 1u);
  EXPECT_EQ(log.lines[0], "drawPolyline 2 (-1,3,0) (2,3,0)");

  // Null only switches the node off; the boundary stays.
  section->setSection(nullptr);
  EXPECT_FALSE(section->isEnabled());
  log.lines.clear();
  in().drawPolyline(2, line, nullptr, nullptr, -1);
  // The same cut as before is expected, so a false isEnabled() does not mean that geometry passes
  // unclipped.
  EXPECT_EQ(log.lines, std::vector<std::string>{"drawPolyline 2 (-1,3,0) (2,3,0)"});

  OdGiClipBoundary onePoint;
  // A single point encloses no area, and setSection answers it with an exception.
  onePoint.m_Points = {OdGePoint2d(0, 0)};
  EXPECT_THROW(section->setSection(&onePoint), OdError);
}

}  // namespace
