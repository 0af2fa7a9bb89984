// Catmull-Clark smoothing of meshes: the new points of a quad and of a closed cube against the
// rules worked by hand, creases that hold for their number of passes, the edges that follow the
// control edges, the face properties that go to the children, and refused face lists.
#include <gtest/gtest.h>
#include <map>
#include <string>
#include "modeler/entities/meshes/OdMeshSubdivision.h"

namespace {

OdMeshData unitQuad() {
  OdMeshData quad;
  quad.vertices = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
  quad.faces = {4, 0, 1, 2, 3};
  quad.edges.pairs = {0, 1, 1, 2, 2, 3, 3, 0};
  quad.edges.ids = {1, 2, 3, 4};
  quad.edges.creases = {0, 0, 0, 0};
  return quad;
}

// The closed cube of side 2 about the origin, every face turned outwards, with its 12 edges.
OdMeshData cube() {
  OdMeshData cube;
  for (int i = 0; i < 8; ++i)
    cube.vertices.emplace_back(i & 1 ? 1 : -1, i & 2 ? 1 : -1, i & 4 ? 1 : -1);
  cube.faces = {4, 0, 2, 3, 1, 4, 4, 5, 7, 6, 4, 0, 1, 5, 4,
                4, 2, 6, 7, 3, 4, 0, 4, 6, 2, 4, 1, 3, 7, 5};
  const OdInt32 pairs[] = {0, 1, 2, 3, 4, 5, 6, 7, 0, 2, 1, 3, 4, 6, 5, 7, 0, 4, 1, 5, 2, 6, 3, 7};
  cube.edges.pairs.assign(std::begin(pairs), std::end(pairs));
  for (OdInt32 i = 1; i <= 12; ++i) cube.edges.ids.push_back(i);
  cube.edges.creases.assign(12, 0.0);
  return cube;
}

bool near(const OdGePoint3d& a, const OdGePoint3d& b) { return a.isEqualTo(b, 1e-12); }

// Crease values of the output edges by the control edge they descend from.
std::multimap<OdInt32, double> creasesById(const OdMeshEdgeSet& edges) {
  std::multimap<OdInt32, double> byId;
  for (std::size_t i = 0; i < edges.size(); ++i) byId.emplace(edges.ids[i], edges.creases[i]);
  return byId;
}

TEST(MeshSubdivisionTest, AQuadSplitsIntoFourWithItsCornersKeptAndItsEdgesHalved) {
  OdMeshData out;
  OdMeshFaceProperties properties;
  ASSERT_TRUE(odSmoothMesh(unitQuad(), out, properties, 1));
  ASSERT_EQ(out.vertices.size(), 9u);
  // A corner of one face only stays; the face point; boundary edge points are midpoints.
  EXPECT_TRUE(near(out.vertices[2], {1, 1, 0}));
  EXPECT_TRUE(near(out.vertices[4], {0.5, 0.5, 0}));
  EXPECT_TRUE(near(out.vertices[5], {0.5, 0, 0}));
  EXPECT_TRUE(near(out.vertices[8], {0, 0.5, 0}));
  // Corners from the second vertex on, each quad entering edge point, corner, leaving edge
  // point, face point: the face's orientation kept.
  const std::vector<OdInt32> quads = {4, 5, 1, 6, 4, 4, 6, 2, 7, 4, 4, 7, 3, 8, 4, 4, 8, 0, 5, 4};
  EXPECT_EQ(out.faces, quads);
  // Two halves of each control edge, each with its control edge's id.
  ASSERT_EQ(out.edges.size(), 8u);
  const std::multimap<OdInt32, double> byId = creasesById(out.edges);
  for (OdInt32 id = 1; id <= 4; ++id) EXPECT_EQ(byId.count(id), 2u) << id;
}

TEST(MeshSubdivisionTest, ACubeSmoothsByTheInteriorRules) {
  OdMeshData once, twice;
  OdMeshFaceProperties properties;
  ASSERT_TRUE(odSmoothMesh(cube(), once, properties, 1));
  EXPECT_EQ(once.vertices.size(), 26u);
  EXPECT_EQ(once.faces.size(), 24u * 5);
  // A corner of three faces: S / 9 + P / 3 with S its three neighbours and three face points
  // (both sums (1, 1, 1) for the corner (1, 1, 1)).
  const double corner = 2.0 / 9 + 1.0 / 3;
  EXPECT_TRUE(near(once.vertices[7], {corner, corner, corner}));
  // An inner edge point: the mean of its ends and its two face points.
  bool found = false;
  for (std::size_t i = 8 + 6; i < once.vertices.size(); ++i)
    found = found || near(once.vertices[i], {0.75, 0.75, 0});
  EXPECT_TRUE(found);
  EXPECT_EQ(once.edges.size(), 24u);

  ASSERT_TRUE(odSmoothMesh(cube(), twice, properties, 2));
  EXPECT_EQ(twice.vertices.size(), 26u + 24 + 48);
  EXPECT_EQ(twice.faces.size(), 96u * 5);
  EXPECT_EQ(twice.edges.size(), 48u);
  EXPECT_EQ(odSmoothedFaceCount(cube().faces, 2), 96u);
  EXPECT_EQ(odSmoothedFaceCount(cube().faces, 4), 1536u);
}

TEST(MeshSubdivisionTest, ACreaseHoldsForItsNumberOfPasses) {
  struct Case {
    double crease;
    int level;
    double childCrease;  // of the children of the creased edge after the passes
  };
  const Case cases[] = {
      {1.0, 1, 0.0},
      {2.0, 1, 1.0},
      {2.0, 2, 0.0},
      {-1.0, 3, -1.0},
      // A fraction of a pass ends with the pass rather than becoming sharp for ever.
      {0.5, 1, 0.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.crease) + " at level " + std::to_string(c.level));
    OdMeshData creased = cube(), out;
    creased.edges.creases[0] = c.crease;
    OdMeshFaceProperties properties;
    ASSERT_TRUE(odSmoothMesh(creased, out, properties, c.level));
    const auto [first, last] = creasesById(out.edges).equal_range(1);
    ASSERT_EQ(std::distance(first, last), 1 << c.level);
    for (auto it = first; it != last; ++it) EXPECT_EQ(it->second, c.childCrease);
  }
  // A sharp edge keeps its midpoint and pulls no vertex while only one crease meets it.
  OdMeshData creased = cube(), out;
  creased.edges.creases[0] = -1.0;
  OdMeshFaceProperties properties;
  ASSERT_TRUE(odSmoothMesh(creased, out, properties, 1));
  bool midpoint = false;
  for (const OdGePoint3d& p : out.vertices) midpoint = midpoint || near(p, {0, -1, -1});
  EXPECT_TRUE(midpoint);
  // Two creases meeting at a vertex make it a crease vertex: S / 8 + 3 P / 4 along them.
  // ((1, -1, -1) + (-1, 1, -1)) / 8 + (-1, -1, -1) * 3 / 4.
  creased.edges.creases[4] = -1.0;  // (0, 2) beside (0, 1)
  ASSERT_TRUE(odSmoothMesh(creased, out, properties, 1));
  EXPECT_TRUE(near(out.vertices[0], {-0.75, -0.75, -1}));
}

