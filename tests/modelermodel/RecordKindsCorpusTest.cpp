// The solid models of the corpus DXF drawings, read in place: no record and no
// intersection-curve subtype of a kind this model reads is left as one of unknown type.
#include <gtest/gtest.h>
#include <set>
#include <string>
#include "tests/modelermodel/AcisTestSupport.h"
#include "tests/modelermodel/DxfModelTexts.h"
#include "tests/modelermodel/ModelRecordKinds.h"
#include "tests/support/Corpus.h"

namespace {

TEST(RecordKindsCorpus, NoAttributeOrIntersectionCurveKindIsLeftUnknown) {
  if (!kxtest::haveCorpus()) GTEST_SKIP() << kxtest::noCorpusMessage();
  std::set<std::string> unknown;
  std::size_t models = 0;
  for (const char* drawing : {"2000/TS1.dxf", "2004/Surface.dxf"}) {
    SCOPED_TRACE(drawing);
    for (const std::string& text : acistest::dxfModelTexts(kxtest::corpusDrawing(drawing))) {
      auto model = acistest::readModel(text);
      ASSERT_TRUE(model);
      ++models;
      for (const std::string& name : kxtest::unknownModelKinds(*model))
        unknown.insert(std::string(drawing) + ": " + name);
    }
  }
  EXPECT_GT(models, 2u);
  EXPECT_EQ(std::set<std::string>(), unknown);
}

}  // namespace
