// The block table: the space records apart from the item list, iteration, anonymous records
// and their numbers, swapping paper spaces, and the whole-table DXF reader.
#include "TablesTestSupport.h"
#include "db/symboltables/blocks/OdDbBlockTable.h"
#include "platform/filers/OdDbMemoryDxfFiler.h"

namespace {
class BlockTableTest : public TablesDbTest {
 protected:
  static OdDbBlockTablePtr openBlockTable(OdDbDatabase* db, OdDb::OpenMode mode = OdDb::kForWrite) {
    return OdDbBlockTable::cast(db->idOfBlockTable().openObject(mode).get());
  }
  static std::vector<std::string> walk(OdDbSymbolTableIterator* it) {
    std::vector<std::string> names;
    for (; !it->done(); it->step(true, true)) names.push_back(u8(odDbRecordNameOf(it->getRecordId())));
    return names;
  }
};
}  // namespace

TEST_F(BlockTableTest, SpaceRecordsComeFirstForwardsAndLastBackwards) {
  OdDbDatabasePtr db = newDatabase();
  addBlock(db.get(), u"B1");
  addBlock(db.get(), u"B2");
  OdDbBlockTablePtr table = openBlockTable(db.get(), OdDb::kForRead);
  const std::vector<std::string> forward = walk(table->makeIterator(true, true).get());
  ASSERT_GE(forward.size(), 4u);
  EXPECT_EQ(forward[0], "*Model_Space");
  EXPECT_EQ(forward[1], "*Paper_Space");
  EXPECT_EQ(forward[forward.size() - 2], "B1");
  EXPECT_EQ(forward.back(), "B2");
  const std::vector<std::string> backward = walk(table->makeIterator(false, true).get());
  EXPECT_EQ(std::vector<std::string>(backward.rbegin(), backward.rend()), forward);
  // The space records are not items of the list.
  for (const OdDbObjectId& id : table->recordIds(false)) EXPECT_NE(id, db->idOfModelSpaceBlock());
  EXPECT_TRUE(table->containsName(u"*model_space"));
  EXPECT_EQ(table->findIdByName(u"*MODEL_SPACE"), db->idOfModelSpaceBlock());
  EXPECT_TRUE(table->containsId(db->idOfPaperSpaceBlock()));
}

TEST_F(BlockTableTest, AnonymousRecordsAreNumberedAndRenumberedByPosition) {
  OdDbDatabasePtr db = newDatabase();
  const OdDbObjectId u1 = addBlock(db.get(), u"*U");
  const OdDbObjectId u2 = addBlock(db.get(), u"*U");
  EXPECT_NE(u8(odDbRecordNameOf(u1)), u8(odDbRecordNameOf(u2)));
  EXPECT_TRUE(OdDbBlockTableRecord::cast(u1.openObject().get())->isAnonymous());
  // Names as read from a file keep their numbers until the table renumbers them.
  for (const auto& [id, name] : {std::pair{u1, u"*U5"}, std::pair{u2, u"*U9"}}) {
    OdDbObjectPtr record = id.openObject(OdDb::kForWrite);
    OdDbBlockTableRecordImpl::getImpl(record.get())->setNameFromFile(name, OdDb::vAC32, false);
  }
  OdDbBlockTablePtr table = openBlockTable(db.get());
  table->renumberAnonymousRecords(false);
  const auto items = OdDbSymbolTableImpl::getImpl(table.get())->m_items;
  for (std::size_t k = 0; k < items.size(); ++k) {
    if (items[k] == u1) {
      EXPECT_EQ(u8(odDbRecordNameOf(u1)), "*U" + std::to_string(k));
    }
    if (items[k] == u2) {
      EXPECT_EQ(u8(odDbRecordNameOf(u2)), "*U" + std::to_string(k));
    }
  }
  EXPECT_EQ(table->findIdByName(odDbRecordNameOf(u2)), u2);
  // Anonymous records nothing referenced while reading are erased when asked.
  table->renumberAnonymousRecords(true);
  EXPECT_TRUE(u1.isErased());
}

