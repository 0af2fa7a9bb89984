// Tables saved in older versions: what each version gets (a plain block reference, the table
// with its round-trip records, or the table alone), the records' contents and their way back
// after a read, a broken table's pieces, and the data links older versions drop.
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "TableTestFixture.h"
#include "db/core/xdata/OdDbXrecord.h"
#include "db/io/OdDbConvertForSave.h"
#include "db/symboltables/OdDbDictionary.h"
#include "db/symboltables/blocks/OdDbBlockTableRecord.h"
#include "db/symboltables/styles/OdDbStyleRoundTrip.h"
#include "db/tableentity/OdDbDataLink.h"
#include "db/tableentity/OdDbDataTable.h"
#include "db/tableentity/OdDbTableContent.h"
#include "db/tableentity/OdDbTableGeometry.h"
#include "db/tableentity/OdDbTableRoundTrip.h"
#include "platform/filers/OdDbMemoryDwgFiler.h"

namespace {

constexpr int kDwg = OdDbRoundTrip::kDwg;
constexpr int kDxf = OdDbRoundTrip::kDxf;

void tableSaveConvert(const OdDbObjectId& id, int format, int version, bool roundTrip) {
  OdDbObjectPtr object = id.openObject(OdDb::kForWrite);
  OdDbTableImpl::getImpl(object.get())
      ->convertForSaveVersion(object.get(), format, version, roundTrip);
}

// The code-102 section markers of the table's round-trip xrecord, in order.
std::vector<std::string> tableSaveSections(const OdDbObject* object) {
  std::vector<std::string> sections;
  const OdResBufPtr chain = OdDbRoundTrip::readItems(object);
  for (const OdResBuf* item = chain.get(); item; item = item->next())
    if (item->restype() == 102) sections.push_back(item->getString().toUtf8());
  return sections;
}

// The first group of `code` after the section marker `section`; null when there is none.
OdResBufPtr tableSaveGroupAfter(const OdDbObject* object, const char16_t* section, int code) {
  bool inside = false;
  for (OdResBufPtr item = OdDbRoundTrip::readItems(object); !item.isNull(); item = item->next()) {
    if (item->restype() == 102)
      inside = item->getString() == OdString(section);
    else if (inside && item->restype() == code)
      return item;
  }
  return OdResBufPtr();
}

const char* const k2008 = "ACAD_ROUNDTRIP_2008_TABLE_ENTITY";
const char* const kPre2007 = "ACAD_ROUNDTRIP_PRE2007_TABLE";
const char* const kPre2007Cells = "ACAD_ROUNDTRIP_PRE2007_TABLECELL";

}  // namespace

class TableSaveConversion : public dxfread::DxfReadTest {
 protected:
  kxdump::ReadResult readFixture() {
    kxdump::ReadResult r = read(dxfread::dxfText(tableTestDrawing()));
    EXPECT_FALSE(r.db.isNull()) << r.normalError;
    return r;
  }
};

