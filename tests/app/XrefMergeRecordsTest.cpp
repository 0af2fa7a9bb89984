// What a load brings into the host besides layers and linetypes: the referenced drawing's
// registered applications and dimension styles as "CHILD|<name>" records, its materials and
// plot-style names by name, its scales, its layer states as "CHILD__<name>" naming the host's
// layers, and its shape files matched to the host's of the same font file. ezdxf (the system's
// python) writes the two drawings (data/make_xref_records_dxf.py).
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <cstdlib>
#include <string>
#include <utility>
#include "db/annotation/text/OdDbTextStyleTableRecord.h"
#include "db/core/database/OdDbDatabase.h"
#include "db/core/database/OdDbLayerStateManager.h"
#include "db/core/entity/OdDbEntity.h"
#include "db/core/xdata/OdDbXrecord.h"
#include "db/symboltables/OdDbDictionary.h"
#include "db/symboltables/OdDbPlaceHolder.h"
#include "db/symboltables/OdDbSymbolTable.h"
#include "db/symboltables/blocks/OdDbBlockTableRecord.h"
#include "db/symboltables/blocks/OdDbXrefLoad.h"
#include "db/symboltables/blocks/OdDbXrefMerge.h"
#include "db/symboltables/styles/OdDbLinetypeTableRecord.h"
#include "platform/filers/OdDbFiler.h"
#include "platform/kernel/OdFileModes.h"
#include "platform/kernel/OdRxSystemServices.h"
#include "tests/app/ConverterFixture.h"

namespace {

class XrefMergeRecordsTest : public kxtest::ConverterFixture {
 protected:
  void SetUp() override {
    ConverterFixture::SetUp();
    const std::string command = "/usr/bin/python3 '" KX_TEST_DATA_DIR
                                "/make_xref_records_dxf.py' '" +
                                dir.path().string() + "' >/dev/null 2>&1";
    const int status = std::system(command.c_str());
    const int code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    if (code == 77 || code == 127) GTEST_SKIP() << "no /usr/bin/python3 with ezdxf";
    ASSERT_EQ(code, 0) << "the drawings could not be written";
    ASSERT_NO_FATAL_FAILURE(load("host.dxf"));
  }

  // Reads the host and loads its reference.
  void load(const char* name) {
    const std::string host = (dir.path() / name).string();
    OdStreamBufPtr stream = odrxSystemServices()->createFile(
        OdString::fromUtf8(host.c_str()), Oda::kFileRead, Oda::kShareDenyNo, Oda::kOpenExisting);
    db = converter().services.readDrawingStream(stream.get());
    ASSERT_FALSE(db.isNull());
    scalesBefore = entriesOf(db->idOfScaleListDictionary(false));
    odXrefLoadInserted(db.get());
    OdDbSymbolTablePtr blocks = OdDbSymbolTable::cast(db->idOfBlockTable().openObject().get());
    OdDbBlockTableRecordPtr child =
        OdDbBlockTableRecord::cast(blocks->getAt(OdString(u"CHILD")).openObject().get());
    ASSERT_FALSE(child.isNull());
    external = child->xrefDatabase();
    ASSERT_NE(external, nullptr) << "the reference did not load";
  }

  OdDbObjectPtr recordOf(const OdDbObjectId& tableId, const char16_t* name) const {
    OdDbSymbolTablePtr table = OdDbSymbolTable::cast(tableId.openObject().get());
    return table.isNull() ? OdDbObjectPtr() : table->getAt(OdString(name)).openObject();
  }
  static OdDbObjectId entryOf(const OdDbObjectId& dictionaryId, const char16_t* key) {
    OdDbDictionaryPtr dictionary = OdDbDictionary::cast(dictionaryId.openObject().get());
    return dictionary.isNull() ? OdDbObjectId() : dictionary->getAt(OdString(key));
  }
  static std::size_t entriesOf(const OdDbObjectId& dictionaryId) {
    OdDbDictionaryPtr dictionary = OdDbDictionary::cast(dictionaryId.openObject().get());
    return dictionary.isNull() ? 0 : dictionary->entries().size();
  }

