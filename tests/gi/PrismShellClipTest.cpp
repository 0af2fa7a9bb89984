// Shells, meshes, upright faces and raster images cut by the prism intersector, and the
// interpolation of vertex data at the vertices a cut makes.
#include <gtest/gtest.h>
#include <cmath>
#include <vector>
#include "gi/raster/OdGiRasterImages.h"
#include "gi/clipping/OdGiInterpolateVertData.h"
#include "gi/clipping/OdGiOrthoPrismIntersector.h"
#include "platform/kernel/OdError.h"
#include "tests/support/LoggingGeometrySink.h"
#include "tests/support/TraitsConveyorContext.h"

namespace {

OdCmEntityColor rgb(int r, int g, int b) {
  OdCmEntityColor c;
  c.setRgbBytes(OdUInt8(r), OdUInt8(g), OdUInt8(b));
  return c;
}

TEST(InterpolateVertData, LinearOverTheTriangleThatHoldsThePoint) {
  const OdGePoint3d tri[3] = {{0, 0, 0}, {2, 0, 0}, {0, 2, 0}};
  const OdInt32 abc[3] = {0, 1, 2};
  const OdGeVector3d values[3] = {{0, 0, 0}, {2, 4, 6}, {0, 0, 10}};
  struct Case {
    const char* what;
    OdGePoint3d at;
    OdGeVector3d expected;
  };
  const Case cases[] = {
      {"at a vertex", {2, 0, 0}, {2, 4, 6}},
      {"midway on an edge", {1, 1, 0}, {1, 2, 8}},
      {"off the plane only the in-plane position counts", {1, 0, 5}, {1, 2, 3}},
      {"beyond the triangle it continues", {4, 0, 0}, {4, 8, 12}},
  };
  for (const Case& c : cases) {
    const OdGeVector3d got = InterpolateNormals::interpolate(values, tri, 3, 3, abc, c.at);
    EXPECT_TRUE(got.isEqualTo(c.expected, OdGeTol(1e-9))) << c.what;
  }

  // Three points on a line: the two nearest share the value by distance, the third gets none.
  const OdGePoint3d line[3] = {{0, 0, 0}, {2, 0, 0}, {10, 0, 0}};
  const OdGeVector3d mid = InterpolateNormals::interpolate(values, line, 3, 3, abc, {1, 0, 0});
  EXPECT_TRUE(mid.isEqualTo({1, 2, 3}, OdGeTol(1e-12)));

  // Colour channels round half up; a point past the range stays at its end.
  const OdCmEntityColor colours[3] = {rgb(0, 0, 0), rgb(255, 254, 0), rgb(0, 0, 0)};
  const OdCmEntityColor half = InterpolateColours::interpolate(colours, tri, 3, 3, abc, {1, 0, 0});
  EXPECT_EQ(half.color(), rgb(128, 127, 0).color());
  const OdCmEntityColor past = InterpolateColours::interpolate(colours, tri, 3, 3, abc, {4, 0, 0});
  EXPECT_EQ(past.color(), rgb(255, 255, 0).color());

  // A quadrilateral: the point lies in one of its triangles; outside them all the value is zero.
  const OdGePoint3d quad[4] = {{0, 0, 0}, {4, 0, 0}, {4, 4, 0}, {0, 4, 0}};
  const OdInt32 face[4] = {0, 1, 2, 3};
  const OdGePoint3d coords[4] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
  const OdGePoint3d inner = InterpolateTexCoords::interpolate(coords, quad, 4, 4, face, {3, 1, 0});
  EXPECT_TRUE(inner.isEqualTo({0.75, 0.25, 0}, OdGeTol(1e-9)));
  const OdGePoint3d outer = InterpolateTexCoords::interpolate(coords, quad, 4, 4, face, {9, 9, 0});
  EXPECT_TRUE(outer.isEqualTo({0, 0, 0}));
  const OdCmEntityColor black =
      InterpolateColours::interpolate(colours, quad, 4, 4, face, {9, 9, 0});
  EXPECT_EQ(black.color(), rgb(0, 0, 0).color());
}

// Keeps each shell with its data as plain values.
struct CapturedShell {
  std::vector<OdGePoint3d> points;
  std::vector<OdInt32> faces;
  std::vector<OdUInt8> edgeVisibility;
  std::vector<OdInt32> edgeMarkers;
  std::vector<OdUInt16> faceColours;
  std::vector<OdCmEntityColor> vertexColours;
  bool hasEdgeData = false, hasFaceData = false, hasVertexData = false;
};

class PrismCapturingSink : public KxLoggingGeometrySink {
 public:
  PrismCapturingSink() : KxLoggingGeometrySink(m_log) {}
  void drawShell(OdInt32 n, const OdGePoint3d* pts, OdInt32 fs, const OdInt32* faces,
                 const OdGiEdgeData* edges, const OdGiFaceData* faceData,
                 const OdGiVertexData* vertexData) override {
    CapturedShell shell;
    shell.points.assign(pts, pts + n);
    shell.faces.assign(faces, faces + fs);
    OdInt32 edgeCount = 0, faceCount = 0;
    for (OdInt32 at = 0; at < fs; at += 1 + std::abs(faces[at])) {
      edgeCount += std::abs(faces[at]);
      if (faces[at] > 0) ++faceCount;
    }
    shell.hasEdgeData = edges, shell.hasFaceData = faceData, shell.hasVertexData = vertexData;
    if (edges && edges->visibility())
      shell.edgeVisibility.assign(edges->visibility(), edges->visibility() + edgeCount);
    if (edges && edges->selectionMarkers())
      shell.edgeMarkers.assign(edges->selectionMarkers(), edges->selectionMarkers() + edgeCount);
    if (faceData && faceData->colors())
      shell.faceColours.assign(faceData->colors(), faceData->colors() + faceCount);
    if (vertexData && vertexData->trueColors())
      shell.vertexColours.assign(vertexData->trueColors(), vertexData->trueColors() + n);
    shells.push_back(shell);
  }
  void drawRasterImage(const OdGePoint3d&, const OdGeVector3d&, const OdGeVector3d&,
                       const OdGiRasterImage*, const OdGePoint2d* bnd, OdUInt32 nb, bool, double,
                       double, double) override {
    images.emplace_back(bnd, bnd + nb);
  }
  std::vector<CapturedShell> shells;
  std::vector<std::vector<OdGePoint2d>> images;

