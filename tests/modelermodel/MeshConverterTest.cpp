// Polygon meshes made into bodies: faces linked across their shared edges and turned to agree,
// one lump per connected group, non-planar faces cut into planar pieces, colours and materials
// of single faces kept, and broken data refused with the model left empty.
#include <gtest/gtest.h>
#include <cmath>
#include <limits>
#include <vector>
#include "modeler/model/topology/AcisFile.h"
#include "modeler/model/topology/AcisTopology.h"
#include "modeler/model/records/AttribColour.h"
#include "modeler/model/topology/MeshConverter.h"
#include "modeler/model/geometry/SurfaceAnalytic.h"
#include "tests/modelermodel/AcisTestSupport.h"

namespace {

using Ints = std::vector<std::int32_t>;

const std::vector<OdGePoint3d> kCubeCorners = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0},
                                               {0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}};

// The unit cube's faces, each counter-clockwise seen from outside.
Ints cubeFaces() {
  return {4, 0, 3, 2, 1, 4, 4, 5, 6, 7, 4, 0, 1, 5, 4, 4, 1, 2, 6, 5, 4, 2, 3, 7, 6, 4, 3, 0, 4, 7};
}

// Reverses the corners of face `number` (of four) in the list.
Ints withFaceReversed(Ints faces, int number) {
  std::reverse(faces.begin() + 5 * number + 1, faces.begin() + 5 * number + 5);
  return faces;
}

struct Built {
  ACIS::File file;
  int result = -1;
};

void convert(Built& built, const std::vector<OdGePoint3d>& points, const Ints& faces, bool notSolid,
             const Ints& colorFaces = {}, const Ints& materialFaces = {},
             const std::vector<ACIS::FaceAttributeRecord>& records = {}) {
  Ints edges;
  built.result =
      built.file.meshToBody(points, edges, faces, colorFaces, materialFaces, records, notSolid);
}

std::vector<ACIS::Face*> facesOf(const ACIS::File& file) {
  std::vector<ACIS::Face*> faces;
  for (int i = 1; i <= file.faceCount(); ++i)
    faces.push_back(static_cast<ACIS::Face*>(file.subentity(1, i)));
  return faces;
}

std::vector<ACIS::Coedge*> coedgesOf(const ACIS::Face& face) {
  std::vector<ACIS::Coedge*> coedges;
  ACIS::Coedge* first = face.loop()->coedge();
  ACIS::Coedge* c = first;
  do {
    coedges.push_back(c);
    c = c->next();
  } while (c && c != first && coedges.size() < 64);
  return coedges;
}

OdGePoint3d centreOf(const ACIS::Face& face) {
  OdGePoint3d sum;
  const auto coedges = coedgesOf(face);
  for (const ACIS::Coedge* c : coedges) sum += c->startVertex()->position().asVector();
  return OdGePoint3d(sum.x / coedges.size(), sum.y / coedges.size(), sum.z / coedges.size());
}

OdGeVector3d normalOf(const ACIS::Face& face) {
  auto* plane = dynamic_cast<ACIS::Plane*>(face.surface());
  return plane ? plane->def().normal() : OdGeVector3d();
}

// Every edge used twice, in opposite senses; every face turned the same way about the centre.
void expectClosedAndAgreeing(const ACIS::File& file, const OdGePoint3d& centre, bool outward) {
  for (int i = 1; i <= file.edgeCount(); ++i) {
    auto* edge = static_cast<ACIS::Edge*>(file.subentity(2, i));
    ASSERT_EQ(2, edge->coedgeCount()) << "edge " << i;
    ACIS::Coedge* a = edge->coedge();
    EXPECT_NE(a->isReversed(), a->partner()->isReversed()) << "edge " << i;
  }
  for (ACIS::Face* face : facesOf(file)) {
    const double along = normalOf(*face).dotProduct(centreOf(*face) - centre);
    EXPECT_EQ(outward, along > 0) << along;
    EXPECT_FALSE(face->isReversed());
  }
}

