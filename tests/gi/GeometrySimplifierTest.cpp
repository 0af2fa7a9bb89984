// The simplifier's reduction of curves, polylines, polygons, meshes, shells, wide polylines,
// text and raster frames to its outputs, seen through a probe that records polylines and
// triangles.
#include <gtest/gtest.h>
#include <algorithm>
#include <cmath>
#include <functional>
#include <set>
#include <span>
#include <string>
#include <utility>
#include <vector>
#include "gi/raster/OdGiRasterImage.h"
#include "gi/simplifier/OdGiGeometrySimplifier.h"
#include "gi/simplifier/OdGiPolyline.h"
#include "gi/traits/OdGiTextStyle.h"
#include "platform/ge/OdGeArcStep.h"
#include "platform/ge/OdGeKnotVector.h"
#include "platform/ge/OdGeNurbCurve3d.h"
#include "platform/ge/OdGeScale3d.h"
#include "platform/kernel/OdError.h"
#include "tests/support/TestRasterImage.h"
#include "tests/support/TraitsConveyorContext.h"

namespace {

using Points = std::vector<OdGePoint3d>;

class Probe : public OdGiGeometrySimplifier {
 public:
  struct Polyline {
    Points points;
    OdInt32 marker;
    OdUInt32 drawFlags;
  };
  std::vector<Polyline> polylines;
  std::vector<Points> triangles;
  std::vector<std::vector<OdInt32>> triangleIndices;
  std::vector<OdCmEntityColor> triangleColors;

  // The number of polylines of each run handed down.
  std::vector<std::size_t> runs;
  int refused = 0;  // primitives refused for a vertex that is not finite
  void nonFiniteRefused() override { ++refused; }

