// The curved faces of the DXF corpus solids, read in place, triangulated over their grids.
#include <gtest/gtest.h>
#include "tests/modelermodel/AcisTestSupport.h"
#include "tests/modelermodel/DxfModelTexts.h"
#include "tests/modelerrender/AdapterCorpusCheck.h"
#include "tests/modelerrender/FaceRegionCheck.h"
#include "tests/modelerrender/GridTriangulationCheck.h"
#include "tests/support/Corpus.h"

namespace {

// Runs the shared fit check on each curved face of the solids in two drawings, then compares the
// tallies to see that no face was lost between preparation and triangulation.
TEST(GridTriangulationCorpus, EveryCurvedFaceOfTheDxfSolidsIsCoveredByItsTriangles) {
  if (!kxtest::haveCorpus()) GTEST_SKIP() << kxtest::noCorpusMessage();
  int curvedFaces = 0;
  for (const char* drawing : {"2000/TS1.dxf", "2004/Surface.dxf"}) {
    SCOPED_TRACE(drawing);
    // Fresh for each drawing, so the equalities below name the drawing that breaks them.
    rendertest::TriangulationTally tally;
    for (const std::string& text : acistest::dxfModelTexts(kxtest::corpusDrawing(drawing))) {
      auto model = acistest::readModel(text);
      ASSERT_TRUE(model);
      OdBrBrep brep;
      brep.set(model.get());
      // The B-rep's size scales the allowed distance from the surface; faces with unreadable edges
      // are left out before they are counted.
      rendertest::checkCurvedFaces(brep, rendertest::brepSize(brep), tally,
                                   rendertest::facesWithUnreadableEdges(brep), drawing);
    }
    RecordProperty(drawing, std::to_string(tally.triangles) + " triangles, worst bulge " +
                                std::to_string(tally.worstBulge));
    curvedFaces += tally.curvedFaces;
    EXPECT_EQ(tally.prepared, tally.curvedFaces);
    EXPECT_EQ(tally.triangulated, tally.prepared);
    EXPECT_EQ(tally.openInteriorSides, 0);
  }
  // Without curved faces the equalities would hold as 0 == 0.
  EXPECT_GT(curvedFaces, 0);
}

}  // namespace
