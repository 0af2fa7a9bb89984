// The layer states of real drawings: every corpus drawing's "ACAD_LAYERSTATES" dictionary (152
// drawings have one, all of them empty) is the one its layer state manager finds, each state in
// it reads, and a state saved into any drawing comes through a DXF round trip and restores there.
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "DbDump.h"
#include "DwgReadSupport.h"
#include "DxfReadTestSupport.h"
#include "db/core/database/OdDbDatabase.h"
#include "db/core/database/OdDbLayerStateManager.h"
#include "db/symboltables/OdDbDictionary.h"
#include "db/symboltables/styles/OdDbLayerTableRecord.h"
#include "tests/support/Corpus.h"

namespace layerstatescorpus {

OdDbObjectId statesEntryOf(OdDbDatabase* db) {
  OdDbObjectPtr table = db->idOfLayerTable().openObject();
  if (table.isNull() || table->xdictionaryId().isNull()) return OdDbObjectId();
  OdDbDictionaryPtr extension = OdDbDictionary::cast(table->xdictionaryId().openObject().get());
  return extension.isNull() ? OdDbObjectId() : extension->getAt(u"ACAD_LAYERSTATES");
}

TEST(LayerStatesCorpus, EveryDrawingsStatesReadAndASavedOneComesBackThroughDxf) {
  KX_SKIP_WITHOUT_CORPUS();
  odDbRegisterDwgLoaders();
  const std::vector<std::string> files = dwgR13AndLaterThenDxfCorpus();
  kxdump::Kernel kernel;
  int withStates = 0;
  for (const std::string& name : files) {
    SCOPED_TRACE(name);
    kxdump::ReadResult read = kxdump::readFile(kernel, kxtest::corpusDrawing(name).string());
    ASSERT_FALSE(read.db.isNull()) << read.normalError;
    OdDbLayerStateManager* states = read.db->layerStateManager();
    const OdDbObjectId entry = statesEntryOf(read.db.get());
    EXPECT_EQ(states->layerStatesDictionaryId(false), entry);
    if (!entry.isNull()) ++withStates;
    for (const OdString& state : states->layerStateNames()) {
      OdUInt32 mask = 0;
      EXPECT_EQ(states->layerStateMask(state, mask), eOk) << state.toUtf8();
    }

    // Layer "0" saved on (the dictionary made where there was none), then switched off: the state
    // survives the DXF and turns it on there.
    ASSERT_EQ(states->saveLayerState(u"Kestrix check", OdDbLayerStateManager::kOn), eOk);
    OdDbLayerTableRecordPtr zero(read.db->idOfLayerZero().openObject(OdDb::kForWrite));
    const bool wasOff = zero->isOff();
    zero->setIsOff(!wasOff);
    zero.release();
    kxdump::ReadResult again = kxdump::readBytes(kernel, kxdump::writeDxf(read.db.get()));
    ASSERT_FALSE(again.db.isNull()) << again.normalError;
    OdDbLayerStateManager* back = again.db->layerStateManager();
    ASSERT_TRUE(back->hasLayerState(u"Kestrix check"));
    ASSERT_EQ(back->restoreLayerState(u"Kestrix check"), eOk);
    EXPECT_EQ(OdDbLayerTableRecordPtr(again.db->idOfLayerZero().openObject())->isOff(), wasOff);
  }
  EXPECT_EQ(withStates, 152);
}

}  // namespace layerstatescorpus