  using OdGiGeometrySimplifier::drawTextsWithExtentsAsSimplified;
  void drawPolylineRun(std::span<const OdInt32> counts, const OdGePoint3d* points,
                       const OdGeVector3d* normal, const OdGeVector3d* extrusion,
                       OdInt32 marker) override {
    runs.push_back(counts.size());
    OdGiGeometrySimplifier::drawPolylineRun(counts, points, normal, extrusion, marker);
  }
  void polylineOut(OdInt32 count, const OdGePoint3d* points) override {
    polylines.push_back({Points(points, points + count), outputMarker(),
                         traitsSink() ? traitsSink()->currentDrawFlags() : 0});
  }
  void triangleFaceOut(const OdInt32* indices, const OdGeVector3d*) override {
    triangles.push_back(
        {vertexList()[indices[0]], vertexList()[indices[1]], vertexList()[indices[2]]});
    triangleIndices.push_back({indices[0], indices[1], indices[2]});
    if (traitsSink()) triangleColors.push_back(traitsSink()->currentTrueColor());
  }
  double triangleArea() const {
    double area = 0.0;
    for (const Points& t : triangles)
      area += 0.5 * (t[1] - t[0]).crossProduct(t[2] - t[0]).length();
    return area;
  }
};

class TestGiContext : public OdStaticRxObject<OdGiContext> {
 public:
  bool fillMode = true, quickText = false, textFill = true;
  OdUInt32 hiddenLine = 0;
  OdUInt32 hiddenLineOptions() const override { return hiddenLine; }
  std::vector<std::string> calls;
  OdGiConveyorContext* context = nullptr;
  bool fillModeEnabled() const override { return fillMode; }
  bool quickTextEnabled() const override { return quickText; }
  bool textFillEnabled() const override { return textFill; }
  void renderText(OdGiConveyorGeometry*, const OdGePoint3d&, const OdGeVector3d&,
                  const OdGeVector3d&, const OdChar*, OdInt32, bool, const OdGiTextStyle*,
                  const OdGeVector3d*) override {
    const OdGiSubEntityTraitsData& t = context->effectiveTraits();
    calls.push_back("renderText fill=" + std::to_string(int(t.fillType)) +
                    " flags=" + KxDrawLog::hex(t.drawFlags));
  }
  int measured = 0;
  // Every text measures 3 x 1 text units from its insertion point.
  void textExtentsBox(const OdGiTextStyle&, const OdChar*, OdInt32, OdUInt32, OdGePoint3d& low,
                      OdGePoint3d& high, OdGePoint3d* end) override {
    ++measured;
    low.set(0, 0, 0);
    high.set(3, 1, 0);
    if (end) end->set(3, 0, 0);
  }
};

struct Fixture : ::testing::Test {
  KxTraitsConveyorContext context;
  TestGiContext gi;
  Probe probe;
  void SetUp() override {
    gi.context = &context;
    context.gi = &gi;
    probe.attachConveyorContext(&context);
    probe.useFixedDeviations({0.01, 0.01, 0.0, 0.0, 0.0});
  }
  void fill(bool on) { context.traits.data.fillType = on ? kOdGiFillAlways : kOdGiFillNever; }
};

const OdGeVector3d kZ(0, 0, 1);

// ---- circles, arcs, ellipses, NURBS ----

TEST_F(Fixture, FullCircleClosesBitExactlyWithTheArcStepCount) {
  for (double radius : {1.0, 3.7, 1e-3}) {
    probe.polylines.clear();
    probe.drawCircle(OdGePoint3d(0.1, 0.2, 0.3), radius, OdGeVector3d(0.3, 0.4, 1.0));
    ASSERT_EQ(probe.polylines.size(), 1u);
    const Points& p = probe.polylines[0].points;
    EXPECT_EQ(int(p.size()), odGeArcSegmentCount(2 * M_PI, 0.01, radius) + 1);
    EXPECT_EQ(std::memcmp(&p.front(), &p.back(), sizeof(OdGePoint3d)), 0);
  }
}

TEST_F(Fixture, FillModeOffStillFillsCirclesButNotPolygons) {
  gi.fillMode = false;
  probe.attachConveyorContext(&context);
  fill(true);
  probe.drawCircle(OdGePoint3d(), 1.0, kZ);
  EXPECT_FALSE(probe.triangles.empty());
  EXPECT_TRUE(probe.polylines.empty());
  EXPECT_EQ(context.traits.data.drawFlags, 0u) << "the temporary flag is taken back";

  probe.triangles.clear();
  const OdGePoint3d square[4] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
  probe.drawPolygon(4, square);
  EXPECT_TRUE(probe.triangles.empty());
  ASSERT_EQ(probe.polylines.size(), 1u);
  EXPECT_EQ(probe.polylines[0].points.size(), 5u) << "the closed outline";
}

TEST_F(Fixture, ArcsReduceByRadiusAndArcType) {
  // Radius within the deviation: one chord.
  probe.drawCircularArc(OdGePoint3d(), 0.005, kZ, OdGeVector3d(1, 0, 0), M_PI);
  ASSERT_EQ(probe.polylines.size(), 1u);
  EXPECT_EQ(probe.polylines[0].points.size(), 2u);
  EXPECT_TRUE(probe.polylines[0].points[1].isEqualTo(OdGePoint3d(-0.005, 0, 0)));

  // An unfilled sector: the samples, the centre, the first sample again.
  probe.polylines.clear();
  probe.drawCircularArc(OdGePoint3d(5, 0, 0), 1.0, kZ, OdGeVector3d(1, 0, 0), M_PI / 2,
                        kOdGiArcSector);
  ASSERT_EQ(probe.polylines.size(), 1u);
  const Points& sector = probe.polylines[0].points;
  EXPECT_TRUE(sector[sector.size() - 2].isEqualTo(OdGePoint3d(5, 0, 0)));
  EXPECT_TRUE(sector.back().isEqualTo(sector.front()));

  // A negative sweep runs clockwise.
  probe.polylines.clear();
  probe.drawCircularArc(OdGePoint3d(), 1.0, kZ, OdGeVector3d(1, 0, 0), -M_PI / 2);
  EXPECT_TRUE(probe.polylines[0].points.back().isEqualTo(OdGePoint3d(0, -1, 0)));

  // Unknown arc types draw nothing.
  probe.polylines.clear();
  probe.drawCircularArc(OdGePoint3d(), 1.0, kZ, OdGeVector3d(1, 0, 0), 1.0, OdGiArcType(7));
  EXPECT_TRUE(probe.polylines.empty());
}

TEST_F(Fixture, ThreePointArcsKeepTheirEndsAndCollinearPointsStayAPolyline) {
  const OdGePoint3d a(1, 0, 0), b(0.7071067811865476, 0.7071067811865476, 0), c(0, 1, 0);
  probe.drawCircularArc3pt(a, b, c);
  ASSERT_EQ(probe.polylines.size(), 1u);
  EXPECT_EQ(std::memcmp(&probe.polylines[0].points.front(), &a, sizeof a), 0);
  EXPECT_EQ(std::memcmp(&probe.polylines[0].points.back(), &c, sizeof c), 0);

  probe.polylines.clear();
  probe.drawCircle3pt(OdGePoint3d(0, 0, 0), OdGePoint3d(1, 0, 0), OdGePoint3d(2, 0, 0));
  ASSERT_EQ(probe.polylines.size(), 1u);
  EXPECT_EQ(probe.polylines[0].points.size(), 3u);
}

TEST_F(Fixture, FlatClosedEllipseIsAnOpenPolylineEvenWhenFilled) {
  fill(true);
  probe.drawEllipArc(
      OdGeEllipArc3d(OdGePoint3d(), OdGeVector3d(1, 0, 0), OdGeVector3d(0, 1, 0), 2.0, 0.0));
  EXPECT_TRUE(probe.triangles.empty());
  ASSERT_EQ(probe.polylines.size(), 1u);

  probe.polylines.clear();
  probe.drawEllipArc(
      OdGeEllipArc3d(OdGePoint3d(), OdGeVector3d(1, 0, 0), OdGeVector3d(0, 1, 0), 2.0, 1.0));
  EXPECT_NEAR(probe.triangleArea(), M_PI * 2.0, 0.05);
}

TEST_F(Fixture, NurbsUseTheTwoDimensionalDeviationUnlessTheCurveIsLarge) {
  OdGePoint3dArray control = {{0, 0, 0}, {1, 2, 0}, {3, 2, 0}, {4, 0, 0}};
  const double knots[] = {0, 0, 0, 0, 1, 1, 1, 1};
  const OdGeNurbCurve3d curve(3, OdGeKnotVector().set(8, knots), control);
  auto samplesWith = [&](double deviation) {
    OdGePoint3dArray points;
    curve.appendSamplePoints(curve.startParam(), curve.endParam(), deviation, points);
    return points.size();
  };
  probe.drawNurbs(curve);
  ASSERT_EQ(probe.polylines.size(), 1u);
  EXPECT_EQ(probe.polylines[0].points.size(), samplesWith(0.01 * 0.007));

  // A curve 10^4 wide: 1e-5 of its box beats 0.007 of the deviation.
  for (OdGePoint3d& p : control) p.x *= 1e4;
  const OdGeNurbCurve3d wide(3, OdGeKnotVector().set(8, knots), control);
  probe.polylines.clear();
  probe.drawNurbs(wide);
  OdGePoint3dArray expected;
  wide.appendSamplePoints(wide.startParam(), wide.endParam(), 4e4 * 1e-5, expected);
  EXPECT_EQ(probe.polylines[0].points.size(), expected.size());

  probe.polylines.clear();
  probe.drawNurbs(OdGeNurbCurve3d());
  EXPECT_TRUE(probe.polylines.empty());
}

TEST_F(Fixture, DegenerateCurvesDrawNothingAndNeverThrow) {
  const double nan = std::nan("");
  EXPECT_NO_THROW(probe.drawCircle(OdGePoint3d(), 1.0, OdGeVector3d()));
  EXPECT_NO_THROW(probe.drawCircle(OdGePoint3d(nan, 0, 0), 1.0, kZ));
  EXPECT_NO_THROW(probe.drawCircularArc(OdGePoint3d(), INFINITY, kZ, OdGeVector3d(1, 0, 0), 1.0));
  EXPECT_NO_THROW(probe.drawCircle(OdGePoint3d(), 0.0, kZ));
  EXPECT_TRUE(probe.triangles.empty());
  for (const Probe::Polyline& p : probe.polylines)
    for (const OdGePoint3d& q : p.points) EXPECT_TRUE(std::isfinite(q.x));
}

TEST_F(Fixture, DeviationKindsBeyondTheFixedArrayAreRefused) {
  probe.useFixedDeviations({0.1});
  EXPECT_THROW(probe.drawEllipArc(OdGeEllipArc3d()), OdError_InvalidIndex);
}

// ---- polylines, polygons, meshes, shells ----

TEST_F(Fixture, PolylineExtrusionBecomesSegmentOrMesh) {
  const OdGePoint3d pts[3] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}};
  const OdGeVector3d none, up(0, 0, 2);
  probe.drawPolyline(3, pts, nullptr, &none, 5);
  ASSERT_EQ(probe.polylines.size(), 1u);
  EXPECT_EQ(probe.polylines[0].points.size(), 3u);
  EXPECT_EQ(probe.polylines[0].marker, 5);

  probe.polylines.clear();
  probe.drawPolyline(1, pts, nullptr, &up);
  ASSERT_EQ(probe.polylines.size(), 1u);
  EXPECT_TRUE(probe.polylines[0].points[1].isEqualTo(OdGePoint3d(0, 0, 2)));

  // Three points: a 3 x 2 mesh; its wireframe is two segments down from each of the first two
  // rows and every row as a polyline.
  probe.polylines.clear();
  probe.drawPolyline(3, pts, nullptr, &up);
  EXPECT_EQ(probe.polylines.size(), 7u);
}