 private:
  KxDrawLog m_log;
};

class PrismShellClipTest : public ::testing::Test {
 protected:
  void SetUp() override { node.setDestination(sink); }
  void boundary(std::vector<OdGePoint2d> points) {
    node.prism().setBoundary(points.data(), unsigned(points.size()));
  }
  // Every used vertex of every shell lies inside x <= limit.
  void expectAllLeftOf(double limit) {
    for (const CapturedShell& shell : sink.shells)
      for (std::size_t at = 0; at < shell.faces.size(); at += 1 + std::abs(shell.faces[at]))
        for (OdInt32 k = 1; k <= std::abs(shell.faces[at]); ++k)
          EXPECT_LE(shell.points[std::size_t(shell.faces[at + k])].x, limit + 1e-9);
  }
  OdGiOrthoPrismIntersector node;
  PrismCapturingSink sink;
};

// Two unit-wide quads side by side, x from 0 to 2, cut at x = 1.5.
TEST_F(PrismShellClipTest, AShellStaysOneShellAndKeepsItsData) {
  boundary({{-1, -1}, {1.5, 5}});
  const OdGePoint3d points[6] = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {2, 1, 0}, {1, 1, 0}, {0, 1, 0}};
  const OdInt32 faces[10] = {4, 0, 1, 4, 5, 4, 1, 2, 3, 4};
  const OdInt32 markers[8] = {10, 11, 12, 13, 20, 21, 22, 23};
  const OdUInt16 faceColours[2] = {1, 2};
  const OdCmEntityColor vertexColours[6] = {rgb(0, 0, 0),   rgb(100, 0, 0), rgb(200, 0, 0),
                                            rgb(200, 0, 0), rgb(100, 0, 0), rgb(0, 0, 0)};
  OdGiEdgeData edges;
  edges.setSelectionMarkers(markers);
  OdGiFaceData faceData;
  faceData.setColors(faceColours);
  OdGiVertexData vertexData;
  vertexData.setTrueColors(vertexColours);
  node.drawShell(6, points, 10, faces, &edges, &faceData, &vertexData);