  OdDbDatabasePtr db;
  OdDbDatabase* external = nullptr;
  std::size_t scalesBefore = 0;
};

// The dependent records (applications, dimension styles, blocks): each the host's own object,
// dependent, resolved, of this reference.
TEST_F(XrefMergeRecordsTest, ApplicationsAndDimensionStylesBecomeTheHostsDependentRecords) {
  const OdDbObjectId blockId =
      OdDbSymbolTable::cast(db->idOfBlockTable().openObject().get())->getAt(OdString(u"CHILD"));
  struct Case {
    OdDbObjectId table;
    const char16_t* name;
  };
  for (const Case& c :
       {Case{db->idOfRegAppTable(), u"CHILD|KXAPP"}, Case{db->idOfDimStyleTable(), u"CHILD|ARCH"},
        Case{db->idOfBlockTable(), u"CHILD|DOOR"}, Case{db->idOfTextStyleTable(), u"CHILD|NOTES"},
        Case{db->idOfTextStyleTable(), u"CHILD|Standard"}}) {
    SCOPED_TRACE(OdString(c.name).toUtf8());
    OdDbSymbolTableRecordPtr record = OdDbSymbolTableRecord::cast(recordOf(c.table, c.name).get());
    ASSERT_FALSE(record.isNull());
    EXPECT_EQ(record->hostDatabase(), db.get());
    EXPECT_TRUE(record->isXrefDependent());
    EXPECT_TRUE(record->isResolved());
    EXPECT_EQ(record->xrefBlockId(), blockId);
  }
  // Dimension styles and blocks are moved, not mapped: the reference's entities keep its own.
  for (const auto& [table, name] : {std::pair{external->idOfDimStyleTable(), u"ARCH"},
                                    std::pair{external->idOfBlockTable(), u"DOOR"}}) {
    OdDbObjectPtr own = recordOf(table, name);
    ASSERT_FALSE(own.isNull());
    EXPECT_EQ(own->hostDatabase(), external);
  }
  // The moved block holds a copy of the door's line, on the host's layer "0".
  OdDbBlockTableRecordPtr door =
      OdDbBlockTableRecord::cast(recordOf(db->idOfBlockTable(), u"CHILD|DOOR").get());
  ASSERT_FALSE(door.isNull());
  const OdDbCompactIdList entities = OdDbBlockTableRecordImpl::getImpl(door.get())->m_entities;
  ASSERT_EQ(entities.size(), 1u);
  OdDbEntityPtr line = OdDbEntity::cast(entities[0].openObject().get());
  ASSERT_FALSE(line.isNull());
  EXPECT_EQ(line->hostDatabase(), db.get());
  EXPECT_EQ(line->layerId(), db->idOfLayerZero());
  // A text style is copied whole, and mapped: the reference's record opens the host's copy.
  OdDbTextStyleTableRecordPtr notes =
      OdDbTextStyleTableRecord::cast(recordOf(db->idOfTextStyleTable(), u"CHILD|NOTES").get());
  ASSERT_FALSE(notes.isNull());
  EXPECT_EQ(notes->fileName(), OdString(u"romans.shx"));
  EXPECT_EQ(notes->textSize(), 2.5);
  OdDbSymbolTablePtr childStyles =
      OdDbSymbolTable::cast(external->idOfTextStyleTable().openObject().get());
  bool styleOpensTheHosts = false;
  for (const OdDbObjectId& id : childStyles->recordIds(true))
    styleOpensTheHosts |= id.openObject().get() == notes.get();
  EXPECT_TRUE(styleOpensTheHosts);
  // An application is mapped: the reference's record opens the host's.
  OdDbSymbolTablePtr apps = OdDbSymbolTable::cast(external->idOfRegAppTable().openObject().get());
  ASSERT_FALSE(apps.isNull());
  bool opensTheHosts = false;
  for (const OdDbObjectId& id : apps->recordIds(true)) {
    OdDbSymbolTableRecordPtr app = OdDbSymbolTableRecord::cast(id.openObject().get());
    if (!app.isNull() && app->getName() == OdString(u"CHILD|KXAPP"))
      opensTheHosts = app->hostDatabase() == db.get();
  }
  EXPECT_TRUE(opensTheHosts);
}

// Materials and plot-style names join the host's dictionaries under their own names, and the
// reference's entries stand for them; every scale of the reference is added to the host's list.
TEST_F(XrefMergeRecordsTest, MaterialsPlotStyleNamesAndScalesJoinTheHostsDictionaries) {
  const OdDbObjectId steel = entryOf(db->idOfMaterialDictionary(false), u"Steel");
  ASSERT_FALSE(steel.isNull());
  EXPECT_EQ(steel.openObject()->isA()->name(), OdString(u"AcDbMaterial"));
  EXPECT_EQ(entryOf(external->idOfMaterialDictionary(false), u"Steel").openObject()->selfId(),
            steel);

  const OdDbObjectId thin = entryOf(db->idOfPlotStyleNameDictionary(false), u"Thin");
  ASSERT_FALSE(thin.isNull());
  EXPECT_FALSE(OdDbPlaceHolder::cast(thin.openObject().get()).isNull());
  EXPECT_EQ(entryOf(external->idOfPlotStyleNameDictionary(false), u"Thin").openObject()->selfId(),
            thin);

  // Both drawings hold ezdxf's default list; the reference's list now opens the host's.
  ASSERT_GT(scalesBefore, 0u);
  EXPECT_EQ(entriesOf(db->idOfScaleListDictionary(false)), 2 * scalesBefore);
  EXPECT_EQ(external->idOfScaleListDictionary(false).openObject()->selfId(),
            db->idOfScaleListDictionary(false));
}

// The reference's shape file stands for the host's of the same font file: the linetype that
// draws its shapes enters the host naming the host's style.
TEST_F(XrefMergeRecordsTest, AShapeFileStandsForTheHostsOfTheSameFontFile) {
  OdDbLinetypeTableRecordPtr fence =
      OdDbLinetypeTableRecord::cast(recordOf(db->idOfLinetypeTable(), u"CHILD|FENCE").get());
  ASSERT_FALSE(fence.isNull());
  ASSERT_GE(fence->numDashes(), 2);
  const OdDbObjectId shapes = fence->shapeStyleAt(1);
  ASSERT_FALSE(shapes.isNull());
  OdDbObjectPtr style = shapes.openObject();
  ASSERT_FALSE(style.isNull());
  EXPECT_EQ(style->hostDatabase(), db.get());
  EXPECT_FALSE(OdDbSymbolTableRecord::cast(style.get())->isXrefDependent());
}

// The layer state S1 is the host's "CHILD__S1", its layer reference turned to the host's
// "CHILD|WALLS"; the reference keeps its own dictionaries.
TEST_F(XrefMergeRecordsTest, ALayerStateBecomesTheHostsAndNamesTheHostsLayers) {
  const OdDbObjectId hostStates =
      entryOf(db->idOfLayerTable().openObject()->xdictionaryId(), u"ACAD_LAYERSTATES");
  OdDbXrecordPtr state = OdDbXrecord::cast(entryOf(hostStates, u"CHILD__S1").openObject().get());
  ASSERT_FALSE(state.isNull());
  EXPECT_EQ(state->hostDatabase(), db.get());
  OdDbObjectPtr walls = recordOf(db->idOfLayerTable(), u"CHILD|WALLS");
  ASSERT_FALSE(walls.isNull());
  int references = 0;
  for (OdResBufPtr item = state->rbChain(); !item.isNull(); item = item->next()) {
    if (item->restype() != 330) continue;
    ++references;
    EXPECT_EQ(item->getObjectId(), walls->selfId());
  }
  EXPECT_EQ(references, 1);
  // The host's layer state manager knows it as imported, and forgets it once it is deleted.
  OdDbLayerStateManager* manager = db->layerStateManager();
  EXPECT_EQ(manager->importedLayerStateIds(), std::vector<OdDbObjectId>{state->selfId()});
  EXPECT_EQ(manager->layerStateNames(), std::vector<OdString>{OdString(u"CHILD__S1")});
  EXPECT_TRUE(external->layerStateManager()->importedLayerStateIds().empty());
  state.release();
  EXPECT_EQ(manager->deleteLayerState(u"CHILD__S1"), eOk);
  EXPECT_TRUE(manager->importedLayerStateIds().empty());
  const OdDbObjectId childStates =
      entryOf(external->idOfLayerTable().openObject()->xdictionaryId(), u"ACAD_LAYERSTATES");
  ASSERT_FALSE(childStates.isNull());
  EXPECT_EQ(childStates.openObject()->hostDatabase(), external);
}

// A host that has the key already keeps its own layer state: the reference's is not brought in.
TEST_F(XrefMergeRecordsTest, AHostsLayerStateOfTheSameKeyStays) {
  ASSERT_NO_FATAL_FAILURE(load("host_keeps_state.dxf"));
  const OdDbObjectId hostStates =
      entryOf(db->idOfLayerTable().openObject()->xdictionaryId(), u"ACAD_LAYERSTATES");
  EXPECT_EQ(entriesOf(hostStates), 1u);
  OdDbXrecordPtr state = OdDbXrecord::cast(entryOf(hostStates, u"CHILD__S1").openObject().get());
  ASSERT_FALSE(state.isNull());
  OdResBufPtr description = state->rbChain();
  ASSERT_FALSE(description.isNull());
  EXPECT_EQ(description->getString(), OdString(u"the host's"));
  EXPECT_TRUE(db->layerStateManager()->importedLayerStateIds().empty());
}

}  // namespace

