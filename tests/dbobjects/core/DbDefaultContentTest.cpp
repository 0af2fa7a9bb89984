// The default content of a new database: its objects in creation order with their handles, the
// standard records and dictionaries, the layouts and the default scales.
#include <cstdio>

#include "DbDatabaseTestSupport.h"
#include "db/annotation/OdDbAnnotationScales.h"
#include "db/annotation/dimensions/OdDbDimStyleTableRecord.h"
#include "db/annotation/OdDbScale.h"
#include "db/annotation/text/OdDbTextStyleTableRecord.h"
#include "db/core/database/OdDbDatabaseImpl.h"
#include "db/core/entity/OdDbEntityImpl.h"
#include "db/symboltables/blocks/OdDbBlockTableRecord.h"
#include "db/symboltables/OdDbDictionary.h"
#include "db/symboltables/styles/OdDbLayerTableRecord.h"
#include "db/symboltables/layouts/OdDbLayout.h"
#include "db/symboltables/styles/OdDbLinetypeTableRecord.h"
#include "db/symboltables/styles/OdDbMlineStyle.h"
#include "platform/kernel/OdRxDictionary.h"
#include "platform/kernel/OdRxEvent.h"

namespace {
struct Expected {
  OdUInt64 handle;
  const char* className;
  const char* name;  // record name, or the key under which its owner dictionary holds it
  // Handle of the owner, 0 for the ten tables and the root dictionary.
  OdUInt64 owner;
};

// The objects whose handles the creation order alone decides, for either measurement.
const Expected kFixedContent[] = {
    {0x1, "AcDbBlockTable", "", 0},
    {0x2, "AcDbLayerTable", "", 0},
    {0x3, "AcDbTextStyleTable", "", 0},
    {0x5, "AcDbLinetypeTable", "", 0},
    {0x6, "AcDbViewTable", "", 0},
    {0x7, "AcDbUCSTable", "", 0},
    {0x8, "AcDbViewportTable", "", 0},
    {0x9, "AcDbRegAppTable", "", 0},
    {0xA, "AcDbDimStyleTable", "", 0},
    {0xB, "AcDbVXTable", "", 0},
    {0xC, "AcDbDictionary", "", 0},
    {0xD, "AcDbDictionary", "ACAD_GROUP", 0xC},
    {0xE, "AcDbDictionaryWithDefault", "ACAD_PLOTSTYLENAME", 0xC},
    {0xF, "AcDbPlaceHolder", "Normal", 0xE},
    {0x10, "AcDbLayerTableRecord", "0", 0x2},
    {0x11, "AcDbTextStyleTableRecord", "Standard", 0x3},
    {0x12, "AcDbRegAppTableRecord", "ACAD", 0x9},
    {0x14, "AcDbLinetypeTableRecord", "ByBlock", 0x5},
    {0x15, "AcDbLinetypeTableRecord", "ByLayer", 0x5},
    {0x16, "AcDbLinetypeTableRecord", "Continuous", 0x5},
    {0x17, "AcDbDictionary", "ACAD_MLINESTYLE", 0xC},
    {0x18, "AcDbMlineStyle", "Standard", 0x17},
    {0x19, "AcDbDictionary", "ACAD_PLOTSETTINGS", 0xC},
    {0x1A, "AcDbDictionary", "ACAD_LAYOUT", 0xC},
};

// Answers 0 both for an object without an owner and for one that does not open. The class name
// check beside it tells these apart, since classAt gives "" when nothing opens.
OdUInt64 ownerHandle(const OdDbObjectId& id) {
  OdDbObjectPtr object = id.openObject(OdDb::kForRead, true);
  return object.isNull() ? 0 : object->owningObjectId().handle();
}

// A record's name, or the key under which the owning dictionary holds the object.
std::string nameOrKey(const OdDbObjectId& id) {
  // The object's own name wins. Without one, the owner is opened and, if it is a dictionary, asked
  // for the key that holds this id; any other owner gives "", which is what the rows with owner 0
  // expect.
  const std::string name = nameOf(id);
  if (!name.empty()) return name;
  OdDbObjectPtr object = id.openObject(OdDb::kForRead, true);
  if (object.isNull()) return std::string();
  OdDbObjectPtr owner = object->owningObjectId().openObject(OdDb::kForRead, true);
  OdDbEntryDictionary* dict = odDbEntryDictionary(owner.get());
  return dict ? utf8(dict->nameOfId(id)) : std::string();
}

// The database must already have its root dictionary. A key that is not there comes back as a null
// id, which the test of the state before a DXF read relies on.
OdDbObjectId rootEntry(OdDbDatabase* db, const OdChar* key) {
  OdDbDictionaryPtr root = OdDbDictionaryPtr(db->idOfNamedObjectsDictionary().openObject());
  return root->getAt(key);
}
}  // namespace