TEST_F(BlockTableTest, NumberedNamesFromAFileJoinTheItemsUnchanged) {
  OdDbDatabasePtr db = newDatabase();
  OdDbBlockTablePtr table = openBlockTable(db.get());
  const OdDbObjectId paper = table->getPaperSpaceId();
  struct Case {
    const OdChar* name;
    const char* fullName;
    bool anonymous;
  };
  // The file's number stays until the read renumbers; a numbered layout block is another
  // layout's block, never the active one's.
  for (const Case& c : {Case{u"*D2", "*D2", true}, Case{u"*Paper_Space7", "*Paper_Space7", false}}) {
    SCOPED_TRACE(c.fullName);
    OdDbBlockTableRecordPtr record = OdDbBlockTableRecord::createObject();
    OdDbBlockTableRecordImpl::getImpl(record.get())->setNameFromFile(c.name, OdDb::vAC32, false);
    const OdDbObjectId id = table->addRecord(record.get());
    EXPECT_EQ(u8(odDbRecordNameOf(id)), c.fullName);
    EXPECT_EQ(table->findIdByName(c.name), id);
    EXPECT_EQ(record->isAnonymous(), c.anonymous);
  }
  EXPECT_EQ(table->getPaperSpaceId(), paper);
}

TEST_F(BlockTableTest, NamesAddedOutOfOrderAreFoundInAnyCase) {
  OdDbDatabasePtr db = newDatabase();
  std::vector<std::pair<OdString, OdDbObjectId>> added;
  for (int n : {7, 100, 3, 42, 10, 1, 99, 5, 64, 2, 31, 0}) {
    const OdString name = OdString(n % 2 ? "b" : "B") + OdString(std::to_string(n).c_str());
    added.emplace_back(name, addBlock(db.get(), name));
  }
  OdDbBlockTablePtr table = openBlockTable(db.get(), OdDb::kForRead);
  for (const auto& [name, id] : added) {
    SCOPED_TRACE(u8(name));
    EXPECT_EQ(table->findIdByName(name), id);
    OdString upper = name;
    EXPECT_EQ(table->findIdByName(upper.makeUpper()), id);
  }
  for (const OdChar* absent : {u"B", u"B4", u"B1000", u"A", u"C"})
    EXPECT_TRUE(table->findIdByName(absent).isNull()) << u8(OdString(absent));
}

TEST_F(BlockTableTest, SwappingPaperSpaceExchangesIdsAndNames) {
  OdDbDatabasePtr db = newDatabase();
  OdDbBlockTablePtr table = openBlockTable(db.get());
  const OdDbObjectId oldPaper = table->getPaperSpaceId();
  EXPECT_EQ(codeOf([&] { table->swapPaperSpaceBlock(db->idOfModelSpaceBlock()); }), eInvalidDrawing);
  OdDbObjectId other;
  for (const OdDbObjectId& id : table->recordIds())
    if (u8(odDbRecordNameOf(id)).rfind("*Paper_Space", 0) == 0) other = id;
  ASSERT_FALSE(other.isNull());
  table->swapPaperSpaceBlock(other);
  EXPECT_EQ(table->getPaperSpaceId(), other);
  EXPECT_EQ(u8(odDbRecordNameOf(other)), "*Paper_Space");
  EXPECT_EQ(u8(odDbRecordNameOf(oldPaper)).rfind("*Paper_Space", 0), 0u);
  EXPECT_NE(u8(odDbRecordNameOf(oldPaper)), "*Paper_Space");
  EXPECT_EQ(table->findIdByName(odDbRecordNameOf(oldPaper)), oldPaper);
}

// A swap moves the record's entry in the name index to the name the old paper space takes
// (numbered by its item, far from the file's number here): every record is still found by its
// name after each of the swaps, among enough names that a search passes through many.
TEST_F(BlockTableTest, SwapsKeepEveryRecordFoundByName) {
  OdDbDatabasePtr db = newDatabase();
  for (int n = 0; n < 60; ++n) addBlock(db.get(), OdString(("B" + std::to_string(n)).c_str()));
  OdDbBlockTablePtr table = openBlockTable(db.get());
  std::vector<OdDbObjectId> layouts;
  for (const OdChar* name : {u"*Paper_Space90", u"*Paper_Space7", u"*Paper_Space3"}) {
    OdDbBlockTableRecordPtr record = OdDbBlockTableRecord::createObject();
    OdDbBlockTableRecordImpl::getImpl(record.get())->setNameFromFile(name, OdDb::vAC32, false);
    layouts.push_back(table->addRecord(record.get()));
  }
  layouts.push_back(table->getPaperSpaceId());
  for (const int next : {0, 1, 3, 2, 0, 3}) {
    SCOPED_TRACE(next);
    table->swapPaperSpaceBlock(layouts[std::size_t(next)]);
    EXPECT_EQ(table->getPaperSpaceId(), layouts[std::size_t(next)]);
    for (const OdDbObjectId& id : table->recordIds()) {
      const OdString name = odDbRecordNameOf(id);
      EXPECT_EQ(table->findIdByName(name), id) << u8(name);
    }
  }
}
