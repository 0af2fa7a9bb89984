// Fitting old-style polylines: the vertex lists that curve fitting, spline fitting and
// straightening leave behind (2D), the spline fit and its removal (3D), and the drawing that
// then follows the fitted vertices.
#include <algorithm>
#include <cmath>
#include "OldPolylineTestSupport.h"
#include "db/entities/polylines/OdDbPolylineOwnedList.h"
#include "tests/support/ErrorCode.h"

namespace {
struct Listed2d {
  OdGePoint3d position;
  double startWidth, endWidth, bulge;
  OdUInt8 flags;
};

std::vector<Listed2d> vertices2d(const OdDb2dPolyline* polyline) {
  std::vector<Listed2d> list;
  for (const OdDbObjectPtr& object : odDbPolylineLiveEntities(polyline)) {
    const auto* vertex = OdDb2dVertex::cast(object.get()).get();
    list.push_back({vertex->position(), vertex->startWidth(), vertex->endWidth(), vertex->bulge(),
                    vertex->vertexFlags()});
  }
  return list;
}

std::vector<std::pair<OdGePoint3d, OdUInt8>> vertices3d(const OdDb3dPolyline* polyline) {
  std::vector<std::pair<OdGePoint3d, OdUInt8>> list;
  for (const OdDbObjectPtr& object : odDbPolylineLiveEntities(polyline)) {
    const auto* vertex = OdDb3dPolylineVertex::cast(object.get()).get();
    list.emplace_back(vertex->position(), vertex->vertexFlags());
  }
  return list;
}

int countFlag(const std::vector<Listed2d>& list, OdUInt8 flag) {
  return int(std::count_if(list.begin(), list.end(),
                           [&](const Listed2d& v) { return (v.flags & flag) != 0; }));
}

void setSplineSegments(OdDbDatabase* db, int segments) {
  OdDbDatabaseImpl::getImpl(db)->m_header.splinesegs = OdInt16(segments);
}

class PolylineFitTest : public OldPolylineTest {};
}  // namespace

// ---- 2D curve fit ----

TEST_F(PolylineFitTest, CurveFittingAClosedSquareAddsOneJunctionPerSideWithEqualArcs) {
  OdDb2dPolylinePtr square = add2d({{0, 0}, {10, 0}, {10, 10}, {0, 10}}, true);
  ASSERT_EQ(square->convertToKind(1), eOk);
  const std::vector<Listed2d> list = vertices2d(square.get());
  ASSERT_EQ(list.size(), 8u);
  const double bulge = std::tan(3.14159265358979 / 16.0);  // a quarter of a 45 degree turn
  for (std::size_t i = 0; i < list.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(list[i].flags & kOdDb2dVertexCurveFitExtra, i % 2 ? 1 : 0) << "input, junction, ...";
    EXPECT_NEAR(list[i].bulge, bulge, 1e-9) << "counter-clockwise arcs of one size";
  }
  // The junction of the first side bulges outward, below its midpoint.
  EXPECT_NEAR(list[1].position.x, 5.0, 1e-9);
  EXPECT_NEAR(list[1].position.y, -5.0 * std::tan(3.14159265358979 / 8.0), 1e-9);
  EXPECT_EQ(square->polylineKind(), 1);
  EXPECT_EQ(square->polylineFlags() & 0x06, 0x02);

  // Fitting again starts from the straightened square: still eight vertices.
  ASSERT_EQ(square->curveFit(false), eOk);
  EXPECT_EQ(vertices2d(square.get()).size(), 8u);
}

TEST_F(PolylineFitTest, CurveFitLeavesStraightSpansAloneAndKeepsAFixedTangent) {
  OdDb2dPolylinePtr collinear = add2d({{0, 0}, {5, 0}, {10, 0}, {20, 0}});
  ASSERT_EQ(collinear->curveFit(false), eOk);
  EXPECT_EQ(vertices2d(collinear.get()).size(), 4u) << "no span can take two arcs";
  EXPECT_EQ(collinear->polylineFlags(), 0x02);

  // The first vertex's tangent is fixed along +x (flag 0x02, angle 0): the first arc leaves it
  // that way, where a free tangent would point up towards the apex.
  OdDb2dPolylinePtr peak = add2d({{0, 0, 0, 0, 0, 0x02}, {5, 5}, {10, 0}});
  ASSERT_EQ(peak->curveFit(false), eOk);
  const std::vector<Listed2d> list = vertices2d(peak.get());
  ASSERT_GE(list.size(), 4u);
  ASSERT_EQ(list[1].flags & kOdDb2dVertexCurveFitExtra, 1);
  const OdGeVector3d chord = list[1].position - list[0].position;
  const double startTangent = std::atan2(chord.y, chord.x) - 2.0 * std::atan(list[0].bulge);
  EXPECT_NEAR(startTangent, 0.0, 1e-9);
  EXPECT_EQ(list[0].flags & 0x02, 0x02) << "the vertex keeps its fixed tangent";
}