// A polyline (with or without a thickness), polygon, shell or mesh with a vertex that is not
// finite draws nothing, and the device is told of each, so that it can say what it left out.
TEST_F(Fixture, PrimitivesWithAVertexThatIsNotFiniteAreRefusedAndTold) {
  fill(true);
  const OdGeVector3d up(0, 0, 2);
  const OdInt32 face[] = {4, 0, 1, 2, 3};
  const std::function<void(const OdGePoint3d*)> primitives[] = {
      [&](const OdGePoint3d* p) { probe.drawPolyline(4, p); },
      [&](const OdGePoint3d* p) { probe.drawPolyline(4, p, nullptr, &up); },
      [&](const OdGePoint3d* p) { probe.drawPolygon(4, p); },
      [&](const OdGePoint3d* p) { probe.drawShell(4, p, 5, face); },
      [&](const OdGePoint3d* p) { probe.drawMesh(2, 2, p); },
  };
  for (const double bad : {std::nan(""), double(INFINITY)}) {
    for (std::size_t i = 0; i < std::size(primitives); ++i) {
      SCOPED_TRACE(i);
      OdGePoint3d square[4] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
      probe.refused = 0;
      probe.polylines.clear();
      probe.triangles.clear();
      primitives[i](square);
      EXPECT_EQ(probe.refused, 0);
      EXPECT_FALSE(probe.polylines.empty() && probe.triangles.empty());
      square[2].y = bad;
      probe.polylines.clear();
      probe.triangles.clear();
      primitives[i](square);
      EXPECT_EQ(probe.refused, 1);
      EXPECT_TRUE(probe.polylines.empty() && probe.triangles.empty());
    }
  }
}

TEST_F(Fixture, PolygonWithThicknessIsAClosedPrism) {
  fill(true);
  const OdGePoint3d square[4] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
  const OdGeVector3d up(0, 0, 1);
  probe.drawPolygon(4, square, nullptr, &up);
  // Two caps and four sides of one unit square each.
  EXPECT_NEAR(probe.triangleArea(), 6.0, 1e-12);
  EXPECT_EQ(probe.triangles.size(), 12u);
}

TEST_F(Fixture, ShellFacesAreSplitConvexOrTessellated) {
  fill(true);
  const OdGePoint3d convex[4] = {{0, 0, 0}, {2, 0, 0}, {2, 1, 0}, {0, 1, 0}};
  const OdInt32 quad[5] = {4, 0, 1, 2, 3};
  probe.drawShell(4, convex, 5, quad);
  ASSERT_EQ(probe.triangleIndices.size(), 2u);
  EXPECT_EQ(probe.triangleIndices[0], (std::vector<OdInt32>{0, 1, 2}));
  EXPECT_EQ(probe.triangleIndices[1], (std::vector<OdInt32>{0, 2, 3}));

  // A dart: the P0-P2 diagonal lies outside, so the tessellator decides.
  probe.triangles.clear();
  const OdGePoint3d dart[4] = {{0, 0, 0}, {2, 1, 0}, {0, 2, 0}, {4, 1, 0}};
  const OdInt32 dartFace[5] = {4, 0, 3, 2, 1};
  probe.drawShell(4, dart, 5, dartFace);
  EXPECT_NEAR(probe.triangleArea(), 2.0, 1e-12);

  // A square with a square hole.
  probe.triangles.clear();
  const OdGePoint3d ring[8] = {{0, 0, 0}, {4, 0, 0}, {4, 4, 0}, {0, 4, 0},
                               {1, 1, 0}, {3, 1, 0}, {3, 3, 0}, {1, 3, 0}};
  const OdInt32 holed[10] = {4, 0, 1, 2, 3, -4, 4, 5, 6, 7};
  probe.drawShell(8, ring, 10, holed);
  EXPECT_NEAR(probe.triangleArea(), 12.0, 1e-12);
}

TEST_F(Fixture, HiddenFacesDrawNothingButKeepEdgeNumbers) {
  const OdGePoint3d pts[6] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {5, 0, 0}, {6, 0, 0}, {6, 1, 0}};
  const OdInt32 faces[8] = {3, 0, 1, 2, 3, 3, 4, 5};
  const OdUInt8 faceVisibility[2] = {0, 1};
  // Edges 0-2 belong to the hidden face; edge 3 is hidden on its own.
  const OdUInt8 edgeVisibility[6] = {1, 1, 1, 0, 1, 1};
  OdGiFaceData faceData;
  faceData.setVisibility(faceVisibility);
  OdGiEdgeData edgeData;
  edgeData.setVisibility(edgeVisibility);
  fill(true);
  context.traits.data.drawFlags = 0;
  probe.setRenderMode(5);  // faces and edges
  probe.drawShell(6, pts, 8, faces, &edgeData, &faceData);
  ASSERT_EQ(probe.triangles.size(), 1u);
  EXPECT_TRUE(probe.triangles[0][0].isEqualTo(OdGePoint3d(5, 0, 0)));
  ASSERT_EQ(probe.polylines.size(), 2u);
  EXPECT_TRUE(probe.polylines[0].points[0].isEqualTo(OdGePoint3d(6, 0, 0)));
}

