// Texture-coordinate mapping: the projection formulas, the mapper entry's transforms, the
// mapping iterators over primitives and the mapper items of a material's channels.
#include <gtest/gtest.h>
#include <cmath>
#include <numbers>
#include <vector>
#include "gi/OdGiDrawable.h"
#include "gi/OdGiModule.h"
#include "gi/materials/OdGiMapperItem.h"
#include "gi/materials/OdGiMappingIterators.h"
#include "platform/kernel/OdError.h"
#include "platform/kernel/OdKernel.h"
#include "platform/kernel/OdRxSystemServices.h"

namespace {

using namespace OdGiMappingMath;
// One full turn in radians. Azimuths in these tests are fractions of a turn, so 0.25 becomes pi /
// 2.
constexpr double kTwoPi = 2.0 * std::numbers::pi;

// Starts the kernel, the drawable classes and the module anew for each test and takes them down in
// reverse order. The services object is a member, so it outlives the TearDown call that ends the
// kernel using it.
class MaterialMapping : public ::testing::Test {
 protected:
  void SetUp() override {
    odInitialize(&m_services);
    odgiRegisterDrawableClasses();
    odLoadGiModule();
  }
  void TearDown() override {
    odReleaseGiModule();
    odgiUnregisterDrawableClasses();
    odUninitialize();
  }
  // Builds an entry ready to map. updateTransforms comes after setMapper because the entry's
  // combined transforms are brought up to date by that call. With the default mode 1 the tests
  // expect points to reach the projection unchanged, so (0.3, 0.3, 5) maps planar to (0.3, 0.3).
  static OdGiMapperItemEntryPtr entryWith(OdInt32 projection, OdInt32 autoTransform = 1) {
    OdGiMapperItemEntryPtr entry = OdGiMapperItemEntry::createObject();
    OdGiMapperRecord mapper;
    mapper.projection = projection;
    mapper.autoTransform = autoTransform;
    entry->setMapper(mapper);
    entry->updateTransforms();
    return entry;
  }
  OdStaticRxObject<OdPlainSystemServices> m_services;
};

// A point on the unit circle at an azimuth (0 to 1), at height z.
OdGePoint3d atAzimuth(double a, double z = 0.0) {
  // An azimuth of 0.25 gives (0, 1, z) and 0.5 gives (-1, 0, z), up to the rounding of cos and
  // sin; comparisons of mapped points therefore need a tolerance.
  return {std::cos(a * kTwoPi), std::sin(a * kTwoPi), z};
}

// The text names the failing case, since a failure is reported at the lines of this helper and not
// at the caller.
void expectUv(const OdGePoint2d& got, double u, double v, const char* what) {
  EXPECT_NEAR(got.x, u, 1e-9) << what;
  EXPECT_NEAR(got.y, v, 1e-9) << what;
}

TEST_F(MaterialMapping, ProjectionFormulasAtChosenPoints) {
  const double pi = std::numbers::pi;
  // A normal left as {} belongs to a kind whose expected result is stated without one. The box
  // rows show the mirroring: a face to -z, -x or +y takes 1 minus the coordinate, so x = 0.2 on a
  // face down gives u = 0.8, while a face up keeps 0.2.
  struct Case {
    Kind kind;
    OdGePoint3d p;
    OdGeVector3d n;
    // A u of -10 marks a point on the axis, which has no azimuth; it lies outside the 0 to 1 of
    // real azimuths. The arc kinds give lengths instead: a quarter turn at radius 2 is 2 * pi / 2
    // = pi, and the point at y = -2 gives the same pi because the angle has no sign.
    double u, v;
    const char* what;
  } cases[] = {
      {kPlanar, {0.25, 0.75, 3}, {0, 0, 1}, 0.25, 0.75, "planar"},
      {kBox, {0.2, 0.3, 0}, {0, 0, -1}, 0.8, 0.3, "box, face down"},
      {kBox, {0.2, 0.3, 0}, {0, 0, 1}, 0.2, 0.3, "box, face up"},
      {kBox, {0, 0.2, 0.3}, {-1, 0, 0}, 0.8, 0.3, "box, face to -x"},
      {kBox, {0.4, 0, 0.3}, {0, 1, 0}, 0.6, 0.3, "box, face to +y"},
      {kBox, {0.4, 0, 0.3}, {0, 1, 1}, 0.6, 0.3, "box, a tie of z goes to the other axis"},
      {kBox, {0.4, 0.1, 0.3}, {1, 1, 0}, 0.1, 0.3, "box, a tie of x and y goes to x"},
      {kCylinder, atAzimuth(0.25, 2.0), {0, 1, 0}, 0.25, 2.0, "cylinder"},
      {kCylinder, {0, 0, 5}, {0, 1, 0}, -10.0, 5.0, "cylinder axis"},
      {kSphere, {0, 0, 1}, {}, -10.0, 1.0, "sphere pole"},
      {kSphere, atAzimuth(0.5, 0.0), {}, 0.5, 0.5, "sphere equator"},
      {kArcCylinder, {0, 2, 3}, {}, pi, 3.0, "arc cylinder, a quarter turn at radius 2"},
      {kArcCylinder, {0, -2, 3}, {}, pi, 3.0, "arc cylinder, the unsigned angle"},
      {kCappedArcCylinder, {0.5, 0.25, 3}, {0, 0, -1}, 0.5, 0.25, "capped cylinder cap"},
      {kArcSphere, {0, 0, 2}, {}, 2 * 0.5 * pi, 2 * 1.0 * pi, "arc sphere pole"},
      {kFacePlanar, {0, 3, 4}, {1, 0, 0}, 3.0, 4.0, "face-planar of a face to +x"},
      {kFacePlanar, {7, 8, 0}, {0, 0, 1}, 7.0, 8.0, "face-planar of a flat face"},
  };
  for (const Case& c : cases) expectUv(project(c.kind, c.p, c.n), c.u, c.v, c.what);
  // The face-planar kinds keep lengths in the face's plane.
  const OdGeVector3d slanted = OdGeVector3d(1, 2, 2) / 3.0;
  // The normal (1, 2, 2) / 3 has length 1, as 1 + 4 + 4 = 9.
  const OdGePoint2d a = project(kFacePlanar, OdGePoint3d(0, 0, 0), slanted);
  // The point is in the plane through the origin because 2 * 1 - 1 * 2 + 0 * 2 = 0. Only the
  // distance is compared, sqrt(4 + 1), so the test does not fix how the axes are turned within the
  // face.
  const OdGePoint2d b = project(kFacePlanar, OdGePoint3d(2, -1, 0), slanted);  // in the plane
  EXPECT_NEAR((b - a).length(), std::sqrt(5.0), 1e-9);
  // A projection number without a formula of its own, and the unset 0, fall back to box.
  EXPECT_EQ(kindOf(99), kBox);
  EXPECT_EQ(kindOf(0), kBox);
}

TEST_F(MaterialMapping, CylinderFacesDoNotJumpAcrossTheSeam) {
  OdGiMapperItemEntryPtr entry = entryWith(OdGiMapperRecord::kCylinder);
  // Two triangles by indices: one across the seam, one beside it. Each has its own seam
  // handling: the second keeps 0.4, which one run over both would have moved past 1.
  const OdGePoint3d points[] = {atAzimuth(0.95, 0), atAzimuth(0.05, 0), atAzimuth(0.95, 1),
                                atAzimuth(0.4, 0),  atAzimuth(0.6, 0),  atAzimuth(0.5, 1)};
  // The normals point straight out from the axis. Upright ones would have the faces taken as caps
  // and mapped planar, without any seam.
  const OdGeVector3d normals[] = {atAzimuth(0.95).asVector(), atAzimuth(0.05).asVector(),
                                  atAzimuth(0.95).asVector(), atAzimuth(0.4).asVector(),
                                  atAzimuth(0.6).asVector(),  atAzimuth(0.5).asVector()};
  // Corners 0 to 2 form the first triangle and 3 to 5 the second; they share no vertex, so neither
  // run overwrites a result of the other.
  const OdInt32 triangles[] = {0, 1, 2, 3, 4, 5};
  OdGePoint2d uv[6];
  entry->mapPrimitive(6, points, uv, 6, triangles, OdGiMappedPrimitive::kTriangles, nullptr,
                      nullptr, normals);
  // 0.05 is 0.9 away from 0.95, so it is moved a whole turn to 1.05 and the triangle spans 0.1. In
  // the second triangle the corners are at most 0.2 apart and stay. Measured against 0.95, the 0.4
  // would be 0.55 away, more than half a turn, and would become 1.4.
  const double expected[] = {0.95, 1.05, 0.95, 0.4, 0.6, 0.5};
  for (int i = 0; i < 6; ++i) EXPECT_NEAR(uv[i].x, expected[i], 1e-9) << i;
  EXPECT_NEAR(uv[2].y, 1.0, 1e-12);
  // A vertex on the axis takes the average of the others; a face of upright normals (a cap)
  // maps planar.
  const OdGePoint3d fan[] = {{0, 0, 0}, atAzimuth(0.2), atAzimuth(0.3)};
  // The same three points are mapped with both normals, so only the normal decides between the
  // cylinder formula and the cap.
  const OdGeVector3d side(1, 0, 0), up(0, 0, 1);
  entry->mapTriangle(fan, side, uv);
  // The first corner lies on the axis and gets (0.2 + 0.3) / 2 = 0.25 in place of the -10 that the
  // bare projection gives.
  EXPECT_NEAR(uv[0].x, 0.25, 1e-9);
  entry->mapTriangle(fan, up, uv);
  expectUv(uv[1], fan[1].x, fan[1].y, "cap");
}

TEST_F(MaterialMapping, PlanarMapsAListInOneRunAndBoxFindsFaceNormals) {
  OdGiMapperItemEntryPtr planar = entryWith(OdGiMapperRecord::kPlanar);
  const OdGePoint3d points[] = {{0.1, 0.2, 0}, {0.9, 0.2, 0}, {0.5, 0.8, 0}, {0.3, 0.3, 5}};
  OdGePoint2d uv[4];
  // The triangles share vertices 1 and 2. Planar results depend on the position alone, so mapping
  // such a vertex again gives the same value.
  const OdInt32 list[] = {0, 1, 2, 1, 3, 2};
  planar->mapPrimitive(4, points, uv, 6, list, OdGiMappedPrimitive::kTriangles, nullptr, nullptr,
                       nullptr);
  expectUv(uv[3], 0.3, 0.3, "planar");
  // Box without any normal: each run's own, right-handed, face normal decides the side.
  OdGiMapperItemEntryPtr box = entryWith(OdGiMapperRecord::kBox);
  // A count of 0 with a null list takes the vertices in their stored order. The edges (0.8, 0) and
  // (0.4, 0.6) have the cross product 0.48 along z, so the normal points up.
  box->mapPrimitive(3, points, uv, 0, nullptr, OdGiMappedPrimitive::kPolygon, nullptr, nullptr,
                    nullptr);
  expectUv(uv[0], 0.1, 0.2, "counter-clockwise: face up");
  // The same points in the other order turn the normal to -z, and u becomes 1 - 0.1 = 0.9.
  const OdInt32 clockwise[] = {0, 2, 1};
  box->mapPrimitive(3, points, uv, 3, clockwise, OdGiMappedPrimitive::kPolygon, nullptr, nullptr,
                    nullptr);
  expectUv(uv[0], 0.9, 0.2, "clockwise: face down");
  OdGePoint2d own[3];
  box->mapTriangleWithOwnNormal(points, own);
  expectUv(own[0], 0.1, 0.2, "own normal");
  // An index outside the vertices is refused before anything is written.
  const OdInt32 bad[] = {0, 1, 4};
  // A value no mapping here produces. Indices 0 and 1 of the bad list are valid and come before
  // the 4, so the whole list has to be checked before the first result is stored for this to
  // survive.
  uv[0] = OdGePoint2d(-7, -7);
  EXPECT_THROW(box->mapPrimitive(4, points, uv, 3, bad, OdGiMappedPrimitive::kPolygon, nullptr,
                                 nullptr, nullptr),
               OdError);
  // The leading 5 announces five indices but three follow, so reading on would leave the list.
  const OdInt32 shellPastItsEnd[] = {5, 0, 1, 2};
  EXPECT_THROW(box->mapPrimitive(4, points, uv, 4, shellPastItsEnd, OdGiMappedPrimitive::kShell,
                                 nullptr, nullptr, nullptr),
               OdError);
  EXPECT_EQ(uv[0].x, -7.0);
}

TEST_F(MaterialMapping, TransformsFollowTheAutomaticMode) {
  // The object mode maps the object's box onto the unit square.
  OdGiMapperItemEntryPtr entry = entryWith(OdGiMapperRecord::kPlanar, OdGiMapperRecord::kObject);
  // x runs from 1 to 3 and y from 2 to 6, giving the scales 1/2 and 1/4. The box has no height,
  // and 1 / 0 must not get into the matrix.
  entry->setObjectTransformFromExtents(OdGeExtents3d(OdGePoint3d(1, 2, 7), OdGePoint3d(3, 6, 7)));
  EXPECT_EQ(entry->objectTransform()(2, 2), 1.0);  // flat in z: scale 1
  // The object transform set above takes part in mapping after this call.
  entry->updateTransforms();
  const OdGePoint3d inside(2, 5, 7);
  OdGePoint2d uv;
  entry->mapPrimitive(1, &inside, &uv, 0, nullptr, OdGiMappedPrimitive::kPolygon, nullptr, nullptr,
                      nullptr);
  // (2 - 1) / 2 = 0.5 and (5 - 2) / 4 = 0.75.
  expectUv(uv, 0.5, 0.75, "object box");
  // Two mappers: the inherited one fills what the first leaves open.
  OdGiMapperRecord own, material;
  // Zero in these fields means open: the value is then taken from the second mapper.
  own.autoTransform = 0, own.projection = 0, own.uTiling = 0;
  material.autoTransform = 2, material.projection = 3, material.uTiling = 4;
  material.transform = OdGeMatrix3d::scaling(2.0);
  entry->setMapperInherited(own, material);
  EXPECT_TRUE(entry->isObjectAutoTransform());
  EXPECT_TRUE(entry->setFromTwoMappers());
  EXPECT_FALSE(entry->isGeometryRelative());
  EXPECT_EQ(entry->mapper().projection, 3);
  EXPECT_EQ(entry->mapper().uTiling, 4);
  // Neither record sets vTiling, so the default 1 remains.
  EXPECT_EQ(entry->mapper().vTiling, 1);
  EXPECT_EQ(entry->mapper().transform(0, 0), 2.0);
  // Setting a single mapper also clears the mark left by setMapperInherited.
  entry->setMapper(OdGiMapperRecord());
  EXPECT_FALSE(entry->setFromTwoMappers());
  EXPECT_TRUE(entry->isGeometryRelative());
  // Geometry-relative input: the lowest corner of the points is the origin.
  const OdGePoint3d pts[] = {{5, 9, 1}, {4, 11, 3}};
  // The corner is taken per coordinate: (4, 9, 1), which is neither of the points. The first point
  // then maps to (5 - 4, 9 - 9) = (1, 0).
  entry->setInputOriginFromPoints(2, pts);
  entry->mapPrimitive(1, pts, &uv, 0, nullptr, OdGiMappedPrimitive::kPolygon, nullptr, nullptr,
                      nullptr);
  expectUv(uv, 1.0, 0.0, "input origin");
  // Texture space flips v.
  const OdGePoint3d t(0.25, 0.25, 0);
  // The input origin set above plays no part here: u stays 0.25, and v is 1 - 0.25.
  entry->mapTextureSpacePoints(&t, &uv, 1);
  expectUv(uv, 0.25, 0.75, "texture space");
}

TEST_F(MaterialMapping, IteratorsWalkTheirPrimitives) {
  // Only the walk over the indices is tested, so the coordinates are of no interest.
  const OdGePoint3d points[5];
  OdGePoint2d uv[5];
  // Each face is its vertex count followed by its indices: 3 for the first, 4 for the second. Nine
  // numbers hold seven vertices, and count() leaves out the two counts.
  const OdInt32 shellList[] = {3, 0, 1, 2, 4, 2, 1, 3, 4};
  OdGiMappingIteratorShell shell(points, uv, 9, shellList);
  EXPECT_EQ(shell.count(), 7u);
  std::vector<OdInt32> indices;
  std::vector<OdUInt32> faces;
  for (shell.reset(); !shell.isDone(); shell.next())
    indices.push_back(shell.vertexIndex()), faces.push_back(shell.face());
  EXPECT_EQ(indices, (std::vector<OdInt32>{0, 1, 2, 2, 1, 3, 4}));
  EXPECT_EQ(faces, (std::vector<OdUInt32>{0, 0, 0, 1, 1, 1, 1}));
  // A negative count marks a hole, whose size is the absolute value: -3 is followed by three
  // indices. The 0 is a face without vertices, and the closing 4 has no indices behind it, so
  // neither adds to the walk.
  const OdInt32 withHole[] = {3, 0, 1, 2, -3, 2, 3, 4, 0, 4};
  OdGiMappingIteratorShell holes(points, uv, 10, withHole);
  indices.clear();
  for (holes.reset(); !holes.isDone(); holes.next()) indices.push_back(holes.vertexIndex());
  EXPECT_EQ(indices, (std::vector<OdInt32>{0, 1, 2, 2, 3, 4}));  // the empty face is stepped over
  const OdInt32 triList[] = {0, 1, 2, 2, 1, 3, 3, 1, 4};
  OdGiMappingIteratorTri tri(points, uv, 9, triList);
  // The iterator starts at the first corner without a reset. Six steps lead to position 6: face 6
  // / 3 = 2, corner 6 % 3 = 0.
  for (int i = 0; i < 6; ++i) tri.next();
  EXPECT_EQ(tri.face(), 2u);
  EXPECT_EQ(tri.corner(), 0u);
  // Going back crosses the face boundary to position 5, the last corner of face 1, where the list
  // holds 3.
  tri.previous();
  EXPECT_EQ(tri.face(), 1u);
  EXPECT_EQ(tri.corner(), 2u);
  EXPECT_EQ(tri.vertexIndex(), 3);
}

TEST_F(MaterialMapping, MapperItemsFollowTheChannelFlags) {
  OdGiMapperRenderItemPtr item = OdGiMapperRenderItem::createObject();
  // The answer asks whether any entry contradicts it, so an item without entries says true.
  EXPECT_TRUE(item->setFromTwoMappers());  // no entries
  OdGiMaterialChannelMaps maps;
  // Each channel has its own bit: here 1 is diffuse and 8 is opacity. No other channel may get an
  // entry.
  maps.channelFlags = 1 | 8;
  maps.maps[0].autoTransform = OdGiMapperRecord::kModel;
  item->setMapping(maps, 7);
  EXPECT_FALSE(item->diffuseEntry().isNull());
  EXPECT_FALSE(item->opacityMapperEntry().isNull());
  for (auto channel : {OdGiMaterialRenderItem::kSpecular, OdGiMaterialRenderItem::kReflection,
                       OdGiMaterialRenderItem::kBump, OdGiMaterialRenderItem::kRefraction,
                       OdGiMaterialRenderItem::kChannel64, OdGiMaterialRenderItem::kChannel128})
    EXPECT_TRUE(item->channelMapperEntry(channel).isNull()) << int(channel);
  EXPECT_TRUE(item->isSameMapping(7));
  EXPECT_FALSE(item->isSameMapping(8));
  OdGiMapperRecord entityMapper;
  // The mapping was set without an entity mapper, so passing one is a difference even though the
  // key 7 agrees. A null pointer stands for having none.
  EXPECT_FALSE(item->isSameMapping(&entityMapper, 7));
  EXPECT_TRUE(item->isSameMapping(nullptr, 7));
  EXPECT_TRUE(item->isModelAutoTransform());
  // The object matrix is for object-mode entries: a model-mode diffuse entry ignores it.
  const OdGeMatrix3d moved = OdGeMatrix3d::translation(OdGeVector3d(1, 2, 3));
  item->setObjectMatrix(moved, true);
  // Still the identity, as the call above skipped the entry.
  EXPECT_TRUE(item->objectMatrixEquals(OdGeMatrix3d()));
  item->setModelObjectMatrix(moved, true);
  EXPECT_TRUE(item->objectMatrixEquals(moved));
  // With the entity's own mapper the entries are set from two mappers.
  item->setMapping(entityMapper, maps, moved, 9);
  EXPECT_TRUE(item->isSameMapping(&entityMapper, 9, moved));
  EXPECT_TRUE(item->setFromTwoMappers());
  // Setting a mapping again also removes entries whose channel bit is no longer set, rather than
  // leaving the old ones in place.
  maps.channelFlags = 0;
  item->setMapping(maps, 7);
  EXPECT_TRUE(item->diffuseEntry().isNull());
  EXPECT_TRUE(item->opacityMapperEntry().isNull());
}

}  // namespace