// Every span of a zigzag takes two arcs, and the curve turns smoothly through every vertex: the
// arcs meeting there share their tangent (spans whose arcs turn alike and spans that turn apart
// both occur). Equal fixed tangents make the symmetric S: the junction halfway, equal and opposite
// arcs.
TEST_F(PolylineFitTest, CurveFitJoinsTheArcsTangentially) {
  for (bool closed : {false, true}) {
    SCOPED_TRACE(closed);
    OdDb2dPolylinePtr zigzag = add2d({{0, 0}, {4, 3}, {7, -1}, {13, 2}, {15, 0}, {14, -6}}, closed);
    ASSERT_EQ(zigzag->curveFit(false), eOk);
    const std::vector<Listed2d> list = vertices2d(zigzag.get());
    ASSERT_EQ(list.size(), closed ? 12u : 11u) << "a junction in every span";
    const std::size_t segments = closed ? list.size() : list.size() - 1;
    auto chordAngle = [&](std::size_t i) {
      const OdGeVector3d chord = list[(i + 1) % list.size()].position - list[i].position;
      return std::atan2(chord.y, chord.x);
    };
    for (std::size_t i = 1; i < segments + (closed ? 1 : 0); ++i) {
      SCOPED_TRACE(i);
      const std::size_t before = i - 1, after = i % list.size();
      const double arriving = chordAngle(before) + 2.0 * std::atan(list[before].bulge);
      const double leaving = chordAngle(after) - 2.0 * std::atan(list[after].bulge);
      EXPECT_NEAR(std::remainder(arriving - leaving, 2.0 * 3.14159265358979), 0.0, 1e-9);
    }
  }

  const OdUInt8 fixed = 0x02;
  OdDb2dPolylinePtr sCurve =
      add2d({{0, 0, 0, 0, 0, fixed}, {10, 0, 0, 0, 0, fixed}, {20, 0, 0, 0, 0, fixed}});
  for (const OdDbObjectPtr& object : odDbPolylineLiveEntities(sCurve.get()))
    static_cast<OdDb2dVertexImpl*>(object->impl())->setTangent(3.14159265358979 / 6.0);
  ASSERT_EQ(sCurve->curveFit(false), eOk);
  const std::vector<Listed2d> list = vertices2d(sCurve.get());
  ASSERT_EQ(list.size(), 5u);
  EXPECT_TRUE(list[1].position.isEqualTo(pointOf(5, 0)));
  EXPECT_NEAR(list[0].bulge, -std::tan(3.14159265358979 / 12.0), 1e-12);
  EXPECT_NEAR(list[1].bulge, std::tan(3.14159265358979 / 12.0), 1e-12);
}

// ---- 2D spline fit and straighten ----