// The parameter is the measurement handed to newDatabase, 0 or 1, so each TEST_P below runs once
// per value.
class DbDefaultContentTest : public DbDatabaseTest, public ::testing::WithParamInterface<int> {};

TEST_P(DbDefaultContentTest, ObjectsTakeFixedHandlesInCreationOrder) {
  OdDbDatabasePtr db = newDatabase(true, GetParam());
  for (const Expected& row : kFixedContent) {
    // The trace shows the handle in decimal: a failure at 0x1A is reported as 26.
    SCOPED_TRACE(row.handle);
    const OdDbObjectId id = db->getOdDbObjectId(row.handle);
    // Stops at the first missing handle, because one object created out of turn shifts the handles
    // of those after it and the remaining rows would only repeat the failure.
    ASSERT_FALSE(id.isNull());
    EXPECT_EQ(classAt(db, row.handle), row.className);
    EXPECT_EQ(nameOrKey(id), row.name);
    EXPECT_EQ(ownerHandle(id), row.owner);
  }
  // HANDSEED skips these two.
  EXPECT_TRUE(db->getOdDbObjectId(0x4).isNull());
  EXPECT_TRUE(db->getOdDbObjectId(0x13).isNull());
  // The table ids and caches point where the table says.
  EXPECT_EQ(db->idOfLayerZero().handle(), 0x10u);
  EXPECT_EQ(db->idOfByBlockLinetype().handle(), 0x14u);
  EXPECT_EQ(db->idOfByLayerLinetype().handle(), 0x15u);
  EXPECT_EQ(db->idOfContinuousLinetype().handle(), 0x16u);
  EXPECT_EQ(db->idOfAcadRegApp().handle(), 0x12u);
}