  ASSERT_EQ(sink.shells.size(), 1u);
  const CapturedShell& shell = sink.shells[0];
  expectAllLeftOf(1.5);
  EXPECT_TRUE(node.clipped());
  // The left face passes whole; the right one is cut to four vertices.
  ASSERT_EQ(shell.faces.size(), 10u);
  EXPECT_EQ(std::vector<OdInt32>(shell.faces.begin(), shell.faces.begin() + 5),
            std::vector<OdInt32>({4, 0, 1, 2, 3}));
  EXPECT_EQ(shell.faces[5], 4);
  EXPECT_EQ(shell.faceColours, std::vector<OdUInt16>({1, 2}));
  // The edge along the wall is hidden and has marker 0; the others keep their markers.
  ASSERT_EQ(shell.edgeVisibility.size(), 8u);
  int hidden = 0;
  for (std::size_t e = 4; e < 8; ++e) {
    if (shell.edgeVisibility[e] == 0) {
      ++hidden;
      EXPECT_EQ(shell.edgeMarkers[e], 0);
    } else {
      EXPECT_GE(shell.edgeMarkers[e], 20);
    }
  }
  EXPECT_EQ(hidden, 1);
  // New vertices at x = 1.5 get the colour halfway between 100 and 200; the vertices cut away
  // are gone.
  ASSERT_EQ(shell.points.size(), 6u);
  int fresh = 0;
  for (std::size_t i = 4; i < shell.points.size(); ++i) {
    EXPECT_DOUBLE_EQ(shell.points[i].x, 1.5);
    EXPECT_EQ(shell.vertexColours[i].color(), rgb(150, 0, 0).color());
    ++fresh;
  }
  EXPECT_EQ(fresh, 2);
}

TEST_F(PrismShellClipTest, FacesOutsideDropOutAndHolesStayHoles) {
  boundary({{-10, -10}, {10, 10}});
  // A ring face (outer 8 wide with a hole 2 wide) straddling x = 10, then a face far outside,
  // then one inside: the face data of the last face must stay its own.
  const OdGePoint3d points[12] = {{6, -4, 0},  {14, -4, 0}, {14, 4, 0},  {6, 4, 0},
                                  {9, -1, 0},  {9, 1, 0},   {11, 1, 0},  {11, -1, 0},
                                  {20, 20, 0}, {21, 20, 0}, {21, 21, 0}, {0, 0, 0}};
  const OdInt32 faces[] = {4, 0, 1, 2, 3, -4, 4, 5, 6, 7, 3, 8, 9, 10, 3, 11, 4, 5};
  const OdUInt16 faceColours[3] = {1, 2, 3};
  OdGiFaceData faceData;
  faceData.setColors(faceColours);
  node.drawShell(12, points, OdInt32(std::size(faces)), faces, nullptr, &faceData, nullptr);
  ASSERT_EQ(sink.shells.size(), 1u);
  const CapturedShell& shell = sink.shells[0];
  expectAllLeftOf(10);
  EXPECT_EQ(shell.faceColours, std::vector<OdUInt16>({1, 3}));
  // The hole crosses the wall: the cut ring is one face whose hole became a notch... or a hole
  // cut by the wall; either way the hole's inside (x in 9..10, |y| < 1) stays uncovered.
  std::vector<std::vector<OdGePoint2d>> loops;
  OdInt32 faceCount = 0;
  for (std::size_t at = 0; at < shell.faces.size(); at += 1 + std::abs(shell.faces[at])) {
    if (shell.faces[at] > 0) ++faceCount;
    if (faceCount == 1) {
      std::vector<OdGePoint2d>& loop = loops.emplace_back();
      for (OdInt32 k = 1; k <= std::abs(shell.faces[at]); ++k) {
        const OdGePoint3d& p = shell.points[std::size_t(shell.faces[at + k])];
        loop.emplace_back(p.x, p.y);
      }
    }
  }
  OdGiClipPrism covered;
  covered.setBoundaryLoops(loops);
  EXPECT_FALSE(covered.containsXY({9.5, 0}));
  EXPECT_TRUE(covered.containsXY({7, 0}));
  EXPECT_TRUE(covered.containsXY({9.5, 3}));
}