TEST_F(Fixture, FaceColoursAreAppliedAndPutBack) {
  fill(true);
  OdCmEntityColor red, green, original;
  red.setRgbBytes(255, 0, 0);
  green.setRgbBytes(0, 255, 0);
  original = context.traits.data.color;
  const OdCmEntityColor colours[2] = {red, green};
  OdGiFaceData faceData;
  faceData.setTrueColors(colours);
  const OdGePoint3d pts[4] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
  const OdInt32 faces[8] = {3, 0, 1, 2, 3, 0, 2, 3};
  probe.drawShell(4, pts, 8, faces, nullptr, &faceData);
  ASSERT_EQ(probe.triangleColors.size(), 2u);
  EXPECT_EQ(probe.triangleColors[0], red);
  EXPECT_EQ(probe.triangleColors[1], green);
  EXPECT_EQ(context.traits.data.color, original);
}

// ---- silhouette edges ----

// A unit cube of six quads, turned so that the view along -z sees three of its faces; every
// edge of every face is marked as a silhouette edge, so each cube edge is listed twice.
struct TurnedCube {
  OdGePoint3d corners[8];
  OdInt32 faces[30] = {4, 0, 3, 2, 1, 4, 4, 5, 6, 7, 4, 0, 1, 5, 4,
                       4, 1, 2, 6, 5, 4, 2, 3, 7, 6, 4, 3, 0, 4, 7};
  OdUInt8 visibility[24];
  TurnedCube() {
    // Turns the diagonal (1, 1, 1) onto the z axis: the viewer looks at corner 6.
    const OdGeMatrix3d turn =
        OdGeMatrix3d::rotation(std::acos(1 / std::sqrt(3.0)), OdGeVector3d(1, -1, 0));
    for (int i = 0; i < 8; ++i)
      corners[i] = turn * OdGePoint3d(i == 1 || i == 2 || i == 5 || i == 6,
                                      i == 2 || i == 3 || i == 6 || i == 7, i >= 4);
    std::fill(std::begin(visibility), std::end(visibility), OdUInt8(kOdGiSilhouette));
  }
};

// The segments drawn, each as its pair of corner numbers (lower first), without repeats.
std::set<std::pair<int, int>> drawnCornerPairs(const Probe& probe, const OdGePoint3d* corners,
                                               int count) {
  const auto corner = [&](const OdGePoint3d& p) {
    for (int i = 0; i < count; ++i)
      if (p.isEqualTo(corners[i], OdGeTol(1e-9))) return i;
    return -1;
  };
  std::set<std::pair<int, int>> pairs;
  for (const Probe::Polyline& line : probe.polylines) {
    EXPECT_EQ(line.points.size(), 2u);
    const int a = corner(line.points.front()), b = corner(line.points.back());
    pairs.insert({std::min(a, b), std::max(a, b)});
  }
  return pairs;
}

class SilhouetteFixture : public Fixture {
 protected:
  void SetUp() override {
    Fixture::SetUp();
    fill(true);
    context.traits.data.drawFlags = 0;
    probe.setOptions(probe.options() | OdGiGeometrySimplifier::kFixedViewDirection);
  }
  // Hidden-line mode with the drawing's silhouettes asked for, or not.
  void hiddenLineView(bool silhouettes) {
    gi.hiddenLine = silhouettes ? 0x3 : 0x2;
    probe.setRenderMode(2);
  }
  void drawCube(TurnedCube& cube, const OdGiFaceData* faceData = nullptr) {
    OdGiEdgeData edges;
    edges.setVisibility(cube.visibility);
    probe.drawShell(8, cube.corners, 30, cube.faces, &edges, faceData);
  }
};

// Seen from its corner 6 the cube's outline is a hexagon: the six edges between a face turned
// towards the viewer and one turned away. The three edges that meet at the near corner and the
// three at the far one (0) lie between faces that turn the same way and are not drawn.
TEST_F(SilhouetteFixture, ACubeOfSilhouetteEdgesShowsOnlyItsOutline) {
  hiddenLineView(true);
  TurnedCube cube;
  drawCube(cube);
  const std::set<std::pair<int, int>> hexagon = {{1, 2}, {2, 3}, {3, 7}, {4, 7}, {4, 5}, {1, 5}};
  EXPECT_EQ(drawnCornerPairs(probe, cube.corners, 8), hexagon);
  EXPECT_EQ(probe.triangles.size(), 12u) << "the faces are filled as before";
}

// Without the drawing's silhouettes, or outside hidden-line views, silhouette edges are drawn
// like visible ones: all twelve cube edges, each once for both of its faces.
TEST_F(SilhouetteFixture, OutsideSilhouetteModeSilhouetteEdgesAreDrawnAsVisible) {
  for (const auto& [options, mode] : {std::pair{0x2u, 2}, std::pair{0x3u, 5}}) {
    probe.polylines.clear();
    gi.hiddenLine = options;
    probe.setRenderMode(mode);
    TurnedCube cube;
    drawCube(cube);
    EXPECT_EQ(probe.polylines.size(), 24u) << options << " " << mode;
    EXPECT_EQ(drawnCornerPairs(probe, cube.corners, 8).size(), 12u);
  }
}

// An edge of one face only bounds the shape and is always drawn; plainly visible edges are
// drawn as they come, and hidden faces give no edge to the outline.
TEST_F(SilhouetteFixture, EdgesOfOneFaceAndVisibleEdgesAreAlwaysDrawn) {
  hiddenLineView(true);
  // Two triangles facing the viewer, sharing the side 1-2 (listed by both, marked silhouette);
  // a third triangle, hidden, would fold back over that side.
  const OdGePoint3d pts[5] = {{0, 0, 0}, {2, 0, 0}, {1, 2, 0}, {3, 2, 0}, {1, 1, -1}};
  const OdInt32 faces[12] = {3, 0, 1, 2, 3, 1, 3, 2, 3, 1, 2, 4};
  const OdUInt8 edgeVisibility[9] = {2, 2, 1, 2, 2, 2, 2, 2, 2};
  const OdUInt8 faceVisibility[3] = {1, 1, 0};
  OdGiEdgeData edges;
  edges.setVisibility(edgeVisibility);
  OdGiFaceData faceData;
  faceData.setVisibility(faceVisibility);
  probe.drawShell(5, pts, 12, faces, &edges, &faceData);
  const std::set<std::pair<int, int>> outline = {{0, 1}, {0, 2}, {1, 3}, {2, 3}};
  EXPECT_EQ(drawnCornerPairs(probe, pts, 5), outline);
}