TEST_P(DbDefaultContentTest, SpaceBlocksLayoutsAndTheRestFollowInOrder) {
  OdDbDatabasePtr db = newDatabase(true, GetParam());
  // After "ACAD_LAYOUT" (0x1A): paper block, its layout, model block, "Model", the second paper
  // block and layout, the dimension style, one handle left out, then "*Active".
  const Expected kNext[] = {
      {0x1B, "AcDbBlockTableRecord", "*Paper_Space", 0x1},
      {0x1C, "AcDbLayout", "Layout1", 0x1A},
      {0x1D, "AcDbBlockTableRecord", "*Model_Space", 0x1},
      {0x1E, "AcDbLayout", "Model", 0x1A},
      {0x1F, "AcDbBlockTableRecord", "*Paper_Space0", 0x1},
      {0x20, "AcDbLayout", "Layout2", 0x1A},
      {0x21, "AcDbDimStyleTableRecord", GetParam() ? "ISO-25" : "Standard", 0xA},
      {0x23, "AcDbViewportTableRecord", "*Active", 0x8},
  };
  // These rows continue straight on from kFixedContent, whose last handle is 0x1A. The name at
  // 0x21 depends on the measurement, so the array is built inside the test, where GetParam() can
  // be called.
  for (const Expected& row : kNext) {
    SCOPED_TRACE(row.handle);
    EXPECT_EQ(classAt(db, row.handle), row.className);
    EXPECT_EQ(nameOrKey(db->getOdDbObjectId(row.handle)), row.name);
    EXPECT_EQ(ownerHandle(db->getOdDbObjectId(row.handle)), row.owner);
  }
  EXPECT_TRUE(db->getOdDbObjectId(0x22).isNull());
  // The expected seed is the handle of "*Active" itself, the last row above, and not the handle
  // after it.
  EXPECT_EQ(db->handseed(), 0x23u);
  EXPECT_EQ(db->idOfModelSpaceBlock().handle(), 0x1Du);
  EXPECT_EQ(db->idOfPaperSpaceBlock().handle(), 0x1Bu);
  EXPECT_EQ(db->currentSpaceBlockId().handle(), 0x1Du);

  // Every layout and its block name each other.
  for (OdUInt64 layoutHandle : {0x1Cu, 0x1Eu, 0x20u}) {
    OdDbLayoutPtr layout = OdDbLayoutPtr(db->getOdDbObjectId(layoutHandle).openObject());
    OdDbBlockTableRecordPtr block =
        OdDbBlockTableRecordPtr(layout->getBlockTableRecordId().openObject());
    // Goes from layout to block and back again: 0x1C leads to its block, and that block must
    // answer 0x1C. Two layouts sharing a block would fail here, because a block names a single
    // layout.
    EXPECT_EQ(block->getLayoutId().handle(), layoutHandle);
  }
  EXPECT_EQ(OdDbLayoutPtr(db->getOdDbObjectId(0x20).openObject())->getTabOrder(), 2);

  // The root dictionary's entries, in the order they were made.
  std::vector<std::string> keys;
  OdDbDictionaryPtr root = OdDbDictionaryPtr(db->idOfNamedObjectsDictionary().openObject());
  for (const auto& entry : root->entries()) keys.push_back(utf8(entry.first));
  // The comparison covers both content and order. The entries from "ACAD_VISUALSTYLE" on have no
  // row in the handle tables, so for them only the key and its place are checked.
  EXPECT_EQ(keys, (std::vector<std::string>{"ACAD_GROUP", "ACAD_PLOTSTYLENAME", "ACAD_MLINESTYLE",
                                            "ACAD_PLOTSETTINGS", "ACAD_LAYOUT", "ACAD_VISUALSTYLE",
                                            "ACAD_MATERIAL", "ACAD_SCALELIST", "ACAD_TABLESTYLE",
                                            "ACAD_MLEADERSTYLE"}));
}

TEST_P(DbDefaultContentTest, ScaleListHasThe33DefaultScalesInKeyOrder) {
  OdDbDatabasePtr db = newDatabase(true, GetParam());
  OdDbDictionaryPtr list = OdDbDictionaryPtr(db->idOfScaleListDictionary(false).openObject());
  const auto entries = list->entries();
  // Has to be an assertion that ends the test, since the loop below indexes the entries up to 32
  // and would run past the end of a shorter list.
  ASSERT_EQ(entries.size(), 33u);
  for (int i = 0; i < 33; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(utf8(entries[i].first), utf8(kDefaultScales[i].key.c_str()));
    OdDbScalePtr scale = OdDbScalePtr(entries[i].second.openObject());
    EXPECT_EQ(utf8(scale->scaleName()), utf8(kDefaultScales[i].name.c_str()));
    EXPECT_EQ(scale->paperUnits(), kDefaultScales[i].paperUnits);
    EXPECT_EQ(scale->drawingUnits(), kDefaultScales[i].drawingUnits);
    // Only the first entry, at index 0, may report itself as the unit scale.
    EXPECT_EQ(scale->isUnitScale(), i == 0);
  }
  // The loop compares the database with kDefaultScales alone, so a wrong value in that table would
  // match itself. These two literals, one near the start and one at the last index, tie the table
  // to fixed text.
  EXPECT_EQ(utf8(kDefaultScales[2].key.c_str()), "A2");
  EXPECT_EQ(utf8(kDefaultScales[32].name.c_str()), "1'-0\" = 1'-0\"");
  // Both collections hold the same 33; "1:1" is current.
  EXPECT_EQ(odDbAnnotationScales(db)->size(), 33u);
  // The header value is held as a general object; the cast gives null for another class, so it is
  // asserted before the name is read.
  OdDbAnnotationScalePtr current = OdDbAnnotationScale::cast(db->getCANNOSCALE().get());
  ASSERT_FALSE(current.isNull());
  EXPECT_EQ(utf8(current->name()), "1:1");
}

