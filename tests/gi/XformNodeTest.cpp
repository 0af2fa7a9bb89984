// The transform node: classification of its matrix, the routing that follows it, and what each
// kind does to points, curves, shells and boundary information.
#include <gtest/gtest.h>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <numbers>
#include <optional>
#include "gi/OdGiModule.h"
#include "gi/OdGiXformImpl.h"
#include "platform/ge/OdGeBoundBlock3d.h"
#include "platform/kernel/OdError.h"
#include "platform/kernel/OdKernel.h"
#include "platform/kernel/OdRxSystemServices.h"
#include "tests/support/LoggingGeometrySink.h"

namespace {

// Keeps the last elliptical arc and polyline, for checks within a tolerance.
class XformCapturingSink : public KxLoggingGeometrySink {
 public:
  using KxLoggingGeometrySink::KxLoggingGeometrySink;
  void drawEllipArc(const OdGeEllipArc3d& arc, const OdGePoint3d* ends, OdGiArcType type,
                    const OdGeVector3d* extrusion) override {
    lastArc = arc;
    // The ends may be null. The length is then 0 and the list becomes empty, so no ends of an
    // earlier arc are left behind.
    lastEnds.assign(ends, ends + (ends ? 2 : 0));
    // Each override passes the call on to the logging sink, so the text log stays complete beside
    // the captured values.
    KxLoggingGeometrySink::drawEllipArc(arc, ends, type, extrusion);
  }
  void drawPolyline(OdInt32 n, const OdGePoint3d* pts, const OdGeVector3d* normal,
                    const OdGeVector3d* extrusion, OdInt32 marker) override {
    lastPoints.assign(pts, pts + n);
    // The normal is copied, since the pointer need not stay valid after the call. An empty
    // optional records that no normal was handed over.
    lastNormal = normal ? std::optional<OdGeVector3d>(*normal) : std::nullopt;
    KxLoggingGeometrySink::drawPolyline(n, pts, normal, extrusion, marker);
  }
  void drawShell(OdInt32 n, const OdGePoint3d* pts, OdInt32 fs, const OdInt32* faces,
                 const OdGiEdgeData* edges, const OdGiFaceData* f,
                 const OdGiVertexData* v) override {
    const OdInt32 edgeCount = 6;  // the shells of these tests have at most 6 edges
    // Both lists are emptied first, so a shell without edge data does not show the values of the
    // previous one. The edge arrays come without a length, so a test that passes them has to
    // supply six entries.
    lastEdgeVisibility.clear();
    lastEdgeMarkers.clear();
    if (edges && edges->visibility())
      lastEdgeVisibility.assign(edges->visibility(), edges->visibility() + edgeCount);
    if (edges && edges->selectionMarkers())
      lastEdgeMarkers.assign(edges->selectionMarkers(), edges->selectionMarkers() + edgeCount);
    KxLoggingGeometrySink::drawShell(n, pts, fs, faces, edges, f, v);
  }
  OdGeEllipArc3d lastArc;
  std::vector<OdUInt8> lastEdgeVisibility;
  std::vector<OdInt32> lastEdgeMarkers;
  std::vector<OdGePoint3d> lastEnds, lastPoints;
  std::optional<OdGeVector3d> lastNormal;
};

class XformTest : public ::testing::Test {
 protected:
  // The kernel, the drawable classes and the module have to be up before the node can be created.
  // The node is then placed between the entry point and the sink.
  void SetUp() override {
    odInitialize(&m_services);
    odgiRegisterDrawableClasses();
    odLoadGiModule();
    m_xform = OdGiXform::createObject();
    m_xform->outputSide().attachDestination(m_sink);
    m_xform->inputSide().attachSource(m_entry);
  }
  void TearDown() override {
    // The node is released before the module that was loaded to create it; the rest is undone in
    // the reverse order of SetUp.
    m_xform.release();
    odReleaseGiModule();
    odgiUnregisterDrawableClasses();
    odUninitialize();
  }
  OdGiXformImpl& impl() { return static_cast<OdGiXformImpl&>(*m_xform.get()); }
  // The sink is asked for on each call because the node changes its routing with its matrix. A
  // reference kept across assignTransform could point at a stage that is no longer in the way.
  OdGiConveyorGeometry& in() { return m_entry.destinationSink(); }
  // The three vectors become the matrix columns, so each is the image of a unit axis. For example,
  // x = (2,0,0) doubles x coordinates.
  static OdGeMatrix3d axes(const OdGeVector3d& x, const OdGeVector3d& y, const OdGeVector3d& z) {
    OdGeMatrix3d m;
    m.setCoordSystem(OdGePoint3d::kOrigin, x, y, z);
    return m;
  }