TEST_F(PrismShellClipTest, ZBoundsCutFacesAndUprightFacesMeetTheWall) {
  node.prism().setZBounds(false, 0, true, 1);
  const OdGePoint3d slope[4] = {{0, 0, 0}, {2, 0, 2}, {2, 1, 2}, {0, 1, 0}};
  const OdInt32 quad[5] = {4, 0, 1, 2, 3};
  node.drawShell(4, slope, 5, quad, nullptr, nullptr, nullptr);
  ASSERT_EQ(sink.shells.size(), 1u);
  for (const OdGePoint3d& p : sink.shells[0].points)
    if (p.x > 1 + 1e-9) ADD_FAILURE() << "a vertex above the cap is still used";
  EXPECT_FALSE(sink.shells[0].hasEdgeData && sink.shells[0].edgeVisibility.empty());

  // An upright face seen edge on from above is cut by the wall it crosses.
  sink.shells.clear();
  node.prism().setZBounds(false, 0, false, 0);
  boundary({{-5, -5}, {1, 5}});
  const OdGePoint3d wall[4] = {{0, 0, 0}, {3, 0, 0}, {3, 0, 2}, {0, 0, 2}};
  node.drawShell(4, wall, 5, quad, nullptr, nullptr, nullptr);
  ASSERT_EQ(sink.shells.size(), 1u);
  expectAllLeftOf(1);
  double widest = 0;
  for (OdInt32 k = 1; k <= sink.shells[0].faces[0]; ++k)
    widest = std::max(widest, sink.shells[0].points[std::size_t(sink.shells[0].faces[k])].x);
  EXPECT_NEAR(widest, 1, 1e-12);
}

// Only z bounds: the cut points of an edge are shared by the faces on both sides.
TEST_F(PrismShellClipTest, ZBoundsAloneShareCutPointsBetweenFaces) {
  node.prism().setZBounds(false, 0, true, 1);
  // Two quads side by side rising along y from z = 0 to z = 2, sharing the edge 1-4 that
  // crosses the bound; a third face lies wholly above it.
  const OdGePoint3d points[9] = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {2, 1, 2}, {1, 1, 2},
                                 {0, 1, 2}, {0, 0, 5}, {1, 0, 5}, {1, 1, 5}};
  const OdInt32 faces[14] = {4, 0, 1, 4, 5, 3, 6, 7, 8, 4, 1, 2, 3, 4};
  const OdUInt16 faceColours[3] = {1, 2, 3};
  const OdInt32 markers[11] = {10, 11, 12, 13, 20, 21, 22, 30, 31, 32, 33};
  OdGiFaceData faceData;
  faceData.setColors(faceColours);
  OdGiEdgeData edges;
  edges.setSelectionMarkers(markers);
  node.drawShell(9, points, 14, faces, &edges, &faceData, nullptr);
  ASSERT_EQ(sink.shells.size(), 1u);
  const CapturedShell& shell = sink.shells[0];
  EXPECT_EQ(shell.faceColours, std::vector<OdUInt16>({1, 3}));
  // Three kept corners and three cut points: the one on the shared edge serves both faces.
  EXPECT_EQ(shell.points.size(), 6u);
  for (const OdGePoint3d& p : shell.points) EXPECT_LE(p.z, 1 + 1e-12);
  ASSERT_EQ(shell.faces.size(), 10u);
  // Each face has one edge along the bound, hidden (marker 0); the others keep their markers.
  ASSERT_EQ(shell.edgeVisibility.size(), 8u);
  int hidden = 0;
  for (std::size_t e = 0; e < 8; ++e) {
    if (shell.edgeVisibility[e] == 0) {
      ++hidden;
      EXPECT_EQ(shell.edgeMarkers[e], 0);
    } else {
      EXPECT_TRUE(shell.edgeMarkers[e] < 20 || shell.edgeMarkers[e] >= 30);
    }
  }
  EXPECT_EQ(hidden, 2);
}