TEST_P(DbDefaultContentTest, StandardRecordsCarryTheirValues) {
  const int metric = GetParam();
  OdDbDatabasePtr db = newDatabase(true, metric);

  OdDbTextStyleTableRecordPtr text =
      OdDbTextStyleTableRecordPtr(db->idOfStandardTextStyle().openObject());
  EXPECT_EQ(utf8(text->getName()), "Standard");
  // The style's text size is 0, which means it fixes no height, so the measurement shows in the
  // last used height instead: 2.5 for metric, 0.2 otherwise.
  EXPECT_EQ(text->lastHeightUsed(), metric ? 2.5 : 0.2);
  EXPECT_EQ(text->xScale(), 1.0);
  EXPECT_EQ(text->textSize(), 0.0);
  EXPECT_FALSE(text->isBackwards());
  EXPECT_EQ(utf8(text->fileName()), "txt");

  OdDbDimStyleTableRecordPtr dim =
      OdDbDimStyleTableRecordPtr(db->idOfStandardDimStyle().openObject());
  EXPECT_EQ(utf8(dim->getName()), metric ? "ISO-25" : "Standard");
  // Compared by id, so the dimension style must point at the very record checked above and not
  // merely at one of the same name.
  EXPECT_EQ(dim->dimtxsty(), db->idOfStandardTextStyle());
  EXPECT_EQ(dim->dimasz(), metric ? 2.5 : 0.18);

  OdDbLinetypeTableRecordPtr continuous =
      OdDbLinetypeTableRecordPtr(db->idOfContinuousLinetype().openObject());
  EXPECT_EQ(utf8(continuous->comments()), "Solid line");

  OdDbMlineStylePtr mline = OdDbMlineStylePtr(db->getCMLSTYLE().openObject());
  ASSERT_EQ(mline->numElements(), 2);
  // The order matters as well as the values: element 0 lies at +0.5 and element 1 at -0.5.
  const double offsets[] = {0.5, -0.5};
  for (int i = 0; i < 2; ++i) {
    double offset = 0;
    OdUInt32 color = 0;
    OdDbObjectId linetype;
    mline->getElementAt(i, offset, color, linetype);
    EXPECT_EQ(offset, offsets[i]);
    // Only the top byte of the color is compared; the lower 24 bits are left open.
    EXPECT_EQ(color >> 24, 0xC0u);
    EXPECT_EQ(linetype, db->idOfByLayerLinetype());
  }

  // Layer "0" plots with "Normal", the default entry of the plot style names.
  OdDbLayerTableRecordPtr layer = OdDbLayerTableRecordPtr(db->idOfLayerZero().openObject());
  OdDbDictionaryWithDefaultPtr plotStyles =
      OdDbDictionaryWithDefaultPtr(db->idOfPlotStyleNameDictionary(false).openObject());
  EXPECT_EQ(layer->plotStyleNameId(), plotStyles->getAt(u"Normal"));
  EXPECT_EQ(plotStyles->defaultId(), plotStyles->getAt(u"Normal"));

  // Header values that depend on the content.
  EXPECT_EQ(db->getMEASUREMENT(), metric);
  EXPECT_EQ(db->getCLAYER(), db->idOfLayerZero());
  EXPECT_EQ(db->getTEXTSTYLE(), db->idOfStandardTextStyle());
  EXPECT_EQ(db->getDIMTXSTY(), db->idOfStandardTextStyle());
  EXPECT_EQ(db->getCELTYPE(), db->idOfByLayerLinetype());
  EXPECT_EQ(db->getDIMSTYLE(), db->idOfStandardDimStyle());
  // m_services is the object the fixture passed to odInitialize, so the code page is expected to
  // come from the system services and not from the measurement.
  EXPECT_EQ(db->getDWGCODEPAGE(), m_services.systemCodePage());
  EXPECT_FALSE(db->getCTABLESTYLE().isNull());
  EXPECT_FALSE(db->getCMLEADERSTYLE().isNull());
  EXPECT_FALSE(db->activeViewportId().isNull());
  // Only the default content lowers the counter the record started with.
  EXPECT_EQ(OdDbDatabaseImpl::getImpl(db)->m_undoSuppression, 0);
  const OdTimeStamp created = db->getTDUCREATE();
  OdTimeStamp updated = created;
  // The update time is expected exactly one millisecond after creation, so a copy of the creation
  // time is moved on by 1 before comparing. TDINDWG below holds the same difference: 0 days and 1
  // millisecond.
  updated.addMilliseconds(1);
  EXPECT_EQ(db->getTDUUPDATE().packedValue(), updated.packedValue());
  EXPECT_EQ(db->getTDINDWG().julianDay(), 0u);
  EXPECT_EQ(db->getTDINDWG().msecsPastMidnight(), 1u);
}