  OdStaticRxObject<OdPlainSystemServices> m_services;
  // The log is declared before the sink, which refers to it, so it is constructed first and
  // destroyed last.
  KxDrawLog m_log;
  XformCapturingSink m_sink{m_log};
  OdGiConveyorEntryPoint m_entry;
  OdGiXformPtr m_xform;
};

TEST_F(XformTest, ClassifiesMatrices) {
  struct Case {
    const char* name;
    OdGeMatrix3d matrix;
    // As the cases show, 0 is identity, 1 uniform scale with rotation or mirroring, 2
    // perpendicular axes of unequal length, 3 skew, 4 degenerate and 5 pure translation.
    int kind;
    bool mirrored;
  };
  OdGeMatrix3d nearIdentity;
  nearIdentity(0, 1) = 1e-26;
  OdGeMatrix3d rotated = OdGeMatrix3d::rotation(std::numbers::pi / 2, OdGeVector3d::kZAxis);
  OdGeMatrix3d projective;
  // This entry is in the bottom row, outside the linear part. The kind is judged by the axes and
  // stays 1, while the projective state is reported separately.
  projective(3, 2) = 0.5;
  const Case cases[] = {
      {"identity within 1e-25", nearIdentity, 0, false},
      {"translation", OdGeMatrix3d::translation(OdGeVector3d(1, 2, 3)), 5, false},
      {"uniform scale and rotation", OdGeMatrix3d::scaling(2.0) * rotated, 1, false},
      {"mirror", axes(OdGeVector3d(-1, 0, 0), OdGeVector3d::kYAxis, OdGeVector3d::kZAxis), 1, true},
      {"unequal axes", axes(OdGeVector3d(2, 0, 0), OdGeVector3d(0, 3, 0), OdGeVector3d::kZAxis), 2,
       false},
      {"skew", axes(OdGeVector3d(1, 0, 0), OdGeVector3d(1, 1, 0), OdGeVector3d::kZAxis), 3, false},
      {"zero z axis", axes(OdGeVector3d::kXAxis, OdGeVector3d::kYAxis, OdGeVector3d(0, 0, 0)), 4,
       false},
      {"parallel axes", axes(OdGeVector3d::kXAxis, OdGeVector3d(-2, 0, 0), OdGeVector3d::kZAxis), 4,
       false},
      {"axis 1 + 2e-10",
       axes(OdGeVector3d::kXAxis, OdGeVector3d::kYAxis, OdGeVector3d(0, 0, 1 + 2e-10)), 2, false},
      {"axis 1 + 5e-11",
       axes(OdGeVector3d::kXAxis, OdGeVector3d::kYAxis, OdGeVector3d(0, 0, 1 + 5e-11)), 1, false},
      {"projective", projective, 1, false},
  };
  // One node takes all the matrices in turn, so each result must also replace what the matrix
  // before it left behind. The two nearly equal axes show where equal length ends: a difference of
  // 5e-11 still passes, 2e-10 does not.
  for (const Case& c : cases) {
    m_xform->assignTransform(c.matrix);
    EXPECT_EQ(impl().kind(), c.kind) << c.name;
    EXPECT_EQ(impl().isMirrored(), c.mirrored) << c.name;
  }
  m_xform->assignTransform(
      axes(OdGeVector3d::kXAxis, OdGeVector3d::kYAxis, OdGeVector3d(0, 0, 1 + 5e-11)));
  // The scale keeps the small excess. The length of the x axis would give 1 and the mean of the
  // three about 1 + 1.7e-11, and this comparison tells both apart from the expected value.
  EXPECT_DOUBLE_EQ(impl().scale(), 1 + 5e-11);
  m_xform->assignTransform(projective);
  EXPECT_TRUE(impl().isProjective());
}

TEST_F(XformTest, RoutingFollowsTheKind) {
  // The node is converted to its geometry base once, so the comparisons below are between pointers
  // of the same type.
  OdGiConveyorGeometry* node = &impl();
  EXPECT_EQ(&in(), &m_sink);  // a new node is an identity: out of the conveyor
  m_xform->assignTransform(OdGeMatrix3d::rotation(1.0, OdGeVector3d::kZAxis));
  EXPECT_EQ(&in(), node);
  m_xform->assignTransform(OdGeMatrix3d());
  EXPECT_EQ(&in(), &m_sink);
  m_xform->assignTransform(OdGeMatrix3d::translation(OdGeVector3d(5, 0, 0)));
  // A pure translation is routed to a third object, neither the general node nor the sink itself.
  OdGiConveyorGeometry* translator = &in();
  EXPECT_NE(translator, node);
  EXPECT_NE(translator, static_cast<OdGiConveyorGeometry*>(&m_sink));
  const OdGePoint3d line[2] = {OdGePoint3d(0, 0, 0), OdGePoint3d(1, 1, 0)};
  in().drawPolyline(2, line);
  m_xform->assignTransform(OdGeMatrix3d::scaling(2.0));
  EXPECT_EQ(&in(), node);
  in().drawPolyline(2, line);
  m_xform->assignTransform(OdGeMatrix3d::translation(OdGeVector3d(0, 7, 0)));
  EXPECT_EQ(&in(), translator);  // the translation node is kept and reused
  in().drawPolyline(2, line);
  // Each line shows the matrix in force when it was drawn: shifted by 5 in x, doubled, then
  // shifted by 7 in y. The reused translator must not add its earlier vector to the new one.
  EXPECT_EQ(m_log.lines, (std::vector<std::string>{"drawPolyline 2 (5,0,0) (6,1,0)",
                                                   "drawPolyline 2 (0,0,0) (2,2,0)",
                                                   "drawPolyline 2 (0,7,0) (1,8,0)"}));
}

// Text moves its pen glyph by glyph: matrices that differ only in their translation keep the
// worked-out kind and the mapped normal, and a new linear part works both out again.
TEST_F(XformTest, MovingOnlyTheTranslationKeepsTheKindAndNewAxesRemapTheNormal) {
  const OdGePoint3d line[2] = {OdGePoint3d(0, 0, 0), OdGePoint3d(1, 1, 0)};
  const OdGeVector3d up = OdGeVector3d::kZAxis;
  const OdGeMatrix3d wide = axes(OdGeVector3d(2, 0, 0), OdGeVector3d(0, 3, 0), up);
  m_xform->assignTransform(wide);
  in().drawPolyline(2, line, &up);
  EXPECT_EQ(impl().kind(), 2);
  // Multiplying the translation from the left changes only the last column. The point (1,1,0) then
  // goes to (2 + 10, 3, 0), while the mapped normal can be reused.
  m_xform->assignTransform(OdGeMatrix3d::translation(OdGeVector3d(10, 0, 0)) * wide);
  EXPECT_EQ(impl().kind(), 2);
  in().drawPolyline(2, line, &up);
  EXPECT_TRUE(m_sink.lastPoints[1].isEqualTo(OdGePoint3d(12, 3, 0)));
  ASSERT_TRUE(m_sink.lastNormal);
  EXPECT_TRUE(m_sink.lastNormal->isEqualTo(up));

  // Turned about x: the normal turns with the axes; mirrored: the kind and mirroring follow.
  m_xform->assignTransform(
      axes(OdGeVector3d::kXAxis, OdGeVector3d(0, 0, 1), OdGeVector3d(0, -1, 0)));
  // The same normal is handed in as before, but the axes have turned. A normal remembered from the
  // previous matrix would still be (0,0,1) instead of (0,-1,0).
  in().drawPolyline(2, line, &up);
  ASSERT_TRUE(m_sink.lastNormal);
  EXPECT_TRUE(m_sink.lastNormal->isEqualTo(OdGeVector3d(0, -1, 0)));
  EXPECT_EQ(impl().kind(), 1);
  m_xform->assignTransform(axes(OdGeVector3d(-1, 0, 0), OdGeVector3d::kYAxis, up));
  EXPECT_TRUE(impl().isMirrored());
  in().drawPolyline(2, line, &up);
  EXPECT_TRUE(m_sink.lastPoints[1].isEqualTo(OdGePoint3d(-1, 1, 0)));
  // A normal that the axes flatten to nothing is dropped, also when handed in again.
  m_xform->assignTransform(axes(OdGeVector3d::kXAxis, OdGeVector3d::kYAxis, OdGeVector3d(0, 0, 0)));
  // The z axis maps to zero, so there is no direction left for the normal, and the sink gets a
  // null pointer instead of a zero vector.
  in().drawPolyline(2, line, &up);
  EXPECT_FALSE(m_sink.lastNormal);
  // The linear part is the same as in the previous matrix, so the remembered result is that there
  // is no normal, and this too has to hold after the move.
  m_xform->assignTransform(OdGeMatrix3d::translation(OdGeVector3d(1, 0, 0)) *
                           axes(OdGeVector3d::kXAxis, OdGeVector3d::kYAxis, OdGeVector3d(0, 0, 0)));
  in().drawPolyline(2, line, &up);
  EXPECT_FALSE(m_sink.lastNormal);
}

// A pen moved along its line hands the node only its new last column; the node must then be
// what assignTransform makes of the moved matrix, for every kind.
TEST_F(XformTest, AMovedPenLeavesTheNodeAsAssigningTheMovedMatrixWould) {
  const OdGePoint3d line[2] = {OdGePoint3d(0, 0, 0), OdGePoint3d(1, 1, 0)};
  const OdGeVector3d up = OdGeVector3d::kZAxis;
  struct Case {
    const char* what;
    OdGeMatrix3d pen;
    OdGeVector3d move;
    double bottomRight;  // of the moved matrix
  } cases[] = {
      {"similarity", axes(OdGeVector3d(0, 2, 0), OdGeVector3d(-2, 0, 0), up), {5, 1, 0}, 1.0},
      {"unequal axes", axes(OdGeVector3d(2, 0, 0), OdGeVector3d(0, 3, 0), up), {5, 1, 0}, 1.0},
      {"identity moved", OdGeMatrix3d::kIdentity, {5, 1, 0}, 1.0},
      {"translation moved back",
       OdGeMatrix3d::translation(OdGeVector3d(-5, -1, 0)),
       {5, 1, 0},
       1.0},
      {"bottom right changed",
       axes(OdGeVector3d(2, 0, 0), OdGeVector3d(0, 3, 0), up),
       {5, 1, 0},
       2.0},
  };
  // Two cases cross kinds: the moved identity goes from 0 to 5, and the translation moved back
  // goes from 5 to 0. The short way therefore has to update the routing as well as the numbers.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    OdGeMatrix3d moved = c.pen;
    // Only the last column is changed, which is what assignMovedTransform relies on: the linear
    // part must be that of the matrix assigned just before.
    for (int r = 0; r < 3; ++r) moved.entry[r][3] += c.move[r];
    moved.entry[3][3] = c.bottomRight;
    m_xform->assignTransform(c.pen);
    impl().assignMovedTransform(moved);
    OdGeMatrix3d current;
    m_xform->currentTransform(current);
    in().drawPolyline(2, line, &up);
    // The points, kind and projective state are copied now because the second way overwrites them
    // in the same sink and node.
    const std::vector<OdGePoint3d> viaMove = m_sink.lastPoints;
    const int kind = impl().kind();
    const bool projective = impl().isProjective();

    // The identity in between makes the node drop the pen's linear part, so the reference result
    // is worked out anew and not carried over from the move.
    m_xform->assignTransform(OdGeMatrix3d::kIdentity);
    m_xform->assignTransform(moved);
    EXPECT_EQ(current, moved);
    EXPECT_EQ(kind, impl().kind());
    EXPECT_EQ(projective, impl().isProjective());
    in().drawPolyline(2, line, &up);
    EXPECT_EQ(viaMove, m_sink.lastPoints);
  }
}

