// Block table records and older file versions: insert units as "DesignCenter Data", block
// scaling and explodability in the "Edit" xrecord, the markers of unloaded xrefs and reference
// lists, and dynamic block names saved as anonymous blocks and restored after a read.
#include "TablesTestSupport.h"
#include "db/core/xdata/OdDbXrecord.h"
#include "db/symboltables/OdDbDictionary.h"
#include "db/symboltables/blocks/OdDbBlockTable.h"

namespace {
// Runs the save and load conversions of block table records in memory, without writing a file. A
// test prepares a record in a new database, then calls convertForSaveVersion or convertAfterLoad
// on its implementation object with a version number. It then looks at the extended data, the
// extension dictionary or the record's own fields. For a round trip the save call must come first,
// because the load call reads what the save left on the same record.
class BlockVersionsTest : public TablesDbTest {
 protected:
  void SetUp() override {
    TablesDbTest::SetUp();
    m_db = newDatabase();
    // Extended data is filed under a registered application name, so this one goes into the table
    // before a test attaches a chain under it.
    OdDbObjectPtr app = newRecord(u"AcDbRegAppTableRecord", u"AcDbDynamicBlockTrueName");
    openTable(m_db->idOfRegAppTable())->addRecord(app.get());
  }
  void TearDown() override {
    // The database goes before the base class tears down, the reverse of the order in SetUp.
    m_db.release();
    TablesDbTest::TearDown();
  }
  // The record stays open for write as long as the returned pointer lives. Tests therefore release
  // it before other code has to open the same record.
  OdDbBlockTableRecordPtr open(const OdDbObjectId& id) {
    return OdDbBlockTableRecord::cast(id.openObject(OdDb::kForWrite).get());
  }
  // Flattens one application's chain into "code value" strings, so that a whole chain can be
  // compared at once. Code 1070 is read as a 16-bit integer and every other code as a string,
  // which suits only chains made of those two kinds. With no data for the application the loop
  // does not run and the result is empty.
  static std::vector<std::string> xdataOf(const OdDbObject* object, const OdChar* app) {
    std::vector<std::string> out;
    OdResBufPtr chain = object->xdataForApplication(app);
    for (const OdResBuf* item = chain.get(); item; item = item->next()) {
      const int code = item->restype();
      out.push_back(std::to_string(code) + " " +
                    (code == 1070 ? std::to_string(item->getInt16()) : u8(item->getString())));
    }
    return out;
  }
  // Gives a null pointer when the record has no extension dictionary or an erased one. Callers
  // that dereference the result directly rely on the dictionary being there.
  static OdDbDictionaryPtr xdict(const OdDbObject* object) {
    if (object->xdictionaryId().isNullOrErased()) return OdDbDictionaryPtr();
    return OdDbDictionary::cast(object->xdictionaryId().openObject(OdDb::kForWrite).get());
  }
  OdDbDatabasePtr m_db;
};
}  // namespace