TEST_F(TableSaveConversion, EachVersionGetsAReferenceOrTheTableWithWhatItCannotHold) {
  struct Case {
    const char* name;
    int format, version;
    bool roundTrip;
    bool plainReference;
    std::vector<std::string> sections;
  } cases[] = {
      {"R12 DWG", kDwg, 16, true, true, {}},
      {"R14 DXF", kDxf, 21, true, true, {}},
      {"R14 DWG", kDwg, 21, true, false, {k2008, kPre2007, kPre2007Cells}},
      {"R2000 DWG without round trip", kDwg, 23, false, true, {}},
      {"R2000 DWG", kDwg, 23, true, false, {k2008, kPre2007, kPre2007Cells}},
      {"R2000 DXF", kDxf, 23, true, false, {}},
      {"2004 DXF", kDxf, 25, true, false, {k2008, kPre2007, kPre2007Cells}},
      {"2007 DWG", kDwg, 27, true, false, {k2008}},
      {"2007 DWG without round trip", kDwg, 27, false, false, {}},
      // DXF never holds the content: a read of the same drawing takes it from the copy.
      {"2018 DXF", kDxf, 32, true, false, {k2008}},
      {"2018 DWG", kDwg, 32, true, false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    kxdump::ReadResult r = readFixture();
    if (r.db.isNull()) continue;
    const OdDbObjectId id = r.db->getOdDbObjectId(0x50);
    tableSaveConvert(id, c.format, c.version, c.roundTrip);
    OdDbObjectPtr saved = id.openObject(OdDb::kForRead);
    ASSERT_FALSE(saved.isNull());
    if (c.plainReference) {
      // The table's place, position and graphics; the table, which had no block, made one.
      EXPECT_TRUE(OdDbTable::cast(saved.get()).isNull());
      const OdDbBlockReference* reference = OdDbBlockReference::cast(saved.get()).get();
      ASSERT_NE(reference, nullptr);
      EXPECT_TRUE(reference->position().isEqualTo(OdGePoint3d(10, 20, 0)));
      OdDbObjectPtr block = reference->blockTableRecord().openObject(OdDb::kForRead);
      ASSERT_FALSE(block.isNull());
      EXPECT_FALSE(OdDbBlockTableRecord::cast(block.get())->newIterator()->done());
      EXPECT_EQ(saved->owningObjectId(), r.db->idOfModelSpaceBlock());
      continue;
    }
    ASSERT_FALSE(OdDbTable::cast(saved.get()).isNull());
    EXPECT_EQ(tableSaveSections(saved.get()), c.sections);
  }
}

// The conversion of the whole drawing reaches the table in model space as its own does; at the
// current version it leaves the drawing alone.
TEST_F(TableSaveConversion, TheWholeDrawingsConversionConvertsTheTableInItsSpace) {
  const struct {
    int version;
    bool plainReference;
    std::vector<std::string> sections;
  } cases[] = {{21, true, {}}, {25, false, {k2008, kPre2007, kPre2007Cells}}, {33, false, {}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.version);
    kxdump::ReadResult r = readFixture();
    if (r.db.isNull()) continue;
    odConvertDatabaseForSave(r.db.get(), kDxf, c.version);
    OdDbObjectPtr saved = r.db->getOdDbObjectId(0x50).openObject(OdDb::kForRead);
    ASSERT_FALSE(saved.isNull());
    EXPECT_EQ(OdDbTable::cast(saved.get()).isNull(), c.plainReference);
    if (!c.plainReference) {
      EXPECT_EQ(tableSaveSections(saved.get()), c.sections);
    }
  }
}

TEST_F(TableSaveConversion, TheRecordsOfA2004SaveHoldTheTableAndBringItsValuesBack) {
  kxdump::ReadResult r = readFixture();
  ASSERT_FALSE(r.db.isNull());
  const OdDbObjectId id = r.db->getOdDbObjectId(0x50);
  {
    OdDbObjectPtr object = id.openObject(OdDb::kForWrite);
    // The data rows' value format, which versions before 2007 lack.
    OdDbTableImpl::getImpl(object.get())
        ->setTableOverride(26, OdTableValueFormat{2, 0, u"%lu2%pr3"});
    OdDbTableImpl::getImpl(object.get())->rebuildOverrideFlags();
  }
  tableSaveConvert(id, kDwg, 25, true);
  OdDbObjectPtr object = id.openObject(OdDb::kForWrite);
  OdDbTable* table = OdDbTable::cast(object.get()).get();
  ASSERT_NE(table, nullptr);

  // The 2008 section: an unbroken table is one range of every row; the content copy and the
  // geometry have the grid's size.
  EXPECT_EQ(tableSaveGroupAfter(table, u"ACAD_ROUNDTRIP_2008_TABLE_ENTITY", 70)->getInt32(), 2);
  std::vector<OdInt64> ints;
  for (OdResBufPtr item = OdDbRoundTrip::readItems(table)->next(); item->restype() != 102;
       item = item->next())
    if (item->restype() == 90) ints.push_back(item->getInt64());
  EXPECT_EQ(ints, (std::vector<OdInt64>{1, 0, 2}));
  const OdDbObjectId contentId =
      tableSaveGroupAfter(table, u"ACAD_ROUNDTRIP_2008_TABLE_ENTITY", 360)->getObjectId();
  const OdDbObjectId geometryId =
      tableSaveGroupAfter(table, u"ACAD_ROUNDTRIP_2008_TABLE_ENTITY", 361)->getObjectId();
  {
    OdDbObjectPtr content = contentId.openObject(OdDb::kForRead);
    ASSERT_FALSE(OdDbTableContent::cast(content.get()).isNull());
    EXPECT_EQ(OdDbTableContent::cast(content.get())->numRows(), 3u);
    EXPECT_EQ(content->owningObjectId(), OdDbRoundTrip::xrecordId(table));
    OdDbObjectPtr geometry = geometryId.openObject(OdDb::kForRead);
    ASSERT_FALSE(OdDbTableGeometry::cast(geometry.get()).isNull());
    EXPECT_EQ(OdDbTableGeometry::cast(geometry.get())->numColumns(), 3);
  }
  // The pre-2007 section: the sizes, the data rows' value format, a row per cell.
  EXPECT_EQ(tableSaveGroupAfter(table, u"ACAD_ROUNDTRIP_PRE2007_TABLE", 90)->getInt32(), 3);
  EXPECT_EQ(tableSaveGroupAfter(table, u"ACAD_ROUNDTRIP_PRE2007_TABLE", 3)->getString(),
            OdString(u"%lu2%pr3"));
  EXPECT_TRUE(tableSaveGroupAfter(table, u"ACAD_ROUNDTRIP_PRE2007_TABLE", 1).isNull());
  OdDbObjectPtr dataObject = tableSaveGroupAfter(table, u"ACAD_ROUNDTRIP_PRE2007_TABLECELL", 360)
                                 ->getObjectId()
                                 .openObject();
  const OdDbDataTable* data = OdDbDataTable::cast(dataObject.get()).get();
  ASSERT_NE(data, nullptr);
  ASSERT_EQ(data->numRows(), 9u);
  ASSERT_EQ(data->numColumns(), 4u);
  EXPECT_EQ(std::get<double>(data->cellAt(3, 0).value),
            odDbTableTextChecksum(u"1234.50", r.db.get()));
  dataObject.release();

  // An older version keeps the texts alone; the values come back from the records, the
  // content copy goes and the geometry stays.
  table->setTextString(1, 0, u"1234.50");
  OdDbTableImpl::getImpl(table)->m_tableOverrides.clear();
  EXPECT_TRUE(odDbTableRestoreRoundTrip(table, kDwg, 25));
  double number = 0.0;
  EXPECT_TRUE(table->value(1, 0).getDouble(number));
  EXPECT_EQ(number, 1234.5);
  EXPECT_EQ(table->value(1, 0).formatString(), OdString(u"%lu2%pr2"));
  OdTableVariant dataFormat;
  EXPECT_TRUE(OdDbTableImpl::getImpl(table)->getTableOverride(26, dataFormat));
  EXPECT_TRUE(contentId.isErased());
  EXPECT_FALSE(geometryId.isErased());
  EXPECT_EQ(tableSaveSections(table).front(), k2008);
}

TEST_F(TableSaveConversion, SeveralContentsOfACellComeBackThroughADxfDrawingAndThe2008Form) {
  kxdump::ReadResult r = readFixture();
  ASSERT_FALSE(r.db.isNull());
  const OdDbObjectId id = r.db->getOdDbObjectId(0x50);
  {
    // The content a newer file carries: a second text below the cell's own.
    OdDbObjectPtr object = id.openObject(OdDb::kForWrite);
    OdDbTable* table = OdDbTable::cast(object.get()).get();
    OdDbTableImpl* record = OdDbTableImpl::getImpl(table);
    record->copyLegacyToContent(table, record->content());
    OdTableLinkedCell* cell = record->content().cellAt(2, 2);
    cell->contents.push_back(cell->contents.front());
    cell->contents.back().value = OdValue(OdString(u"Second"));
    cell->format.contentLayout = 4;
    EXPECT_EQ(table->cellText(2, 2), OdString(u"Last\\PSecond"));
  }
  tableSaveConvert(id, kDxf, 32, true);
  kxdump::ReadResult again = read(kxdump::writeDxf(r.db.get()));
  ASSERT_FALSE(again.db.isNull()) << again.normalError;
  EXPECT_FALSE(again.recovered) << again.normalError;
  OdSmartPtr<OdDbTable> back = tableTestOpen(again.db.get(), 0x50);
  ASSERT_FALSE(back.isNull());
  EXPECT_EQ(back->cellText(2, 2), OdString(u"Last\\PSecond"));
  EXPECT_EQ(back->textString(1, 0), OdString(u"1234.50"));
  // The copy did its work and is gone; the geometry stays with the xrecord.
  const OdResBufPtr chain = OdDbRoundTrip::readItems(back.get());
  ASSERT_FALSE(chain.isNull());
  for (const OdResBuf* item = chain.get(); item; item = item->next()) {
    if (item->restype() == 360) {
      EXPECT_TRUE(item->getObjectId().isErased());
    } else if (item->restype() == 361) {
      EXPECT_FALSE(item->getObjectId().isErased());
    }
  }
  // The 2008 DWG form writes them with the grid's cells.
  OdDbMemoryDwgFilerPtr filer =
      OdDbMemoryDwgFiler::createObject(OdDb::kFileFiler, OdDb::vAC24, again.db.get());
  back->writeDwgFields(filer.get());
  filer->rewind();
  OdSmartPtr<OdDbTable> dwg = OdDbTable::createObject();
  ASSERT_EQ(dwg->readDwgFields(filer.get()), eOk);
  EXPECT_EQ(dwg->cellText(2, 2), OdString(u"Last\\PSecond"));
}

namespace {

// A table of six rows (title, header, four data rows) of height 1 and two columns, each row's
// first cell holding its number, in model space at (5, 5), broken at height 3 with its title
// and header repeated on every piece.
OdDbObjectId tableSaveBrokenTable(OdDbDatabase* db) {
  OdDbTablePtr table = OdDbTable::createObject();
  table->setPosition(OdGePoint3d(5, 5, 0));
  table->setSize(6, 2);
  for (OdUInt32 r = 0; r < 6; ++r) {
    table->setRowHeight(r, 1.0);
    table->setTextString(r, 0, OdString(std::to_string(r).c_str()));
  }
  table->setColumnWidth(0, 3.0);
  table->setColumnWidth(1, 2.0);
  OdDbTableBreakData breaks;
  breaks.options = OdDbTable::kBreakEnabled | OdDbTable::kBreakRepeatTopLabels;
  breaks.spacing = 0.5;
  breaks.heights.push_back({OdGePoint3d(), 3.0, 2});
  table->setBreakData(breaks);
  OdDbObjectPtr model = db->idOfModelSpaceBlock().openObject(OdDb::kForWrite);
  return OdDbBlockTableRecord::cast(model.get())->appendOdDbEntity(table.get());
}

std::vector<OdDbObjectId> tableSaveTablesIn(const OdDbObjectId& blockId) {
  std::vector<OdDbObjectId> tables;
  OdDbObjectPtr block = blockId.openObject(OdDb::kForRead);
  for (OdDbBlockEntityIteratorPtr it = OdDbBlockTableRecord::cast(block.get())->newIterator();
       !it->done(); it->step())
    if (OdDbTable::cast(it->entity().get())) tables.push_back(it->objectId());
  return tables;
}

}  // namespace

TEST_F(TableSaveConversion, ABrokenTableSavedWithoutBreakingIsItsPiecesUntilReadBack) {
  kxdump::ReadResult r = readFixture();
  ASSERT_FALSE(r.db.isNull());
  const OdDbObjectId id = tableSaveBrokenTable(r.db.get());
  std::vector<OdDbTableBreakRowRange> pieces;
  {
    OdSmartPtr<OdDbTable> table = tableTestOpen(r.db.get(), id.handle());
    pieces = table->breakPieces();
  }
  ASSERT_GE(pieces.size(), 2u);
  const std::vector<OdDbObjectId> before = tableSaveTablesIn(r.db->idOfModelSpaceBlock());
  tableSaveConvert(id, kDwg, 27, true);

  // The table keeps its labels and first piece; every other piece is a table of its own with
  // the labels and its rows, at the piece's place, its block made.
  OdDbObjectPtr object = id.openObject(OdDb::kForWrite);
  OdDbTable* table = OdDbTable::cast(object.get()).get();
  ASSERT_NE(table, nullptr);
  EXPECT_EQ(table->numRows(), OdUInt32(2 + pieces[0].lastRow - pieces[0].firstRow + 1));
  std::vector<OdDbObjectId> made = tableSaveTablesIn(r.db->idOfModelSpaceBlock());
  ASSERT_EQ(made.size(), before.size() + pieces.size() - 1);
  made.erase(made.begin(), made.begin() + std::ptrdiff_t(before.size()));
  for (std::size_t i = 1; i < pieces.size(); ++i) {
    SCOPED_TRACE(i);
    OdSmartPtr<OdDbTable> piece = tableTestOpen(r.db.get(), made[i - 1].handle());
    ASSERT_EQ(piece->numRows(), OdUInt32(2 + pieces[i].lastRow - pieces[i].firstRow + 1));
    EXPECT_EQ(piece->textString(1, 0), OdString(u"1"));
    EXPECT_EQ(piece->textString(2, 0), OdString(std::to_string(pieces[i].firstRow).c_str()));
    EXPECT_TRUE(piece->position().isEqualTo(OdGePoint3d(5, 5, 0) + pieces[i].position.asVector()));
    EXPECT_FALSE(piece->blockTableRecord().isNull());
  }
  // The section lists the pieces; the read erases them and the table is whole again.
  EXPECT_EQ(tableSaveGroupAfter(table, u"ACAD_ROUNDTRIP_2008_TABLE_ENTITY", 70)->getInt32(), 1);
  odDbTableRestoreRoundTrip(table, kDwg, 27);
  for (const OdDbObjectId& piece : made) EXPECT_TRUE(piece.isErased());
  ASSERT_EQ(table->numRows(), 6u);
  EXPECT_EQ(table->textString(5, 0), OdString(u"5"));
  EXPECT_EQ(table->breakData().options,
            OdDbTable::kBreakEnabled | OdDbTable::kBreakRepeatTopLabels);
  ASSERT_EQ(table->breakData().heights.size(), 1u);
  EXPECT_EQ(table->breakData().heights[0].height, 3.0);
  EXPECT_EQ(table->breakData().rowRanges.size(), pieces.size());
}

TEST_F(TableSaveConversion, ADamaged2008SectionNeitherAllocatesNorReadsPastItsGroups) {
  kxdump::ReadResult r = readFixture();
  ASSERT_FALSE(r.db.isNull());
  OdDbObjectPtr object = r.db->getOdDbObjectId(0x50).openObject(OdDb::kForWrite);
  OdDbTable* table = OdDbTable::cast(object.get()).get();
  OdResBufPtr chain;
  for (OdResBufPtr item :
       {OdResBuf::newRb(102, OdString(u"ACAD_ROUNDTRIP_2008_TABLE_ENTITY")),
        OdResBuf::newRb(70, OdInt64(1)), OdResBuf::newRb(90, OdInt64(1)),
        OdResBuf::newRb(90, OdInt64(1)), OdResBuf::newRb(40, 0.5), OdResBuf::newRb(90, OdInt64(0)),
        OdResBuf::newRb(90, OdInt64(0)), OdResBuf::newRb(90, OdInt64(2000000000)),
        OdResBuf::newRb(10, OdGePoint3d()), OdResBuf::newRb(40, 1.0),
        OdResBuf::newRb(330, r.db->getOdDbObjectId(0x30)), OdResBuf::newRb(330, table->selfId())})
    OdDbRoundTrip::append(chain, item);
  OdDbRoundTrip::replaceItems(table, chain.get());
  odDbTableRestoreRoundTrip(table, kDwg, 25);
  // One height announced two billion times; the piece list names a line, which is no table,
  // and the table itself, which stays.
  EXPECT_LE(table->breakData().heights.size(), 1u);
  EXPECT_FALSE(r.db->getOdDbObjectId(0x30).isErased());
  EXPECT_FALSE(table->isMarkedErased());
  // A content copy of another class is an error of the table.
  OdResBufPtr wrongCopy = OdResBuf::newRb(102, OdString(u"ACAD_ROUNDTRIP_2008_TABLE_ENTITY"));
  OdDbRoundTrip::append(wrongCopy, OdResBuf::newRb(360, r.db->getOdDbObjectId(0x30)));
  OdDbRoundTrip::replaceItems(table, wrongCopy.get());
  EXPECT_THROW(odDbTableRestoreRoundTrip(table, kDwg, 25), OdError);
}

TEST_F(TableSaveConversion, OlderVersionsDropDataLinks) {
  struct Case {
    int format, version;
    bool roundTrip, kept;
  } cases[] = {{kDwg, 16, true, false},  {kDwg, 21, true, true},  {kDxf, 21, true, false},
               {kDwg, 21, false, false}, {kDxf, 22, false, true}, {kDwg, 33, false, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.format << " " << c.version << " " << c.roundTrip);
    kxdump::ReadResult r = readFixture();
    if (r.db.isNull()) continue;
    kernel().host().setSAVEROUNDTRIP(c.roundTrip ? 1 : 0);
    OdDbDataLinkPtr link = OdDbDataLink::createObject();
    const OdDbObjectId id =
        r.db->addObjectWithOwner(link.get(), r.db->idOfNamedObjectsDictionary());
    OdDbObjectPtr object = id.openObject(OdDb::kForWrite);
    OdDbDataLinkImpl::getImpl(object.get())
        ->convertForSaveVersion(object.get(), c.format, c.version);
    EXPECT_EQ(id.isErased(), !c.kept);
  }
  kernel().host().setSAVEROUNDTRIP(1);
}

TEST_F(TableSaveConversion, ATableTheDrawingListsForRecomposingDropsItsRecords) {
  kxdump::ReadResult r = readFixture();
  ASSERT_FALSE(r.db.isNull());
  const OdDbObjectId id = r.db->getOdDbObjectId(0x50);
  tableSaveConvert(id, kDxf, 32, true);
  {
    OdDbObjectPtr root = r.db->idOfNamedObjectsDictionary().openObject(OdDb::kForWrite);
    OdDbXrecordPtr list = OdDbXrecord::createObject();
    list->setFromRbChain(OdResBuf::newRb(330, id).get());
    OdDbDictionary::cast(root.get())->setAt(u"ACDB_RECOMPOSE_DATA", list.get());
  }
  OdDbObjectPtr object = id.openObject(OdDb::kForWrite);
  OdDbTable* table = OdDbTable::cast(object.get()).get();
  const OdDbObjectId xrecordId = OdDbRoundTrip::xrecordId(table);
  ASSERT_FALSE(xrecordId.isNull());
  odDbTableRestoreRoundTrip(table, kDxf, 32);
  EXPECT_TRUE(xrecordId.isErased());
  EXPECT_TRUE(OdDbRoundTrip::xrecordId(table).isNull());
}
