// The solids of the corpus drawings that only the database reads (DWG files, and DXF files
// that keep their models as binary data): every face gets its surface adapter and every
// coedge traces onto its face.
#include <gtest/gtest.h>
#include "ModelerCorpusModels.h"
#include "ModelerTestSupport.h"
#include "tests/modelerrender/AdapterCorpusCheck.h"
#include "tests/modelerrender/EdgeSampleCheck.h"
#include "tests/modelerrender/FaceRegionCheck.h"
#include "tests/modelerrender/GridTriangulationCheck.h"
#include "tests/support/Corpus.h"

namespace {

class SurfaceAdapterCorpusTest : public ModelerTest {};

// The tally of every solid, region and body of the drawing; models counts those read.
rendertest::AdapterTally tallyDrawing(OdDbDatabase* db, int& models) {
  rendertest::AdapterTally tally;
  forEachModel(db, [&](const OdBrBrep& brep) {
    ++models;
    rendertest::checkAdapters(brep, tally);
  });
  return tally;
}

TEST_F(SurfaceAdapterCorpusTest, EveryFaceGetsAnAdapterAndEveryCoedgeTraces) {
  if (!kxtest::haveCorpus()) GTEST_SKIP() << kxtest::noCorpusMessage();
  struct Case {
    const char* drawing;
    int models;
  } cases[] = {{"2000/Cone.dwg", 1}, {"2007/ATMOS-DC22S.dwg", 58}, {"2018/TS1.dxf", 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.drawing);
    OdDbDatabasePtr db = readCorpus(c.drawing);
    ASSERT_FALSE(db.isNull());
    int models = 0;
    const rendertest::AdapterTally tally = tallyDrawing(db.get(), models);
    EXPECT_EQ(models, c.models);
    EXPECT_GT(tally.faces, 0);
    EXPECT_EQ(tally.adapters, tally.faces);
    EXPECT_GT(tally.traced, 0);
  }
}

// The wire drawer's boundaries of every face of the DWG solids close into regions of their
// parameter boxes; the cone's face is one region from its base circle to its apex.
TEST_F(SurfaceAdapterCorpusTest, EveryFaceClosesIntoRegionsOfItsParameterBox) {
  if (!kxtest::haveCorpus()) GTEST_SKIP() << kxtest::noCorpusMessage();
  for (const char* drawing : {"2000/Cone.dwg", "2007/ATMOS-DC22S.dwg"}) {
    SCOPED_TRACE(drawing);
    OdDbDatabasePtr db = readCorpus(drawing);
    ASSERT_FALSE(db.isNull());
    rendertest::RegionTally tally;
    forEachModel(db.get(),
                 [&](const OdBrBrep& brep) { rendertest::checkFaceRegions(brep, tally, drawing); });
    // ATMOS's two intersection curves bound four faces.
    EXPECT_LE(tally.withUnreadableEdges, 4);
    RecordProperty(drawing, std::to_string(tally.faces) + " faces, " +
                                std::to_string(tally.regions) + " regions");
    EXPECT_GT(tally.faces, 0);
    EXPECT_EQ(tally.withRegions, tally.faces - tally.withUnreadableEdges);
    EXPECT_EQ(tally.cornersDisagree, 0);
    EXPECT_EQ(tally.unassembled, 0);
  }
}

// The shaded path's edge samples of the DWG solids: every edge sampled once, its samples on
// every face that uses it, and every face's loops built from them.
TEST_F(SurfaceAdapterCorpusTest, EveryEdgeIsSampledOnceForEveryFaceThatUsesIt) {
  if (!kxtest::haveCorpus()) GTEST_SKIP() << kxtest::noCorpusMessage();
  for (const char* drawing : {"2000/Cone.dwg", "2007/ATMOS-DC22S.dwg"}) {
    SCOPED_TRACE(drawing);
    OdDbDatabasePtr db = readCorpus(drawing);
    ASSERT_FALSE(db.isNull());
    rendertest::SampleTally tally;
    forEachModel(db.get(),
                 [&](const OdBrBrep& brep) { rendertest::checkEdgeSamples(brep, tally, drawing); });
    EXPECT_GT(tally.edges, 0);
    EXPECT_GE(tally.uses, tally.edges);
    EXPECT_EQ(tally.loopsBuilt, tally.faces);
  }
}

// The curved faces of the DWG solids triangulated over their grids: the cone's face from its
// base circle to its apex, and every curved face of ATMOS but those its intersection curves
// leave open.
TEST_F(SurfaceAdapterCorpusTest, EveryCurvedFaceIsCoveredByItsGridTriangles) {
  if (!kxtest::haveCorpus()) GTEST_SKIP() << kxtest::noCorpusMessage();
  // Four torus faces of ATMOS have a boundary within 1e-14 of the grid line v = 0, so that
  // line's pieces run along the boundary; two cells beside each are left unwalked, leaving
  // one-sided sides: a known crack, counted so that a change shows.
  const struct {
    const char* drawing;
    int openSides;
  } cases[] = {{"2000/Cone.dwg", 0}, {"2007/ATMOS-DC22S.dwg", 8}};
  for (const auto& [drawing, openSides] : cases) {
    SCOPED_TRACE(drawing);
    OdDbDatabasePtr db = readCorpus(drawing);
    ASSERT_FALSE(db.isNull());
    rendertest::TriangulationTally tally;
    forEachModel(db.get(), [&](const OdBrBrep& brep) {
      rendertest::checkCurvedFaces(brep, rendertest::brepSize(brep), tally,
                                   rendertest::facesWithUnreadableEdges(brep), drawing);
    });
    RecordProperty(drawing, std::to_string(tally.triangles) + " triangles, worst bulge " +
                                std::to_string(tally.worstBulge));
    EXPECT_GT(tally.curvedFaces, 0);
    EXPECT_EQ(tally.prepared, tally.curvedFaces);
    EXPECT_EQ(tally.triangulated, tally.prepared);
    EXPECT_LE(tally.openInteriorSides, openSides);
  }
}

}  // namespace