// Dropping the imported layer states (as saving the host does) erases the host's copy and
// nothing of the host's own; with "unmap" the reference's state stands for itself again (and
// reaches nothing of the host).
TEST_F(XrefMergeRecordsTest, DroppingImportedLayerStatesErasesOnlyTheHostsCopies) {
  auto hostState = [&] {
    const OdDbObjectId states =
        entryOf(db->idOfLayerTable().openObject()->xdictionaryId(), u"ACAD_LAYERSTATES");
    return entryOf(states, u"CHILD__S1");
  };
  const OdDbObjectId copy = hostState();
  ASSERT_FALSE(copy.isNullOrErased());
  const OdDbObjectId childStates =
      entryOf(external->idOfLayerTable().openObject()->xdictionaryId(), u"ACAD_LAYERSTATES");
  const OdDbObjectId own = entryOf(childStates, u"S1");
  // The reference block's save preparation drops them.
  OdDbSymbolTablePtr blocks = OdDbSymbolTable::cast(db->idOfBlockTable().openObject().get());
  OdDbObjectPtr child = blocks->getAt(OdString(u"CHILD")).openObject(OdDb::kForWrite);
  ASSERT_FALSE(child.isNull());
  OdDbBlockTableRecordImpl::getImpl(child.get())
      ->convertForSaveVersion(child.get(), 0, OdDb::vAC32);
  child.release();
  EXPECT_TRUE(copy.isErased());
  // Saving leaves the manager as it is.
  EXPECT_EQ(db->layerStateManager()->importedLayerStateIds(), std::vector<OdDbObjectId>{copy});
  odXrefDropLayerStates(db.get(), external, true, false);
  ASSERT_FALSE(own.openObject().isNull());
  EXPECT_EQ(own.openObject()->hostDatabase(), external);

  ASSERT_NO_FATAL_FAILURE(load("host_keeps_state.dxf"));
  odXrefDropLayerStates(db.get(), external, false, false);
  EXPECT_FALSE(hostState().isNullOrErased());
}