TEST(MeshConverter, ACubeBecomesOneClosedLumpOfSixPlanarFaces) {
  Built built;
  convert(built, kCubeCorners, cubeFaces(), false);
  ASSERT_EQ(0, built.result);
  EXPECT_EQ(6, built.file.faceCount());
  EXPECT_EQ(12, built.file.edgeCount());
  EXPECT_EQ(8, built.file.vertexCount());
  ACIS::Lump* lump = built.file.firstBody()->lump();
  ASSERT_TRUE(lump);
  EXPECT_FALSE(lump->nextLump());
  EXPECT_EQ(2, built.file.classifyBody());
  for (ACIS::Face* face : facesOf(built.file)) EXPECT_FALSE(face->isDoubleSided());
  expectClosedAndAgreeing(built.file, OdGePoint3d(0.5, 0.5, 0.5), true);

  // Written as SAT the body reads back whole.
  auto back = acistest::readModel(acistest::writeModel(built.file, ACIS::kTypeWordSat | 700));
  ASSERT_TRUE(back);
  EXPECT_EQ(6, back->faceCount());
  EXPECT_EQ(12, back->edgeCount());
  EXPECT_EQ(8, back->vertexCount());
}

TEST(MeshConverter, FacesListedAgainstTheirNeighboursAreTurnedToAgree) {
  // The last face turned round is put right as its first neighbour links to it; the first
  // turned round turns its neighbours instead, so the quads all face inward (no triangles
  // take part in the volume test that could turn them back).
  const struct {
    int reversed;
    bool outward;
  } cases[] = {{5, true}, {0, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.reversed);
    Built built;
    convert(built, kCubeCorners, withFaceReversed(cubeFaces(), c.reversed), false);
    ASSERT_EQ(0, built.result);
    expectClosedAndAgreeing(built.file, OdGePoint3d(0.5, 0.5, 0.5), c.outward);
  }
}

TEST(MeshConverter, AnInwardTriangleSolidIsTurnedOutward) {
  // A tetrahedron listed all inward: the volume of its triangles is negative, and closed.
  const std::vector<OdGePoint3d> points = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  const Ints outward = {3, 0, 2, 1, 3, 0, 1, 3, 3, 1, 2, 3, 3, 2, 0, 3};
  Ints inward = outward;
  for (int f = 0; f < 4; ++f) std::reverse(inward.begin() + 4 * f + 1, inward.begin() + 4 * f + 4);
  for (const Ints* faces : std::initializer_list<const Ints*>{&outward, &inward}) {
    Built built;
    convert(built, points, *faces, false);
    ASSERT_EQ(0, built.result);
    expectClosedAndAgreeing(built.file, OdGePoint3d(0.25, 0.25, 0.25), true);
  }
}

TEST(MeshConverter, AnOpenBoxIsRefusedForASolidAndMadeDoubleSidedForASurface) {
  Ints open = cubeFaces();
  open.resize(25);
  Built solid;
  convert(solid, kCubeCorners, open, false);
  EXPECT_EQ(225, solid.result);
  EXPECT_EQ(0, solid.file.recordCount());

  Built surface;
  convert(surface, kCubeCorners, open, true);
  ASSERT_EQ(0, surface.result);
  EXPECT_EQ(5, surface.file.faceCount());
  EXPECT_EQ(12, surface.file.edgeCount());
  for (ACIS::Face* face : facesOf(surface.file)) EXPECT_TRUE(face->isDoubleSided());
}

TEST(MeshConverter, SeparateFacesMakeOneLumpEach) {
  const std::vector<OdGePoint3d> points = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0},
                                           {5, 0, 0}, {6, 0, 0}, {5, 1, 0}};
  Built built;
  convert(built, points, {3, 0, 1, 2, 3, 3, 4, 5}, true);
  ASSERT_EQ(0, built.result);
  ACIS::Lump* first = built.file.firstBody()->lump();
  ASSERT_TRUE(first && first->nextLump());
  EXPECT_FALSE(first->nextLump()->nextLump());
  EXPECT_EQ(2, built.file.faceCount());
}