// Points mapped by the linear part and then placed by the last column are the points the node
// maps in one go, bit for bit, for every kind that is not projective, flattened or not, with
// zeros of both signs and coordinates that are not finite.
TEST_F(XformTest, MappingInTwoStepsGivesTheOneStepPointsExactly) {
  const double inf = std::numeric_limits<double>::infinity();
  // The points bring in both signs of zero, a large coordinate, an infinity and a NaN, where a
  // different order of additions or a skipped one would show in the bits.
  const std::vector<OdGePoint3d> points{
      {0.1, 0.7, 0}, {-0.0, 0.0, -0.0}, {3e5, -2.5, 1.25}, {inf, 1, 0}, {1, std::nan(""), 0}};
  OdGeMatrix3d skew = axes(OdGeVector3d(2, 0, 0), OdGeVector3d(1, 3, 0), OdGeVector3d::kZAxis);
  // These matrices cover the general kinds 1, 2 and 3. The translations include fractions and a
  // negative zero, since the last column is added in a separate step on one of the two ways.
  const OdGeMatrix3d matrices[] = {
      OdGeMatrix3d::scaling(0.6) * OdGeMatrix3d::translation(OdGeVector3d(7.25, -3.5, 0)),
      axes(OdGeVector3d(0.6, 0.8, 0), OdGeVector3d(-0.8, 0.6, 0), OdGeVector3d::kZAxis),
      axes(OdGeVector3d(3, 0, 0), OdGeVector3d(0, 3, 0), OdGeVector3d(0, 0, 9)),
      skew.setTranslation(OdGeVector3d(-0.0, 1e-9, 0))};
  for (const OdGeMatrix3d& m : matrices)
    for (const bool flatten : {false, true}) {
      m_xform->assignTransform(m);
      m_xform->setFlatten(flatten);
      SCOPED_TRACE(testing::Message() << "kind " << impl().kind() << " flatten " << flatten);
      const auto n = OdInt32(points.size());
      std::vector<OdGePoint3d> once(points.size()), linear(points.size()), twice(points.size());
      impl().mapPolylinePoints(n, points.data(), once.data());
      impl().mapByLinearPart(n, points.data(), linear.data());
      impl().placePolylinePoints(n, linear.data(), twice.data());
      // The bytes are compared because == would treat a NaN as different from itself and -0.0 as
      // equal to 0.0.
      EXPECT_EQ(std::memcmp(once.data(), twice.data(), once.size() * sizeof(OdGePoint3d)), 0);
    }
}