// The returned text ends the test's name, so the run with 0 is listed as ".../Imperial" and the
// run with 1 as ".../Metric". GoogleTest needs these names to be unique within the suite.
INSTANTIATE_TEST_SUITE_P(Measurements, DbDefaultContentTest, ::testing::Values(0, 1),
                         [](const auto& info) { return info.param ? "Metric" : "Imperial"; });

TEST_F(DbDatabaseTest, BeforeADxfReadTheStandardRecordsExistButNotTheRest) {
  OdDbDatabasePtr db = newDatabase(false);
  // The loading state has to be set before createDefaultContent, which chooses what to make by it.
  // The R12 test below makes the same calls with other arguments here and gets different content.
  db->setBeingLoaded(true, 23, 1);
  db->createDefaultContent(0);
  EXPECT_FALSE(db->idOfLayerZero().isNull());
  EXPECT_FALSE(db->idOfStandardTextStyle().isNull());
  EXPECT_FALSE(db->idOfAcadRegApp().isNull());
  EXPECT_FALSE(db->idOfContinuousLinetype().isNull());
  // With no dimension style made there is nothing for the header's DIMSTYLE to name, so both ids
  // stay null; the viewport "*Active" is left out in the same way.
  EXPECT_TRUE(db->idOfStandardDimStyle().isNull());
  EXPECT_TRUE(db->getDIMSTYLE().isNull());
  EXPECT_TRUE(db->activeViewportId().isNull());
  EXPECT_TRUE(rootEntry(db, u"ACAD_SCALELIST").isNull());
  EXPECT_EQ(db->getINSUNITS(), 0);
  // One paper layout and "Model" only.
  OdDbDictionaryPtr layouts = OdDbDictionaryPtr(db->idOfLayoutDictionary(false).openObject());
  // A complete new database has three layouts, at 0x1C, 0x1E and 0x20; the second paper layout is
  // the one not made here.
  EXPECT_EQ(layouts->numEntries(), 2u);
}

TEST_F(DbDatabaseTest, BeforeAnR12DwgReadOnlyTablesDictionariesAndSpacesExist) {
  OdDbDatabasePtr db = newDatabase(false);
  db->setBeingLoaded(true, 16, 0);
  db->createDefaultContent(0);
  EXPECT_TRUE(db->idOfLayerZero().isNull());
  EXPECT_TRUE(db->idOfStandardTextStyle().isNull());
  EXPECT_TRUE(db->idOfContinuousLinetype().isNull());
  // ByLayer and ByBlock are made even though Continuous, a record of the same table, is not. In
  // the DXF case above Continuous does exist.
  EXPECT_FALSE(db->idOfByLayerLinetype().isNull());
  EXPECT_FALSE(db->idOfByBlockLinetype().isNull());
  EXPECT_FALSE(db->getCMLSTYLE().isNull());
  // The space blocks carry the old names but are still known as the space blocks.
  EXPECT_EQ(nameOf(db->idOfModelSpaceBlock()), "$MODEL_SPACE");
  EXPECT_EQ(nameOf(db->idOfPaperSpaceBlock()), "$PAPER_SPACE");
  // Objects read from such a file are not marked converted.
  OdDbObjectPtr group = db->idOfGroupDictionary(false).openObject();
  // The flag sits on the stub behind the id and not on the object, hence the way through selfId().
  EXPECT_FALSE(group->selfId().stub()->hasFlag(OdDbStubFlags::kConverted));
}

