// The solids of corpus drawings, taken from the DXF files' solid entities in place: every face
// gives its surface, every vertex lies on the faces that use it, every edge's curve runs
// through its end vertices, and every parameter-space curve lands on its face at its edge's
// ends; the faces are counted by surface kind.
#include <gtest/gtest.h>
#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>
#include "tests/modelermodel/AcisTestSupport.h"
#include "tests/modelermodel/DxfModelTexts.h"
#include "tests/modelermodel/ModelFaceChecks.h"
#include "tests/support/Corpus.h"

namespace {

acistest::FaceTally tallyDrawing(const std::string& relative) {
  acistest::FaceTally tally;
  const std::vector<std::string> texts = acistest::dxfModelTexts(kxtest::corpusDrawing(relative));
  EXPECT_FALSE(texts.empty()) << relative;
  for (const std::string& text : texts) {
    auto model = acistest::readModel(text);
    EXPECT_TRUE(model) << relative;
    if (model) acistest::checkModelFaces(*model, tally);
  }
  return tally;
}

TEST(SurfaceCorpus, SolidsOfTheCorpusDrawingsEvaluateOnTheirFaces) {
  KX_SKIP_WITHOUT_CORPUS();
  for (const char* drawing : {"2000/TS1.dxf"}) {
    SCOPED_TRACE(drawing);
    const acistest::FaceTally tally = tallyDrawing(drawing);
    EXPECT_EQ(tally.faces, (std::map<std::string, int>{{"plane", 7}}));
    EXPECT_EQ(tally.edgesWithoutCurve, 0);
    EXPECT_GT(tally.edgeChecks, 0);
  }
  // The surface drawing: planes, cones and cylinders, tori and spline faces, whose coedges
  // carry explicit parameter-space curves.
  const acistest::FaceTally surfaces = tallyDrawing("2004/Surface.dxf");
  RecordProperty("Surface.dxf faces", surfaces.facesText());
  EXPECT_EQ(
      surfaces.faces,
      (std::map<std::string, int>{
          {"cone or cylinder", 5}, {"plane", 1}, {"sphere", 1}, {"spline", 4}, {"torus", 3}}));
  EXPECT_EQ(surfaces.pcurveChecks, 16);
  EXPECT_EQ(surfaces.edgesWithoutCurve, 0);
}

}  // namespace