TEST_F(PolylineFitTest, SplineFitInsertsTheSamplesAfterTheFirstFramePoint) {
  struct Case {
    int kind, samples;
    OdInt16 curveType;
  };
  for (const Case& c : {Case{3, 9, 6}, Case{2, 17, 5}}) {
    SCOPED_TRACE(c.kind);
    OdDb2dPolylinePtr polyline = add2d({{0, 0, 0.3, 1, 1}, {5, 10}, {10, -10}, {15, 0, 0, 3, 3}});
    ASSERT_EQ(polyline->splineFit(c.kind, 8), eOk);
    const std::vector<Listed2d> list = vertices2d(polyline.get());
    ASSERT_EQ(list.size(), std::size_t(4 + c.samples));
    EXPECT_EQ(list.front().flags, kOdDb2dVertexSplineFrame);
    EXPECT_EQ(list.front().bulge, 0.0) << "frame points lose their bulges";
    for (int i = 1; i <= c.samples; ++i)
      EXPECT_EQ(list[std::size_t(i)].flags, kOdDb2dVertexSplineFit);
    for (std::size_t i = std::size_t(c.samples) + 1; i < list.size(); ++i)
      EXPECT_EQ(list[i].flags, kOdDb2dVertexSplineFrame);
    // A clamped spline starts and ends on the frame's ends; the widths run from the first
    // frame point's start width to the last one's end width.
    EXPECT_TRUE(list[1].position.isEqualTo(pointOf(0, 0)));
    EXPECT_TRUE(list[std::size_t(c.samples)].position.isEqualTo(pointOf(15, 0)));
    EXPECT_NEAR(list[1].startWidth, 1.0, 1e-12);
    EXPECT_NEAR(list[std::size_t(c.samples)].endWidth, 3.0, 1e-9);
    EXPECT_LT(list[1].endWidth, list[2].endWidth);
    EXPECT_EQ(polyline->polylineFlags(), 0x04);
    EXPECT_EQ(polyline->polylineKind(), c.kind);

    // Drawn through the samples alone: the frame is never drawn.
    DrawnPline drawn;
    drawPline(polyline.get(), drawn);
    ASSERT_TRUE(drawn.drawn);
    EXPECT_EQ(drawn.pline.numVerts(), unsigned(c.samples));

    // Straightening gives the frame back as plain vertices; the first takes the width the
    // samples ended with.
    polyline->straighten(true);
    const std::vector<Listed2d> straight = vertices2d(polyline.get());
    ASSERT_EQ(straight.size(), 4u);
    for (const Listed2d& v : straight) EXPECT_EQ(v.flags, 0);
    EXPECT_NEAR(straight[0].endWidth, 3.0, 1e-9);
    EXPECT_EQ(polyline->polylineFlags(), 0);
  }
}

TEST_F(PolylineFitTest, NegativeSplineSegmentsAlsoCurveFitTheSamples) {
  setSplineSegments(m_db.get(), -8);
  OdDb2dPolylinePtr polyline = add2d({{0, 0}, {5, 10}, {10, -10}, {15, 0}});
  ASSERT_EQ(polyline->convertToKind(3), eOk);
  const std::vector<Listed2d> list = vertices2d(polyline.get());
  EXPECT_EQ(countFlag(list, kOdDb2dVertexSplineFit), 9);
  EXPECT_EQ(countFlag(list, kOdDb2dVertexSplineFrame), 4);
  EXPECT_GT(countFlag(list, kOdDb2dVertexCurveFitExtra), 0);
  EXPECT_LE(countFlag(list, kOdDb2dVertexCurveFitExtra), 8) << "at most one per pair of samples";
  EXPECT_EQ(polyline->polylineFlags() & 0x06, 0x06);
  // Every junction sits between two spline-fit vertices.
  for (std::size_t i = 0; i < list.size(); ++i)
    if (list[i].flags & kOdDb2dVertexCurveFitExtra) {
      ASSERT_GT(i, 0u);
      EXPECT_TRUE(list[i - 1].flags & kOdDb2dVertexSplineFit);
    }
}

TEST_F(PolylineFitTest, BadKindsAndTooFewPointsAreRefused) {
  OdDb2dPolylinePtr polyline = add2d({{0, 0, 0.5}, {5, 5}});
  EXPECT_EQ(codeOf([&] { polyline->convertToKind(4); }), eInvalidInput);
  EXPECT_EQ(polyline->splineFit(1, 8), eInvalidInput);
  EXPECT_EQ(vertices2d(polyline.get())[0].bulge, 0.5) << "refused before anything changed";
  EXPECT_EQ(polyline->splineFit(3, 8), eNotApplicable);
  const std::vector<Listed2d> list = vertices2d(polyline.get());
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[0].flags, 0) << "left straightened";
  EXPECT_EQ(list[0].bulge, 0.0);
  EXPECT_EQ(polyline->polylineFlags(), 0);

  // A damaged list (an entry of another vertex class) is refused before anything changes.
  OdDb2dPolylinePtr damaged = add2d({{0, 0, 0.5}, {5, 5}, {10, 0}});
  OdDb3dPolylineVertexPtr stray = OdDb3dPolylineVertex::createObject();
  odDbPolylineOwnedList(damaged.get())->addOwnedEntity(damaged.get(), stray.get());
  EXPECT_EQ(codeOf([&] { damaged->convertToKind(1); }), eNotThatKindOfClass);
  EXPECT_EQ(OdDb2dVertex::cast(odDbPolylineLiveEntities(damaged.get())[0].get())->bulge(), 0.5);
}