TEST_F(XformTest, CirclesStayCirclesUnderSimilarityAndBecomeEllipsesOtherwise) {
  m_xform->assignTransform(
      axes(OdGeVector3d(0, 2, 0), OdGeVector3d(-2, 0, 0), OdGeVector3d(0, 0, 2)));
  EXPECT_EQ(impl().kind(), 1);
  in().drawCircle(OdGePoint3d(1, 0, 0), 1.0, OdGeVector3d::kZAxis);
  // The matrix is a quarter turn with scale 2: the centre (1,0,0) goes to (0,2,0) and the radius
  // doubles. The normal is handed on with unit length, although the z axis has length 2.
  EXPECT_EQ(m_log.lines.back(), "drawCircle (0,2,0) r=2 n=(0,0,1)");

  m_xform->assignTransform(
      axes(OdGeVector3d(2, 0, 0), OdGeVector3d(0, 3, 0), OdGeVector3d::kZAxis));
  in().drawCircle(OdGePoint3d(1, 0, 0), 1.0, OdGeVector3d::kZAxis);
  ASSERT_EQ(m_sink.lastEnds.size(), 2u);
  // The circle is stretched by 2 in x and 3 in y, so the major radius is the one along y.
  EXPECT_NEAR(m_sink.lastArc.majorRadius(), 3.0, 1e-12);
  EXPECT_NEAR(m_sink.lastArc.minorRadius(), 2.0, 1e-12);
  EXPECT_TRUE(m_sink.lastArc.isClosed());
  EXPECT_TRUE(m_sink.lastEnds[0].isEqualTo(m_sink.lastArc.startPoint()));
  EXPECT_TRUE(m_sink.lastEnds[1].isEqualTo(m_sink.lastArc.startPoint()));
  // The mapped centre is (2,0,0) and the circle's start at (2,0,0) goes to (4,0,0). The ellipse
  // therefore starts on its minor axis, and since it is closed both ends are that same point.
  EXPECT_TRUE(m_sink.lastEnds[0].isEqualTo(OdGePoint3d(4, 0, 0)));
  EXPECT_NE(m_log.lines.back().find(" type=2"), std::string::npos);

  m_log.lines.clear();
  in().drawCircle(OdGePoint3d(1, 0, 0), 0.0, OdGeVector3d::kZAxis);   // degenerate: a point
  in().drawCircle(OdGePoint3d(1, 0, 0), 1.0, OdGeVector3d(0, 0, 0));  // no plane: nothing
  in().drawCircle3pt(OdGePoint3d(0, 0, 0), OdGePoint3d(1, 0, 0),
                     OdGePoint3d(2, 0, 0));  // collinear
  // The three calls leave two lines. The zero radius leaves its centre, with x doubled from 1 to
  // 2, the circle without a plane leaves nothing, and the collinear points go on as an open
  // polyline.
  EXPECT_EQ(m_log.lines, (std::vector<std::string>{"drawPolyline 1 (2,0,0)",
                                                   "drawPolyline 3 (0,0,0) (2,0,0) (4,0,0)"}));
}

