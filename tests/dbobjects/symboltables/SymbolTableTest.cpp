// Symbol tables and records: the name index with erased records, duplicate names, the DWG item
// list with empty items, iteration, name checks and the whole-table DXF reader.
#include "TablesTestSupport.h"
#include "db/symboltables/OdDbDictionary.h"
#include "db/symboltables/styles/OdDbLayerTableRecord.h"
#include "db/symboltables/OdDbSymbolTableRecord.h"
#include "db/symboltables/styles/OdDbTextStyleTable.h"
#include "platform/filers/OdDbMemoryDwgFiler.h"
#include "platform/filers/OdDbMemoryDxfFiler.h"
#include "tests/support/HeaderVariable.h"

namespace {
class SymbolTableTest : public TablesDbTest {
 protected:
  OdDbObjectId addLayer(OdDbDatabase* db, const OdString& name) {
    OdDbObjectPtr layer = newRecord(u"AcDbLayerTableRecord", name);
    return openTable(db->idOfLayerTable())->addRecord(layer.get());
  }
  static void erase(const OdDbObjectId& id) {
    ASSERT_EQ(id.openObject(OdDb::kForWrite)->setErasedState(true), eOk);
  }
  static std::vector<std::string> walk(OdDbSymbolTableIterator* it, bool forward,
                                       bool skipErased = true) {
    std::vector<std::string> names;
    for (; !it->done(); it->step(forward, skipErased))
      names.push_back(u8(odDbRecordNameOf(it->getRecordId())));
    return names;
  }
};
}  // namespace

TEST_F(SymbolTableTest, AnErasedRecordIsFoundOnlyWhenAskedAndMakesRoomForItsName) {
  OdDbDatabasePtr db = newDatabase();
  const OdDbObjectId walls = addLayer(db.get(), u"Walls");
  erase(walls);
  OdDbSymbolTablePtr table = openTable(db->idOfLayerTable(), OdDb::kForRead);
  EXPECT_FALSE(table->containsName(u"walls"));
  EXPECT_EQ(table->findIdByName(u"WALLS", true), walls);
  EXPECT_TRUE(table->findIdByName(u"WALLS", false).isNull());
  table.release();

  const OdDbObjectId fresh = addLayer(db.get(), u"walls");
  table = openTable(db->idOfLayerTable(), OdDb::kForRead);
  EXPECT_EQ(table->findIdByName(u"Walls"), fresh);
  // The new record's sorted entry follows the erased one of the same name.
  OdDbSymbolTableImpl* impl = OdDbSymbolTableImpl::getImpl(table.get());
  impl->ensureSorted();
  OdUInt32 erasedAt = 0, freshAt = 0;
  ASSERT_TRUE(impl->findSortedEntryOfId(walls, erasedAt));
  ASSERT_TRUE(impl->findSortedEntryOfId(fresh, freshAt));
  EXPECT_EQ(freshAt, erasedAt + 1);
}

TEST_F(SymbolTableTest, ADuplicateNameIsRefusedWithTheClashingRecord) {
  OdDbDatabasePtr db = newDatabase();
  const OdDbObjectId walls = addLayer(db.get(), u"WALLS");
  try {
    addLayer(db.get(), u"Walls");
    FAIL() << "duplicate accepted";
  } catch (const OdError_DuplicateRecordName& error) {
    EXPECT_EQ(error.code(), eDuplicateRecordName);
    EXPECT_EQ(error.handle(), walls.handle());
  }
  // Other refusals leave the table as it was.
  EXPECT_EQ(codeOf([&] { addLayer(db.get(), OdString()); }), eEmptyRecordName);
  EXPECT_EQ(codeOf([&] {
              OdDbObjectPtr linetype = newRecord(u"AcDbLinetypeTableRecord", u"Dashes");
              openTable(db->idOfLayerTable())->addRecord(linetype.get());
            }),
            eNotThatKindOfClass);
  OdDbObjectPtr loose = newRecord(u"AcDbLayerTableRecord", u"Loose");
  OdDbObjectPtr freeTable = OdDbObject::cast(odrxCreateObject(u"AcDbLayerTable").get());
  EXPECT_EQ(codeOf([&] { OdDbSymbolTable::cast(freeTable.get())->addRecord(loose.get()); }),
            eNoDatabase);
}