TEST_F(PolylineFitTest, FreeStandingPolylineIsFittedInMemory) {
  OdDb2dPolylinePtr polyline = OdDb2dPolyline::createObject();
  for (const OdGePoint3d& p : {pointOf(0, 0), pointOf(5, 10), pointOf(10, 0)}) {
    OdDb2dVertexPtr vertex = OdDb2dVertex::createObject();
    vertex->setPosition(p);
    polyline->appendVertex(vertex.get());
  }
  ASSERT_EQ(polyline->convertToKind(2), eOk);
  EXPECT_EQ(vertices2d(polyline.get()).size(), 3u + 9u) << "SPLINESEGS 8 without a drawing";
  polyline->straighten(true);
  EXPECT_EQ(vertices2d(polyline.get()).size(), 3u);
}

// ---- 3D spline fit ----

TEST_F(PolylineFitTest, ThreeDFitSamplesSegmentsPerSpan) {
  struct Case {
    int points;
    bool closed;
    int kind;
    std::size_t fit;
  };
  // Open: (n - degree) spans of 8 and the end; closed: 8 per control point; a cubic of three
  // points doubles its middle one.
  for (const Case& c : {Case{5, false, 2, 17}, Case{4, true, 1, 32}, Case{3, false, 2, 9}}) {
    SCOPED_TRACE(c.points);
    std::vector<std::pair<OdGePoint3d, OdUInt8>> input;
    for (int i = 0; i < c.points; ++i) input.emplace_back(pointOf(i, i % 2, i), 0x20);
    OdDb3dPolylinePtr polyline = add3d(input, c.closed);
    polyline->changeFitKind(c.kind);
    const auto list = vertices3d(polyline.get());
    ASSERT_EQ(list.size(), std::size_t(c.points) + c.fit);
    EXPECT_EQ(list.front().second & kOdDb3dVertexControl, kOdDb3dVertexControl);
    for (std::size_t i = 1; i <= c.fit; ++i) EXPECT_EQ(list[i].second & 0x18, kOdDb3dVertexFit);
    for (std::size_t i = c.fit + 1; i < list.size(); ++i)
      EXPECT_EQ(list[i].second & 0x18, kOdDb3dVertexControl);
    EXPECT_EQ(polyline->polylineFlags() & 0x06, 0x04);
    EXPECT_EQ(polyline->curveType(), c.kind == 1 ? 5 : 6);
    if (!c.closed) {
      EXPECT_TRUE(list[1].first.isEqualTo(input.front().first));
      EXPECT_TRUE(list[c.fit].first.isEqualTo(input.back().first));
    }
  }
}

TEST_F(PolylineFitTest, ThreeDFitIsDrawnAndRemoved) {
  OdDb3dPolylinePtr polyline = add3d({{pointOf(0, 0), 0x20},
                                      {pointOf(5, 5, 5), 0x20},
                                      {pointOf(10, 0), 0x20},
                                      {pointOf(15, 5), 0x20}});
  ASSERT_EQ(polyline->fitSpline(2, 4), eOk);
  // The curve through the 5 fit vertices; the frame only with SPLFRAME.
  std::vector<std::string> drawn = polylinesDrawn(polyline.get());
  ASSERT_EQ(drawn.size(), 1u);
  EXPECT_EQ(drawn[0].rfind("drawPolyline 5 (0,0,0)", 0), 0u) << drawn[0];
  setSplineFrame(true);
  drawn = polylinesDrawn(polyline.get());
  ASSERT_EQ(drawn.size(), 2u);
  EXPECT_EQ(drawn[1].rfind("drawPolyline 4 (0,0,0) (5,5,5)", 0), 0u) << drawn[1];

  polyline->changeFitKind(0);
  const auto list = vertices3d(polyline.get());
  ASSERT_EQ(list.size(), 4u);
  for (const auto& [position, flags] : list) EXPECT_EQ(flags, 0x20);
  EXPECT_EQ(polyline->polylineFlags() & 0x04, 0);
  EXPECT_EQ(polyline->curveType(), 0);

  EXPECT_EQ(codeOf([&] { polyline->changeFitKind(3); }), eInvalidInput);
  EXPECT_EQ(polyline->fitSpline(0, 8), eInvalidInput);
  OdDb3dPolylinePtr two = add3d({{pointOf(0, 0), 0x20}, {pointOf(1, 1), 0x20}});
  EXPECT_EQ(two->fitSpline(2, 8), eNotApplicable);
  EXPECT_EQ(vertices3d(two.get()).size(), 2u);
}