// The seam of a closed surface lists its points twice: the two sides meet there all the same,
// and their edges along the seam are judged as one, not drawn as two boundaries.
TEST_F(SilhouetteFixture, PointsListedTwiceJoinTheirEdges) {
  hiddenLineView(true);
  // A bent strip of two triangles, both facing the viewer; vertices 4 and 5 repeat 1 and 2.
  const OdGePoint3d pts[6] = {{0, 0, 0}, {2, 0, 0}, {1, 2, 0}, {3, 2, 1}, {2, 0, 0}, {1, 2, 0}};
  const OdInt32 faces[8] = {3, 0, 1, 2, 3, 4, 3, 5};
  const OdUInt8 edgeVisibility[6] = {1, 2, 1, 1, 1, 2};
  OdGiEdgeData edges;
  edges.setVisibility(edgeVisibility);
  probe.drawShell(6, pts, 8, faces, &edges);
  const std::set<std::pair<int, int>> sides = {{0, 1}, {0, 2}, {1, 3}, {2, 3}};
  EXPECT_EQ(drawnCornerPairs(probe, pts, 4), sides);
  // Folded back, the second triangle faces away: the seam outlines the strip.
  probe.polylines.clear();
  const OdGePoint3d folded[6] = {{0, 0, 0}, {2, 0, 0}, {1, 2, 0}, {0, 2, 1}, {2, 0, 0}, {1, 2, 0}};
  probe.drawShell(6, folded, 8, faces, &edges);
  EXPECT_EQ(drawnCornerPairs(probe, folded, 4).count({1, 2}), 1u);
}

TEST_F(Fixture, MeshOfOneRowIsOnePolyline) {
  const OdGePoint3d row[3] = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}};
  probe.drawMesh(1, 3, row);
  ASSERT_EQ(probe.polylines.size(), 1u);
  EXPECT_EQ(probe.polylines[0].points.size(), 3u);
  probe.drawMesh(0, 3, row);
  probe.drawMesh(-2, 3, row);
  EXPECT_EQ(probe.polylines.size(), 1u);
}

TEST_F(Fixture, IndexedOutputsRefuseIndicesOutsideTheBoundVertices) {
  const OdGePoint3d pts[2] = {{0, 0, 0}, {1, 0, 0}};
  probe.bindVertexList(2, pts);
  const OdInt32 bad[2] = {0, 2};
  try {
    probe.indexedPolylineOut(2, bad);
    FAIL();
  } catch (const OdError& e) {
    EXPECT_EQ(e.code(), eInvalidIndex);
  }
  const OdInt32 shellFaces[4] = {3, 0, 1, 9};
  fill(true);
  EXPECT_THROW(probe.drawShell(2, pts, 4, shellFaces), OdError);
}

TEST_F(Fixture, FaceListsThatRunPastTheirEndStopTheWalk) {
  fill(true);
  const OdGePoint3d pts[3] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}};
  const OdInt32 faces[6] = {3, 0, 1, 2, 40, 0};
  probe.drawShell(3, pts, 6, faces);
  EXPECT_EQ(probe.triangles.size(), 1u);
}

TEST_F(Fixture, AbortStopsAShellBetweenFaces) {
  fill(true);
  const OdGePoint3d pts[4] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
  const OdInt32 faces[8] = {3, 0, 1, 2, 3, 0, 2, 3};
  context.abortAfterPolls = 1;
  probe.drawShell(4, pts, 8, faces);
  EXPECT_EQ(probe.triangles.size(), 1u);
}

// ---- wide polylines ----

class TestPline : public OdStaticRxObject<OdGiPolyline> {
 public:
  struct Vertex {
    OdGePoint2d point;
    double bulge = 0.0, startWidth = 0.0, endWidth = 0.0;
  };
  std::vector<Vertex> vertices;
  bool closed = false;
  double constantWidth = 0.0, thick = 0.0;

  unsigned numVerts() const override { return unsigned(vertices.size()); }
  bool isClosed() const override { return closed; }
  OdGeVector3d normal() const override { return OdGeVector3d(0, 0, 1); }
  double thickness() const override { return thick; }
  double getConstantWidth() const override { return constantWidth; }
  bool hasWidth() const override {
    for (const Vertex& v : vertices)
      if (v.startWidth != 0.0 || v.endWidth != 0.0) return true;
    return false;
  }
  double elevation() const override { return 0.0; }
  SegType segType(unsigned i) const override {
    if (i >= vertices.size()) return kEmpty;
    if (!closed && i + 1 == vertices.size()) return kPoint;
    const Vertex &a = vertices[i], &b = vertices[(i + 1) % vertices.size()];
    if (a.point.isEqualTo(b.point)) return kCoincident;
    return a.bulge != 0.0 ? kArc : kLine;
  }
  void getLineSegAt(unsigned i, OdGeLineSeg3d& line) const override {
    const OdGePoint2d a = vertices[i].point, b = vertices[(i + 1) % vertices.size()].point;
    line.set(OdGePoint3d(a.x, a.y, 0), OdGePoint3d(b.x, b.y, 0));
  }
  void getLineSegAt(unsigned i, OdGeLineSeg2d& line) const override {
    line.set(vertices[i].point, vertices[(i + 1) % vertices.size()].point);
  }
  void getArcSegAt(unsigned i, OdGeCircArc3d& arc) const override {
    OdGeCircArc2d a;
    getArcSegAt(i, a);
    const OdGePoint2d s = a.startPoint(), e = a.endPoint(),
                      m = a.evalPoint(0.5 * (a.startAng() + a.endAng()));
    arc.set(OdGePoint3d(s.x, s.y, 0), OdGePoint3d(m.x, m.y, 0), OdGePoint3d(e.x, e.y, 0));
  }
  void getArcSegAt(unsigned i, OdGeCircArc2d& arc) const override {
    arc.set(vertices[i].point, vertices[(i + 1) % vertices.size()].point, vertices[i].bulge);
  }
  void getPointAt(unsigned i, OdGePoint2d& p) const override { p = vertices[i].point; }
  double getBulgeAt(unsigned i) const override { return vertices[i].bulge; }
  void getWidthsAt(unsigned i, double& s, double& e) const override {
    s = vertices[i].startWidth;
    e = vertices[i].endWidth;
  }
};

