// Curved faces triangulated in their parameter space: the grid utility steps, the boundary
// subdivision to the lattice, the general grid path and the NURBS cell grid, on small faces
// written here and on hostile ones that must end with what can be drawn.
#include <gtest/gtest.h>
#include <algorithm>
#include <cmath>
#include "modeler/render/wrAnalyticSurfaces.h"
#include "modeler/render/wrNurbSurface.h"
#include "platform/ge/OdGeTorus.h"
#include "tests/modelerrender/AdapterTestShapes.h"
#include "tests/modelerrender/GridTriangulationCheck.h"

namespace {

using rendertest::kPi;

// One face's graph over an adapter, its loops written by hand.
struct Face {
  explicit Face(wrSurface& surface) : adapter(surface), loops(surface, points, &edges, nodes) {
    adapter.settings = &settings;
  }
  wrFaceLoop& loop(std::initializer_list<OdGePoint2d> uv, std::int32_t kind = 1) {
    wrFaceLoop& loop = loops.beginLoop();
    for (const OdGePoint2d& p : uv) {
      points.push_back(adapter.geSurface().evalPoint(p));
      loop.nodes.push_back(nodes.newNode(p, std::int32_t(points.size() - 1)));
    }
    loop.kind = kind;
    return loop;
  }
  // What the face preparation leaves of an open face's loops, subdivided to the lattice.
  bool prepare() {
    loops.closeAllLoops();
    if (loops.removeDegenerateLoops()) return false;
    loops.addBoundaryEdges();
    loops.fuseCoincidentNodes();
    OdGeLineSeg2d scratch;
    return loops.subdivideToLattice(adapter, true, nullptr, scratch);
  }
  rendertest::TriangleFit triangulate(std::vector<stTriangle>& triangles) {
    EXPECT_TRUE(wrTriangulateOverGrid(loops, triangles));
    double off = 0.0;
    const auto lifted = rendertest::graphTriangles(triangles, adapter.geSurface(), points, off);
    rendertest::TriangleFit fit =
        rendertest::fitTriangles(rendertest::loopPolygons(loops), lifted, adapter.geSurface());
    fit.worstOffSurface = off;
    return fit;
  }

