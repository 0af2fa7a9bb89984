// The solids of the DXF corpus drawings, read in place: every face gets its surface adapter
// and every coedge traces onto its face.
#include <gtest/gtest.h>
#include <sstream>
#include "tests/modelermodel/AcisTestSupport.h"
#include "tests/modelermodel/DxfModelTexts.h"
#include "tests/modelerrender/AdapterCorpusCheck.h"
#include "tests/modelerrender/EdgeSampleCheck.h"
#include "tests/modelerrender/FaceRegionCheck.h"
#include "tests/support/Corpus.h"

namespace {

using namespace rendertest;

// Adds up the checks over the solids of one drawing. Failures are reported with EXPECT because a
// function that returns a value cannot use googletest's ASSERT macros; an unreadable model is
// therefore recorded as a failure and then skipped by hand.
AdapterTally tallyDrawing(const std::string& relative) {
  AdapterTally tally;
  const std::vector<std::string> texts = acistest::dxfModelTexts(kxtest::corpusDrawing(relative));
  EXPECT_FALSE(texts.empty()) << relative;
  for (const std::string& text : texts) {
    auto model = acistest::readModel(text);
    EXPECT_TRUE(model) << relative;
    if (!model) continue;
    OdBrBrep brep;
    // The B-rep is set from a raw pointer while the unique_ptr keeps ownership, so the model has
    // to stay alive until checkAdapters returns.
    brep.set(model.get());
    checkAdapters(brep, tally);
  }
  return tally;
}

TEST(AdapterCorpus, EveryFaceOfTheCorpusSolidsGetsAnAdapterAndEveryCoedgeTraces) {
  if (!kxtest::haveCorpus()) GTEST_SKIP() << kxtest::noCorpusMessage();
  for (const char* drawing : {"2000/TS1.dxf", "2004/Surface.dxf"}) {
    SCOPED_TRACE(drawing);
    const AdapterTally tally = tallyDrawing(drawing);
    std::ostringstream kinds;
    for (const auto& [kind, count] : tally.kinds) kinds << kind << ":" << count << " ";
    RecordProperty(drawing, kinds.str() + "traced " + std::to_string(tally.traced) +
                                " through pcurves " + std::to_string(tally.throughPcurve));
    // Without this, a drawing that yielded no faces would pass the next comparison as 0 == 0.
    EXPECT_GT(tally.faces, 0);
    EXPECT_EQ(tally.adapters, tally.faces);
    EXPECT_GT(tally.traced, 0);
  }
  // Every parameter-space curve of the surface drawing matches its edge, those of reversed
  // coedges once turned round, and the general adapter is needed for none of its faces.
  const AdapterTally surfaces = tallyDrawing("2004/Surface.dxf");
  EXPECT_EQ(surfaces.throughPcurve, 16);
  // The whole map is compared, so an additional surface kind fails the test just as a changed
  // count does. The counts add up to 14 adapters.
  EXPECT_EQ(surfaces.kinds, (std::map<int, int>{{OdGe::kPlane, 1},
                                                {OdGe::kSphere, 1},
                                                {OdGe::kCylinder, 4},
                                                {OdGe::kTorus, 3},
                                                {OdGe::kNurbSurface, 4},
                                                {OdGe::kEllipCylinder, 1}}));
}

}  // namespace

namespace {

// Unlike tallyDrawing, this skips an unreadable model without recording a failure, and an empty
// list of texts goes unreported too. The caller notices a drawing that gave nothing only through
// its check that faces is above 0.
rendertest::RegionTally regionsOfDrawing(const std::string& relative) {
  rendertest::RegionTally tally;
  for (const std::string& text : acistest::dxfModelTexts(kxtest::corpusDrawing(relative))) {
    auto model = acistest::readModel(text);
    if (!model) continue;
    OdBrBrep brep;
    brep.set(model.get());
    rendertest::checkFaceRegions(brep, tally, relative);
  }
  return tally;
}

TEST(FaceRegionCorpus, EveryFaceOfTheDxfSolidsClosesIntoRegions) {
  if (!kxtest::haveCorpus()) GTEST_SKIP() << kxtest::noCorpusMessage();
  for (const char* drawing : {"2000/TS1.dxf", "2004/Surface.dxf"}) {
    SCOPED_TRACE(drawing);
    const rendertest::RegionTally tally = regionsOfDrawing(drawing);
    EXPECT_GT(tally.faces, 0);
    EXPECT_EQ(tally.withUnreadableEdges, 0);
    EXPECT_EQ(tally.withRegions, tally.faces);
    EXPECT_EQ(tally.cornersDisagree, 0);
    EXPECT_EQ(tally.unassembled, 0);
  }
}

TEST(EdgeSampleCorpus, EveryEdgeOfTheDxfSolidsIsSampledOnceForEveryFace) {
  if (!kxtest::haveCorpus()) GTEST_SKIP() << kxtest::noCorpusMessage();
  for (const char* drawing : {"2000/TS1.dxf", "2004/Surface.dxf"}) {
    SCOPED_TRACE(drawing);
    // Declared inside the loop so that every drawing is judged by its own counts, while the models
    // within one drawing add to the same tally.
    rendertest::SampleTally tally;
    for (const std::string& text : acistest::dxfModelTexts(kxtest::corpusDrawing(drawing))) {
      auto model = acistest::readModel(text);
      if (!model) continue;
      OdBrBrep brep;
      brep.set(model.get());
      rendertest::checkEdgeSamples(brep, tally, drawing);
    }
    // If no model could be read, the counts would stay at 0 and satisfy both comparisons below, so
    // at least one edge is required first.
    EXPECT_GT(tally.edges, 0);
    EXPECT_GE(tally.uses, tally.edges);
    EXPECT_EQ(tally.loopsBuilt, tally.faces);
  }
}

}  // namespace
