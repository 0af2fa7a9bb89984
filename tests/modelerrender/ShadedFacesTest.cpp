// Shaded faces: planar loops ordered into outer loops and holes and triangulated, the shell
// output of a triangulated face (windings, normals, edge visibilities, neighbours, degenerate
// triangles), and the shaded request of the renderer drawing a solid's faces as shells that
// close up into a watertight mesh and fill the render cache.
#include <gtest/gtest.h>
#include <algorithm>
#include <cmath>
#include <map>
#include <numbers>
#include <tuple>
#include <vector>
#include "modeler/model/topology/AcisFile.h"
#include "modeler/render/OdBrTraversers.h"
#include "modeler/render/OdBrepRenderer.h"
#include "modeler/render/wrAnalyticSurfaces.h"
#include "modeler/render/wrFaceShell.h"
#include "modeler/render/wrPlanarFaces.h"
#include "tests/modelermodel/DxfModelTexts.h"
#include "tests/modelerrender/BrepTestModels.h"
#include "tests/modelerrender/CacheRecordingDraw.h"
#include "tests/modelerrender/RecordingDraw.h"
#include "tests/modelerrender/RendererOverModel.h"
#include "tests/modelerrender/ShadedMeshCheck.h"
#include "tests/support/Corpus.h"

namespace {

using namespace rendertest;

std::unique_ptr<wrPlane> shadedTestPlane() {
  return std::make_unique<wrPlane>(
      std::make_unique<OdGePlane>(OdGePoint3d(), OdGeVector3d::kZAxis));
}

struct PlanarGraph {
  explicit PlanarGraph(wrSurface& surface) : loops(surface, points, &edges, nodes) {}
  // A closed loop through the corners, with the kind given.
  wrFaceLoop& loop(std::initializer_list<OdGePoint2d> corners, int kind) {
    wrFaceLoop& l = loops.beginLoop();
    for (const OdGePoint2d& p : corners) l.nodes.push_back(nodes.newNode(p, -1));
    l.nodes.push_back(l.nodes.front());
    l.kind = kind;
    return l;
  }
  OdGePoint3dArray points;
  stNodePool nodes;
  stEdgePool edges;
  wrFaceLoops loops;
};

double uvArea(const std::vector<stTriangle>& triangles) {
  double sum = 0.0;
  for (const stTriangle& t : triangles) {
    const OdGePoint2d a = t.nodes[0]->point(), b = t.nodes[1]->point(), c = t.nodes[2]->point();
    sum += std::fabs((b - a).crossProduct(c - a)) / 2.0;
  }
  return sum;
}

OdGePoint2d uvAt(double u, double v) { return OdGePoint2d(u, v); }

// A face of the model to hand to the shell output (its colour, flags and mapper are read);
// the square region's plain face has none of them.
struct BoundFace {
  BoundFace() : model(readSat(acistest::kRegionRecords)) {
    brep.set(model.get());
    OdBrBrepFaceTraverser faces;
    if (faces.setBrep(brep) == odbrOK) face = faces.getFace();
  }
  std::unique_ptr<ACIS::File> model;
  OdBrBrep brep;
  OdBrFace face;
};

// Which loops stay, and in what order, after ordering: outer loops each followed by the holes
// inside their boxes.
TEST(PlanarFaces, LoopsAreOrderedIntoOuterLoopsWithTheirHoles) {
  struct Case {
    const char* what;
    std::vector<std::pair<std::vector<OdGePoint2d>, int>> loops;
    std::vector<int> kept;  // input positions, in their new order
    bool swapped;
  };
  const std::vector<Case> cases = {
      {"square with a hole",
       {{{uvAt(1, 1), uvAt(1, 2), uvAt(2, 2), uvAt(2, 1)}, 1},
        {{uvAt(0, 0), uvAt(4, 0), uvAt(4, 4), uvAt(0, 4)}, 2}},
       {1, 0},
       false},
      {"a hole touching the outer box is dropped",
       {{{uvAt(0, 0), uvAt(4, 0), uvAt(4, 4), uvAt(0, 4)}, 2},
        {{uvAt(0, 1), uvAt(1, 1), uvAt(1, 2), uvAt(0, 2)}, 1}},
       {0},
       false},
      {"the largest loop came out clockwise: all kinds swap",
       {{{uvAt(0, 0), uvAt(4, 0), uvAt(4, 4), uvAt(0, 4)}, 1},
        {{uvAt(1, 1), uvAt(2, 1), uvAt(2, 2), uvAt(1, 2)}, 2}},
       {0, 1},
       true},
      {"a hole in nested outer loops stays with the smallest",
       {{{uvAt(0, 0), uvAt(9, 0), uvAt(9, 9), uvAt(0, 9)}, 2},
        {{uvAt(3, 3), uvAt(4, 3), uvAt(4, 4), uvAt(3, 4)}, 1},
        {{uvAt(2, 2), uvAt(6, 2), uvAt(6, 6), uvAt(2, 6)}, 2}},
       {0, 2, 1},
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto plane = shadedTestPlane();
    PlanarGraph g(*plane);
    std::vector<std::vector<stNode*>> inputs;
    for (const auto& [corners, kind] : c.loops) {
      wrFaceLoop& l = g.loops.beginLoop();
      for (const OdGePoint2d& p : corners) l.nodes.push_back(g.nodes.newNode(p, -1));
      l.kind = kind;
      inputs.push_back(l.nodes);
    }
    EXPECT_EQ(wrOrderPlanarLoops(g.loops), c.swapped);
    ASSERT_EQ(g.loops.loops().size(), c.kept.size());
    for (std::size_t i = 0; i < c.kept.size(); ++i)
      EXPECT_EQ(g.loops.loops()[i].nodes, inputs[std::size_t(c.kept[i])]) << "entry " << i;
  }
}

// A square with a square hole fills exactly the ring; the sides between triangles are new
// graph edges of kind 2 while the loops' own edges keep kind 1.
TEST(PlanarFaces, AFaceWithAHoleFillsTheRingAndKeepsItsBoundaryEdges) {
  auto plane = shadedTestPlane();
  PlanarGraph g(*plane);
  g.loop({uvAt(0, 0), uvAt(4, 0), uvAt(4, 4), uvAt(0, 4)}, 2);
  g.loop({uvAt(1, 1), uvAt(1, 3), uvAt(3, 3), uvAt(3, 1)}, 1);
  g.loops.addBoundaryEdges();
  ASSERT_FALSE(wrOrderPlanarLoops(g.loops));
  std::vector<stTriangle> triangles;
  wrTriangulatePlanarFace(g.loops, triangles, g.edges);
  EXPECT_EQ(triangles.size(), 8u);
  EXPECT_NEAR(uvArea(triangles), 16.0 - 4.0, 1e-12);
  int boundary = 0, inner = 0;
  for (const stTriangle& t : triangles)
    for (int j = 0; j < 3; ++j) {
      stEdge* e = t.nodes[j]->findStarEdge(t.nodes[(j + 1) % 3]);
      ASSERT_NE(e, nullptr);
      (e->edgeKind == 1 ? boundary : inner) += 1;
      EXPECT_TRUE(e->edgeKind == 1 || e->edgeKind == 2);
      if (e->edgeKind == 2) {
        EXPECT_NE(e->tri[1], -1) << "an inner side has two triangles";
      }
    }
  EXPECT_EQ(boundary, 8);  // each of the 8 loop sides in one triangle
}

// Hostile loops: a loop that crosses itself fills its two lobes through a node made at the
// crossing; a loop without area, or a hole first, gives nothing; nothing throws.
TEST(PlanarFaces, CrossingLoopsFillWhatTheyCanAndLoopsWithoutAreaNothing) {
  auto plane = shadedTestPlane();
  {
    PlanarGraph g(*plane);
    g.loop({uvAt(0, 0), uvAt(2, 2), uvAt(2, 0), uvAt(0, 2)}, 2);
    std::vector<stTriangle> triangles;
    wrTriangulatePlanarFace(g.loops, triangles, g.edges);
    EXPECT_NEAR(uvArea(triangles), 2.0, 1e-9) << "two lobes of area 1";
    bool crossingNode = false;
    for (const stTriangle& t : triangles)
      for (const stNode* n : t.nodes) crossingNode |= n->point().isEqualTo(uvAt(1, 1));
    EXPECT_TRUE(crossingNode);
    const BoundFace bound;
    writeFaceShell(nullptr, triangles, bound.face, *plane, g.points, nullptr, 5, 1e-10);
  }
  for (int kind : {2, 1}) {
    PlanarGraph g(*plane);
    g.loop({uvAt(0, 0), uvAt(1, 1), uvAt(2, 2)}, kind);
    std::vector<stTriangle> triangles;
    wrTriangulatePlanarFace(g.loops, triangles, g.edges);
    EXPECT_TRUE(triangles.empty());
  }
}

// The graph form on a plane: every triangle ends clockwise in (u, v) (the plane's normal
// negated, as the face is not marked flipped), one shared normal, boundary sides visible and
// inner sides invisible, neighbours across inner sides; a triangle without area is cached but
// not drawn.
TEST(FaceShell, APlanarFaceGetsOneNormalVisibleBoundaryAndItsDegenerateTriangleOnlyCached) {
  auto plane = shadedTestPlane();
  PlanarGraph g(*plane);
  g.loop({uvAt(0, 0), uvAt(2, 0), uvAt(2, 2), uvAt(0, 2)}, 2);
  g.loops.addBoundaryEdges();
  std::vector<stTriangle> triangles;
  wrTriangulatePlanarFace(g.loops, triangles, g.edges);
  ASSERT_EQ(triangles.size(), 2u);
  // A sliver along the bottom side: no area in (u, v).
  stNode* mid = g.nodes.newNode(uvAt(1, 0), -1);
  stTriangle sliver;
  const std::vector<stNode*>& corners = g.loops.loops().front().nodes;
  sliver.nodes[0] = corners[0];
  sliver.nodes[1] = mid;
  sliver.nodes[2] = corners[1];
  for (int j = 0; j < 3; ++j)
    if (!sliver.nodes[j]->findStarEdge(sliver.nodes[(j + 1) % 3]))
      g.edges.newEdge()->connect(sliver.nodes[j], sliver.nodes[(j + 1) % 3], 1);
  triangles.push_back(sliver);

  OdStaticRxObject<CacheRecordingDraw> draw;
  wrRenderCache cache;
  const BoundFace bound;
  writeFaceShell(&draw, triangles, bound.face, *plane, g.points, &cache, 9, 1e-10);
  ASSERT_EQ(cache.elements().size(), 1u);
  const wrRenderCacheElement& cached = cache.elements().front();
  EXPECT_EQ(cached.triangleCount(), 3u);
  ASSERT_EQ(cached.triangleNormals.size(), 1u);
  EXPECT_TRUE(cached.triangleNormals[0].isEqualTo(-OdGeVector3d::kZAxis));
  EXPECT_TRUE(cached.vertexNormals.empty());
  EXPECT_EQ(cached.marker, 9);
  for (const stTriangle& t : triangles) {
    const OdGePoint2d a = t.nodes[0]->point(), b = t.nodes[1]->point(), c = t.nodes[2]->point();
    EXPECT_LE((b - a).crossProduct(c - a), 0.0) << "clockwise";
  }
  // The two real triangles share their diagonal: invisible, and each the other's neighbour.
  int diagonal = 0;
  for (std::size_t e = 0; e < 6; ++e) {
    if (cached.edgeFlag(e) != 0) continue;
    ++diagonal;
    EXPECT_EQ(cached.neighbours.entry(e), e < 3 ? 2u : 1u);
  }
  EXPECT_EQ(diagonal, 2);

  ASSERT_EQ(draw.geometry.shells.size(), 1u);
  const ShellRecord& shell = draw.geometry.shells.front();
  EXPECT_EQ(shell.faceList.size(), 8u) << "the sliver is not drawn";
  ASSERT_EQ(shell.faceNormals.size(), 2u);
  EXPECT_FALSE(shell.vertexData);
  ASSERT_EQ(shell.edgeVisibility.size(), 6u);
  EXPECT_EQ(std::count(shell.edgeVisibility.begin(), shell.edgeVisibility.end(), 1), 4);
  EXPECT_EQ(std::count(shell.edgeVisibility.begin(), shell.edgeVisibility.end(), 0), 2);
  for (const stTriangle& t : triangles)
    for (const stNode* n : t.nodes) EXPECT_EQ(n->pointIndex, -1) << "the vertex marks are cleared";
}

// The grid form: every corner its own vertex, edges matched by their records, no neighbour
// across an edge between two boundary records, vertex normals on every vertex.
TEST(FaceShell, TheGridFormWritesThreeVerticesPerTriangleAndMatchesEdgesByRecord) {
  auto plane = shadedTestPlane();
  std::vector<wrGridVertex> records(4);
  const OdGePoint2d corners[4] = {uvAt(0, 0), uvAt(1, 0), uvAt(1, 1), uvAt(0, 1)};
  for (int i = 0; i < 4; ++i) {
    records[std::size_t(i)].uv.x = corners[i].x;
    records[std::size_t(i)].uv.y = corners[i].y;
  }
  records[0].onBoundary = records[2].onBoundary = 1;
  records[1].hasPoint = 1;
  records[1].point = OdGePoint3d(1, 0, 0.5);
  wrRenderCache cache;
  OdStaticRxObject<CacheRecordingDraw> draw;
  const BoundFace bound;
  writeGridShell(&draw, records, {3, 0, 1, 2, 3, 0, 2, 3}, bound.face, *plane, &cache, 13, 1e-10);
  ASSERT_EQ(cache.elements().size(), 1u);
  const wrRenderCacheElement& e = cache.elements().front();
  EXPECT_EQ(e.vertices.size(), 6u);
  EXPECT_EQ(e.vertexNormals.size(), 6u);
  EXPECT_TRUE(e.vertices[1].isEqualTo(OdGePoint3d(1, 0, 0.5))) << "the record's own point";
  // The shared diagonal 2-0 joins two boundary records: no neighbour, though two triangles
  // use it.
  for (std::size_t k = 0; k < 6; ++k) EXPECT_EQ(e.neighbours.entry(k), 0u) << k;
  ASSERT_EQ(draw.geometry.shells.size(), 1u);
  EXPECT_TRUE(draw.geometry.shells.front().vertexData);
  EXPECT_EQ(draw.geometry.shells.front().edgeVisibility[2], 2) << "the diagonal is a crease";
}

// The grid form leaves out of the shell drawn now what has no area where it is drawn: a cell
// thin in (u, v) is kept on a surface of a large parameter scale, where it is wide (left out,
// a hole), and a triangle of some area in (u, v) whose points lie in a line is left out. The
// cache keeps them all.
TEST(FaceShell, TheGridFormJudgesSliversInSpace) {
  const struct {
    const char* name;
    double scale;
    OdGePoint2d uv[3];
    bool inALine;  // the records' own points, in a line
    bool drawn;
  } cases[] = {
      {"thin in (u, v), wide in space", 1000.0, {{0, 0}, {1, 0}, {0.5, 1e-7}}, false, true},
      {"wide in (u, v), in a line in space", 1.0, {{0, 0}, {1, 0}, {0, 1}}, true, false},
      {"in a line in both", 1.0, {{0, 0}, {1, 0}, {2, 0}}, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    wrPlane plane(std::make_unique<OdGePlane>(OdGePoint3d(), OdGeVector3d::kXAxis * c.scale,
                                              OdGeVector3d::kYAxis * c.scale));
    std::vector<wrGridVertex> records(3);
    for (int i = 0; i < 3; ++i) {
      records[std::size_t(i)].uv = c.uv[i];
      records[std::size_t(i)].hasPoint = c.inALine;
      records[std::size_t(i)].point = OdGePoint3d(i, 0, 0);
    }
    wrRenderCache cache;
    OdStaticRxObject<CacheRecordingDraw> draw;
    const BoundFace bound;
    writeGridShell(&draw, records, {3, 0, 1, 2}, bound.face, plane, &cache, 5, 1e-7);
    ASSERT_EQ(cache.elements().size(), 1u);
    EXPECT_EQ(cache.elements().front().triangleCount(), 1u);
    EXPECT_EQ(draw.geometry.shells.size(), c.drawn ? 1u : 0u);
  }
}

// ---- the renderer's shaded request on whole solids ----

TEST(ShadedFaces, ABoxDrawsSixShellsThatCloseUpWithOutwardNormals) {
  auto model = readSat(boxRecords(2, 3, 4));
  ASSERT_TRUE(model);
  RendererOverModel over(model.get());
  OdBrepRendererImpl& renderer = over.renderer;
  OdStaticRxObject<CacheRecordingDraw> draw;
  const OdBrepDrawResult result = renderer.drawWithResult(&draw, kBrepDrawShaded, nullptr);
  EXPECT_EQ(result.unshadedFaces, 0);
  ASSERT_EQ(draw.geometry.shells.size(), 6u);
  EXPECT_TRUE(draw.geometry.lines.empty()) << "no edge stands in for a face";
  std::vector<OdInt32> markers;
  for (const ShellRecord& s : draw.geometry.shells) {
    markers.push_back(s.marker);
    ASSERT_EQ(s.faceNormals.size(), 2u);
    ASSERT_EQ(s.edgeVisibility.size(), 6u);
    int visible = 0;
    for (OdUInt8 v : s.edgeVisibility) visible += v;
    EXPECT_EQ(visible, 4) << "the four sides of the face; the diagonal hidden";
    // Outward: the normal points away from the box's centre, and the triangles wind about it.
    OdGePoint3d centre;
    for (const OdGePoint3d& p : s.vertices) centre += p.asVector() / double(s.vertices.size());
    const OdGeVector3d out = centre - OdGePoint3d(1, 1.5, 2);
    EXPECT_GT(s.faceNormals[0].dotProduct(out), 0.0) << "face " << s.marker;
  }
  EXPECT_EQ(markers, (std::vector<OdInt32>{5, 9, 13, 17, 21, 25}));
  const MeshCheck mesh = checkMesh(draw.geometry.shells);
  EXPECT_EQ(mesh.triangles, 12);
  EXPECT_EQ(mesh.unpairedSides, 0);
  EXPECT_EQ(mesh.doubledSides, 0);
  EXPECT_NEAR(mesh.volume, 24.0, 1e-9) << "positive: the triangles wind outward";
}

// With caching allowed the first drawing fills the cache and the second replays it; the
// silhouettes of a view find a cache even when no shaded drawing made one.
TEST(ShadedFaces, TheCacheIsFilledOnceAndReplayedAndViewDependentDrawingMakesOne) {
  auto model = readSat(boxRecords(1, 1, 1));
  RendererOverModel over(model.get());
  OdBrepRendererImpl& renderer = over.renderer;
  renderer.enableCache();
  OdStaticRxObject<CacheRecordingDraw> first, second;
  renderer.draw(&first, kBrepDrawShaded, nullptr);
  ASSERT_NE(renderer.renderCache(), nullptr);
  EXPECT_EQ(renderer.renderCache()->elements().size(), 6u);
  renderer.draw(&second, kBrepDrawShaded, nullptr);
  ASSERT_EQ(second.geometry.shells.size(), 6u);
  for (std::size_t i = 0; i < 6; ++i) {
    EXPECT_EQ(second.geometry.shells[i].vertices, first.geometry.shells[i].vertices);
    EXPECT_EQ(second.geometry.shells[i].marker, first.geometry.shells[i].marker);
  }

  OdBrepRendererImpl viewOnly;
  viewOnly.setBrep(&over.brep);
  OdStaticRxObject<CacheRecordingDraw> view;
  EXPECT_TRUE(viewOnly.drawViewDependent(&view));
  EXPECT_EQ(viewOnly.renderCache(), nullptr) << "caching is off: the cache served one call";
  EXPECT_TRUE(view.geometry.lines.empty()) << "a box's edges are creases, not silhouettes";
}

// A box flattened to no height: its four sides have no area and draw nothing, the top and
// bottom still draw; nothing hangs or throws.
TEST(ShadedFaces, FacesWithoutAreaDrawNothingAndTheRestDraws) {
  auto model = readSat(boxRecords(1, 1, 0));
  ASSERT_TRUE(model);
  RendererOverModel over(model.get());
  OdBrepRendererImpl& renderer = over.renderer;
  OdStaticRxObject<CacheRecordingDraw> draw;
  renderer.draw(&draw, kBrepDrawShaded, nullptr);
  EXPECT_EQ(draw.geometry.shells.size(), 2u);
}

// A cone's curved face is shaded over its grid: with the planar base it closes up into a
// watertight mesh of the cone's volume, its shell with a normal at every vertex.
TEST(ShadedFaces, ACurvedFaceIsShadedAndClosesUpWithItsBase) {
  auto model = readSat(acistest::kConeRecords);
  ASSERT_TRUE(model);
  OdBrBrep brep;
  brep.set(model.get());
  wrRenderSettings settings;
  const ShadedDrawing drawing = drawShaded(brep, settings);
  EXPECT_EQ(drawing.result.unshadedFaces, 0);
  EXPECT_EQ(drawing.lines, 0u) << "no edge stands in for a face";
  ASSERT_EQ(drawing.shells.size(), 2u);
  int curved = 0;
  for (const ShellRecord& s : drawing.shells)
    if (s.vertexData) {
      ++curved;
      EXPECT_EQ(s.vertexNormals.size(), s.vertices.size());
    }
  EXPECT_EQ(curved, 1);
  const MeshCheck mesh = checkMesh(drawing.shells);
  EXPECT_EQ(mesh.unpairedSides, 0);
  EXPECT_EQ(mesh.doubledSides, 0);
  const double volume = std::numbers::pi * 1.0 * 2.0 / 3.0;
  EXPECT_NEAR(mesh.volume, volume, 0.01 * volume) << "positive: the triangles wind outward";
  const SurfaceFit fit = fitShellsToSurfaces(brep, settings, drawing.shells);
  EXPECT_LE(fit.worstVertex, 1e-9);
  EXPECT_LE(fit.worstCentroid, 1.0);
}

// The side of a cylinder or of a cone cut off short of its apex is cut along its rulings: every
// triangle has two corners on one ruling, one on each end circle, and its third corner on the
// neighbouring ruling, so the side is made of flat quads between the two circles' points at
// matching angles, each split corner to corner. Triangles fanned from one point of a circle to
// the other circle's points at other angles slant across the side: their edges are drawn in a
// hidden-line view and zigzag the outline.
TEST(ShadedFaces, RuledSidesAreCutAlongTheirRulings) {
  const struct {
    const char* name;
    double height, radius, minor, top;
  } cases[] = {
      {"cylinder", 16, 5, 5, 5},
      {"frustum", 16, 6, 6, 3},
      {"elliptic frustum", 10, 6, 3, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ACIS::File model;
    model.buildFrustum(c.height, c.radius, c.minor, c.top);
    OdBrBrep brep;
    brep.set(&model);
    const ShadedDrawing drawing = drawShaded(brep, wrRenderSettings());
    EXPECT_EQ(drawing.result.unshadedFaces, 0);
    const MeshCheck mesh = checkMesh(drawing.shells);
    EXPECT_EQ(mesh.unpairedSides, 0);
    EXPECT_EQ(mesh.doubledSides, 0);
    const auto side = std::find_if(drawing.shells.begin(), drawing.shells.end(),
                                   [](const ShellRecord& s) { return s.vertexData; });
    ASSERT_NE(side, drawing.shells.end());
    // The side's rulings by their angle round the axis, in order.
    auto angleOf = [](const OdGePoint3d& p) { return std::atan2(p.y, p.x); };
    auto sameAngle = [](double a, double b) {
      const double d = std::fabs(a - b);
      return std::min(d, 2.0 * std::numbers::pi - d) < 1e-9;
    };
    std::vector<double> rulings;
    for (const OdGePoint3d& p : side->vertices) rulings.push_back(angleOf(p));
    std::sort(rulings.begin(), rulings.end());
    rulings.erase(std::unique(rulings.begin(), rulings.end(), sameAngle), rulings.end());
    if (sameAngle(rulings.front(), rulings.back())) rulings.pop_back();
    auto rulingOf = [&](const OdGePoint3d& p) {
      for (std::size_t k = 0; k < rulings.size(); ++k)
        if (sameAngle(rulings[k], angleOf(p))) return k;
      return rulings.size();
    };
    ASSERT_GT(rulings.size(), 16u);
    int slanted = 0, triangles = 0;
    for (std::size_t i = 0; i + 3 < side->faceList.size(); i += 4) {
      std::size_t at[3];
      double z[3];
      for (int j = 0; j < 3; ++j) {
        const OdGePoint3d& p = side->vertices[std::size_t(side->faceList[i + 1 + std::size_t(j)])];
        at[j] = rulingOf(p);
        z[j] = p.z;
      }
      ++triangles;
      // Two corners on one ruling at two heights, the third on a neighbouring ruling.
      bool cut = false;
      for (int j = 0; j < 3 && !cut; ++j) {
        const int k = (j + 1) % 3, l = (j + 2) % 3;
        const std::size_t n = rulings.size();
        cut = at[j] == at[k] && std::fabs(z[j] - z[k]) > 1e-9 &&
              ((at[l] + 1) % n == at[j] || (at[j] + 1) % n == at[l]);
      }
      if (!cut) ++slanted;
    }
    EXPECT_GT(triangles, 32);
    EXPECT_EQ(slanted, 0);
  }
}

// A whole torus, one face without loops: its triangles wind about its normals, out of the tube
// when the face runs with its surface, into it when against (a torus-shaped hole), and so they
// do when the tube angle runs backwards.
TEST(ShadedFaces, ATorusWindsAboutItsNormalsOutOfTheSolid) {
  const struct {
    const char* sense;
    const char* tubeAngle;
    double sign;
  } cases[] = {
      {"forward", "forward_v", 1.0},
      {"reversed", "forward_v", -1.0},
      {"forward", "reverse_v", 1.0},
  };
  const double major = 3.0, minor = 1.0;
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.sense) + " " + c.tubeAngle);
    auto model = readSat(std::string("body $-1 -1 $-1 $1 $-1 $-1 #\r\n"
                                     "lump $-1 -1 $-1 $-1 $2 $0 #\r\n"
                                     "shell $-1 -1 $-1 $-1 $-1 $3 $-1 $1 #\r\n"
                                     "face $-1 -1 $-1 $-1 $-1 $2 $-1 $4 ") +
                         c.sense + " single #\r\ntorus-surface $-1 -1 $-1 0 0 0 0 0 1 " +
                         satNumber(major) + " " + satNumber(minor) + " 1 0 0 " + c.tubeAngle +
                         " I I I I #\r\nEnd-of-ACIS-data \r\n");
    ASSERT_TRUE(model);
    OdBrBrep brep;
    brep.set(model.get());
    const ShadedDrawing drawing = drawShaded(brep, wrRenderSettings());
    EXPECT_EQ(drawing.result.unshadedFaces, 0);
    ASSERT_EQ(drawing.shells.size(), 1u);
    const MeshCheck mesh = checkMesh(drawing.shells);
    EXPECT_GT(mesh.triangles, 100);
    EXPECT_EQ(mesh.unpairedSides, 0);
    EXPECT_EQ(mesh.doubledSides, 0);
    EXPECT_EQ(mesh.againstNormals, 0);
    const double volume = 2.0 * std::numbers::pi * std::numbers::pi * major * minor * minor;
    EXPECT_NEAR(mesh.volume, c.sign * volume, 0.03 * volume) << "less the chords' sagitta";
  }
}

// A grid far finer than the faces (steps of 1e-3 units ask for millions of crossings on the
// cone and on its base, which the edge length limit gives a grid too) is refused: both faces
// are counted, and their edges and the cone's isolines stand in for them, as in wireframe
// drawing, also when drawn again (no cache replays without them).
TEST(ShadedFaces, FacesWhoseGridIsRefusedAreCountedAndDrawnAsWires) {
  auto model = readSat(acistest::kConeRecords);
  ASSERT_TRUE(model);
  OdBrBrep brep;
  brep.set(model.get());
  wrRenderSettings settings;
  settings.maxEdgeLength = 1e-3;
  OdBrepRendererImpl renderer;
  renderer.setRenderSettings(&settings);
  renderer.setBrep(&brep);
  renderer.enableCache();
  for (int drawing = 0; drawing < 2; ++drawing) {
    OdStaticRxObject<RecordingDraw> draw;
    const OdBrepDrawResult result = renderer.drawWithResult(&draw, kBrepDrawShaded, nullptr);
    EXPECT_EQ(result.unshadedFaces, 2);
    int shells = 0, rulings = 0, curves = 0;
    for (const Primitive& p : draw.geometry.drawn) {
      shells += p.kind == "shell";
      rulings += p.kind == "polyline";
      curves += p.kind != "shell" && p.kind != "polyline";
    }
    EXPECT_EQ(shells, 0);
    EXPECT_EQ(rulings, 4) << "the drawing's isoline count";
    EXPECT_GE(curves, 1) << "the base circle";
  }
}

// Edges sampled finer than a B-rep's budget allows (a step of 0.01 degrees asks for 36,000
// samples on each circle of the cone) leave every face unshaded, drawn as its edges and
// isolines; drawing again with the same settings gives the same without sampling again, and
// settings that change the steps sample anew.
TEST(ShadedFaces, EdgesPastTheSampleBudgetLeaveTheFacesUnshadedUntilTheSettingsChange) {
  auto model = readSat(acistest::kConeRecords);
  ASSERT_TRUE(model);
  OdBrBrep brep;
  brep.set(model.get());
  wrRenderSettings settings;
  settings.maxAngle = 0.01;
  OdBrepRendererImpl renderer;
  renderer.setRenderSettings(&settings);
  renderer.setBrep(&brep);
  renderer.enableCache();
  struct Drawn {
    int unshaded = 0, shells = 0, wires = 0;
  };
  auto drawShaded = [&] {
    OdStaticRxObject<RecordingDraw> draw;
    const OdBrepDrawResult result = renderer.drawWithResult(&draw, kBrepDrawShaded, nullptr);
    Drawn drawn;
    drawn.unshaded = result.unshadedFaces;
    for (const Primitive& p : draw.geometry.drawn)
      (p.kind == "shell" ? drawn.shells : drawn.wires)++;
    return drawn;
  };
  for (int drawing = 0; drawing < 2; ++drawing) {
    const Drawn drawn = drawShaded();
    EXPECT_EQ(drawn.unshaded, 2) << "drawing " << drawing;
    EXPECT_EQ(drawn.shells, 0) << "drawing " << drawing;
    EXPECT_GE(drawn.wires, 5) << "drawing " << drawing << ": four rulings and the base circle";
  }
  settings.maxAngle = 15.0;
  const Drawn drawn = drawShaded();
  EXPECT_EQ(drawn.unshaded, 0);
  EXPECT_EQ(drawn.shells, 2);
}

// TS1's box is all planar: its faces close up into a watertight mesh of the box's volume. (Its
// region, the drawing's other model, is one open face.)
TEST(ShadedFacesCorpus, TheBoxOfTs1ClosesUpWithItsVolume) {
  if (!kxtest::haveCorpus()) GTEST_SKIP() << kxtest::noCorpusMessage();
  const std::vector<std::string> texts =
      acistest::dxfModelTexts(kxtest::corpusDrawing("2000/TS1.dxf"));
  ASSERT_FALSE(texts.empty());
  int boxes = 0;
  for (const std::string& text : texts) {
    auto model = acistest::readModel(text);
    ASSERT_TRUE(model);
    RendererOverModel over(model.get());
    OdBrepRendererImpl& renderer = over.renderer;
    OdStaticRxObject<CacheRecordingDraw> draw;
    const OdBrepDrawResult result = renderer.drawWithResult(&draw, kBrepDrawShaded, nullptr);
    EXPECT_EQ(result.unshadedFaces, 0);
    if (draw.geometry.shells.size() == 1) continue;
    ++boxes;
    EXPECT_EQ(draw.geometry.shells.size(), 6u);
    for (const ShellRecord& s : draw.geometry.shells) EXPECT_FALSE(s.faceNormals.empty());
    const MeshCheck mesh = checkMesh(draw.geometry.shells);
    EXPECT_GT(mesh.triangles, 0);
    EXPECT_EQ(mesh.unpairedSides, 0);
    EXPECT_EQ(mesh.doubledSides, 0);
    EXPECT_NEAR(std::fabs(mesh.volume), 1.937 * 1.937 * 1.441, 0.01 * 1.937 * 1.937 * 1.441);
  }
  EXPECT_EQ(boxes, 1);
}

}  // namespace
