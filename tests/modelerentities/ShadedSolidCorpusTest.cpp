// The 3D solids of the corpus drawings drawn shaded through a recording device: every face a shell
// with normals, the shells of each solid closing up into a watertight mesh that lies on the
// faces' surfaces, with the solid's volume at any facet resolution.
#include <gtest/gtest.h>
#include <cmath>
#include <numbers>
#include "ModelerCorpusModels.h"
#include "ModelerTestSupport.h"
#include "tests/modelerrender/AdapterCorpusCheck.h"
#include "tests/modelerrender/FaceRegionCheck.h"
#include "tests/modelerrender/ShadedMeshCheck.h"
#include "tests/support/Corpus.h"

namespace {

class ShadedSolidCorpusTest : public ModelerTest {};

// The maximum angle the modeler derives from a facet resolution.
wrRenderSettings settingsForFacetResolution(double resolution) {
  wrRenderSettings settings;
  settings.maxAngle = 12.342 - 8.8289 * std::log10(resolution);
  return settings;
}

struct DrawingTally {
  int models = 0;
  int faces = 0;
  int shells = 0;
  int unshadedFaces = 0;
  // Faces bounded by an edge the model cannot make yet (an intersection curve): their boundary
  // is open, so their solids are left out of the watertight count.
  int facesWithUnreadableEdges = 0;
  int openSolids = 0;
  int unpairedSides = 0;
  int doubledSides = 0;
  int inwardSolids = 0;
  int againstNormals = 0;
  double volume = 0.0;
  double worstVertex = 0.0;  // over the solid's size
  double worstCentroid = 0.0;
  int shellsWithoutNormals = 0;
};

DrawingTally drawSolids(OdDbDatabase* db, const wrRenderSettings& settings) {
  DrawingTally tally;
  forEachModel(db, [&](OdBrBrep& brep) {
    ++tally.models;
    const rendertest::ShadedDrawing drawing = rendertest::drawShaded(brep, settings);
    wrFaceTable faces;
    faces.build(brep, &settings);
    tally.faces += int(faces.size());
    tally.shells += int(drawing.shells.size());
    tally.unshadedFaces += drawing.result.unshadedFaces;
    const int open = int(rendertest::facesWithUnreadableEdges(brep).size());
    const rendertest::MeshCheck mesh = rendertest::checkMesh(drawing.shells);
    tally.volume += std::fabs(mesh.volume);
    tally.againstNormals += mesh.againstNormals;
    if (open > 0) {
      tally.facesWithUnreadableEdges += open;
      ++tally.openSolids;
    } else {
      tally.unpairedSides += mesh.unpairedSides;
      tally.doubledSides += mesh.doubledSides;
      if (mesh.ownVolume < 0.0) ++tally.inwardSolids;
    }
    const rendertest::SurfaceFit fit =
        rendertest::fitShellsToSurfaces(brep, settings, drawing.shells);
    tally.shellsWithoutNormals += fit.shellsWithoutNormals + fit.shellsWithoutFace;
    tally.worstVertex = std::max(tally.worstVertex, fit.worstVertex / rendertest::brepSize(brep));
    tally.worstCentroid = std::max(tally.worstCentroid, fit.worstCentroid);
  }, true);
  return tally;
}

TEST_F(ShadedSolidCorpusTest, EverySolidClosesUpOnItsSurfacesWithItsVolume) {
  if (!kxtest::haveCorpus()) GTEST_SKIP() << kxtest::noCorpusMessage();
  // Every solid closes up with its triangles wound about normals out of it, none folded over
  // against its normals (ATMOS's rings: torus cells much longer round the ring than across the
  // tube, at the top of the tube, where the other diagonal lies the right way up).
  const struct {
    const char* drawing;
    int models;
    double volume;  // 0: not known
  } cases[] = {
      {"2000/Cone.dwg", 1, std::numbers::pi * 5.0 * 5.0 * 15.0 / 3.0},
      {"2000/TS1.dwg", 1, 1.937 * 1.937 * 1.441},
      {"2004/Surface.dwg", -1, 0.0},
      {"2007/ATMOS-DC22S.dwg", 58, 0.0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.drawing);
    OdDbDatabasePtr db = readCorpus(c.drawing);
    ASSERT_FALSE(db.isNull());
    const DrawingTally tally = drawSolids(db.get(), settingsForFacetResolution(0.5));
    RecordProperty(c.drawing, std::to_string(tally.models) + " models, " +
                                  std::to_string(tally.shells) + " shells, volume " +
                                  std::to_string(tally.volume));
    if (c.models >= 0) {
      EXPECT_EQ(tally.models, c.models);
    }
    EXPECT_EQ(tally.unshadedFaces, 0);
    EXPECT_EQ(tally.shellsWithoutNormals, 0);
    EXPECT_LE(tally.facesWithUnreadableEdges, 4);
    EXPECT_EQ(tally.unpairedSides, 0);
    EXPECT_EQ(tally.doubledSides, 0) << "sides used twice the same way";
    EXPECT_EQ(tally.inwardSolids, 0);
    EXPECT_EQ(tally.againstNormals, 0) << "triangles folded over against their normals";
    EXPECT_LE(tally.worstVertex, 1e-6);
    EXPECT_LE(tally.worstCentroid, 1.5) << "about the sagitta of the angle step";
    if (c.volume > 0.0) {
      EXPECT_NEAR(tally.volume, c.volume, 0.01 * c.volume);
    }
  }
}

// A finer facet resolution makes more triangles of the same solids: the volume stays.
TEST_F(ShadedSolidCorpusTest, AtmosKeepsItsVolumeFromCoarseToFineFacets) {
  if (!kxtest::haveCorpus()) GTEST_SKIP() << kxtest::noCorpusMessage();
  OdDbDatabasePtr db = readCorpus("2007/ATMOS-DC22S.dwg");
  ASSERT_FALSE(db.isNull());
  const DrawingTally coarse = drawSolids(db.get(), settingsForFacetResolution(0.5));
  const DrawingTally fine = drawSolids(db.get(), settingsForFacetResolution(5.0));
  RecordProperty("volumes", std::to_string(coarse.volume) + " " + std::to_string(fine.volume));
  EXPECT_EQ(fine.unshadedFaces, 0);
  EXPECT_EQ(fine.unpairedSides, 0);
  EXPECT_EQ(fine.doubledSides, 0);
  EXPECT_EQ(fine.inwardSolids, 0);
  EXPECT_EQ(fine.againstNormals, 0);
  EXPECT_GT(coarse.volume, 0.0);
  EXPECT_NEAR(fine.volume, coarse.volume, 0.01 * coarse.volume);
}

}  // namespace