// Records added in the order of their names each go after the last one: the last name in
// another case is still taken, and a name before the others still goes in its place.
TEST_F(SymbolTableTest, NamesAddedInOrderAreFoundAndTheLastOneStaysTaken) {
  OdDbDatabasePtr db = newDatabase();
  std::vector<std::pair<OdString, OdDbObjectId>> added;
  for (const OdChar* name : {u"L1", u"l2", u"L3", u"M", u"a"})
    added.emplace_back(name, addLayer(db.get(), name));
  added.emplace_back(u"N", addLayer(db.get(), u"N"));
  for (const OdChar* taken : {u"n", u"N", u"M", u"l3", u"A"})
    EXPECT_EQ(codeOf([&] { addLayer(db.get(), taken); }), eDuplicateRecordName)
        << u8(OdString(taken));
  OdDbSymbolTablePtr table = openTable(db->idOfLayerTable(), OdDb::kForRead);
  for (const auto& [name, id] : added) {
    SCOPED_TRACE(u8(name));
    EXPECT_EQ(table->getAt(name), id);
    OdString upper = name;
    EXPECT_EQ(table->getAt(upper.makeUpper()), id);
  }
  for (const OdChar* absent : {u"L", u"L4", u"O", u"0a"})
    EXPECT_TRUE(table->getAt(absent).isNull()) << u8(OdString(absent));
}

namespace {
// Every live record of the table is found by its name, and by that name in another case.
void expectEveryTableRecordFoundByName(const OdDbObjectId& tableId) {
  OdDbSymbolTablePtr table = openTable(tableId, OdDb::kForRead);
  for (const OdDbObjectId& id : table->recordIds(true)) {
    const OdString name = OdDbSymbolTableRecordImpl::getImpl(id.openObject().get())->name();
    SCOPED_TRACE(u8(name));
    const OdDbObjectId found = table->findIdByName(name);
    ASSERT_FALSE(found.isNull());
    EXPECT_EQ(OdDbSymbolTableRecordImpl::getImpl(found.openObject().get())->name().iCompare(name),
              0);
    OdString lower = name;
    EXPECT_EQ(table->findIdByName(lower.makeLower()), found);
  }
}
}  // namespace

// A load that vouches for the order of a table's names has each name after the last one go to
// the end unsearched; every other name still goes where the search puts it, and a repeat of any
// name is refused. An index whose names changed beside it is not vouched for: there a name after
// the last one may still repeat one in the middle.
TEST_F(SymbolTableTest, AVouchedIndexTakesNamesAsTheSearchDoes) {
  OdDbDatabasePtr db = newDatabase();
  addLayer(db.get(), u"Bravo");
  addLayer(db.get(), u"Delta");
  OdDbSymbolTablePtr table = openTable(db->idOfLayerTable());
  OdDbSymbolTableImpl* impl = OdDbSymbolTableImpl::getImpl(table.get());
  ASSERT_TRUE(impl->vouchForOrder());
  table.release();
  for (const OdChar* name : {u"Echo", u"charlie", u"Foxtrot", u"Alpha", u"Golf", u"Bx10", u"Bx11",
                             u"Dx", u"Bx2", u"Bx20"})
    addLayer(db.get(), name);
  for (const OdChar* taken : {u"BX20", u"bx2", u"GOLF", u"echo", u"ALPHA", u"Delta"})
    EXPECT_EQ(codeOf([&] { addLayer(db.get(), taken); }), eDuplicateRecordName)
        << u8(OdString(taken));
  expectEveryTableRecordFoundByName(db->idOfLayerTable());
  table = openTable(db->idOfLayerTable());
  std::vector<std::string> inIndex;
  for (const OdUInt32 item : impl->m_sortedIndex) inIndex.push_back(u8(impl->nameAtIndex(item)));
  const std::vector<std::string> sorted = {"0",    "Alpha",   "Bravo",   "Bx10",  "Bx11",
                                           "Bx2",  "Bx20",    "charlie", "Delta", "Dx",
                                           "Echo", "Foxtrot", "Golf"};
  EXPECT_EQ(inIndex, sorted);

  // "Bx20", in the middle where the search looks first, renamed in place to a name after the
  // others: the search still meets it there, and a name after the last one is no longer known
  // to be new.
  const OdDbObjectId middle = table->findIdByName(u"Bx20");
  impl->endVouch();
  table.release();
  OdDbSymbolTableRecordImpl::getImpl(middle.openObject(OdDb::kForWrite).get())
      ->assignName(u"Hotel");
  table = openTable(db->idOfLayerTable());
  EXPECT_FALSE(impl->vouchForOrder());
  table.release();
  EXPECT_EQ(codeOf([&] { addLayer(db.get(), u"Hotel"); }), eDuplicateRecordName);
}