TEST_F(Fixture, ZeroWidthRunsBecomeOnePolyline) {
  TestPline pline;
  pline.vertices = {{{0, 0}}, {{1, 0}}, {{1, 1}}, {{0, 1}}};
  probe.plineProc(pline);
  ASSERT_EQ(probe.polylines.size(), 1u);
  EXPECT_EQ(probe.polylines[0].points.size(), 4u) << "open: three segments";

  probe.polylines.clear();
  pline.closed = true;
  probe.plineProc(pline);
  ASSERT_EQ(probe.polylines.size(), 1u);
  EXPECT_EQ(probe.polylines[0].points.size(), 5u) << "closed: four segments";
}

// A recording may name any range of segments: those past the vertices are empty, so the widest
// range draws what the vertices give, at once.
TEST_F(Fixture, SegmentRangeBeyondTheVerticesDrawsOnlyThem) {
  TestPline pline;
  pline.vertices = {{{0, 0}}, {{1, 0}}, {{1, 1}}, {{0, 1}}};
  for (bool closed : {false, true}) {
    pline.closed = closed;
    probe.polylines.clear();
    probe.plineProc(pline, nullptr, 0, 0xFFFFFFFFu);
    ASSERT_EQ(probe.polylines.size(), 1u);
    EXPECT_EQ(probe.polylines[0].points.size(), closed ? 5u : 4u);
  }
}

// An arc whose image passes the largest double (a drawing's vertex near 1e308 seen at its own
// scale) has no curve to sample: its chord stands for it, and the segment before it is drawn as
// ever. Here the bulge's height overflows where the chord along x does not.
TEST_F(Fixture, AnArcWhoseImageOverflowsIsDrawnAsItsChord) {
  TestPline pline;
  pline.vertices = {{{-1, 0}}, {{0, 0}, 1.0}, {{1e6, 0}}};
  OdGeMatrix3d tall;
  tall.setToScaling(OdGeScale3d(1.0, 1e303, 1.0));
  ASSERT_NO_THROW(probe.plineProc(pline, &tall));
  ASSERT_EQ(probe.polylines.size(), 1u);
  const Points& points = probe.polylines[0].points;
  ASSERT_EQ(points.size(), 3u);
  EXPECT_TRUE(points[0].isEqualTo(OdGePoint3d(-1, 0, 0)));
  EXPECT_TRUE(points[1].isEqualTo(OdGePoint3d(0, 0, 0)));
  EXPECT_TRUE(points[2].isEqualTo(OdGePoint3d(1e6, 0, 0)));
}

TEST_F(Fixture, OneVertexWithThicknessIsASegmentAlongTheExtrusion) {
  TestPline pline;
  pline.vertices = {{{2, 3}}};
  pline.thick = 4.0;
  probe.plineProc(pline);
  ASSERT_EQ(probe.polylines.size(), 1u);
  EXPECT_TRUE(probe.polylines[0].points[1].isEqualTo(OdGePoint3d(2, 3, 4)));
}

TEST_F(Fixture, WideSegmentsAreMitredQuads) {
  fill(true);
  TestPline pline;
  pline.constantWidth = 0.2;
  pline.vertices = {{{0, 0}}, {{2, 0}}, {{2, 2}}};
  probe.plineProc(pline);
  // Two quads of 2 x 0.2 each, mitred at the corner: their areas add up to the L's area.
  EXPECT_EQ(probe.triangles.size(), 4u);
  EXPECT_NEAR(probe.triangleArea(), 2 * 2.0 * 0.2, 1e-12);
  bool mitre = false;
  for (const Points& t : probe.triangles)
    for (const OdGePoint3d& p : t) mitre |= p.isEqualTo(OdGePoint3d(2.1, -0.1, 0));
  EXPECT_TRUE(mitre);
}

TEST_F(Fixture, CrossingWidthsDrawABowTie) {
  fill(true);
  TestPline pline;
  pline.vertices = {{{0, 0}, 0.0, -1.0, 1.0}, {{2, 0}}};
  probe.plineProc(pline);
  ASSERT_EQ(probe.triangles.size(), 2u);
  EXPECT_NEAR(probe.triangleArea(), 1.0, 1e-12);
}

TEST_F(Fixture, MarkedSegmentsCarryTheirOwnMarkers) {
  context.contextFlags = 0x40;
  TestPline pline;
  pline.vertices = {{{0, 0}}, {{1, 0}}, {{1, 1}}};
  std::vector<OdInt32> seen;
  probe.plineProc(pline);
  EXPECT_EQ(context.traits.lastMarker, 2);
  ASSERT_EQ(probe.polylines.size(), 2u);
  EXPECT_EQ(probe.polylines[0].marker, 1);
}

TEST_F(Fixture, WideArcIsAChainOfQuadsWithinItsDiameter) {
  fill(true);
  TestPline pline;
  pline.constantWidth = 5.0;  // wider than the diameter 2
  pline.vertices = {{{1, 0}, 1.0}, {{-1, 0}}};
  probe.plineProc(pline);
  // A half disc of radius 2 (the inner side collapses onto the centre), sampled as the arc of
  // radius 1 is.
  const int n = odGeArcSegmentCount(M_PI, 0.01, 1.0);
  EXPECT_NEAR(probe.triangleArea(), 0.5 * 4 * n * std::sin(M_PI / n), 1e-9);
}

// ---- text and raster frames ----