TEST(MeshSubdivisionTest, EdgesMissingFromTheEdgeSetAreSmoothAndNotFollowed) {
  OdMeshData partial = cube(), out, full;
  partial.edges.pairs.resize(2);
  partial.edges.ids.resize(1);
  partial.edges.creases.assign(1, -1.0);
  OdMeshFaceProperties properties;
  ASSERT_TRUE(odSmoothMesh(partial, out, properties, 2));
  EXPECT_EQ(out.edges.size(), 4u);
  for (const OdInt32 id : out.edges.ids) EXPECT_EQ(id, 1);
  // The other edges smooth as in the cube without creases: a corner away from the edge agrees.
  OdMeshData smooth = cube();
  smooth.edges.creases[0] = -1.0;
  ASSERT_TRUE(odSmoothMesh(smooth, full, properties, 2));
  EXPECT_TRUE(near(out.vertices[7], full.vertices[7]));
}

TEST(MeshSubdivisionTest, ChildrenTakeTheirParentsProperties) {
  // A triangle, a quad and a pentagon in a row: 3 + 4 + 5 quads.
  OdMeshData strip;
  strip.vertices = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0},  {2, 0, 0},
                    {2, 1, 0}, {3, 0, 0}, {3, 1, 0}, {2.5, 2, 0}};
  strip.faces = {3, 0, 1, 2, 4, 1, 4, 5, 3, 5, 4, 6, 7, 8, 5};
  OdMeshFaceProperties properties;
  properties.markers = {1, 9, 17};
  properties.colors = {OdCmEntityColor(1, 0, 0), OdCmEntityColor(0, 1, 0),
                       OdCmEntityColor(0, 0, 1)};
  OdMeshData out;
  ASSERT_TRUE(odSmoothMesh(strip, out, properties, 2));
  EXPECT_EQ(out.faces.size(), 48u * 5);
  ASSERT_EQ(properties.markers.size(), 48u);
  ASSERT_EQ(properties.colors.size(), 48u);
  EXPECT_TRUE(properties.materials.empty());
  for (std::size_t i = 0; i < 48; ++i) {
    const OdInt32 parent = i < 12 ? 0 : i < 28 ? 1 : 2;
    EXPECT_EQ(properties.markers[i], 8 * parent + 1) << i;
    EXPECT_EQ(properties.colors[i].color(),
              (std::vector<OdCmEntityColor>{OdCmEntityColor(1, 0, 0), OdCmEntityColor(0, 1, 0),
                                            OdCmEntityColor(0, 0, 1)})[parent]
                  .color());
  }
}

TEST(MeshSubdivisionTest, LevelsOutsideOneToFourLeaveTheOutputAlone) {
  for (const int level : {0, 5, -1, 255}) {
    OdMeshData out;
    out.vertices = {{7, 7, 7}};
    OdMeshFaceProperties properties;
    EXPECT_TRUE(odSmoothMesh(cube(), out, properties, level)) << level;
    EXPECT_EQ(out.vertices.size(), 1u);
  }
}

TEST(MeshSubdivisionTest, BrokenFaceListsAndEdgesAreRefused) {
  const struct {
    const char* what;
    std::vector<OdInt32> faces;
    std::vector<OdInt32> edgePairs;
  } cases[] = {
      {"an index past the vertices", {4, 0, 1, 2, 4}, {}},
      {"a negative index", {4, 0, 1, 2, -1}, {}},
      {"a face of no vertices", {4, 0, 1, 2, 3, 0}, {}},
      {"a negative count", {-4, 0, 1, 2, 3}, {}},
      {"a count past the list's end", {5, 0, 1, 2, 3}, {}},
      {"an edge past the vertices", {4, 0, 1, 2, 3}, {0, 9}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    OdMeshData broken = unitQuad(), out;
    broken.faces = c.faces;
    if (!c.edgePairs.empty()) {
      broken.edges.pairs = c.edgePairs;
      broken.edges.ids = {1};
      broken.edges.creases = {0};
    }
    OdMeshFaceProperties properties;
    EXPECT_FALSE(odSmoothMesh(broken, out, properties, 1));
  }
}

}  // namespace