// The index is sorted by the names the records hold; wherever a name changes beside it, or the
// table takes a name twice, a search must still find every record (a search over a stale order
// goes the wrong way and misses names it passes).
TEST_F(SymbolTableTest, EveryRecordStaysFoundWhereNamesChangeBesideTheIndex) {
  OdDbDatabasePtr db = newDatabase();
  // Loading an older drawing hides its system layers: "ADSK_SYSTEM_LIGHTS" becomes
  // "*ADSK_SYSTEM_LIGHTS", which sorts before "0".
  const OdDbObjectId lights = addLayer(db.get(), u"ADSK_SYSTEM_LIGHTS");
  addLayer(db.get(), u"Walls");
  addLayer(db.get(), u"Doors");
  {
    OdDbObjectPtr layer = lights.openObject(OdDb::kForWrite);
    OdDbLayerTableRecordImpl::getImpl(layer.get())->convertAfterLoad(layer.get(), 0, 21);
  }
  EXPECT_EQ(openTable(db->idOfLayerTable(), OdDb::kForRead)->findIdByName(u"*ADSK_SYSTEM_LIGHTS"),
            lights);
  expectEveryTableRecordFoundByName(db->idOfLayerTable());

  // The viewport table takes "*Active" more than once: its other records still go in order.
  OdDbSymbolTablePtr viewports = openTable(db->idOfViewportTable());
  for (const OdChar* name : {u"Top", u"*Active", u"Front", u"Aside"})
    viewports->addRecord(newRecord(u"AcDbViewportTableRecord", name).get());
  viewports.release();
  expectEveryTableRecordFoundByName(db->idOfViewportTable());
}

TEST_F(SymbolTableTest, RenamingKeepsTheIndexAndRefusesATakenName) {
  OdDbDatabasePtr db = newDatabase();
  const OdDbObjectId a = addLayer(db.get(), u"Alpha");
  addLayer(db.get(), u"Beta");
  OdDbSymbolTableRecordPtr record =
      OdDbSymbolTableRecord::cast(a.openObject(OdDb::kForWrite).get());
  EXPECT_EQ(codeOf([&] { record->setName(u"beta"); }), eDuplicateRecordName);
  EXPECT_EQ(codeOf([&] { record->setName(u"bad?name"); }), eInvalidSymbolTableName);
  // Names of hidden and anonymous records are not for the public setter.
  EXPECT_EQ(codeOf([&] { record->setName(u"*Hidden"); }), eInvalidSymbolTableName);
  record->setName(u"Gamma");
  record.release();
  OdDbSymbolTablePtr table = openTable(db->idOfLayerTable(), OdDb::kForRead);
  EXPECT_EQ(table->findIdByName(u"GAMMA"), a);
  EXPECT_TRUE(table->findIdByName(u"Alpha").isNull());
}