TEST_F(XformTest, MirrorReversesArcsAndShellLoops) {
  m_xform->assignTransform(
      axes(OdGeVector3d(-1, 0, 0), OdGeVector3d::kYAxis, OdGeVector3d::kZAxis));
  in().drawCircularArc(OdGePoint3d(0, 0, 0), 1.0, OdGeVector3d::kZAxis, OdGeVector3d::kXAxis, 1.5);
  const OdGePoint3d square[4] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
  // Each loop is a count followed by its vertex indices, and a negative count marks a hole.
  const OdInt32 faces[] = {4, 0, 1, 2, 3, -3, 0, 1, 2};
  in().drawShell(4, square, 9, faces);
  // Mirrored in x, the arc would run clockwise about +z. Turning the normal to -z keeps the sweep
  // positive at 1.5.
  EXPECT_EQ(m_log.lines[0],
            "drawCircularArc (0,0,0) r=1 n=(0,0,-1) start=(-1,0,0) sweep=1.5 type=0");
  // Each loop keeps its first vertex and reverses the others: 0,1,2,3 becomes 0,3,2,1. The hole
  // keeps its negative count.
  EXPECT_EQ(m_log.lines[1].substr(m_log.lines[1].find("faces=")), "faces=4,0,3,2,1,-3,0,2,1");
  // The count promises four indices but the list holds two more entries. Reversing the loop would
  // run past the end, so the node raises an error instead.
  const OdInt32 broken[] = {4, 0, 1};
  EXPECT_THROW(in().drawShell(4, square, 3, broken), OdError);
}

TEST_F(XformTest, AStrongReductionKeepsTheArcsNormal) {
  // A page showing a radius of a billion units scales by about 1e-7: the arc must still reach
  // the device, with its own normal, instead of failing the picture.
  const double scale = 1e-7;
  m_xform->assignTransform(
      axes(OdGeVector3d(scale, 0, 0), OdGeVector3d(0, scale, 0), OdGeVector3d(0, 0, scale)));
  // Axes of length 1e-7 must not be taken for degenerate ones, or the arc would leave the path
  // this test is about.
  ASSERT_EQ(impl().kind(), 1);
  ASSERT_NO_THROW(in().drawCircularArc(OdGePoint3d(0, 0, 0), 1e9, OdGeVector3d::kZAxis,
                                       OdGeVector3d::kXAxis, 0.3));
  // The radius is 1e9 * 1e-7 = 100. The normal is brought back to unit length, while the start
  // vector goes on as mapped, with length 1e-07.
  EXPECT_EQ(m_log.lines.back(),
            "drawCircularArc (0,0,0) r=100 n=(0,0,1) start=(1e-07,0,0) sweep=0.3 type=0");
}