TEST_F(BlockVersionsTest, BlkInsertUnitsTravelAsDesignCenterData) {
  OdDbBlockTableRecordPtr block = open(addBlock(m_db.get(), u"UNITS"));
  block->setBlockInsertUnits(4);
  OdDbBlockTableRecordImpl* impl = OdDbBlockTableRecordImpl::getImpl(block.get());
  impl->convertForSaveVersion(block.get(), 0, 23);
  // The units are the second 1070 item, at index 4; the 1070 at index 3 stays 1.
  const std::vector<std::string> expected = {
      "1001 ACAD", "1000 DesignCenter Data", "1002 {", "1070 1", "1070 4", "1002 }"};
  EXPECT_EQ(xdataOf(block.get(), u"ACAD"), expected);
  // Defaults write no "Edit" xrecord.
  EXPECT_TRUE(xdict(block.get()).isNull() || !xdict(block.get())->has(u"AcDbBlockTableRecordData"));

  // A second save replaces the value in place.
  block->setBlockInsertUnits(6);
  impl->convertForSaveVersion(block.get(), 0, 23);
  // Had the second save appended a new group behind the old one, index 4 would still hold "1070
  // 4".
  EXPECT_EQ(xdataOf(block.get(), u"ACAD").at(4), "1070 6");

  // Clearing the field first proves that the 6 read back comes from the extended data and not from
  // the record itself.
  block->setBlockInsertUnits(0);
  impl->convertAfterLoad(block.get(), 0, 23);
  EXPECT_EQ(block->blockInsertUnits(), 6);

  // Versions that have the field neither write nor read the extended data.
  OdDbBlockTableRecordPtr current = open(addBlock(m_db.get(), u"CURRENT"));
  current->setBlockInsertUnits(4);
  OdDbBlockTableRecordImpl::getImpl(current.get())->convertForSaveVersion(current.get(), 0, 27);
  EXPECT_TRUE(xdataOf(current.get(), u"ACAD").empty());
}

TEST_F(BlockVersionsTest, BlkMalformedDesignCenterDataReadsAsZero) {
  OdDbBlockTableRecordPtr block = open(addBlock(m_db.get(), u"BAD"));
  // This chain has the right application and heading but lacks the 1002 braces around the two
  // numbers. The reader has to answer 0 here, not pick up the 4 that sits where the units would be
  // expected.
  OdResBufPtr chain = OdResBuf::newRb(1001, OdString(u"ACAD"));
  chain->setNext(OdResBuf::newRb(1000, OdString(u"DesignCenter Data")).get())
      ->setNext(OdResBuf::newRb(1070, OdInt64(1)).get())
      ->setNext(OdResBuf::newRb(1070, OdInt64(4)).get());
  block->setXData(chain.get());
  EXPECT_EQ(OdDbBlockTableRecordImpl::readDesignCenterUnits(block.get()), 0);
}

TEST_F(BlockVersionsTest, BlkScalingAndExplodableTravelInTheEditXrecord) {
  OdDbBlockTableRecordPtr block = open(addBlock(m_db.get(), u"EDIT"));
  block->setExplodable(false);
  block->setBlockScaling(1);
  OdDbBlockTableRecordImpl* impl = OdDbBlockTableRecordImpl::getImpl(block.get());
  impl->convertForSaveVersion(block.get(), 0, 25);
  // The path is extension dictionary, then "AcDbBlockTableRecordData", then "Edit". Each level is
  // asserted before use, since a null pointer would otherwise be dereferenced further down.
  OdDbDictionaryPtr data =
      OdDbDictionary::cast(xdict(block.get())->openEntryByName(u"AcDbBlockTableRecordData").get());
  ASSERT_FALSE(data.isNull());
  OdDbXrecordPtr edit = OdDbXrecord::cast(data->openEntryByName(u"Edit").get());
  ASSERT_FALSE(edit.isNull());
  std::vector<OdInt16> values;
  OdResBufPtr items = edit->rbChain();
  for (const OdResBuf* item = items.get(); item; item = item->next())
    values.push_back(item->getInt16());
  // Comparing the whole vector fixes the number of items and their order, not just the values.
  EXPECT_EQ(values, (std::vector<OdInt16>{0, 1, 0}));
  // The load conversion below removes this xrecord from its dictionary, so neither object may
  // still be held open by the test.
  edit.release();
  data.release();

  // Both settings are turned to the opposite of what was saved, so false and 1 can only return
  // from the xrecord.
  block->setExplodable(true);
  block->setBlockScaling(0);
  impl->convertAfterLoad(block.get(), 0, 25);
  EXPECT_FALSE(block->isExplodable());
  EXPECT_EQ(block->blockScaling(), 1);
  // The xrecord is consumed, and the dictionary holding only an empty data dictionary stays.
  data =
      OdDbDictionary::cast(xdict(block.get())->openEntryByName(u"AcDbBlockTableRecordData").get());
  EXPECT_FALSE(data->has(u"Edit"));
}