TEST_F(SymbolTableTest, UnerasingIsRefusedWhileTheNameIsTaken) {
  OdDbDatabasePtr db = newDatabase();
  const OdDbObjectId first = addLayer(db.get(), u"Walls");
  erase(first);
  addLayer(db.get(), u"WALLS");
  OdDbObjectPtr record = first.openObject(OdDb::kForWrite, true);
  EXPECT_EQ(record->setErasedState(false), eDuplicateRecordName);
}

// Extended data of every drawing is written under "ACAD": that application stays.
TEST_F(SymbolTableTest, TheAcadApplicationCannotBeErased) {
  OdDbDatabasePtr db = newDatabase();
  const OdDbObjectId acad = db->idOfAcadRegApp();
  ASSERT_FALSE(acad.isNull());
  EXPECT_EQ(acad.openObject(OdDb::kForWrite)->setErasedState(true), eCannotBeErased);
  EXPECT_FALSE(acad.isErased());
  OdDbObjectPtr other = newRecord(u"AcDbRegAppTableRecord", u"KESTRIX");
  erase(openTable(db->idOfRegAppTable())->addRecord(other.get()));
}

TEST_F(SymbolTableTest, DwgItemsKeepInnerEmptyItemsAndDropTrailingOnes) {
  OdDbDatabasePtr db = newDatabase();
  const OdDbObjectId a = addLayer(db.get(), u"A");
  const OdDbObjectId b = addLayer(db.get(), u"B");
  OdDbObjectPtr table = OdDbObject::cast(odrxCreateObject(u"AcDbLayerTable").get());
  auto filer = OdDbMemoryDwgFiler::createObject(OdDb::kFileFiler, OdDb::vAC32, db.get());
  table->OdDbObject::writeDwgFields(filer.get());
  filer->wrInt32(5);
  for (const OdDbObjectId& id : {a, OdDbObjectId(), b, OdDbObjectId(), OdDbObjectId()})
    filer->wrSoftOwnershipId(id);
  filer->rewind();
  ASSERT_EQ(table->readDwgFields(filer.get()), eOk);
  OdDbSymbolTableImpl* impl = OdDbSymbolTableImpl::getImpl(table.get());
  EXPECT_EQ(impl->m_items.size(), 3u);
  EXPECT_EQ(impl->m_sortedIndex.size(), 2u);
  EXPECT_EQ(OdDbSymbolTable::cast(table.get())->findIdByName(u"b"), b);

  auto out = OdDbMemoryDwgFiler::createObject(OdDb::kFileFiler, OdDb::vAC32, db.get());
  table->writeDwgFields(out.get());
  out->rewind();
  table->OdDbObject::readDwgFields(out.get());
  EXPECT_EQ(out->rdInt32(), 3);
}

TEST_F(SymbolTableTest, IterationFollowsAdditionAndSkipsErasedBothWays) {
  OdDbDatabasePtr db = newDatabase();
  OdDbObjectPtr table = OdDbObject::cast(odrxCreateObject(u"AcDbRegAppTable").get());
  OdDbObjectId tableId = db->addObjectWithOwner(table.get());
  auto add = [&](const OdChar* name) {
    OdDbObjectPtr app = newRecord(u"AcDbRegAppTableRecord", name);
    return OdDbSymbolTable::cast(table.get())->addRecord(app.get());
  };
  add(u"Zeta");
  const OdDbObjectId middle = add(u"Alpha");
  add(u"Mu");
  erase(middle);
  OdDbSymbolTableIteratorPtr forward = OdDbSymbolTable::cast(table.get())->makeIterator(true, true);
  EXPECT_EQ(walk(forward.get(), true), (std::vector<std::string>{"Zeta", "Mu"}));
  OdDbSymbolTableIteratorPtr backward =
      OdDbSymbolTable::cast(table.get())->makeIterator(false, true);
  EXPECT_EQ(walk(backward.get(), true), (std::vector<std::string>{"Mu", "Zeta"}));
  OdDbSymbolTableIteratorPtr all = OdDbSymbolTable::cast(table.get())->makeIterator(true, false);
  EXPECT_EQ(walk(all.get(), true, false).size(), 3u);

  OdDbObjectPtr empty = OdDbObject::cast(odrxCreateObject(u"AcDbUCSTable").get());
  EXPECT_TRUE(OdDbSymbolTable::cast(empty.get())->makeIterator(false, true)->done());
  (void)tableId;
}