TEST_F(XformTest, MirroredShellLoopsKeepEachEdgesAttributes) {
  // Two triangles of a square, the diagonal 0-2 hidden in both. Mirrored, each loop runs
  // backwards (0,2,1 and 0,3,2): its edges, and so their visibility and markers, run backwards
  // too, and the diagonal stays the hidden edge.
  m_xform->assignTransform(
      axes(OdGeVector3d(-1, 0, 0), OdGeVector3d::kYAxis, OdGeVector3d::kZAxis));
  const OdGePoint3d square[4] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
  const OdInt32 faces[] = {3, 0, 1, 2, 3, 0, 2, 3};
  // Edge data follows the order of the face list: edges 0-1, 1-2, 2-0, then 0-2, 2-3, 3-0. The
  // diagonal is therefore the third entry and the fourth.
  const OdUInt8 visibility[] = {kOdGiVisible,   kOdGiVisible, kOdGiInvisible,
                                kOdGiInvisible, kOdGiVisible, kOdGiVisible};
  const OdInt32 markers[] = {10, 11, 12, 13, 14, 15};
  OdGiEdgeData edges;
  edges.setVisibility(visibility);
  edges.setSelectionMarkers(markers);
  in().drawShell(4, square, 8, faces, &edges);
  EXPECT_EQ(m_log.lines[0].substr(m_log.lines[0].find("faces=")), "faces=3,0,2,1,3,0,3,2");
  // The first loop now has the edges 0-2, 2-1, 1-0 and the second 0-3, 3-2, 2-0, which puts the
  // hidden diagonal first and last. Reversing the vertices alone would hide the wrong sides.
  EXPECT_EQ(m_sink.lastEdgeVisibility,
            (std::vector<OdUInt8>{kOdGiInvisible, kOdGiVisible, kOdGiVisible, kOdGiVisible,
                                  kOdGiVisible, kOdGiInvisible}));
  EXPECT_EQ(m_sink.lastEdgeMarkers, (std::vector<OdInt32>{12, 11, 10, 15, 14, 13}));
  // Not mirrored: the edges go on as they came.
  m_xform->assignTransform(OdGeMatrix3d::scaling(2.0));
  in().drawShell(4, square, 8, faces, &edges);
  EXPECT_EQ(m_sink.lastEdgeMarkers, (std::vector<OdInt32>{10, 11, 12, 13, 14, 15}));
}

TEST_F(XformTest, BoundaryInfoFlagsAndFlatten) {
  OdGeBoundBlock3d box(OdGePoint3d(0, 0, 0), OdGePoint3d(1, 1, 1));
  OdUInt32 flags = 0;
  m_xform->assignTransform(axes(OdGeVector3d::kXAxis, OdGeVector3d::kYAxis, OdGeVector3d(0, 0, 0)));
  // The flags are passed by reference and start at zero, so the value afterwards is what the way
  // through this degenerate matrix has added.
  in().passBoundaryInfo(box, flags);
  EXPECT_EQ(flags, 0x7u);
  m_log.lines.clear();
  m_xform->assignTransform(OdGeMatrix3d::rotation(0.3, OdGeVector3d::kXAxis));
  // Turned about x, the first point (0,0,5) would have a z of about 4.78. Flattening has to bring
  // it to 0 after the rotation.
  m_xform->setFlatten(true);
  const OdGePoint3d line[2] = {OdGePoint3d(0, 0, 5), OdGePoint3d(1, 1, 1)};
  in().drawPolyline(2, line);
  // The first search finds a z of 0 at the end of a point that another one follows; the last three
  // characters check the final point.
  EXPECT_NE(m_log.lines[0].find(",0) "), std::string::npos);
  EXPECT_EQ(m_log.lines[0].substr(m_log.lines[0].size() - 3), ",0)");
}

TEST_F(XformTest, ProjectiveCurvesAreSampledAndClosed) {
  OdGeMatrix3d projective;
  projective(3, 2) = 0.01;
  m_xform->assignTransform(projective);
  // At z = 0 the divisor is 1, so the circle keeps its shape here. It is sampled all the same,
  // because the matrix as a whole is projective.
  in().drawCircle(OdGePoint3d(0, 0, 0), 1.0, OdGeVector3d::kZAxis);
  ASSERT_EQ(m_log.names(), std::vector<std::string>{"drawPolyline"});
  ASSERT_GT(m_sink.lastPoints.size(), 8u);
  // The comparison is exact. A last point computed at the full angle could differ from the first
  // by rounding.
  EXPECT_EQ(m_sink.lastPoints.front(), m_sink.lastPoints.back())
      << "the first sample is appended again";
}