// A drop that unregisters erases the host's copy and takes it out of the host's layer state
// manager.
TEST_F(XrefMergeRecordsTest, UnregisteringDroppedLayerStatesTakesThemOutOfTheManager) {
  const OdDbObjectId states =
      entryOf(db->idOfLayerTable().openObject()->xdictionaryId(), u"ACAD_LAYERSTATES");
  const OdDbObjectId copy = entryOf(states, u"CHILD__S1");
  OdDbLayerStateManager* manager = db->layerStateManager();
  ASSERT_EQ(manager->importedLayerStateIds(), std::vector<OdDbObjectId>{copy});
  odXrefDropLayerStates(db.get(), external, false, true);
  EXPECT_TRUE(copy.isErased());
  EXPECT_TRUE(manager->importedLayerStateIds().empty());
}

// While the host has a long transaction the reference is not loaded (and says so), nor marked
// failed: it loads once the transaction ends.
TEST_F(XrefMergeRecordsTest, NoLoadWhileTheHostHasALongTransaction) {
  const std::string hostFile = (dir.path() / "host.dxf").string();
  OdStreamBufPtr stream = odrxSystemServices()->createFile(
      OdString::fromUtf8(hostFile.c_str()), Oda::kFileRead, Oda::kShareDenyNo, Oda::kOpenExisting);
  OdDbDatabasePtr host = converter().services.readDrawingStream(stream.get());
  ASSERT_FALSE(host.isNull());
  OdDbSymbolTablePtr blocks = OdDbSymbolTable::cast(host->idOfBlockTable().openObject().get());
  OdDbBlockTableRecordPtr child =
      OdDbBlockTableRecord::cast(blocks->getAt(OdString(u"CHILD")).openObject().get());
  ASSERT_FALSE(child.isNull());
  host->setCurrentLongTransactionId(host->idOfModelSpaceBlock());  // stands for one
  EXPECT_EQ(child->loadExternalDrawingIfNeeded(), eTransactionIsActive);
  EXPECT_EQ(child->xrefDatabase(), nullptr);
  EXPECT_FALSE(child->secondFlags() & OdDbBlockTableRecordImpl::kXrefLoadFailed);
  host->setCurrentLongTransactionId(OdDbObjectId());
  EXPECT_EQ(child->loadExternalDrawingIfNeeded(), eOk);
  EXPECT_NE(child->xrefDatabase(), nullptr);
}