TEST_F(SymbolTableTest, NameCheckAcceptsSpaceAndBarOnlyBetweenCharacters) {
  struct Case {
    const char16_t* name;
    bool anonymous;
    int answer;
  };
  const Case cases[] = {
      {u"A B", false, -1},
      {u"A|B", false, -1},
      {u" AB", false, 0},
      {u"AB ", false, 2},
      {u"|AB", false, 0},
      {u"AB|", false, 2},
      {u"*U", true, -1},
      {u"*U", false, 0},
      {u"*", true, 0},
      {u"Wall?s", false, 4},
      {u"a<b", false, 1},
      {u"", false, -1},
      {u"\u00e9t\u00e9", false, -1},
      {u"x\u0601", false, 1},
  };
  for (const Case& c : cases)
    EXPECT_EQ(OdDbSymbolTableRecordImpl::verifyNameCharacters(OdString(c.name), c.anonymous),
              c.answer)
        << OdString(c.name).toUtf8() << " anonymous " << c.anonymous;
}

// A record that depends on an external reference stays after a DWG read only while the
// drawing's VISRETAIN is on.
TEST_F(SymbolTableTest, DependentRecordsFollowVisRetain) {
  OdDbDatabasePtr db = newDatabase();
  OdDbObjectPtr source = addLayer(db.get(), u"SITE|Trees").openObject(OdDb::kForWrite);
  OdDbSymbolTableRecordImpl::getImpl(source.get())->setFlags(0x10);
  for (const bool visRetain : {true, false}) {
    ASSERT_EQ(kxSetHeaderVariable(db.get(), u"$VISRETAIN", 70, OdInt64(visRetain ? 1 : 0)), eOk);
    auto filer = OdDbMemoryDwgFiler::createObject(OdDb::kFileFiler, OdDb::vAC18, db.get());
    OdDbSymbolTableRecord::cast(source.get())->OdDbSymbolTableRecord::writeDwgFields(filer.get());
    filer->rewind();
    OdDbObjectPtr copy =
        addLayer(db.get(), visRetain ? u"Kept" : u"Dropped").openObject(OdDb::kForWrite);
    EXPECT_EQ(
        OdDbSymbolTableRecord::cast(copy.get())->OdDbSymbolTableRecord::readDwgFields(filer.get()),
        visRetain ? eOk : eWasErased)
        << visRetain;
    EXPECT_EQ(copy->isMarkedErased(), !visRetain);
  }
}

TEST_F(SymbolTableTest, RecordDwgFlagsByVersion) {
  OdDbDatabasePtr db = newDatabase();
  OdDbObjectPtr layer = newRecord(u"AcDbLayerTableRecord", u"Plain");
  // A dependent record without "|" and without a block stays independent after a file read.
  OdDbSymbolTableRecordImpl::getImpl(layer.get())->setFlags(0x10);
  for (int version : {OdDb::vAC18, OdDb::vAC32}) {
    auto filer = OdDbMemoryDwgFiler::createObject(OdDb::kFileFiler, version, db.get());
    OdDbSymbolTableRecord::cast(layer.get())->OdDbSymbolTableRecord::writeDwgFields(filer.get());
    filer->rewind();
    OdDbObjectPtr copy = newRecord(u"AcDbLayerTableRecord", OdString());
    ASSERT_EQ(
        OdDbSymbolTableRecord::cast(copy.get())->OdDbSymbolTableRecord::readDwgFields(filer.get()),
        eOk);
    EXPECT_EQ(OdDbSymbolTableRecordImpl::getImpl(copy.get())->flags() & 0x30, 0) << version;
    EXPECT_EQ(u8(OdDbSymbolTableRecordImpl::getImpl(copy.get())->m_name), "Plain");
  }
}