// Each polyline's points, normal and extrusion as raw bytes, whether they came one by one or in
// runs; a sink that takes runs says so, and counts them.
class RawPolylineSink : public KxLoggingGeometrySink {
 public:
  using KxLoggingGeometrySink::KxLoggingGeometrySink;
  // The test switches this between passes, so one sink plays both a receiver that takes runs and
  // one that does not.
  bool runs = true;
  int runCalls = 0;
  std::vector<std::string> polylines;
  bool takesPolylineRuns() const override { return runs; }
  void drawPolylineRun(std::span<const OdInt32> counts, const OdGePoint3d* points,
                       const OdGeVector3d* normal, const OdGeVector3d* extrusion,
                       OdInt32 marker) override {
    ++runCalls;
    // The base class breaks the run up into drawPolyline calls, which land in the override below.
    // That makes runs and single polylines comparable in one list.
    KxLoggingGeometrySink::drawPolylineRun(counts, points, normal, extrusion, marker);
  }
  void drawPolyline(OdInt32 n, const OdGePoint3d* pts, const OdGeVector3d* normal,
                    const OdGeVector3d* extrusion, OdInt32 marker) override {
    // Bytes are kept instead of numbers so that signed zeros and NaN coordinates count in the
    // comparison. A missing vector is written as a dash, so it differs from a zero vector.
    std::string raw(reinterpret_cast<const char*>(pts), std::size_t(n) * sizeof(OdGePoint3d));
    for (const OdGeVector3d* v : {normal, extrusion})
      raw += v ? std::string(reinterpret_cast<const char*>(v), sizeof(*v)) : "-";
    polylines.push_back(raw + std::to_string(marker));
  }
};

// A run through the node reaches the sink as one call, its polylines mapped to the bit as one by
// one, under every kind of matrix, flattened or not; whether the way takes runs is the sink's
// answer.
TEST_F(XformTest, ARunIsMappedAsItsPolylinesOneByOne) {
  {
    RawPolylineSink sink(m_log);
    OdGiXform* xform = m_xform.get();
    xform->outputSide().attachDestination(sink);
    OdGiConveyorEntryPoint& entry = m_entry;
    const double inf = std::numeric_limits<double>::infinity();
    // The seven points are shared out by the counts below as 2 + 3 + 2. The last polyline has two
    // equal points, which must not be dropped or merged.
    const std::vector<OdGePoint3d> points{{0.1, 0.7, 0},  {-0.0, 0.0, -0.0},    {3e5, -2.5, 1.25},
                                          {inf, 1, 0},    {1, std::nan(""), 0}, {0.3, 0.3, 0.3},
                                          {0.3, 0.3, 0.3}};
    const OdInt32 counts[] = {2, 3, 2};
    OdGeMatrix3d skew;
    skew.setCoordSystem(OdGePoint3d(1, 2, 3), OdGeVector3d(2, 0, 0), OdGeVector3d(1, 3, 0),
                        OdGeVector3d::kZAxis);
    OdGeMatrix3d flat;  // no z axis: degenerate
    flat.setCoordSystem(OdGePoint3d::kOrigin, OdGeVector3d::kXAxis, OdGeVector3d(0, -2, 0),
                        OdGeVector3d(0, 0, 0));
    OdGeMatrix3d projective = OdGeMatrix3d::scaling(2.0);
    projective(3, 2) = 0.5;
    const OdGeMatrix3d matrices[] = {
        OdGeMatrix3d::scaling(0.6) * OdGeMatrix3d::translation(OdGeVector3d(7.25, -3.5, 0)),
        OdGeMatrix3d::rotation(0.3, OdGeVector3d::kZAxis),
        skew,
        flat,
        OdGeMatrix3d::translation(OdGeVector3d(0.125, -9, 1e-3)),
        projective};
    const OdGeVector3d normal(0, 0.6, 0.8), extrusion(0, 0, 2);
    for (const OdGeMatrix3d& m : matrices)
      for (const bool flatten : {false, true}) {
        xform->assignTransform(m);
        xform->setFlatten(flatten);
        SCOPED_TRACE(testing::Message() << "kind " << impl().kind() << " flatten " << flatten);
        // The sink is fetched after the matrix is set, since a translation is served by a
        // different object than the other kinds.
        OdGiConveyorGeometry& in = entry.destinationSink();
        sink.polylines.clear();
        const OdGePoint3d* at = points.data();
        for (const OdInt32 n : counts) {
          in.drawPolyline(n, at, &normal, &extrusion, 7);
          // The points lie one after another without separators, so the counts alone say where
          // each polyline begins.
          at += n;
        }
        const std::vector<std::string> oneByOne = sink.polylines;
        for (const bool runs : {true, false}) {
          sink.runs = runs;
          sink.polylines.clear();
          sink.runCalls = 0;
          EXPECT_EQ(in.takesPolylineRuns(), runs);
          // The run is sent with both answers of the sink. Even when it says no, the run arrives
          // as one call: the answer is advice to the caller and does not make the node split the
          // run.
          in.drawPolylineRun(counts, points.data(), &normal, &extrusion, 7);
          EXPECT_EQ(sink.polylines, oneByOne);
          EXPECT_EQ(sink.runCalls, 1);
        }
      }
    // A run that breaks its promise (a polyline without points) goes down one by one.
    sink.runs = true;
    sink.runCalls = 0;
    sink.polylines.clear();
    xform->assignTransform(OdGeMatrix3d::scaling(2.0));
    // The zero in the middle breaks the run. The node then sends no run at all but three separate
    // polylines, the empty one included.
    const OdInt32 broken[] = {2, 0, 2};
    entry.destinationSink().drawPolylineRun(broken, points.data(), nullptr, nullptr, -1);
    EXPECT_EQ(sink.runCalls, 0);
    EXPECT_EQ(sink.polylines.size(), 3u);
    // The local sink ends with this block while the node lives until TearDown, so the node is
    // given the fixture's sink back first.
    xform->outputSide().attachDestination(m_sink);
  }
}

