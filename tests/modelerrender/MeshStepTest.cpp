// The shaded path's graph steps: boundary edges of loops, grid lines cut to a face and sorted,
// isoline pieces grouped by value, simple loops triangulated, edges classified by normals.
#include <gtest/gtest.h>
#include <cmath>
#include "modeler/render/wrAnalyticSurfaces.h"
#include "modeler/render/wrGridLines.h"
#include "modeler/render/wrMeshSteps.h"

namespace {

// A step of 0.25 gives a maxEdgeLength of about 0.354, the diagonal of a cell of 0.25 by 0.25. The
// plane keeps the address of settings, so the caller's object has to outlive it.
std::unique_ptr<wrPlane> planeWithSteps(wrRenderSettings& settings, double step) {
  auto plane =
      std::make_unique<wrPlane>(std::make_unique<OdGePlane>(OdGePoint3d(), OdGeVector3d::kZAxis));
  settings.maxEdgeLength = step * std::sqrt(2.0);
  plane->settings = &settings;
  return plane;
}

struct Graph {
  explicit Graph(wrSurface& surface) : loops(surface, points, &edges, nodes) {}
  // Appends a counter-clockwise loop from (0, 0) and leaves it open, so a test can still change
  // its nodes or kind before closeAllLoops and addBoundaryEdges.
  wrFaceLoop& square(double size) {
    wrFaceLoop& loop = loops.beginLoop();
    for (const OdGePoint2d& p :
         {OdGePoint2d(0, 0), OdGePoint2d(size, 0), OdGePoint2d(size, size), OdGePoint2d(0, size)})
      loop.nodes.push_back(nodes.newNode(p, -1));
    loop.kind = 1;
    return loop;
  }
  OdGePoint3dArray points;
  stNodePool nodes;
  stEdgePool edges;
  // Declared last because it is built from the other members: they are constructed before it and
  // destroyed after it.
  wrFaceLoops loops;
};

TEST(MeshSteps, BoundaryEdgesFollowTheLoopsAndTheirKinds) {
  wrRenderSettings settings;
  auto plane = planeWithSteps(settings, 0.25);
  Graph g(*plane);
  wrFaceLoop& loop = g.square(1.0);
  // [a, b, b', c, d] with b' at b: b' goes, and its edge now ends at b.
  stNode* twin = g.nodes.newNode(OdGePoint2d(1, 0), -1);
  // Index 2 puts the twin right behind b, so the two coincident nodes are neighbours in the loop.
  loop.nodes.insert(loop.nodes.begin() + 2, twin);
  stNode* other = g.nodes.newNode(OdGePoint2d(3, 3), -1);
  // Gives the twin an edge of its own, to show that fusing hands a dropped node's edges on to the
  // node that stays.
  g.edges.newEdge()->connect(twin, other, 0);
  g.loops.fuseCoincidentNodes();
  ASSERT_EQ(loop.nodes.size(), 4u);
  EXPECT_TRUE(twin->removed);
  EXPECT_TRUE(loop.nodes[1]->hasStarEdgeTo(other));
  // Fusing comes before this step. With the twin still in the loop there would be a segment of no
  // length from b to b', and segments 0 to 3 would not be the four sides.
  g.loops.closeAllLoops();
  g.loops.addBoundaryEdges();
  for (std::size_t i = 0; i < 4; ++i) {
    stEdge* e = g.loops.segmentEdge(i);
    ASSERT_NE(e, nullptr) << i;
    EXPECT_EQ(e->edgeKind, 1);
  }
  g.loops.orientBoundaryEdges();
  // One side of each boundary edge is marked, the same way round the loop.
  const stEdge* first = g.loops.segmentEdge(0);
  EXPECT_NE(first->usedAB, first->usedBA);
  // A loop of the 8 bit gives edges that are no real boundary.
  Graph h(*plane);
  // 10 is 8 + 2, so the 8 bit is set; the loop of kind 1 above got edges of kind 1 instead of 0.
  h.square(1.0).kind = 10;
  h.loops.closeAllLoops();
  h.loops.addBoundaryEdges();
  EXPECT_EQ(h.loops.segmentEdge(0)->edgeKind, 0);
}

TEST(MeshSteps, GridLinesCutASquareFaceAndLandInGroups) {
  wrRenderSettings settings;
  auto plane = planeWithSteps(settings, 0.25);
  Graph g(*plane);
  g.square(1.0);
  g.loops.closeAllLoops();
  g.loops.addBoundaryEdges();
  wrIsolineGroups u(g.edges, g.nodes), v(g.edges, g.nodes);
  wrIsolineEnds ends(g.edges, g.nodes);
  // With a step of 0.25 on the unit square, the lines near 0.25, 0.5 and 0.75 cut the face in each
  // direction. That makes three groups each way, and 6 lines with 2 ends each give the 12 end
  // nodes.
  plane->faceIsolines(g.loops, u, v, ends);
  // The lattice starts 1e-9 before the box: its first and last lines cut nothing.
  EXPECT_EQ(u.groups().size(), 3u);
  EXPECT_EQ(v.groups().size(), 3u);
  EXPECT_EQ(ends.nodes().size(), 12u);
  for (const stEdge* side : ends.segments()) EXPECT_NE(side, nullptr);
  ends.joinToBoundary(g.loops, 1e-10);
  // Joining marks the end nodes as removed but leaves them in the list, so they can still be read
  // here.
  for (const stNode* n : ends.nodes()) EXPECT_TRUE(n->removed);
}

TEST(MeshSteps, PiecesAreGroupedByValueAndRepeatsDropped) {
  stNodePool nodes;
  stEdgePool edges;
  wrIsolineGroups groups(edges, nodes);
  // A piece along v at constant u; the boundary segments at its ends keep their defaults.
  auto piece = [](double u, double v0, double v1) {
    wrStroke s;
    s.start = OdGePoint2d(u, v0);
    s.end = OdGePoint2d(u, v1);
    return s;
  };
  // The first two values differ by 5e-11 and share a group although their v ranges are apart; 0.5
  // opens the second group. The final 0 says that u is the constant coordinate.
  groups.addSegments({piece(0.25, 0, 1), piece(0.25 + 5e-11, 2, 3), piece(0.5, 0, 1)}, 0);
  ASSERT_EQ(groups.groups().size(), 2u);
  EXPECT_EQ(groups.groups()[0].size(), 2u);
  std::vector<wrStroke> pieces = {piece(0.5, 0, 1), piece(0.25, 0, 1), piece(0.25, 0, 1),
                                  piece(0.3, 1, 1 + 1e-7)};
  // Four pieces become two: the repeat at 0.25 goes, as does the piece at 0.3, which is only 1e-7
  // long. The rest come out in ascending u, though 0.5 was put in first.
  wrSortGridPieces(pieces, 0);
  ASSERT_EQ(pieces.size(), 2u);
  EXPECT_EQ(pieces[0].start.x, 0.25);
  EXPECT_EQ(pieces[1].start.x, 0.5);
}

TEST(MeshSteps, SimpleLoopsAreTriangulatedIntoTheGraph) {
  wrRenderSettings settings;
  auto plane = planeWithSteps(settings, 0.0);
  Graph g(*plane);
  wrFaceLoop& triangle = g.loops.beginLoop();
  for (const OdGePoint2d& p : {OdGePoint2d(0, 0), OdGePoint2d(1, 0), OdGePoint2d(0, 1)})
    triangle.nodes.push_back(g.nodes.newNode(p, -1));
  std::vector<stTriangle> triangles;
  // The loop was not closed first: the nodes are taken as a ring, and the edge from the last node
  // back to the first is checked below like the others.
  triangle.triangulateSimple(triangles, g.edges);
  ASSERT_EQ(triangles.size(), 1u);
  for (int i = 0; i < 3; ++i) {
    const stEdge* e =
        triangle.nodes[std::size_t(i)]->findStarEdge(triangle.nodes[std::size_t((i + 1) % 3)]);
    ASSERT_NE(e, nullptr);
    // Slot 0 holds the index into triangles, here the only one; -1 in slot 1 means that no
    // triangle lies on the other side.
    EXPECT_EQ(e->tri[0], 0);
    EXPECT_EQ(e->tri[1], -1);
  }
  // Three collinear nodes in a row: no triangle without area.
  wrFaceLoop& bent = g.loops.beginLoop();
  for (const OdGePoint2d& p :
       {OdGePoint2d(0, 0), OdGePoint2d(1, 0), OdGePoint2d(2, 0), OdGePoint2d(1, 1)})
    bent.nodes.push_back(g.nodes.newNode(p, -1));
  // Without this the triangle of the first loop would be counted again below.
  triangles.clear();
  bent.triangulateSimple(triangles, g.edges);
  // The diagonal has to run from (1, 0) to (1, 1). Cutting off (0, 0), (1, 0), (2, 0) would also
  // leave two triangles, but one of them flat, which the loop below rules out.
  EXPECT_EQ(triangles.size(), 2u);
  for (const stTriangle& t : triangles) {
    const OdGePoint2d a = t.nodes[0]->point(), b = t.nodes[1]->point(), c = t.nodes[2]->point();
    EXPECT_GT(std::fabs((b - a).crossProduct(c - a)), 1e-12);
  }
}

TEST(MeshSteps, EdgesAreClassifiedByTheirTrianglesNormals) {
  const std::vector<OdGeVector3d> normals = {OdGeVector3d(0, 0, 1), OdGeVector3d(0, 0, -2),
                                             OdGeVector3d(0, 1, 1), OdGeVector3d(0, 0, 0)};
  struct Case {
    std::int32_t t0, t1, kind;
  } cases[] = {{0, -1, 1}, {0, 1, 2}, {0, 2, 3}, {0, 3, 3}};
  // One triangle gives kind 1. Normals along one line give 2, even when opposite and of different
  // length, as (0, 0, 1) and (0, 0, -2). The 45 degrees to (0, 1, 1) give 3, and so does a zero
  // normal, which has no direction to compare.
  for (const Case& c : cases) {
    stEdge e;
    e.setTriangles(c.t0, c.t1);
    classifyByNormals(e, normals);
    EXPECT_EQ(e.edgeKind, c.kind) << c.t0 << " " << c.t1;
  }
}

}  // namespace
