// The solid models of the corpus DWG drawings, read through their entities: no record and no
// intersection-curve subtype of an attribute, refinement, template or intersection-curve kind
// this model reads is left as a record of unknown type.
#include <gtest/gtest.h>
#include <set>
#include <string>
#include "ModelerCorpusModels.h"
#include "ModelerTestSupport.h"
#include "modeler/entities/OdDb3dSolid.h"
#include "modeler/entities/OdDbBody.h"
#include "modeler/entities/OdDbRegion.h"
#include "modeler/entities/OdModelerGeometryNRImpl.h"
#include "modeler/model/topology/AcisTopology.h"
#include "modeler/model/geometry/CurveIntcurve.h"
#include "modeler/model/geometry/IntcurveSubtypeKinds.h"
#include "tests/modelermodel/ModelRecordKinds.h"
#include "tests/support/Corpus.h"

namespace {

// Both tests walk a drawing's models with forEachModelFile, gather findings in locals captured by
// reference, and judge them once the walk is over. Without the corpus they skip rather than fail.
class ModelRecordKindsCorpusTest : public ModelerTest {};

TEST_F(ModelRecordKindsCorpusTest, NoAttributeOrIntersectionCurveKindIsLeftUnknown) {
  if (!kxtest::haveCorpus()) GTEST_SKIP() << kxtest::noCorpusMessage();
  const char* const drawings[] = {"2000/TS1.dwg", "2000/Cone.dwg", "2007/ATMOS-DC22S.dwg"};
  // Names carry their drawing as a prefix, so a kind repeated within one drawing is listed once,
  // while the same kind in two drawings is listed twice.
  std::set<std::string> unknown;
  std::size_t models = 0;
  for (const char* drawing : drawings) {
    SCOPED_TRACE(drawing);
    OdDbDatabasePtr db = readCorpus(drawing);
    ASSERT_FALSE(db.isNull());
    forEachModelFile(db.get(), [&](ACIS::File& file) {
      ++models;
      for (const std::string& name : kxtest::unknownModelKinds(file))
        unknown.insert(std::string(drawing) + ": " + name);
    });
  }
  // 2 models in TS1, 1 in Cone and 58 in ATMOS-DC22S. Without this count the test would pass on an
  // empty set if no model were read.
  EXPECT_EQ(61u, models);
  EXPECT_EQ(std::set<std::string>(), unknown);
}

TEST_F(ModelRecordKindsCorpusTest, TheBoilersColouredSubentitiesAndIntersectionCurves) {
  if (!kxtest::haveCorpus()) GTEST_SKIP() << kxtest::noCorpusMessage();
  OdDbDatabasePtr db = readCorpus("2007/ATMOS-DC22S.dwg");
  ASSERT_FALSE(db.isNull());
  int colouredFaces = 0, colouredEdges = 0, surfaceCurveEdges = 0;
  // The closing true limits the walk to 3D solids; the tallies run over all of them together.
  forEachModelFile(
      db.get(),
      [&](ACIS::File& file) {
        std::uint16_t index = 0;
        // Subentity numbers start at 1 and include the count itself. The static_cast relies on
        // type 1 giving faces, as type 2 gives edges below.
        for (int i = 1; i <= file.faceCount(); ++i) {
          if (!static_cast<ACIS::Face*>(file.subentity(1, i))->getColorIndex(index)) continue;
          ++colouredFaces;
          EXPECT_EQ(index, 252);
        }
        for (int i = 1; i <= file.edgeCount(); ++i) {
          auto* edge = static_cast<ACIS::Edge*>(file.subentity(2, i));
          if (edge->getColorIndex(index)) {
            ++colouredEdges;
            EXPECT_EQ(index, 252);
          }
          // An edge may have no curve, such as a cone's apex; the cast then yields null and the
          // edge is passed over.
          auto* record = dynamic_cast<ACIS::Intcurve*>(edge->curve());
          if (!record || !dynamic_cast<ACIS::Int_int_cur*>(record->intcurve().intCur())) continue;
          ++surfaceCurveEdges;
          OdGeCurve3d* curve = nullptr;
          EXPECT_EQ(edge->getCurveWithStatus(curve), 0);
          EXPECT_NE(curve, nullptr);
          // The caller owns the returned curve. The checks above are EXPECT, so a failure still
          // reaches this delete, which accepts null.
          delete curve;
        }
      },
      true);
  EXPECT_EQ(colouredFaces, 1);
  EXPECT_EQ(colouredEdges, 2);
  EXPECT_EQ(surfaceCurveEdges, 2);
}

}  // namespace