TEST(TranslationXform, AloneAddsItsVectorWhileActive) {
  OdStaticRxObject<OdPlainSystemServices> services;
  odInitialize(&services);
  {
    // The block makes sure that the node and its connections are gone before the kernel is shut
    // down.
    KxDrawLog log;
    KxLoggingGeometrySink sink(log);
    OdStaticRxObject<OdGiTranslationXformImpl> node;
    OdGiConveyorEntryPoint entry;
    node.inputSide().attachSource(entry);
    node.outputSide().attachDestination(sink);
    EXPECT_EQ(&entry.destinationSink(), &sink);  // zero translation: bypassed
    // A vector that is not zero puts the node into the way, so the sink has to be fetched again.
    // The point (1,1,1) arrives as (1,1,3).
    node.setTranslation(OdGeVector3d(0, 0, 2));
    const OdGePoint3d dot(1, 1, 1);
    entry.destinationSink().drawPolyline(1, &dot);
    // A length of 1e-11 counts as zero, and the node steps out of the way again.
    node.setTranslation(OdGeVector3d(0, 0, 1e-11));
    EXPECT_EQ(&entry.destinationSink(), &sink);
    EXPECT_EQ(log.lines, std::vector<std::string>{"drawPolyline 1 (1,1,3)"});
  }
  odUninitialize();
}

}  // namespace

namespace {

TEST_F(XformTest, DegenerateCurvesNeverThrowUnderAnyKind) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  OdGeMatrix3d projective;
  projective(3, 2) = 0.01;
  // These are the unequal axes, the degenerate matrix and the projective one, under which a circle
  // cannot simply be handed on as a circle.
  const OdGeMatrix3d matrices[] = {
      axes(OdGeVector3d(2, 0, 0), OdGeVector3d(0, 3, 0), OdGeVector3d::kZAxis),
      axes(OdGeVector3d::kXAxis, OdGeVector3d::kYAxis, OdGeVector3d(0, 0, 0)), projective};
  const OdGePoint3d o(0, 0, 0), x(1, 0, 0), bad(nan, 0, 0);
  const OdGeVector3d z = OdGeVector3d::kZAxis, zero(0, 0, 0), right = OdGeVector3d::kXAxis;
  // The calls are stored and run later. Each asks for in() at that moment, so it goes through the
  // routing of the matrix just assigned. Among them are a zero radius, a negative sweep, a start
  // vector along the normal, a zero normal, NaN input and coinciding points.
  const std::vector<std::function<void()>> draws = {
      [&] { in().drawCircularArc(o, 0.0, z, right, 1.0); },
      [&] { in().drawCircularArc(o, 1.0, z, right, -1.0); },
      [&] { in().drawCircularArc(o, 1.0, z, z, 1.0); },
      [&] { in().drawCircularArc(o, 1.0, zero, right, 1.0); },
      [&] { in().drawCircle(bad, 1.0, z); },
      [&] { in().drawCircle(o, nan, z); },
      [&] { in().drawCircularArc3pt(o, o, x, kOdGiArcChord); },
      [&] { in().drawCircle3pt(o, o, o); },
  };
  for (const OdGeMatrix3d& m : matrices) {
    m_xform->assignTransform(m);
    // The test asks only that no exception escapes; what reaches the sink is left open. The kind
    // and the index in the message identify the failing pair.
    for (size_t i = 0; i < draws.size(); ++i)
      EXPECT_NO_THROW(draws[i]()) << "kind " << impl().kind() << " case " << i;
  }
}

}  // namespace