TEST_F(DbDatabaseTest, WithoutDefaultContentADatabaseHasOnlyItsCodePage) {
  OdDbDatabasePtr db = newDatabase(false);
  EXPECT_TRUE(db->idOfBlockTable().isNull());
  EXPECT_TRUE(db->idOfNamedObjectsDictionary().isNull());
  EXPECT_EQ(db->getDWGCODEPAGE(), m_services.systemCodePage());
  // The counter stands at 1 here, against the 0 that StandardRecordsCarryTheirValues finds once
  // the default content is in place.
  EXPECT_EQ(OdDbDatabaseImpl::getImpl(db)->m_undoSuppression, 1);
  // No handle has been given out yet, which is why the block table can take 0x1 when default
  // content is created.
  EXPECT_EQ(db->nextFreeHandle(), 1u);
}

namespace {
// Records what an event reactor sees of a database when it is announced.
class ContentWitness : public OdRxEventReactor {
 public:
  std::vector<std::string> events;
  void databaseConstructed(OdDbDatabase* db) override {
    // Layer "0" serves as the sign of content: its id is null until the standard records have been
    // made, so the text recorded tells at which point the notice arrived.
    events.push_back(db->idOfLayerZero().isNull() ? "constructed-empty"
                                                  : "constructed-with-content");
  }
  // The same id is asked for at the end of the database's life, which shows whether the notice
  // comes while the content can still be reached.
  void databaseToBeDestroyed(OdDbDatabase* db) override {
    events.push_back(db->idOfLayerZero().isNull() ? "to-be-destroyed-empty"
                                                  : "to-be-destroyed-whole");
  }
};
}  // namespace

TEST_F(DbDatabaseTest, EventReactorsHearOfANewDatabaseOnceItHasItsContent) {
  OdStaticRxObject<ContentWitness> witness;
  OdRxEventImplPtr events = OdRxEventImpl::cast(odrxGetService(u"OdRxEvent").get());
  ASSERT_FALSE(events.isNull());
  // The witness is a local object, so it has to be removed from the reactors before this function
  // returns.
  events->addReactor(&witness);
  {
    // The inner block ends the database's life while the witness is still listening. If the
    // pointer lived until the end of the test, the destruction notice would come after
    // removeReactor and go unheard.
    OdDbDatabasePtr db = newDatabase(true, 1);
    EXPECT_EQ(utf8(OdDbDimStyleTableRecordPtr(db->getDIMSTYLE().openObject())->getName()),
              "ISO-25");
  }
  events->removeReactor(&witness);
  EXPECT_EQ(witness.events,
            (std::vector<std::string>{"constructed-with-content", "to-be-destroyed-whole"}));
}

TEST_F(DbDatabaseTest, WithoutAHeldScaleTheModelScaleIsOneToOneOrTheFirst) {
  OdDbDatabasePtr db = newDatabase();
  // Dropping the held scale forces modelAnnotationScale to find one itself. The default list
  // contains "1:1", so that is the answer, and the collection must then report the same object as
  // its current scale.
  OdDbDatabaseImpl::getImpl(db)->m_currentAnnotationScale.release();
  OdDbAnnotationScalePtr scale = OdDbAnnotationScale::cast(db->modelAnnotationScale().get());
  ASSERT_FALSE(scale.isNull());
  EXPECT_EQ(utf8(scale->name()), "1:1");
  EXPECT_EQ(odDbAnnotationScales(db)->currentScale(), scale);
}