TEST_F(BlockVersionsTest, BlkOldMarkersAreRemovedAfterReadingVersion21) {
  OdDbBlockTableRecordPtr xref = open(addBlock(m_db.get(), u"XREF"));
  OdDbBlockTableRecordImpl* impl = OdDbBlockTableRecordImpl::getImpl(xref.get());
  // addBlock makes an ordinary block, so the xref flag is set directly on the implementation
  // object.
  impl->setFlag(OdDbBlockTableRecordImpl::kExternalReference, true);
  xref->createExtensionDictionary();
  // The markers are xrecords without content: the presence of the key alone has to carry the
  // unloaded state.
  for (const OdChar* key : {u"ACAD_UNLOAD", u"ACAD_BLKREFS"}) {
    OdDbXrecordPtr marker = OdDbXrecord::createObject();
    xdict(xref.get())->setAt(key, marker.get());
  }
  impl->convertAfterLoad(xref.get(), 0, 21);
  EXPECT_TRUE(xref->isUnloaded());
  // Nothing else was in the dictionary: it goes too.
  EXPECT_TRUE(xref->xdictionaryId().isNullOrErased());

  // A version that keeps the list in the record leaves the entries alone.
  OdDbBlockTableRecordPtr later = open(addBlock(m_db.get(), u"LATER"));
  later->createExtensionDictionary();
  OdDbXrecordPtr marker = OdDbXrecord::createObject();
  xdict(later.get())->setAt(u"ACAD_BLKREFS", marker.get());
  OdDbBlockTableRecordImpl::getImpl(later.get())->convertAfterLoad(later.get(), 0, 23);
  EXPECT_TRUE(xdict(later.get())->has(u"ACAD_BLKREFS"));
}

TEST_F(BlockVersionsTest, BlkDynamicBlockNameSurvivesAnOlderVersion) {
  // Adds a block and attaches a true name to it, which may differ from the record's name. The
  // block is returned still open for write.
  auto makeDynamic = [&](const OdChar* name, const OdChar* trueName) {
    OdDbBlockTableRecordPtr block = open(addBlock(m_db.get(), name));
    OdResBufPtr chain = OdResBuf::newRb(1001, OdString(u"AcDbDynamicBlockTrueName"));
    chain->setNext(OdResBuf::newRb(1000, OdString(trueName)).get());
    block->setXData(chain.get());
    return block;
  };
  // The attached name is deliberately wrong. Saving must overwrite "stale" with the record's
  // current name, "Door", before that name is replaced by an anonymous one.
  OdDbBlockTableRecordPtr door = makeDynamic(u"Door", u"stale");
  OdDbBlockTableRecordImpl* impl = OdDbBlockTableRecordImpl::getImpl(door.get());
  impl->convertForSaveVersion(door.get(), 0, 27);
  EXPECT_TRUE(door->isAnonymous());
  // Only the "*U" prefix is compared; what follows it is left open.
  EXPECT_EQ(u8(impl->name()).substr(0, 2), "*U");
  EXPECT_EQ(xdataOf(door.get(), u"AcDbDynamicBlockTrueName").at(1), "1000 Door");

  // The model space keeps its name though a writer gave it a true name (a corpus R14 drawing).
  OdDbBlockTableRecordPtr model = open(m_db->idOfModelSpaceBlock());
  OdResBufPtr modelName = OdResBuf::newRb(1001, OdString(u"AcDbDynamicBlockTrueName"));
  modelName->setNext(OdResBuf::newRb(1000, OdString(u"*MODEL_SPACE")).get());
  model->setXData(modelName.get());
  OdDbBlockTableRecordImpl::getImpl(model.get())->convertForSaveVersion(model.get(), 0, 27);
  EXPECT_EQ(u8(model->getName()), "*Model_Space");
  EXPECT_FALSE(model->isAnonymous());
  model.release();

  OdDbObjectPtr table = m_db->idOfBlockTable().openObject();
  // Restoring takes the name from the extended data, and the table lets it check whether that name
  // is still free. Here "Door" is, so the record gets it back and stops being anonymous.
  impl->restoreDynamicBlockName(door.get(), table.get());
  EXPECT_EQ(u8(door->getName()), "Door");
  EXPECT_FALSE(door->isAnonymous());

  // When another record took the name meanwhile, the block stays anonymous.
  OdDbBlockTableRecordPtr window = makeDynamic(u"Window", u"Window");
  OdDbBlockTableRecordImpl* windowImpl = OdDbBlockTableRecordImpl::getImpl(window.get());
  windowImpl->convertForSaveVersion(window.get(), 0, 27);
  // The record and the table are both let go before addBlock, which has to change the table. The
  // second "Window" can be added because the first now carries an anonymous name.
  window.release();
  table.release();
  addBlock(m_db.get(), u"Window");
  OdDbObjectPtr reopenedTable = m_db->idOfBlockTable().openObject();
  OdDbObjectIdArray anonymous;
  // The pointer to the first "Window" is gone, so it is found again by its traits: anonymous, with
  // a true name attached. "Door" is passed over because its name was restored above.
  for (OdDbSymbolTableIteratorPtr it = OdDbSymbolTable::cast(reopenedTable.get())->makeIterator();
       !it->done(); it->step()) {
    OdDbBlockTableRecordPtr record =
        OdDbBlockTableRecord::cast(it->getRecordId().openObject(OdDb::kForWrite).get());
    if (record->isAnonymous() &&
        !record->xdataForApplication(u"AcDbDynamicBlockTrueName").isNull()) {
      OdDbBlockTableRecordImpl::getImpl(record.get())
          ->restoreDynamicBlockName(record.get(), reopenedTable.get());
      EXPECT_TRUE(record->isAnonymous());
    }
  }
}