TEST_F(Fixture, QuickTextIsAnUnfilledBox) {
  gi.quickText = true;
  fill(true);
  const OdGePoint3d box[2] = {{0, 0, 0}, {3, 1, 0}};
  OdGiTextStyle style;
  const OdChar text[] = {u'a', u'b', u'c', 0};
  probe.drawTextWithExtents(OdGePoint3d(1, 1, 0), OdGeVector3d(1, 0, 0), OdGeVector3d(0, 1, 0),
                            text, 3, false, &style, nullptr, box);
  ASSERT_EQ(probe.polylines.size(), 1u);
  EXPECT_EQ(probe.polylines[0].points.size(), 5u);
  EXPECT_TRUE(probe.polylines[0].points[2].isEqualTo(OdGePoint3d(4, 2, 0)));
  EXPECT_EQ(context.traits.data.fillType, kOdGiFillAlways);
}

TEST_F(Fixture, TextWhoseGlyphsComeOutBelowTheSmallestSizeIsItsBoxAsLines) {
  probe.setSmallestGlyphSize(1.0);
  fill(true);
  OdGiTextStyle style;
  style.assignFontFileName("txt.shx");
  const OdChar text[] = {u'a', u'b', u'c', 0};
  struct Case {
    OdGeVector3d u, v;
    bool glyphs;
  };
  const Case cases[] = {
      {OdGeVector3d(0.5, 0, 0), OdGeVector3d(0, 0.5, 0), false},  // both below: the box
      {OdGeVector3d(2, 0, 0), OdGeVector3d(0, 0.5, 0), true},     // wide letters: glyphs
      {OdGeVector3d(0.5, 0, 0), OdGeVector3d(0, 2, 0), true},     // tall letters: glyphs
  };
  for (const Case& c : cases) {
    gi.calls.clear();
    probe.polylines.clear();
    probe.drawText(OdGePoint3d(1, 1, 0), c.u, c.v, text, 3, false, &style);
    EXPECT_EQ(gi.calls.size(), c.glyphs ? 1u : 0u);
    if (c.glyphs) continue;
    ASSERT_EQ(probe.polylines.size(), 1u);
    EXPECT_EQ(probe.polylines[0].points.size(), 5u);
    EXPECT_TRUE(probe.polylines[0].points[2].isEqualTo(OdGePoint3d(2.5, 1.5, 0)));
    EXPECT_TRUE(probe.polylines[0].points[4].isEqualTo(OdGePoint3d(1, 1, 0)));
  }
  EXPECT_EQ(context.traits.data.fillType, kOdGiFillAlways);
}

// Glyphs below the smallest size with a box measured upstream: that box, not measured again.
// Glyphs of a drawable size draw whatever box came with them.
TEST_F(Fixture, TextBelowTheSmallestSizeDrawsTheBoxItCameWith) {
  probe.setSmallestGlyphSize(1.0);
  OdGiTextStyle style;
  style.assignFontFileName("txt.shx");
  const OdGePoint3d box[2] = {{-1, 0, 0}, {2, 2, 0}};
  const OdChar text[] = {u'a', u'b', u'c', 0};
  struct Case {
    double size;
    bool glyphs;
  };
  for (const Case c : {Case{0.5, false}, Case{2.0, true}}) {
    gi.calls.clear();
    gi.measured = 0;
    probe.polylines.clear();
    probe.drawTextWithExtents(OdGePoint3d(1, 1, 0), OdGeVector3d(c.size, 0, 0),
                              OdGeVector3d(0, c.size, 0), text, 3, false, &style, nullptr, box);
    EXPECT_EQ(gi.measured, 0) << c.size;
    EXPECT_EQ(gi.calls.size(), c.glyphs ? 1u : 0u) << c.size;
    if (c.glyphs) continue;
    ASSERT_EQ(probe.polylines.size(), 1u);
    EXPECT_TRUE(probe.polylines[0].points[0].isEqualTo(OdGePoint3d(0.5, 1, 0)));
    EXPECT_TRUE(probe.polylines[0].points[2].isEqualTo(OdGePoint3d(2, 2, 0)));
  }
}

// Texts handed over together draw as each handed over alone, in their order, whichever way they
// take: quick text's boxes, the boxes they came with below the smallest size, or glyphs (a text
// without a box among them measured and drawn as ever).
TEST_F(Fixture, TextsTogetherDrawAsEachAlone) {
  probe.setSmallestGlyphSize(1.0);
  OdGiTextStyle style;
  style.assignFontFileName("txt.shx");
  const OdGePoint3d box[2] = {{-1, 0, 0}, {2, 2, 0}};
  const OdGiTextWithExtents texts[] = {{OdGePoint3d(1, 1, 0), u"abc", 3, box},
                                       {OdGePoint3d(5, 1, 0), u"de", 2, nullptr},
                                       {OdGePoint3d(9, -1, 0), u"f", 1, box}};
  struct Case {
    bool quick;
    double size;
  };
  for (const Case c : {Case{false, 0.5}, Case{false, 2.0}, Case{true, 0.5}, Case{true, 2.0}}) {
    SCOPED_TRACE(std::to_string(c.quick) + " " + std::to_string(c.size));
    gi.quickText = c.quick;
    const OdGeVector3d u(c.size, 0, 0), v(0, c.size, 0);
    auto drawn = [&](bool together) {
      gi.calls.clear();
      gi.measured = 0;
      probe.polylines.clear();
      if (together)
        probe.drawTextsWithExtentsAsSimplified(u, v, false, &style, nullptr, texts, 3);
      else
        for (const OdGiTextWithExtents& t : texts)
          probe.drawTextWithExtents(t.position, u, v, t.msg, t.length, false, &style, nullptr,
                                    t.passedOn);
      std::vector<std::string> log = gi.calls;
      log.push_back("measured " + std::to_string(gi.measured));
      for (const Probe::Polyline& line : probe.polylines) {
        std::string points;
        for (const OdGePoint3d& p : line.points) points += KxDrawLog::point(p);
        log.push_back(points);
      }
      return log;
    };
    const auto alone = drawn(false);
    EXPECT_EQ(drawn(true), alone);
    EXPECT_GE(alone.size(), 3u);
  }
}

