// The render cache: its compact storages, the element operations, and a cache of hand-made
// faces replayed into a recording draw object.
#include <gtest/gtest.h>
#include "modeler/render/wrRenderCache.h"
#include "platform/ge/OdGePlane.h"
#include "platform/kernel/OdError.h"
#include "tests/modelerrender/CacheRecordingDraw.h"
#include "tests/modelerrender/CacheTestMeshes.h"

namespace {

using namespace rendertest;

TEST(RenderCacheStorage, IndexWidthFollowsTheCountAndEntriesRoundTrip) {
  const struct {
    std::size_t count;
    wrIndexWidth code;
  } widths[] = {{0, kIndex8},      {254, kIndex8},    {255, kIndex16},
                {65534, kIndex16}, {65535, kIndex32}, {1u << 20, kIndex32}};
  for (const auto& w : widths) EXPECT_EQ(wrIndexWidthFor(w.count), w.code) << w.count;

  for (std::size_t basis : {10u, 300u, 70000u}) {
    wrIndexStorage s;
    s.allocate(3, basis);
    EXPECT_TRUE(s.pack({1, 254, 0x12345}));
    EXPECT_EQ(s.entryCount(), 3u);
    EXPECT_EQ(s.entry(0), 1u);
    EXPECT_EQ(s.entry(1), 254u);
    // Cut to the width.
    EXPECT_EQ(s.entry(2), basis < 255 ? 0x45u : basis < 65535 ? 0x2345u : 0x12345u) << basis;
    EXPECT_THROW(s.entry(3), OdError_InvalidIndex);
    EXPECT_THROW(s.setEntry(3, 0), OdError_InvalidIndex);
    EXPECT_FALSE(s.pack({1, 2}));  // sized for three: nothing stored
    EXPECT_EQ(s.entry(0), 1u);
  }
  wrIndexStorage never;
  EXPECT_EQ(never.entry(1000), 0u);
  never.setEntry(5, 7);
  EXPECT_EQ(never.entryCount(), 0u);
}

TEST(RenderCacheStorage, EdgeFlagsTakeTwoBitsOnlyWithASilhouetteEdge) {
  std::vector<std::uint8_t> fifteen(15, 1);
  fifteen[14] = 2;  // the very last entry
  wrEdgeFlagStorage two;
  two.pack(fifteen);
  EXPECT_EQ(two.code(), kEdgeFlags2Bit);
  EXPECT_EQ(two.bytes().size(), 4u);
  std::vector<std::uint8_t> out;
  two.unpack(out);
  ASSERT_EQ(out.size(), 16u);
  EXPECT_EQ(std::vector<std::uint8_t>(out.begin(), out.begin() + 15), fifteen);
  EXPECT_EQ(out[15], 0);
  EXPECT_EQ(two.flag(14), 2);
  EXPECT_EQ(two.flag(15), 0);  // padding within the last byte
  EXPECT_THROW(two.flag(16), OdError_InvalidIndex);

  wrEdgeFlagStorage one;
  one.pack({1, 0, 1});
  EXPECT_EQ(one.code(), kEdgeFlags1Bit);
  EXPECT_EQ(one.bytes().size(), 1u);
  one.unpack(out);
  EXPECT_EQ(out, (std::vector<std::uint8_t>{1, 0, 1, 0, 0, 0, 0, 0}));
  EXPECT_THROW(one.flag(8), OdError_InvalidIndex);

  wrEdgeFlagStorage never;
  EXPECT_EQ(never.flag(123456), 0);
  out = {9};
  never.unpack(out);
  EXPECT_EQ(out, std::vector<std::uint8_t>{9});
}

TEST(RenderCacheElement, TriangleNormalsFollowTheCornerOrder) {
  const struct {
    OdGePoint3d p1, p2, p3;
    bool reverse;
    OdGeVector3d normal;
  } cases[] = {
      // Right angle at the second corner: unit length. The corners run counter-clockwise seen
      // from +z, so the normal points to -z, the side from which they run clockwise.
      {{0, 1, 0}, {0, 0, 0}, {1, 0, 0}, false, {0, 0, -1}},
      {{0, 1, 0}, {0, 0, 0}, {1, 0, 0}, true, {0, 0, 1}},
      // 45 degrees at the second corner: the sine's length.
      {{1, 1, 0}, {0, 0, 0}, {1, 0, 0}, false, {0, 0, -std::sqrt(0.5)}},
      // Two corners within the point tolerance, or all three on a line: zero.
      {{0, 0, 0}, {0, 0, 1e-11}, {1, 0, 0}, false, {0, 0, 0}},
      {{0, 0, 0}, {0, 0, 1e-11}, {1, 0, 0}, true, {0, 0, 0}},
      {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, false, {0, 0, 0}},
  };
  for (const auto& c : cases) {
    wrRenderCacheElement e;
    e.vertices = {c.p1, c.p2, c.p3};
    e.packTriangles({0, 1, 2});
    e.computeTriangleNormals(c.reverse);
    ASSERT_EQ(e.triangleNormals.size(), 1u);
    EXPECT_TRUE(e.triangleNormals[0].isEqualTo(c.normal, OdGeTol(1e-12)))
        << e.triangleNormals[0].x << " " << e.triangleNormals[0].y << " " << e.triangleNormals[0].z;
    // Normals already there are kept.
    e.computeTriangleNormals(!c.reverse);
    EXPECT_TRUE(e.triangleNormals[0].isEqualTo(c.normal, OdGeTol(1e-12)));
  }
  // The cube's normals point out of it.
  for (const wrRenderCacheElement& face : cubeFaces(2.0)) {
    const OdGePoint3d mid = face.vertices[0] + (face.vertices[2] - face.vertices[0]) / 2;
    EXPECT_GT(face.triangleNormals.front().dotProduct(mid - OdGePoint3d(1, 1, 1)), 0.9);
  }
  wrRenderCacheElement broken;
  broken.vertices = {{0, 0, 0}, {1, 0, 0}};
  broken.packTriangles({0, 1, 2});
  EXPECT_THROW(broken.computeTriangleNormals(false), OdError_InvalidIndex);
}

TEST(RenderCacheElement, FaceListAndDegenerateTriangleRemoval) {
  // Five triangles over seven vertices; neighbour entries 1..5 name triangles.
  wrRenderCacheElement e;
  e.vertices.assign(7, OdGePoint3d());
  e.packTriangles({0, 1, 2, 1, 2, 3, 2, 3, 4, 3, 4, 5, 4, 5, 6});
  std::vector<OdInt32> faceList;
  e.expandFaceList(faceList);
  EXPECT_EQ(faceList.size(), 20u);
  EXPECT_EQ(std::vector<OdInt32>(faceList.begin(), faceList.begin() + 8),
            (std::vector<OdInt32>{3, 0, 1, 2, 3, 1, 2, 3}));
  e.triangleNormals = {{1, 0, 0}, {2, 0, 0}, {3, 0, 0}, {4, 0, 0}, {5, 0, 0}};
  e.packNeighbours({2, 0, 0, 1, 3, 0, 2, 4, 0, 3, 5, 0, 4, 0, 0});
  std::vector<std::uint8_t> visibility{10, 11, 12, 20, 21, 22, 30, 31, 32, 40, 41, 42, 50, 51, 52};

  e.removeDegenerateTriangles(true, visibility, {1, 3});  // positions 1, then 2
  EXPECT_EQ(e.triangleCount(), 3u);
  faceList.clear();
  e.expandFaceList(faceList);
  EXPECT_EQ(faceList, (std::vector<OdInt32>{3, 0, 1, 2, 3, 2, 3, 4, 3, 4, 5, 6}));
  ASSERT_EQ(e.triangleNormals.size(), 3u);
  EXPECT_EQ(e.triangleNormals[1].x, 3.0);
  EXPECT_EQ(visibility, (std::vector<std::uint8_t>{10, 11, 12, 30, 31, 32, 50, 51, 52}));
  // 2 and 4 (the removed) became 0; 3 and 5 became 2 and 3.
  std::vector<std::uint32_t> neighbours;
  for (std::size_t i = 0; i < e.neighbours.entryCount(); ++i)
    neighbours.push_back(e.neighbours.entry(i));
  EXPECT_EQ(neighbours, (std::vector<std::uint32_t>{0, 0, 0, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(e.vertices.size(), 7u);  // vertices stay

  // A planar face's one normal stays; a list running past the triangles is refused.
  wrRenderCacheElement planar = cubeFaces(1.0).front();
  std::vector<std::uint8_t> six(6, 1);
  planar.removeDegenerateTriangles(true, six, {0});
  EXPECT_EQ(planar.triangleCount(), 1u);
  EXPECT_EQ(planar.triangleNormals.size(), 1u);
  EXPECT_THROW(planar.removeDegenerateTriangles(true, six, {5}), OdError_InvalidIndex);
  EXPECT_THROW(e.removeDegenerateTriangles(true, visibility, {1, 1}), OdError_InvalidIndex);
  EXPECT_EQ(planar.triangleCount(), 1u);  // a refused list changes nothing
  EXPECT_EQ(six.size(), 3u);
  EXPECT_EQ(e.triangleCount(), 3u);
}

TEST(RenderCacheElement, RenumbersTheNeighboursOfTheTrianglesThatStay) {
  wrRenderCacheElement e;
  e.vertices.assign(3, OdGePoint3d());
  e.packTriangles({0, 1, 2, 0, 1, 2, 0, 1, 2, 0, 1, 2, 0, 1, 2});
  e.packNeighbours({2, 3, 4, 5, 1, 0, 4, 5, 0, 3, 2, 1, 5, 4, 3});
  std::vector<std::uint8_t> visibility(15, 1);
  e.removeDegenerateTriangles(true, visibility, {1, 3});
  std::vector<std::uint32_t> neighbours;
  for (std::size_t i = 0; i < e.neighbours.entryCount(); ++i)
    neighbours.push_back(e.neighbours.entry(i));
  // Triangles 1, 3, 5 stay as 1, 2, 3: 2 and 4 become 0, 3 becomes 2, 5 becomes 3.
  EXPECT_EQ(neighbours, (std::vector<std::uint32_t>{0, 2, 0, 0, 3, 0, 3, 0, 2}));
}

TEST(RenderCache, SettingsAppendResetAndTransform) {
  wrRenderCache cache;
  wrRenderSettings settings;
  EXPECT_TRUE(cache.isValidFor(settings));  // made with the defaults
  settings.nurbsGridFaces = 1;
  settings.facetResolutionApplied = 1;
  EXPECT_TRUE(cache.isValidFor(settings));  // flag bytes do not count
  settings.maxAngle = 15.0000001;
  EXPECT_FALSE(cache.isValidFor(settings));
  cache.stampSettings(settings);
  EXPECT_TRUE(cache.isValidFor(settings));
  settings.edgeSampleCount = 6;
  EXPECT_FALSE(cache.isValidFor(settings));

  wrRenderCacheElement writer = cylinderSide(8, 1.0, 2.0);
  OdGiMapper mapper;
  mapper.setTransform(OdGeMatrix3d::translation({1, 0, 0}));
  writer.mapper = mapper;
  cache.append(writer);
  wrRenderCacheElement plain = cubeFaces(1.0).front();
  cache.append(plain);
  writer.vertices[0] = OdGePoint3d(9, 9, 9);  // later changes stay with the writer
  writer.triangles.setEntry(0, 5);
  EXPECT_EQ(cache.elements().front().vertices[0], OdGePoint3d(1, 0, 0));
  EXPECT_NE(cache.elements().front().triangles.entry(0), 5u);

  const OdGeMatrix3d m1 = OdGeMatrix3d::scaling(2.0), m2 = OdGeMatrix3d::translation({0, 0, 5});
  cache.transform(m1, true);
  EXPECT_EQ(cache.elements().front().mapper->transform(), mapper.transform());
  cache.transform(m2, false);
  EXPECT_TRUE(cache.matrix().isEqualTo(m2 * m1));
  EXPECT_TRUE(cache.elements().front().mapper->transform().isEqualTo(m2 * mapper.transform()));
  EXPECT_FALSE(cache.elements().back().mapper);

  cache.reset();
  EXPECT_TRUE(cache.empty());
  EXPECT_TRUE(cache.matrix().isEqualTo(OdGeMatrix3d::kIdentity));
  settings.edgeSampleCount = 0;
  EXPECT_TRUE(cache.isValidFor(settings));  // the stamp stays
}

// A cache of a cube's six planar faces and a smooth cylinder side, each with its own colour.
wrRenderCache cubeAndCylinder() {
  wrRenderCache cache;
  std::vector<wrRenderCacheElement> faces = cubeFaces(1.0);
  for (std::size_t i = 0; i < faces.size(); ++i) {
    faces[i].color.setColorIndex(OdInt16(i + 1));
    cache.append(faces[i]);
  }
  wrRenderCacheElement side = cylinderSide(16, 1.0, 2.0);
  OdGiMapper mapper;
  mapper.setProjection(OdGiMapper::kCylinder);
  side.mapper = mapper;
  side.material = reinterpret_cast<OdDbStub*>(0x50);
  cache.append(side);
  return cache;
}

TEST(RenderCacheReplay, EveryElementIsOneShellWithItsNormalsAndTraits) {
  const wrRenderCache cache = cubeAndCylinder();
  OdStaticRxObject<CacheRecordingDraw> draw;
  OdCmEntityColor entityColor;
  entityColor.setColorIndex(250);
  draw.traits.assignTrueColor(entityColor);
  OdDbStub* const entityMaterial = reinterpret_cast<OdDbStub*>(0x10);
  draw.traits.assignMaterial(entityMaterial);
  cache.replay(draw);

  ASSERT_EQ(draw.geometry.shells.size(), 7u);
  EXPECT_EQ(draw.geometry.transformsBegun, 0);  // identity: no model transform
  for (std::size_t i = 0; i < 6; ++i) {
    const ShellRecord& s = draw.geometry.shells[i];
    EXPECT_EQ(s.vertices.size(), 4u);
    EXPECT_EQ(s.faceList.size(), 8u);
    EXPECT_EQ(s.faceList[0], 3);
    // The plane normal once per triangle; no vertex data.
    ASSERT_EQ(s.faceNormals.size(), 2u);
    EXPECT_EQ(s.faceNormals[0], s.faceNormals[1]);
    EXPECT_FALSE(s.vertexData);
    // Boundary visible, the diagonal invisible.
    EXPECT_EQ(s.edgeVisibility, (std::vector<OdUInt8>{1, 1, 0, 1, 0, 1}));
    EXPECT_EQ(s.marker, OdInt32(4 * (i + 1) + 1));
    OdCmEntityColor own;
    own.setColorIndex(OdInt16(i + 1));
    EXPECT_EQ(s.color, own.color());
    EXPECT_EQ(s.material, nullptr);
    EXPECT_FALSE(s.mapper);
  }
  const ShellRecord& side = draw.geometry.shells[6];
  EXPECT_EQ(side.vertices.size(), 32u);
  EXPECT_EQ(side.faceList.size(), 128u);
  // Vertex normals with the computed orientation, and no face normals.
  EXPECT_TRUE(side.vertexData);
  EXPECT_EQ(side.orientation, -1);
  EXPECT_EQ(side.vertexNormals.size(), 32u);
  EXPECT_FALSE(side.faceData);
  EXPECT_EQ(side.edgeVisibility.size(), 96u);
  EXPECT_EQ(side.color, entityColor.color());  // no colour of its own
  EXPECT_EQ(side.material, reinterpret_cast<OdDbStub*>(0x50));
  ASSERT_TRUE(side.mapper);
  EXPECT_EQ(side.mapper->projection(), OdGiMapper::kCylinder);

  // Colour, material and mapper are back; the marker keeps the last face's.
  EXPECT_EQ(draw.traits.data.color, entityColor);
  EXPECT_EQ(draw.traits.data.material, entityMaterial);
  EXPECT_EQ(draw.traits.currentMapper(), nullptr);
  EXPECT_EQ(draw.traits.lastMarker, 5);
}

TEST(RenderCacheReplay, TransformedCacheIsDrawnUnderItsMatrixAndHiddenFacesStayHidden) {
  wrRenderCache cache = cubeAndCylinder();
  const OdGeMatrix3d mirror =
      OdGeMatrix3d::mirroring(OdGePlane(OdGePoint3d(), OdGeVector3d::kXAxis));
  cache.transform(mirror, false);
  cache.elements().front().visible = 0;
  OdStaticRxObject<CacheRecordingDraw> draw;
  cache.replay(draw);
  ASSERT_EQ(draw.geometry.shells.size(), 7u);
  EXPECT_EQ(draw.geometry.transformsBegun, 1);
  EXPECT_TRUE(draw.geometry.transforms.empty());
  for (const ShellRecord& s : draw.geometry.shells) EXPECT_TRUE(s.modelToWorld.isEqualTo(mirror));
  // The points and normals stay in the B-rep's coordinates: the matrix does the moving.
  EXPECT_EQ(draw.geometry.shells[6].vertices[0], OdGePoint3d(1, 0, 0));
  EXPECT_EQ(draw.geometry.shells[0].faceVisibility, (std::vector<OdUInt8>{0, 0}));
  EXPECT_TRUE(draw.geometry.shells[1].faceVisibility.empty());
  // The mapper moved with the body.
  EXPECT_TRUE(draw.geometry.shells[6].mapper->transform().isEqualTo(mirror));
}

TEST(RenderCacheReplay, AFailingDrawPutsTheTraitsAndTransformBack) {
  wrRenderCache cache = cubeAndCylinder();
  cache.transform(OdGeMatrix3d::translation({0, 0, 3}), false);
  OdStaticRxObject<CacheRecordingDraw> draw;
  const OdCmEntityColor red(255, 0, 0);
  draw.traits.assignTrueColor(red);
  OdGiMapper mapper;
  mapper.setProjection(OdGiMapper::kSphere);
  draw.traits.assignMapper(&mapper);
  draw.geometry.throwOnShell = true;
  EXPECT_THROW(cache.replay(draw), std::runtime_error);
  EXPECT_TRUE(draw.geometry.transforms.empty());
  EXPECT_EQ(draw.traits.data.color, red);
  ASSERT_NE(draw.traits.currentMapper(), nullptr);
  EXPECT_EQ(draw.traits.currentMapper()->projection(), OdGiMapper::kSphere);
}

TEST(RenderCacheReplay, ScratchIsSizedForTheLargestElementAndBrokenElementsAreRefused) {
  const wrRenderCache cache = cubeAndCylinder();
  wrReplayScratch scratch;
  cache.reserveScratch(scratch);
  // The cylinder's 32 triangles: 96 edges in 2-bit storage (24 bytes), 128 face-list entries.
  EXPECT_EQ(scratch.edgeBytes.capacity(), 96u);
  EXPECT_EQ(scratch.faceList.capacity(), 128u);

  OdStaticRxObject<CacheRecordingDraw> draw;
  wrRenderCacheElement shortNormals = cylinderSide(8, 1.0, 1.0);
  shortNormals.vertexNormals.resize(3);
  EXPECT_THROW(shortNormals.replay(draw, scratch), OdError_InvalidIndex);
  wrRenderCacheElement shortFlags = cylinderSide(8, 1.0, 1.0);
  shortFlags.packEdgeFlags({1, 1});
  EXPECT_THROW(shortFlags.replay(draw, scratch), OdError_InvalidIndex);
  EXPECT_TRUE(draw.geometry.shells.empty());
  // An element that never had triangles draws an empty shell, not the last element's list.
  cubeFaces(1.0).front().replay(draw, scratch);
  wrRenderCacheElement empty;
  empty.replay(draw, scratch);
  ASSERT_EQ(draw.geometry.shells.size(), 2u);
  EXPECT_TRUE(draw.geometry.shells[1].faceList.empty());
  EXPECT_TRUE(draw.geometry.shells[1].edgeVisibility.empty());
}

}  // namespace