TEST_F(SymbolTableTest, TablePartOfDxfCountsTheRecordsWritten) {
  OdDbDatabasePtr db = newDatabase();
  OdDbSymbolTablePtr table = openTable(db->idOfLayerTable(), OdDb::kForRead);
  auto filer = OdDbMemoryDxfFiler::createObject(OdDb::kFileFiler, OdDb::vAC32, db.get());
  table->writeDxfFields(filer.get());
  const auto& groups = filer->groups();
  ASSERT_FALSE(groups.empty());
  EXPECT_EQ(groups.front().code, 2);
  EXPECT_EQ(std::get<OdString>(groups.front().value), OdString(u"LAYER"));
  EXPECT_EQ(groups.back().code, 70);
  EXPECT_EQ(std::get<OdInt64>(groups.back().value), OdInt64(table->recordIds().size()));
}

TEST_F(SymbolTableTest, ShapeFileStylesJoinTheTextStyleTableWithoutAName) {
  OdDbDatabasePtr db = newDatabase();
  auto shapeFile = [] {
    OdDbObjectPtr style = newRecord(u"AcDbTextStyleTableRecord", OdString());
    OdDbSymbolTableRecordImpl::getImpl(style.get())->setFlag(0x01, true);
    return style;
  };
  OdDbObjectPtr first = shapeFile(), second = shapeFile();
  OdDbSymbolTablePtr table = openTable(db->idOfTextStyleTable());
  const std::size_t before = table->recordIds().size();
  const OdDbObjectId a = table->addRecord(first.get());
  const OdDbObjectId b = table->addRecord(second.get());
  EXPECT_FALSE(a.isNull());
  EXPECT_NE(a, b);
  EXPECT_EQ(a.stub()->owner(), table->selfId());
  // Walked with the records, never found by name, and no part of the duplicate-name rules.
  const std::vector<OdDbObjectId> ids = table->recordIds();
  ASSERT_EQ(ids.size(), before + 2);
  EXPECT_EQ(ids[before], a);
  EXPECT_EQ(ids[before + 1], b);
  EXPECT_TRUE(table->findIdByName(OdString()).isNull());
  EXPECT_FALSE(OdDbSymbolTableImpl::getImpl(table.get())->takesPartInNameCheck(first.get()));
  // An ordinary style still needs a name of its own.
  EXPECT_EQ(
      codeOf([&] { table->addRecord(newRecord(u"AcDbTextStyleTableRecord", OdString()).get()); }),
      eEmptyRecordName);
  EXPECT_EQ(
      codeOf([&] { table->addRecord(newRecord(u"AcDbTextStyleTableRecord", u"Standard").get()); }),
      eDuplicateRecordName);
}

TEST_F(SymbolTableTest, ViewportTableWritesItsNameAndHoldsSeveralActiveRecords) {
  OdDbDatabasePtr db = newDatabase();
  OdDbSymbolTablePtr table = openTable(db->idOfViewportTable());
  auto filer = OdDbMemoryDxfFiler::createObject(OdDb::kFileFiler, OdDb::vAC32, db.get());
  table->writeDxfFields(filer.get());
  ASSERT_FALSE(filer->groups().empty());
  EXPECT_EQ(filer->groups().front().code, 2);
  EXPECT_EQ(std::get<OdString>(filer->groups().front().value), OdString(u"VPORT"));
  // Every tiled viewport of model space is named "*Active".
  const OdDbObjectId active = table->findIdByName(u"*Active");
  ASSERT_FALSE(active.isNull());
  const OdDbObjectId another =
      table->addRecord(newRecord(u"AcDbViewportTableRecord", u"*Active").get());
  EXPECT_NE(another, active);
  EXPECT_EQ(codeOf([&] { table->addRecord(newRecord(u"AcDbLayerTableRecord", u"X").get()); }),
            eNotThatKindOfClass);
}