// Boxes drawn as lines go down in runs of up to 32 boxes; a text without a box hands the run
// before it on first, so the lines keep the texts' order.
TEST_F(Fixture, BoxesBelowTheSmallestSizeGoDownInRunsInTheTextsOrder) {
  probe.setSmallestGlyphSize(1.0);
  OdGiTextStyle style;
  style.assignFontFileName("txt.shx");
  const OdGePoint3d box[2] = {{0, 0, 0}, {2, 1, 0}};
  std::vector<OdGiTextWithExtents> texts;
  for (int i = 0; i < 70; ++i)
    texts.push_back({OdGePoint3d(10.0 * i, 0, 0), u"ab", 2, i == 40 ? nullptr : box});
  const OdGeVector3d u(0.5, 0, 0), v(0, 0.5, 0);
  probe.drawTextsWithExtentsAsSimplified(u, v, false, &style, nullptr, texts.data(),
                                         OdUInt32(texts.size()));
  EXPECT_EQ(probe.runs, (std::vector<std::size_t>{32, 8, 29}));
  ASSERT_EQ(probe.polylines.size(), 70u);
  for (std::size_t i = 0; i < 70; ++i) {
    SCOPED_TRACE(i);
    const Points& loop = probe.polylines[i].points;
    ASSERT_EQ(loop.size(), 5u);
    // The unboxed text is measured (3 x 1 units) and boxed alone.
    const double x = 10.0 * double(i), w = i == 40 ? 1.5 : 1.0;
    EXPECT_TRUE(loop[0].isEqualTo(OdGePoint3d(x, 0, 0)));
    EXPECT_TRUE(loop[2].isEqualTo(OdGePoint3d(x + w, 0.5, 0)));
    EXPECT_TRUE(loop[4].isEqualTo(loop[0]));
  }
}

TEST_F(Fixture, OutlineTextFollowsTheTextFillSettingAndIsPutBack) {
  OdGiTextStyle style;
  const OdChar text[] = {u'x', 0};
  for (bool textFill : {true, false}) {
    gi.calls.clear();
    gi.textFill = textFill;
    probe.drawText(OdGePoint3d(), OdGeVector3d(1, 0, 0), OdGeVector3d(0, 1, 0), text, 1, false,
                   &style);
    ASSERT_EQ(gi.calls.size(), 1u);
    EXPECT_EQ(gi.calls[0],
              std::string("renderText fill=") + (textFill ? "1" : "2") + " flags=0x100000");
    EXPECT_EQ(context.traits.data.drawFlags, 0u);
    EXPECT_EQ(probe.options() & OdGiGeometrySimplifier::kTextRendering, 0u);
  }
  style.assignFontFileName("txt.shx");
  fill(true);
  gi.calls.clear();
  probe.drawText(OdGePoint3d(), OdGeVector3d(1, 0, 0), OdGeVector3d(0, 1, 0), text, 1, false,
                 &style);
  EXPECT_EQ(gi.calls[0], "renderText fill=2 flags=0x0");
  EXPECT_EQ(context.traits.data.fillType, kOdGiFillAlways);
  // Stroke text of an unfilled entity changes no trait: nobody is told of one.
  fill(false);
  gi.calls.clear();
  context.modifications = 0;
  probe.drawText(OdGePoint3d(), OdGeVector3d(1, 0, 0), OdGeVector3d(0, 1, 0), text, 1, false,
                 &style);
  EXPECT_EQ(gi.calls[0], "renderText fill=2 flags=0x0");
  EXPECT_EQ(context.modifications, 0);
  EXPECT_EQ(context.traits.data.fillType, kOdGiFillNever);
}

TEST_F(Fixture, RasterFrameCoversThePixelsInWhiteAndPutsTraitsBack) {
  KxTestRasterImage image(4, 2, 24);
  OdCmEntityColor before;
  before.setColorIndex(3);
  context.traits.data.color = before;
  context.traits.data.drawFlags = OdGiSimplifierDrawFlags::kSecondaryFill;
  struct FrameProbe : Probe {
    std::vector<std::string> hooks;
    void rasterImageOut(const OdGePoint3d&, const OdGeVector3d&, const OdGeVector3d&,
                        const OdGiRasterImage*, bool, double, double, double) override {
      hooks.push_back("out");
    }
    void rasterImageDone() override { hooks.push_back("done"); }
  } frame;
  frame.attachConveyorContext(&context);
  frame.drawRasterImage(OdGePoint3d(10, 10, 0), OdGeVector3d(0.5, 0, 0), OdGeVector3d(0, 0.5, 0),
                        &image, nullptr, 0);
  EXPECT_EQ(frame.hooks, (std::vector<std::string>{"out", "done"}));
  EXPECT_NEAR(frame.triangleArea(), 4 * 0.5 * 2 * 0.5, 1e-12);
  for (const OdCmEntityColor& c : frame.triangleColors) EXPECT_EQ(c.color(), 0xC2FFFFFFu);
  EXPECT_EQ(context.traits.data.color, before);
  EXPECT_EQ(context.traits.data.drawFlags, OdGiSimplifierDrawFlags::kSecondaryFill);
}

TEST_F(Fixture, TrueTypeContoursFlattenCubicsAndFollowTheirIndexOrder) {
  fill(true);
  // A square whose top side is a cubic with collinear control points: turning below the
  // threshold, so two segments (one intermediate point).
  const OdGePoint3d pts[6] = {{0, 0, 0}, {4, 0, 0}, {4, 4, 0}, {3, 4, 0}, {1, 4, 0}, {0, 4, 0}};
  const OdUInt8 flags[6] = {6, 6, 6, 4, 4, 4 | 1};
  const OdInt32 faces[7] = {6, 0, 1, 2, 3, 4, 5};
  probe.drawTtfPolygons(6, pts, 7, faces, flags, nullptr);
  EXPECT_NEAR(probe.triangleArea(), 16.0, 1e-9);
  std::size_t points = 0;
  for (const auto& t : probe.triangleIndices)
    for (OdInt32 i : t) points = std::max(points, std::size_t(i) + 1);
  EXPECT_EQ(points, 5u) << "0, 1, 2, the cubic's midpoint, its end";

  const OdInt32 bad[4] = {3, 0, 1, 9};
  EXPECT_THROW(probe.drawTtfPolygons(6, pts, 4, bad, flags, nullptr), OdError_InvalidIndex);
}

}  // namespace