// With context flag 0x400 a face cut to one piece starts at its first surviving vertex and
// keeps its direction.
TEST_F(PrismShellClipTest, FlagKeepsTheStartVertexOfACutFace) {
  class StartContext : public KxTraitsConveyorContext {
   public:
    OdUInt32 drawContextFlags() const override { return 0x400; }
  } context;
  node.attachConveyorContext(&context);
  boundary({{1, -5}, {10, 5}});
  // Clockwise, starting outside: (0,0) is cut away, (2,2) is the first vertex that stays.
  const std::vector<std::vector<OdGePoint3d>> face = {
      {{0, 0, 0}, {2, 2, 0}, {4, 0, 0}, {2, -2, 0}}};
  std::vector<OdGiOrthoPrismIntersector::Piece> pieces;
  node.clipPolygonToPrism(face, pieces);
  ASSERT_EQ(pieces.size(), 1u);
  const std::vector<OdGePoint3d>& outer = pieces[0].outer;
  ASSERT_EQ(outer.size(), 5u);
  EXPECT_TRUE(outer[0].isEqualTo({2, 2, 0}));
  EXPECT_TRUE(outer[1].isEqualTo({4, 0, 0})) << "clockwise still";
}

TEST_F(PrismShellClipTest, MeshTrianglesLeaveAsShellsWithHiddenEdges) {
  KxTraitsConveyorContext context;
  context.traits.data.fillType = kOdGiFillAlways;
  node.attachConveyorContext(&context);
  boundary({{-1, -1}, {1.5, 5}});
  const OdGePoint3d grid[4] = {{0, 0, 0}, {2, 0, 0}, {0, 2, 0}, {2, 2, 0}};
  node.drawMesh(2, 2, grid, nullptr, nullptr, nullptr);
  ASSERT_FALSE(sink.shells.empty());
  expectAllLeftOf(1.5);
  for (const CapturedShell& shell : sink.shells)
    EXPECT_EQ(shell.edgeVisibility, std::vector<OdUInt8>(shell.points.size(), 0));
}