TEST_F(SymbolTableTest, AuditRemovesRepeatedItemsAndRenamesTheLaterDuplicate) {
  OdDbDatabasePtr db = newDatabase();
  const OdDbObjectId first = addLayer(db.get(), u"Walls");
  const OdDbObjectId second = addLayer(db.get(), u"Doors");
  // A damaged table: the second layer took the first one's name behind the index's back, and
  // the first one is listed twice.
  OdDbSymbolTableRecordImpl::getImpl(second.openObject(OdDb::kForWrite).get())
      ->assignName(u"WALLS");
  OdDbSymbolTablePtr table = openTable(db->idOfLayerTable());
  OdDbSymbolTableImpl* impl = OdDbSymbolTableImpl::getImpl(table.get());
  impl->appendUnsorted(first);
  TablesAudit audit(true);
  table->auditObject(&audit);
  ASSERT_EQ(audit.lines.size(), 2u);
  EXPECT_NE(audit.lines[0].find("Multiple entries of reference"), std::string::npos);
  EXPECT_NE(audit.lines[1].find("Duplicate record name \"WALLS\" | Invalid | $TD_AUDIT_GENERATED_"),
            std::string::npos);
  EXPECT_EQ(audit.numErrors(), 2);
  EXPECT_EQ(audit.errorsFixed(), 2);
  EXPECT_TRUE(impl->m_items.back().isNull());
  EXPECT_EQ(u8(odDbRecordNameOf(second)).rfind("$TD_AUDIT_GENERATED_", 0), 0u);
  EXPECT_EQ(table->findIdByName(u"walls"), first);

  // Anonymous names are never duplicates; a second audit finds nothing.
  TablesAudit again(true);
  table->auditObject(&again);
  EXPECT_TRUE(again.lines.empty());
}

TEST_F(SymbolTableTest, DictionaryAuditResetsABadMergeStyle) {
  OdDbDatabasePtr db = newDatabase();
  OdDbObjectPtr root = db->idOfNamedObjectsDictionary().openObject(OdDb::kForWrite);
  OdDbDictionaryImpl::getImpl(root.get())->m_mergeStyle = 9;
  TablesAudit report(false);
  root->auditObject(&report);
  ASSERT_EQ(report.lines.size(), 1u);
  EXPECT_NE(report.lines[0].find("(merge) flag (9) | Not 0..5 | Set to 1"), std::string::npos);
  EXPECT_EQ(OdDbDictionaryImpl::getImpl(root.get())->m_mergeStyle, 9);
  TablesAudit fix(true);
  root->auditObject(&fix);
  EXPECT_EQ(OdDbDictionaryImpl::getImpl(root.get())->m_mergeStyle, 1);
}

// Each table's DXF record names the table once, by its own name: the loader places a table by
// that first group 2.
TEST_F(SymbolTableTest, EachTableWritesItsOwnNameOnce) {
  OdDbDatabasePtr db = newDatabase();
  const std::pair<const char*, OdDbObjectId> tables[] = {
      {"VPORT", db->idOfViewportTable()},     {"LTYPE", db->idOfLinetypeTable()},
      {"LAYER", db->idOfLayerTable()},        {"STYLE", db->idOfTextStyleTable()},
      {"VIEW", db->idOfViewTable()},          {"UCS", db->idOfUCSTable()},
      {"APPID", db->idOfRegAppTable()},       {"DIMSTYLE", db->idOfDimStyleTable()},
      {"BLOCK_RECORD", db->idOfBlockTable()}, {"VX_TABLE_RECORD", db->idOfVXTable()},
  };
  for (const auto& [name, id] : tables) {
    SCOPED_TRACE(name);
    OdDbObjectPtr table = id.openObject();
    ASSERT_FALSE(table.isNull());
    auto filer = OdDbMemoryDxfFiler::createObject(OdDb::kFileFiler, OdDb::kDHL_CURRENT, db.get());
    table->writeDxfRecord(filer.get());
    std::vector<std::string> names;
    for (const OdDbDxfGroup& g : filer->groups())
      if (g.code == 2) names.push_back(u8(std::get<OdString>(g.value)));
    EXPECT_EQ(names, std::vector<std::string>{name});
  }
}