TEST_F(BlockVersionsTest, BlkR12NamesOfNoKnownFormBecomeAnonymousAfterRead) {
  OdDbBlockTableRecordPtr odd = open(addBlock(m_db.get(), u"PLAIN"));
  OdDbBlockTableRecordImpl* impl = OdDbBlockTableRecordImpl::getImpl(odd.get());
  // An ordinary name passes through the same conversion unchanged, which shows that the renaming
  // below depends on the form of the name and not on the version alone.
  impl->convertAfterLoad(odd.get(), 0, 16);
  EXPECT_EQ(u8(impl->name()), "PLAIN");
  // The name starts with an asterisk but has none of the known forms, so the conversion replaces
  // it with a "*U" name.
  impl->assignName(OdString(u"*QX"));
  impl->convertAfterLoad(odd.get(), 0, 16);
  EXPECT_EQ(u8(impl->name()).substr(0, 2), "*U");
  // The markers exist after any conversion.
  EXPECT_FALSE(odd->blockBeginId().isNull());
  EXPECT_FALSE(odd->blockEndId().isNull());
}

TEST_F(BlockVersionsTest, BlkForcedValidityNeedsADatabase) {
  OdDbBlockTableRecordPtr free = OdDbBlockTableRecord::createObject();
  OdDbObjectIdArray ids;
  // A record just created belongs to no database, so the call fails with eNoDatabase instead of
  // returning an empty list.
  EXPECT_EQ(codeOf([&] { free->getBlockReferenceIds(ids, true, true); }), eNoDatabase);
  OdDbBlockTableRecordPtr resident = open(addBlock(m_db.get(), u"RESIDENT"));
  // The same forced call succeeds on a record that lives in a database, even though nothing
  // references the block.
  EXPECT_EQ(codeOf([&] { resident->getBlockReferenceIds(ids, false, true); }), eOk);
  EXPECT_FALSE(resident->hasReferences());
}