TEST_F(PrismShellClipTest, RasterImagesAreDrawnOncePerPieceWithAPixelBoundary) {
  // A 10 x 10 image on the unit square of pixels from (0, 0) to (10, 10), half outside.
  boundary({{-5, -5}, {5, 20}});
  OdGiRasterImagePtr image = odGiMakeRasterImage(10, 10, 0, 1.0, 1.0);
  node.drawRasterImage({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, image.get(), nullptr, 0, false, 50, 50, 0);
  ASSERT_EQ(sink.images.size(), 1u);
  for (const OdGePoint2d& p : sink.images[0]) {
    EXPECT_LE(p.x, 4.5 + 1e-9) << "pixel x of world x = 5";
    EXPECT_GE(p.x, -0.5 - 1e-9);
  }
  // Wholly inside: passed as it came, without a boundary.
  sink.images.clear();
  boundary({{-50, -50}, {50, 50}});
  node.drawRasterImage({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, image.get(), nullptr, 0, false, 50, 50, 0);
  ASSERT_EQ(sink.images.size(), 1u);
  EXPECT_TRUE(sink.images[0].empty());
}

// Random shells (degenerate, self-crossing and repeated vertices included) against an L: nothing
// fails, and every vertex a face uses lies inside the L.
TEST_F(PrismShellClipTest, RandomShellsKeepOnlyWhatLiesInside) {
  const std::vector<OdGePoint2d> l = {{0, 0}, {10, 0}, {10, 5}, {5, 5}, {5, 10}, {0, 10}};
  boundary(l);
  node.prism().setZBounds(true, -3, true, 3);
  OdGiClipPrism check;
  check.setBoundary(l.data(), unsigned(l.size()));
  unsigned seed = 12345;
  auto next = [&]() {
    seed = seed * 1103515245u + 12345u;
    return double((seed >> 8) % 10000) / 10000.0;
  };
  for (int round = 0; round < 300; ++round) {
    // The second half without a boundary: the z bounds alone, with shared cut points.
    const bool walls = round < 150;
    if (round == 150) node.prism().setBoundary(nullptr, 0);
    std::vector<OdGePoint3d> points;
    const int count = 3 + int(next() * 12);
    for (int i = 0; i < count; ++i)
      points.emplace_back(-5 + 20 * next(), -5 + 20 * next(), -6 + 12 * next());
    if (round % 7 == 0) points[1] = points[0];
    std::vector<OdInt32> faces;
    for (int f = 0; f < 3; ++f) {
      const int n = 3 + int(next() * 4);
      faces.push_back(f == 2 && round % 3 == 0 ? -n : n);
      for (int k = 0; k < n; ++k) faces.push_back(OdInt32(next() * count) % count);
    }
    std::vector<OdCmEntityColor> colours(points.size(), rgb(10, 20, 30));
    OdGiVertexData data;
    data.setTrueColors(colours.data());
    sink.shells.clear();
    node.drawShell(OdInt32(points.size()), points.data(), OdInt32(faces.size()), faces.data(),
                   nullptr, nullptr, &data);
    for (const CapturedShell& shell : sink.shells) {
      for (const OdGePoint3d& p : shell.points) {
        EXPECT_TRUE(!walls || check.containsXY({p.x, p.y}) ||
                    check.containsXY({p.x - 1e-6, p.y - 1e-6}))
            << "round " << round;
        EXPECT_LE(std::fabs(p.z), 3 + 1e-9) << "round " << round;
      }
    }
  }
}

TEST_F(PrismShellClipTest, BrokenShellsAreRefusedOrDropped) {
  boundary({{0, 0}, {1, 1}});
  const OdGePoint3d points[3] = {{-1, 0, 0}, {2, 0, 0}, {0, 2, 0}};
  const OdInt32 pastTheEnd[4] = {3, 0, 1, 3};
  EXPECT_THROW(node.drawShell(3, points, 4, pastTheEnd, nullptr, nullptr, nullptr), OdError);
  const OdInt32 truncated[3] = {3, 0, 1};
  EXPECT_THROW(node.drawShell(3, points, 3, truncated, nullptr, nullptr, nullptr), OdError);
  const OdGePoint3d notFinite[3] = {{-1, 0, 0}, {std::nan(""), 0, 0}, {0, 2, 0}};
  const OdInt32 triangle[4] = {3, 0, 1, 2};
  node.drawShell(3, notFinite, 4, triangle, nullptr, nullptr, nullptr);
  EXPECT_TRUE(sink.shells.empty());
}

// Sums the area of the faces a simplifier makes of what it draws.
class AreaSimplifier : public OdGiGeometrySimplifier {
 public:
  void triangleFaceOut(const OdInt32* indices, const OdGeVector3d*) override {
    const OdGePoint3d& a = m_vertices[indices[0]];
    area += std::fabs((m_vertices[indices[1]] - a).crossProduct(m_vertices[indices[2]] - a).z) / 2;
  }
  void polygonFaceOut(OdInt32 count, const OdGePoint3d* points, const OdGeVector3d*) override {
    for (OdInt32 i = 1; i + 1 < count; ++i)
      area += std::fabs((points[i] - points[0]).crossProduct(points[i + 1] - points[0]).z) / 2;
  }
  double area = 0;
};

// Under an inverted clip an image piece can have a hole: it reaches the device as one boundary
// loop joined to the hole by a slit, and the device draws the piece less the hole.
TEST_F(PrismShellClipTest, AnImagePieceWithAHoleKeepsTheHoleOpen) {
  node.prism().setBoundaryLoops(
      {{{-50, -50}, {50, -50}, {50, 50}, {-50, 50}}, {{2, 2}, {6, 2}, {6, 6}, {2, 6}}});
  const std::vector<OdUInt32> pixels(100, 0xFFFFFFFFu);
  OdGiBgraImageData data;
  data.pixels = pixels.data();
  data.width = data.height = 10;
  OdGiRasterImagePtr image = odGiMakeBgra32Image(&data, 0);
  node.drawRasterImage({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, image.get(), nullptr, 0, false, 50, 50, 0);
  ASSERT_EQ(sink.images.size(), 1u);
  AreaSimplifier device;
  KxTraitsConveyorContext context;
  context.traits.data.fillType = kOdGiFillAlways;
  device.attachConveyorContext(&context);
  device.drawRasterImage({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, image.get(), nullptr, 0, false, 50, 50,
                         0);
  ASSERT_NEAR(device.area, 100, 1e-6) << "the whole image";
  device.area = 0;
  device.drawRasterImage({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, image.get(), sink.images[0].data(),
                         OdUInt32(sink.images[0].size()), false, 50, 50, 0);
  EXPECT_NEAR(device.area, 100 - 16, 1e-6);
}

}  // namespace

// Faces are cut by the boundary held as a clip polygon: a concave boundary, a boundary with a
// hole, and a boundary changed between faces.
TEST_F(PrismShellClipTest, SlopingFacesAreCutByConcaveAndHoledBoundaries) {
  const auto sloping = [](double x0, double y0, double x1, double y1) {
    // Counter-clockwise, on the plane z = x + 1.
    return std::vector<std::vector<OdGePoint3d>>{
        {{x0, y0, x0 + 1}, {x1, y0, x1 + 1}, {x1, y1, x1 + 1}, {x0, y1, x0 + 1}}};
  };
  const auto area = [](const std::vector<OdGePoint3d>& loop) {
    double a = 0;
    for (std::size_t i = 0; i < loop.size(); ++i) {
      const OdGePoint3d& p = loop[i];
      const OdGePoint3d& q = loop[(i + 1) % loop.size()];
      a += p.x * q.y - q.x * p.y;
    }
    return a / 2;
  };
  std::vector<OdGiOrthoPrismIntersector::Piece> pieces;
  // An L: the square (0,0)-(4,4) without its upper right quarter.
  boundary({{0, 0}, {4, 0}, {4, 2}, {2, 2}, {2, 4}, {0, 4}});
  node.clipPolygonToPrism(sloping(1, 1, 3, 3), pieces);
  EXPECT_TRUE(node.clipped());
  ASSERT_EQ(pieces.size(), 1u);
  EXPECT_NEAR(area(pieces[0].outer), 3, 1e-9) << "counter-clockwise as the face";
  for (const OdGePoint3d& p : pieces[0].outer) EXPECT_NEAR(p.z, p.x + 1, 1e-9);

  node.clipPolygonToPrism(sloping(0.5, 0.5, 1.5, 1.5), pieces);
  EXPECT_FALSE(node.clipped());
  ASSERT_EQ(pieces.size(), 1u);
  EXPECT_EQ(pieces[0].outer, sloping(0.5, 0.5, 1.5, 1.5)[0]) << "whole, as it came";

  node.clipPolygonToPrism(sloping(2.5, 2.5, 3.5, 3.5), pieces);
  EXPECT_TRUE(node.clipped());
  EXPECT_TRUE(pieces.empty()) << "in the notch";

  // The same boundary with a square hole: a face around the hole keeps it as a hole.
  node.prism().setBoundaryLoops(
      {{{0, 0}, {4, 0}, {4, 2}, {2, 2}, {2, 4}, {0, 4}}, {{0.5, 0.5}, {1, 0.5}, {1, 1}, {0.5, 1}}});
  node.clipPolygonToPrism(sloping(0.25, 0.25, 1.5, 1.5), pieces);
  EXPECT_TRUE(node.clipped());
  ASSERT_EQ(pieces.size(), 1u);
  ASSERT_EQ(pieces[0].holes.size(), 1u);
  EXPECT_NEAR(area(pieces[0].outer) + area(pieces[0].holes[0]), 1.25 * 1.25 - 0.25, 1e-9);
  for (const OdGePoint3d& p : pieces[0].holes[0]) EXPECT_NEAR(p.z, p.x + 1, 1e-9);
}