  wrSurface& adapter;
  wrRenderSettings settings;
  OdGePoint3dArray points;
  stNodePool nodes;
  stEdgePool edges;
  wrFaceLoops loops;
};

std::unique_ptr<wrPlane> gridTestPlane() {
  return std::make_unique<wrPlane>(
      std::make_unique<OdGePlane>(OdGePoint3d(), OdGeVector3d::kZAxis));
}

// A bicubic patch over [0, 3] x [0, 3] whose knot 1 is repeated to full multiplicity in u:
// a crease along u = 1, and a span of no length in the knot list.
std::unique_ptr<wrNurbSurface> creasedPatch() {
  const double uKnots[] = {0, 0, 0, 0, 1, 1, 1, 2, 3, 3, 3, 3};
  const double vKnots[] = {0, 0, 0, 0, 1, 2, 3, 3, 3, 3};
  OdGePoint3dArray points;
  for (int i = 0; i < 8; ++i)
    for (int j = 0; j < 6; ++j) points.push_back(OdGePoint3d(i, j, i == 3 ? 0.5 : 0.1 * (j % 2)));
  auto surface = std::make_unique<OdGeNurbSurface>();
  surface->set(3, 3, 0, 0, 8, 6, points, OdGeDoubleArray(), OdGeKnotVector(12, uKnots),
               OdGeKnotVector(10, vKnots));
  return std::make_unique<wrNurbSurface>(std::move(surface));
}

TEST(GridCellSteps, CellTestsSidesAndPointsInFaces) {
  wrRenderSettings settings;
  settings.surfaceDeviation = 0.1;
  settings.maxEdgeLength = 10.0;
  OdGePlane plane(OdGePoint3d(), OdGeVector3d::kZAxis);
  const OdGeInterval unit(0.0, 1.0);
  EXPECT_EQ(cellSplitDirection(settings, plane, unit, unit), -1);
  settings.maxEdgeLength = 0.5;  // every chord too long: u is asked first
  EXPECT_EQ(cellSplitDirection(settings, plane, unit, unit), 0);
  // A cylinder bends along its angle (v) only.
  auto cylinder = rendertest::unitCylinder();
  EXPECT_EQ(cellSplitDirection(settings, cylinder->geSurface(), OdGeInterval(0.0, kPi),
                               OdGeInterval(0.0, 0.1)),
            1);

  const double box[4] = {0.0, 0.0, 1.0, 1.0};
  EXPECT_EQ(boxSideOfPoint(box, OdGePoint2d(0.0, 0.0)), 0);  // u is tested first
  EXPECT_EQ(boxSideOfPoint(box, OdGePoint2d(1.0, 0.0)), 1);
  EXPECT_EQ(boxSideOfPoint(box, OdGePoint2d(0.5, 1.0)), 3);
  EXPECT_EQ(boxSideOfPoint(box, OdGePoint2d(0.5, 0.5)), -1);

  // A square with a clockwise hole; a diamond whose vertex lies on the ray from its centre.
  const std::vector<OdGePoint2d> outer{{0, 0}, {4, 0}, {4, 4}, {0, 4}};
  const std::vector<OdGePoint2d> hole{{1, 1}, {1, 3}, {3, 3}, {3, 1}};
  const std::vector<OdGePoint2d> diamond{{0, -1}, {1, 0}, {0, 1}, {-1, 0}};
  struct Case {
    std::vector<std::vector<OdGePoint2d>> polygons;
    OdGePoint2d point;
    bool inside;
  } cases[] = {
      {{outer, hole}, {0.5, 2.0}, true}, {{outer, hole}, {2.0, 2.0}, false},
      {{outer, hole}, {1.0, 2.0}, true},  // on the hole's border: not taken off
      {{outer}, {5.0, 2.0}, false},      {{diamond}, {0.0, 0.0}, true},
      {{diamond}, {-2.0, 0.0}, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(pointInFace(c.polygons, c.point, 1e-10), c.inside) << c.point.x << ", " << c.point.y;
  EXPECT_LT(polygonSignedArea(hole), 0.0);
  EXPECT_DOUBLE_EQ(polygonSignedArea(outer), 16.0);
}

TEST(LatticeSubdivision, LongSegmentsAreSplitToTheStepAndSeamTwinsAlike) {
  // Lattice steps of 0.4 over [0, 1.2]: the long side gets nodes at 0.4 and 0.8 in its edge.
  auto plane = gridTestPlane();
  Face flat(*plane);
  flat.settings.maxEdgeLength = 0.5 * std::sqrt(2.0);
  flat.loop({{0, 0}, {1.2, 0}, {1.2, 0.3}, {0, 0.3}});
  ASSERT_TRUE(flat.prepare());
  const std::vector<stNode*>& nodes = flat.loops.loops().front().nodes;
  std::vector<double> bottom;
  for (const stNode* n : nodes)
    if (n->v == 0.0 && n->u > 0.0 && n->u < 1.2) bottom.push_back(n->u);
  ASSERT_EQ(bottom.size(), 2u);
  EXPECT_NEAR(bottom[0], 0.4, 1e-12);
  EXPECT_NEAR(bottom[1], 0.8, 1e-12);
  EXPECT_EQ(nodes.size(), 8u);  // the top side split too; the loop no longer repeats its start
  for (std::size_t i = 0; i < nodes.size(); ++i)
    EXPECT_TRUE(nodes[i]->hasStarEdgeTo(nodes[(i + 1) % nodes.size()])) << i;

  // A cylinder's face on both sides of its seam (v = -pi and v = pi), the seam edge's two
  // copies linked end to end: both copies get the same nodes, linked and sharing 3D points.
  auto cylinder = rendertest::unitCylinder();
  Face seam(*cylinder);
  seam.settings.maxEdgeLength = 0.5;
  seam.loop({{0, -kPi}, {0, -kPi + 0.3}, {2, -kPi + 0.3}, {2, -kPi}});
  seam.loop({{0, kPi}, {2, kPi}, {2, kPi - 0.3}, {0, kPi - 0.3}});
  wrFaceLoop& left = seam.loops.loops()[0];
  wrFaceLoop& right = seam.loops.loops()[1];
  seam.loops.closeAllLoops();
  seam.loops.addBoundaryEdges();
  for (auto [a, b] : {std::pair{left.nodes[0], right.nodes[0]}, {left.nodes[3], right.nodes[1]}}) {
    b->pointIndex = a->pointIndex;
    stEdge* link = seam.edges.newEdge(a, b, 0);
    a->appendLink(link);
    b->appendLink(link);
  }
  OdGeLineSeg2d scratch;
  ASSERT_TRUE(seam.loops.subdivideToLattice(*cylinder, true, nullptr, scratch));
  std::vector<stNode*> leftSeam, rightSeam;
  for (stNode* n : left.nodes)
    if (std::fabs(n->v + kPi) < 1e-12 && n->u > 1e-9 && n->u < 2 - 1e-9) leftSeam.push_back(n);
  for (stNode* n : right.nodes)
    if (std::fabs(n->v - kPi) < 1e-12 && n->u > 1e-9 && n->u < 2 - 1e-9) rightSeam.push_back(n);
  ASSERT_FALSE(leftSeam.empty());
  ASSERT_EQ(leftSeam.size(), rightSeam.size());
  for (stNode* n : leftSeam) {
    ASSERT_EQ(n->linkCount(), 1u);
    const stNode* twin = n->linkAt(0)->otherEnd(n);
    EXPECT_EQ(twin->pointIndex, n->pointIndex);
    EXPECT_NEAR(twin->u, n->u, 1e-12);
    EXPECT_LE(seam.points[std::size_t(n->pointIndex)].distanceTo(
                  cylinder->geSurface().evalPoint(n->point())),
              1e-12);
  }
}

TEST(LatticeSubdivision, SegmentsAlongAPoleShareThePolesPoint) {
  auto sphere = rendertest::unitSphere();
  Face cap(*sphere);
  // Up to the north pole (u = pi / 2, the whole side one point) and along it.
  cap.loop({{1.0, 0.0}, {1.0, 2.0}, {kPi / 2, 2.0}, {kPi / 2, 0.0}});
  ASSERT_TRUE(cap.prepare());
  const std::vector<stNode*>& nodes = cap.loops.loops().front().nodes;
  const stNode* corner = nullptr;
  for (const stNode* n : nodes)
    if (std::fabs(n->u - kPi / 2) < 1e-12 && std::fabs(n->v - 2.0) < 1e-12) corner = n;
  ASSERT_NE(corner, nullptr);
  int alongPole = 0;
  for (const stNode* n : nodes)
    if (std::fabs(n->u - kPi / 2) < 1e-12 && n->v > 1e-9 && n->v < 2.0 - 1e-9) {
      ++alongPole;
      EXPECT_EQ(n->pointIndex, corner->pointIndex);
    }
  EXPECT_GT(alongPole, 2);
  std::vector<stTriangle> triangles;
  const rendertest::TriangleFit fit = cap.triangulate(triangles);
  EXPECT_FALSE(triangles.empty());
  rendertest::expectFits(fit, 1.0, "sphere cap");
}

TEST(ParamGrid, CurvedFacesAreCoveredCellByCell) {
  // A quarter band of a cylinder, a sphere patch with a hole, a cone patch and the creased
  // NURBS patch: inside their loops, without overlaps, on the
  // surface.
  auto cylinder = rendertest::unitCylinder();
  auto sphere = rendertest::unitSphere();
  auto cone = rendertest::coneToApex();
  auto nurbs = creasedPatch();
  struct Case {
    const char* name;
    wrSurface* surface;
    std::vector<std::vector<OdGePoint2d>> loops;
  } cases[] = {
      {"cylinder", cylinder.get(), {{{0, 0}, {2, 0}, {2, kPi / 2}, {0, kPi / 2}}}},
      {"sphere with a hole",
       sphere.get(),
       {{{-1, -1}, {1, -1}, {1, 1}, {-1, 1}},
        {{-0.3, -0.3}, {-0.3, 0.2}, {0.2, 0.2}, {0.2, -0.3}}}},
      {"cone", cone.get(), {{{0, 0}, {1, 0}, {1, 1.5}, {0, 1.5}}}},
      {"creased NURBS", nurbs.get(), {{{0.2, 0.2}, {2.8, 0.3}, {2.5, 2.7}, {0.4, 2.9}}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Face face(*c.surface);
    for (const auto& loop : c.loops) {
      wrFaceLoop& l = face.loops.beginLoop();
      for (const OdGePoint2d& p : loop) {
        face.points.push_back(c.surface->geSurface().evalPoint(p));
        l.nodes.push_back(face.nodes.newNode(p, std::int32_t(face.points.size() - 1)));
      }
    }
    ASSERT_TRUE(face.prepare());
    std::vector<stTriangle> triangles;
    const rendertest::TriangleFit fit = face.triangulate(triangles);
    EXPECT_GT(triangles.size(), 4u);
    rendertest::expectFits(fit, 1.0, c.name);
    // Every side inside the face has a triangle on both sides: nodes along a cell's side
    // (the cylinder's boundary nodes where grid lines end) stay corners, leaving no crack.
    EXPECT_EQ(rendertest::openInteriorSides(triangles, face.loops), 0);
  }
}

// A cylinder band whose end is a curve (u = 2 + 0.3 sin 2v), as where it meets another surface
// at a slant: three nodes of that curve in a row make a triangle flat in the plane of the
// curve, off the band, which the face on the other side of the curve may make too, back to
// back. The cells are cut towards their other nodes instead.
TEST(ParamGrid, NoTriangleLiesAlongACurvedBoundary) {
  auto cylinder = rendertest::unitCylinder();
  Face face(*cylinder);
  wrFaceLoop& l = face.loops.beginLoop();
  auto add = [&](double u, double v) {
    face.points.push_back(cylinder->geSurface().evalPoint(OdGePoint2d(u, v)));
    l.nodes.push_back(face.nodes.newNode(OdGePoint2d(u, v), std::int32_t(face.points.size() - 1)));
  };
  add(0, kPi / 6);
  const int n = 24;
  for (int k = 0; k <= n; ++k) {
    const double v = kPi / 6 + kPi / 4 * k / n;
    add(2 + 0.3 * std::sin(2 * v), v);
  }
  add(0, 5 * kPi / 12);
  ASSERT_TRUE(face.prepare());
  std::vector<stTriangle> triangles;
  rendertest::expectFits(face.triangulate(triangles), 1.0, "band");
  EXPECT_EQ(rendertest::openInteriorSides(triangles, face.loops), 0);
  int alongTheEnd = 0;
  for (const stTriangle& t : triangles)
    if (std::all_of(std::begin(t.nodes), std::end(t.nodes),
                    [](const stNode* node) { return node->u > 2.0 - 1e-9; }))
      ++alongTheEnd;
  EXPECT_EQ(alongTheEnd, 0);
}

// A band of a ring much wider than its tube, up to the top of the tube, where the boundary's
// nodes lie between the lines across the tube: a top cell runs long round the ring, and cut
// corner to corner from a node of the last line round the ring to the far boundary nodes, its
// triangle folds over across the ring's curvature. Every triangle lies the right way up.
TEST(ParamGrid, NoTriangleFoldsOverAtTheTopOfARing) {
  auto surface = std::make_unique<OdGeTorus>();
  surface->set(76.0, 5.0, OdGePoint3d(), OdGeVector3d::kZAxis);
  wrTorus torus(std::move(surface));
  Face face(torus);
  wrFaceLoop& l = face.loops.beginLoop();
  auto add = [&](double u, double v) {
    face.points.push_back(torus.geSurface().evalPoint(OdGePoint2d(u, v)));
    l.nodes.push_back(face.nodes.newNode(OdGePoint2d(u, v), std::int32_t(face.points.size() - 1)));
  };
  add(0, 0);
  add(2, 0);
  for (double u = 2.0; u > 1e-9; u -= kPi / 20) add(u, kPi / 2);
  add(0, kPi / 2);
  ASSERT_TRUE(face.prepare());
  std::vector<stTriangle> triangles;
  rendertest::expectFits(face.triangulate(triangles), 1.0, "ring");
  EXPECT_EQ(rendertest::openInteriorSides(triangles, face.loops), 0);
  int folded = 0;
  for (const stTriangle& t : triangles) {
    OdGePoint3d p[3];
    OdGeVector3d normal;
    for (int j = 0; j < 3; ++j) {
      OdGeVector3dArray d;
      p[j] = torus.geSurface().evalPoint(t.nodes[j]->point(), 1, d);
      normal += d[0].crossProduct(d[1]).normal();
    }
    const double inParams = (t.nodes[1]->u - t.nodes[0]->u) * (t.nodes[2]->v - t.nodes[0]->v) -
                            (t.nodes[2]->u - t.nodes[0]->u) * (t.nodes[1]->v - t.nodes[0]->v);
    const double inSpace = (p[1] - p[0]).crossProduct(p[2] - p[0]).dotProduct(normal);
    if ((inParams > 0.0) != (inSpace > 0.0)) ++folded;
  }
  EXPECT_GT(triangles.size(), 20u);
  EXPECT_EQ(folded, 0);
}

TEST(NurbsCellGrid, CellsSplitToTheSurfaceAndTheBoundaryCutsThem) {
  auto nurbs = creasedPatch();
  Face face(*nurbs);
  face.loop({{0.2, 0.2}, {2.8, 0.3}, {2.5, 2.7}, {0.4, 2.9}});
  face.loop({{1.2, 1.2}, {1.2, 1.8}, {1.8, 1.8}, {1.8, 1.2}}, 2);  // a hole across the grid
  face.adapter.orientedToSurface = true;
  ASSERT_TRUE(face.prepare());
  std::vector<wrGridVertex> records;
  std::vector<std::int32_t> faceList;
  wrTriangulateNurbsCells(face.loops, face.settings, records, faceList);
  EXPECT_DOUBLE_EQ(face.settings.surfaceDeviation, 0.1);
  EXPECT_DOUBLE_EQ(face.settings.maxEdgeLength, 10000.0);
  const auto cells = rendertest::gridTriangles(records, faceList, nurbs->geSurface());
  ASSERT_GT(cells.size(), 8u);
  const rendertest::TriangleFit fit =
      rendertest::fitTriangles(rendertest::loopPolygons(face.loops), cells, nurbs->geSurface());
  EXPECT_LE(fit.misplaced, 4);
  EXPECT_NEAR(fit.triangleArea, fit.regionArea, 0.01 * fit.regionArea);

  // A grid of one leaf: a flat plane cell holds the whole boundary, a hole inside it closed
  // within the cell gives the box first and the hole after it.
  OdGePlane plane(OdGePoint3d(), OdGeVector3d::kZAxis);
  wrCellGrid grid(plane);
  wrRenderSettings flat;
  flat.surfaceDeviation = 0.1;
  flat.maxEdgeLength = 10000.0;
  grid.build(OdGeInterval(0.0, 4.0), OdGeInterval(0.0, 4.0), flat);
  ASSERT_EQ(grid.cells().size(), 1u);
  const std::vector<OdGePoint2d> hole{{1, 1}, {1, 3}, {3, 3}, {3, 1}};
  for (std::size_t k = 0; k < hole.size(); ++k)
    grid.insertSegment(gridVertexInit(hole[(k + 1) % 4]), gridVertexInit(hole[k]), false);
  std::vector<std::vector<wrGridVertex>> polygons;
  // The segments run counter-clockwise here (reversed clockwise hole) but were marked as not
  // clockwise: only the loop itself.
  EXPECT_TRUE(grid.cells()[0].leafPolygons(polygons));
  EXPECT_EQ(polygons.size(), 1u);
  wrCellGrid holed(plane);
  holed.build(OdGeInterval(0.0, 4.0), OdGeInterval(0.0, 4.0), flat);
  for (std::size_t k = 0; k < hole.size(); ++k)
    holed.insertSegment(gridVertexInit(hole[(k + 1) % 4]), gridVertexInit(hole[k]), true);
  polygons.clear();
  EXPECT_TRUE(holed.cells()[0].leafPolygons(polygons));
  ASSERT_EQ(polygons.size(), 2u);
  EXPECT_EQ(polygons[0].size(), 4u);
  EXPECT_DOUBLE_EQ(polygons[0][2].uv.x, 4.0);  // the box, (uMax, vMax) third
}

TEST(HostileFaces, BrokenLoopsEndWithWhatCanBeDrawn) {
  auto cylinder = rendertest::unitCylinder();
  auto sphere = rendertest::unitSphere();
  auto nurbs = creasedPatch();
  struct Case {
    const char* name;
    wrSurface* surface;
    std::vector<OdGePoint2d> loop;
    bool hasArea;
  } cases[] = {
      // A loop crossing itself: a bow tie with more area on one side than the other.
      {"bow tie", cylinder.get(), {{0, 0}, {2, 1}, {2, 0}, {0, 1.5}}, true},
      // Every node on one line: no area, nothing to draw.
      {"no area", cylinder.get(), {{0, 0}, {1, 0.5}, {2, 1}}, false},
      // Down to the south pole and back along it, crossing itself on the way.
      {"pole", sphere.get(), {{-kPi / 2, -1}, {0.5, 1}, {0.5, -1.5}, {-kPi / 2, 1}}, true},
      // A bow tie across the crease of a NURBS patch with a repeated knot.
      {"NURBS bow tie", nurbs.get(), {{0.2, 0.2}, {2.8, 2.8}, {2.8, 0.2}, {0.2, 2.5}}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Face face(*c.surface);
    wrFaceLoop& loop = face.loops.beginLoop();
    for (const OdGePoint2d& p : c.loop) {
      face.points.push_back(c.surface->geSurface().evalPoint(p));
      loop.nodes.push_back(face.nodes.newNode(p, std::int32_t(face.points.size() - 1)));
    }
    if (!face.prepare()) {
      EXPECT_FALSE(c.hasArea);
      continue;
    }
    std::vector<stTriangle> triangles;
    EXPECT_TRUE(wrTriangulateOverGrid(face.loops, triangles));
    const OdGeExtents2d& box = face.loops.parameterBox();
    for (const stTriangle& t : triangles)
      for (const stNode* n : t.nodes) {
        EXPECT_GE(n->u, box.minPoint().x - 1e-9);
        EXPECT_LE(n->u, box.maxPoint().x + 1e-9);
      }
    if (c.surface == nurbs.get()) {
      std::vector<wrGridVertex> records;
      std::vector<std::int32_t> faceList;
      wrTriangulateNurbsCells(face.loops, face.settings, records, faceList);
      for (std::int32_t i : faceList) EXPECT_LT(std::size_t(i), records.size() + 4);
    }
  }
  // A lattice far finer than its face is refused, not walked.
  auto fresh = rendertest::unitCylinder();
  Face fine(*fresh);
  fine.settings.maxEdgeLength = 1e-9;
  fine.loop({{0, 0}, {2, 0}, {2, 1}, {0, 1}});
  EXPECT_FALSE(fine.prepare());
}

}  // namespace