// A layer state that is no xrecord ends the load: the reference is marked failed, stays
// unbound, is not tried again, and the host's tables keep nothing of it.
TEST_F(XrefMergeRecordsTest, ALayerStateThatIsNoXrecordFailsTheLoad) {
  const std::string host = (dir.path() / "host_bad_state.dxf").string();
  OdStreamBufPtr stream = odrxSystemServices()->createFile(
      OdString::fromUtf8(host.c_str()), Oda::kFileRead, Oda::kShareDenyNo, Oda::kOpenExisting);
  OdDbDatabasePtr bad = converter().services.readDrawingStream(stream.get());
  ASSERT_FALSE(bad.isNull());
  OdDbSymbolTablePtr blocks = OdDbSymbolTable::cast(bad->idOfBlockTable().openObject().get());
  OdDbBlockTableRecordPtr child =
      OdDbBlockTableRecord::cast(blocks->getAt(OdString(u"CHILD")).openObject().get());
  ASSERT_FALSE(child.isNull());
  EXPECT_EQ(child->loadExternalDrawingIfNeeded(), eNotThatKindOfClass);
  EXPECT_EQ(child->xrefDatabase(), nullptr);
  EXPECT_TRUE(child->secondFlags() & OdDbBlockTableRecordImpl::kXrefLoadFailed);
  // The host's transaction is cancelled: the applications copied before the failure are gone.
  OdDbSymbolTablePtr apps = OdDbSymbolTable::cast(bad->idOfRegAppTable().openObject().get());
  EXPECT_TRUE(apps->getAt(OdString(u"CHILD|ACAD")).isNull());
  // The state copied before the failure went with it, and the manager holds nothing of it.
  EXPECT_TRUE(bad->layerStateManager()->importedLayerStateIds().empty());
  EXPECT_EQ(child->loadExternalDrawingIfNeeded(), eOk);
}
