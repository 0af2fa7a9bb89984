// The primitive solids a 3D solid makes of itself: the records of their models as written
// and read back, and the volume their shaded mesh encloses beside the same primitive written by
// hand as SAT text (sphere, torus) or its closed form (wedge, frustum).
#include <gtest/gtest.h>
#include <cmath>
#include <functional>
#include <map>
#include "ModelerTestSupport.h"
#include "modeler/entities/OdDb3dSolid.h"
#include "modeler/entities/OdModelerGeometryNRImpl.h"
#include "modeler/entities/OdModelerInitInfo.h"
#include "modeler/model/geometry/SurfaceAnalytic.h"
#include "modeler/model/topology/AcisTopology.h"
#include "modeler/render/OdBrBrep.h"
#include "platform/kernel/OdMemoryStream.h"
#include "tests/modelerrender/ShadedMeshCheck.h"

namespace {

class SolidPrimitivesTest : public ModelerTest {};

// The model the solid writes as SAT text, read back on its own.
std::unique_ptr<ACIS::File> writtenAndReadBack(const OdDb3dSolid& solid) {
  // The stream sits at its end after writing, so it is rewound before reading. A failed write or
  // read gives a null pointer, which callers must test before using the model.
  OdMemoryStreamPtr stream = odCreateMemoryStream();
  if (solid.modelerObject()->writeToStream(stream.get(), kOdModelerSatKind | 700, 0) != eOk)
    return nullptr;
  stream->rewind();
  auto file = std::make_unique<ACIS::File>();
  if (!file->readStream(stream.get(), nullptr, false, true)) return nullptr;
  return file;
}

// Counts records by type name under format version 700, the version the solid is written in. Null
// records are skipped, and a kind that does not occur has no entry at all, so comparing two maps
// also catches a kind nobody expected.
std::map<std::string, int> recordKinds(const ACIS::File& file) {
  std::map<std::string, int> kinds;
  for (int i = 0; i < file.recordCount(); ++i)
    if (ACIS::ENTITY* record = file.recordAt(i)) ++kinds[record->typeName(700)];
  return kinds;
}

// Shades the model and sums the volume its shells enclose. A smaller angle gives a finer mesh. The
// sign is dropped, so only the size of the volume is compared. The face check is an EXPECT because
// the fatal ASSERT macros need a function returning void.
double meshVolume(ACIS::File& file, double maxAngle) {
  OdBrBrep brep;
  brep.set(&file);
  wrRenderSettings settings;
  settings.maxAngle = maxAngle;
  const rendertest::ShadedDrawing drawing = rendertest::drawShaded(brep, settings);
  EXPECT_EQ(drawing.result.unshadedFaces, 0);
  return std::fabs(rendertest::checkMesh(drawing.shells).volume);
}

// Wraps the records in a SAT header and end marker. The number after each @ is the length of the
// string that follows, as 7 for "kestrix", so changing a string means changing its count too.
std::unique_ptr<ACIS::File> readSat(const std::string& records) {
  const std::string text =
      "700 0 1 0 \r\n@7 kestrix @12 ACIS 7.00 NT @24 Thu Dec 31 12:00:00 2026 \r\n"
      "1 9.9999999999999995e-007 1e-010 \r\n" +
      records + "End-of-ACIS-data \r\n";
  OdMemoryStreamPtr stream = odCreateMemoryStream();
  stream->putBytes(text.data(), OdUInt32(text.size()));
  stream->rewind();
  auto file = std::make_unique<ACIS::File>();
  if (!file->readStream(stream.get(), nullptr, true, true)) return nullptr;
  return file;
}

// A one-face solid on the surface record given, written by hand.
std::string oneFaceSolid(const std::string& surface) {
  // A $n points to the record at position n, counted from zero: body 0, lump 1, shell 2, face 3
  // and the surface 4, with $-1 for null. Reordering lines breaks these links. The face has no
  // loop, so the surface must be closed by itself to bound a volume.
  return "body $-1 -1 $-1 $1 $-1 $-1 #\r\n"
         "lump $-1 -1 $-1 $-1 $2 $0 #\r\n"
         "shell $-1 -1 $-1 $-1 $-1 $3 $-1 $1 #\r\n"
         "face $-1 -1 $-1 $-1 $-1 $2 $-1 $4 forward single #\r\n" +
         surface + "\r\n";
}

TEST_F(SolidPrimitivesTest, EachPrimitiveHasTheRecordsOfItsTemplate) {
  using Kinds = std::map<std::string, int>;
  const Kinds topology = {{"body", 1}, {"lump", 1}, {"shell", 1}};
  // Takes its map by value and adds the one body, lump and shell that each case shares.
  const auto with = [&](Kinds more) {
    for (const auto& [kind, count] : topology) more[kind] += count;
    return more;
  };
  // The counts follow from the shape. A wedge has two triangles and three quadrilaterals, so 2*3 +
  // 3*4 = 18 coedges, two for each of its 9 edges. The frustum's side has two loops and each cap
  // one, making 4. With top radius 0 the upper cap goes, and the second edge has no curve record.
  // The apple torus has a tube wider than its ring, so it meets its own axis at two points, each
  // with a vertex.
  const struct {
    const char* what;
    std::function<void(OdDb3dSolid&)> build;
    Kinds kinds;
  } cases[] = {
      {"sphere", [](OdDb3dSolid& s) { s.createSphere(2); },
       with({{"face", 1}, {"sphere-surface", 1}})},
      {"doughnut torus", [](OdDb3dSolid& s) { s.createTorus(5, 1); },
       with({{"face", 1}, {"torus-surface", 1}})},
      {"apple torus", [](OdDb3dSolid& s) { s.createTorus(1, 2); },
       with({{"face", 1},
             {"torus-surface", 1},
             {"loop", 2},
             {"coedge", 2},
             {"edge", 2},
             {"vertex", 2},
             {"point", 2}})},
      {"wedge", [](OdDb3dSolid& s) { s.createWedge(2, 4, 6); },
       with({{"face", 5},
             {"loop", 5},
             {"plane-surface", 5},
             {"coedge", 18},
             {"edge", 9},
             {"straight-curve", 9},
             {"vertex", 6},
             {"point", 6}})},
      {"frustum", [](OdDb3dSolid& s) { s.createFrustum(6, 2, 2, 1); },
       with({{"face", 3},
             {"loop", 4},
             {"cone-surface", 1},
             {"plane-surface", 2},
             {"coedge", 4},
             {"edge", 2},
             {"ellipse-curve", 2},
             {"vertex", 2},
             {"point", 2}})},
      {"cone", [](OdDb3dSolid& s) { s.createFrustum(6, 2, 2, 0); },
       with({{"face", 2},
             {"loop", 3},
             {"cone-surface", 1},
             {"plane-surface", 1},
             {"coedge", 3},
             {"edge", 2},
             {"ellipse-curve", 1},
             {"vertex", 2},
             {"point", 2}})},
  };
  for (const auto& c : cases) {
    OdDb3dSolidPtr solid = emptySolid();
    // Taken after the solid is set up, so that only the build is measured: each create call must
    // raise the count by exactly one.
    const OdUInt32 changes = solid->modelerChangeCount();
    c.build(*solid);
    EXPECT_EQ(solid->modelerChangeCount(), changes + 1) << c.what;
    std::unique_ptr<ACIS::File> file = writtenAndReadBack(*solid);
    ASSERT_TRUE(file) << c.what;
    Kinds kinds = recordKinds(*file);
    kinds.erase("asmheader");  // the header record every model read back starts with
    EXPECT_EQ(kinds, c.kinds) << c.what;
  }
  // The sphere's surface: centred on the origin with the radius asked for.
  OdDb3dSolidPtr sphere = emptySolid();
  sphere->createSphere(2.5);
  std::unique_ptr<ACIS::File> file = writtenAndReadBack(*sphere);
  auto* face = dynamic_cast<ACIS::Face*>(file->subentity(1, 1));
  // The cast gives null for any other kind of surface, so this also checks the type.
  auto* surface = dynamic_cast<ACIS::SphereDef*>(face->surfaceDefinition());
  ASSERT_NE(surface, nullptr);
  EXPECT_TRUE(surface->sphere().center().isEqualTo(OdGePoint3d::kOrigin));
  EXPECT_DOUBLE_EQ(surface->signedRadius(), 2.5);
}

TEST_F(SolidPrimitivesTest, MeshVolumesMatchHandWrittenModelsAndClosedForms) {
  // Sphere and torus beside the same surfaces written by hand.
  const struct {
    const char* what;
    std::function<void(OdDb3dSolid&)> build;
    std::string surface;
  } written[] = {
      {"sphere", [](OdDb3dSolid& s) { s.createSphere(2); },
       "sphere-surface $-1 -1 $-1 0 0 0 2 1 0 0 0 0 1 forward_v I I I I #"},
      {"torus", [](OdDb3dSolid& s) { s.createTorus(5, 1); },
       "torus-surface $-1 -1 $-1 0 0 0 0 0 1 5 1 1 0 0 forward_v I I I I #"},
  };
  for (const auto& c : written) {
    OdDb3dSolidPtr solid = emptySolid();
    c.build(*solid);
    std::unique_ptr<ACIS::File> built = writtenAndReadBack(*solid);
    std::unique_ptr<ACIS::File> byHand = readSat(oneFaceSolid(c.surface));
    ASSERT_TRUE(built && byHand) << c.what;
    // Both meshes use the same 15 degree limit, so their faceting error cancels out. Against the
    // exact volume, so coarse a mesh would miss the tolerance.
    const double expected = meshVolume(*byHand, 15);
    // A zero here would make the tolerance zero as well, and two empty meshes would then agree.
    ASSERT_GT(expected, 0.0) << c.what;
    EXPECT_NEAR(meshVolume(*built, 15), expected, expected * 1e-3) << c.what;
  }
  // Wedge and frustum beside their volumes (a grid of 3 degrees for the frustum's curved side).
  const double k = 1.0;
  // The wedge is half of a 2 by 4 by 6 box, so 24. The frustum gives pi * 6 * (4 + 2 + 1) / 3 = 14
  // pi, about 43.98.
  const struct {
    const char* what;
    std::function<void(OdDb3dSolid&)> build;
    double volume;
  } closed[] = {
      {"wedge", [](OdDb3dSolid& s) { s.createWedge(2, 4, 6); }, 2.0 * 4.0 * 6.0 / 2.0},
      {"frustum", [](OdDb3dSolid& s) { s.createFrustum(6, 2, 2, 1); },
       M_PI * k * 6.0 * (2.0 * 2.0 + 2.0 * 1.0 + 1.0 * 1.0) / 3.0},
  };
  for (const auto& c : closed) {
    OdDb3dSolidPtr solid = emptySolid();
    c.build(*solid);
    std::unique_ptr<ACIS::File> built = writtenAndReadBack(*solid);
    ASSERT_TRUE(built) << c.what;
    // Chords cut inside a circle lose about angle squared / 6 of its area: some 0.0005 at 3
    // degrees, within the 0.001 allowed, but some 0.011 at 15. The wedge is flat-sided, so the
    // angle does not matter to it.
    EXPECT_NEAR(meshVolume(*built, 3), c.volume, c.volume * 1e-3) << c.what;
  }
}

}  // namespace