TEST(MeshConverter, ANonPlanarQuadIsCutAlongItsShorterDiagonal) {
  // Corner 2 is lifted; the diagonal 1-3 is the shorter, so the cut runs there.
  const std::vector<OdGePoint3d> points = {{0, 0, 0}, {2, 0, 0}, {3, 3, 1}, {0, 2, 0}};
  Built built;
  convert(built, points, {4, 0, 1, 2, 3}, true);
  ASSERT_EQ(0, built.result);
  ASSERT_EQ(2, built.file.faceCount());
  EXPECT_EQ(5, built.file.edgeCount());
  ACIS::Edge* diagonal = nullptr;
  for (int i = 1; i <= built.file.edgeCount(); ++i) {
    auto* edge = static_cast<ACIS::Edge*>(built.file.subentity(2, i));
    if (edge->coedgeCount() == 2) diagonal = edge;
  }
  ASSERT_TRUE(diagonal);
  const OdGePoint3d ends[] = {diagonal->startVertex()->position(),
                              diagonal->endVertex()->position()};
  EXPECT_TRUE((ends[0] == points[1] && ends[1] == points[3]) ||
              (ends[0] == points[3] && ends[1] == points[1]));
  EXPECT_NE(diagonal->coedge()->isReversed(), diagonal->coedge()->partner()->isReversed());
}

TEST(MeshConverter, APlanarFaceTurnsAboutItsWholeLoop) {
  // Counter-clockwise about +z, listed from before a reflex corner, and with its first three
  // corners in a line: neither may turn the face over or leave it without a normal.
  const struct {
    const char* what;
    std::vector<OdGePoint3d> points;
  } cases[] = {
      {"an L from its reflex corner",
       {{2, 1, 0}, {1, 1, 0}, {1, 2, 0}, {0, 2, 0}, {0, 0, 0}, {2, 0, 0}}},
      {"three corners in a line", {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 2, 0}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Ints face = {std::int32_t(c.points.size())};
    for (std::size_t i = 0; i < c.points.size(); ++i) face.push_back(std::int32_t(i));
    Built built;
    convert(built, c.points, face, true);
    ASSERT_EQ(0, built.result);
    ASSERT_EQ(1, built.file.faceCount());
    EXPECT_TRUE(normalOf(*facesOf(built.file)[0]).isEqualTo(OdGeVector3d::kZAxis));
  }
}

TEST(MeshConverter, AColouredFaceCarriesItsColourOnTheFaceAndItsEdges) {
  std::vector<ACIS::FaceAttributeRecord> records(6);
  records[2].trueColor = 0xC2FF0000;
  records[2].colorIndex = 1;
  records[4].material = 0x1234;
  Built built;
  convert(built, kCubeCorners, cubeFaces(), false, {2}, {4}, records);
  ASSERT_EQ(0, built.result);
  const auto faces = facesOf(built.file);
  std::uint32_t color = 0;
  ASSERT_TRUE(faces[2]->ownTrueColor(color));
  EXPECT_EQ(0xC2FF0000u, color);
  for (ACIS::Coedge* c : coedgesOf(*faces[2])) {
    ASSERT_TRUE(c->edge()->ownTrueColor(color));
    EXPECT_EQ(0xC2FF0000u, color);
  }
  EXPECT_FALSE(faces[0]->ownTrueColor(color));
  std::uint64_t material = 0;
  ASSERT_TRUE(faces[4]->getMaterial(material));
  EXPECT_EQ(0x1234u, material);
  EXPECT_FALSE(faces[2]->getMaterial(material));
}

TEST(MeshConverter, BrokenMeshDataIsRefusedAndLeavesNoModel) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const std::vector<OdGePoint3d> flat = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {2, 2, 0}};
  std::vector<OdGePoint3d> withNan = flat;
  withNan[1].x = nan;
  const struct {
    const char* what;
    std::vector<OdGePoint3d> points;
    Ints faces;
  } cases[] = {
      {"no faces", flat, {}},
      {"count past the list", flat, {3, 0, 1}},
      {"huge count", flat, {0x7FFFFFFF, 0, 1, 2}},
      {"negative count", flat, {-3, 0, 1, 2}},
      {"two corners", flat, {2, 0, 1}},
      {"vertex out of range", flat, {3, 0, 1, 9}},
      {"negative vertex", flat, {3, 0, -1, 2}},
      {"collinear triangle", {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}}, {3, 0, 1, 2}},
      {"no points", {}, {3, 0, 1, 2}},
      {"not a number", withNan, {3, 0, 1, 2}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Built built;
    convert(built, c.points, c.faces, true);
    EXPECT_EQ(5, built.result);
    EXPECT_EQ(0, built.file.recordCount());
  }
  // A colour named for a face that has no record.
  Built built;
  convert(built, flat, {3, 0, 1, 2}, true, {0}, {}, {});
  EXPECT_EQ(5, built.result);
}

}  // namespace
