// The solid models of the corpus DWG drawings, read through their entities: no record and no
// intersection-curve subtype of an attribute, refinement, template or intersection-curve kind
// this model reads is left as a record of unknown type.
#include <gtest/gtest.h>
#include <set>
#include <string>
#include "ModelerTestSupport.h"
#include "modeler/entities/OdDb3dSolid.h"
#include "modeler/entities/OdDbBody.h"
#include "modeler/entities/OdDbRegion.h"
#include "modeler/entities/OdModelerGeometryNRImpl.h"
#include "tests/modelermodel/ModelRecordKinds.h"
#include "tests/support/Corpus.h"

namespace {

class ModelRecordKindsCorpusTest : public ModelerTest {};

TEST_F(ModelRecordKindsCorpusTest, NoAttributeOrIntersectionCurveKindIsLeftUnknown) {
  if (!kxtest::haveCorpus()) GTEST_SKIP() << kxtest::noCorpusMessage();
  const char* const drawings[] = {"2000/TS1.dwg", "2000/Cone.dwg", "2007/ATMOS-DC22S.dwg"};
  std::set<std::string> unknown;
  std::size_t models = 0;
  for (const char* drawing : drawings) {
    SCOPED_TRACE(drawing);
    OdDbDatabasePtr db = readCorpus(drawing);
    ASSERT_FALSE(db.isNull());
    for (OdUInt64 handle = 1; handle < db->nextFreeHandle(); ++handle) {
      const OdDbObjectId id = db->getOdDbObjectId(handle);
      if (id.isNull()) continue;
      OdDbObjectPtr object = id.openObject(OdDb::kForRead);
      auto* entity = dynamic_cast<OdDbEntity*>(object.get());
      if (!dynamic_cast<OdDb3dSolid*>(entity) && !dynamic_cast<OdDbRegion*>(entity) &&
          !dynamic_cast<OdDbBody*>(entity))
        continue;
      auto* impl = static_cast<OdDbModelerGeometryImpl*>(OdDbObjectImpl::getImpl(entity));
      // The first question loads the model in place of the holder of its bytes.
      impl->modeler()->classifyBody();
      auto* modeler = dynamic_cast<OdModelerGeometryNRImpl*>(impl->modeler().get());
      ASSERT_NE(nullptr, modeler);
      ASSERT_NE(nullptr, modeler->file());
      ++models;
      for (const std::string& name : kxtest::unknownModelKinds(*modeler->file()))
        unknown.insert(std::string(drawing) + ": " + name);
    }
  }
  EXPECT_EQ(61u, models);
  EXPECT_EQ(std::set<std::string>(), unknown);
}

}  // namespace
