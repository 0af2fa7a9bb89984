// Tables: the corpus tables read from DWG and DXF with their grids, drawn from their block and,
// laid out from the grid, agreeing with it; a data table of a map application; and a table
// written by the test that has no block (merged cells, a block cell, number and date values, a
// field), laid out from its grid and kept through a DXF write and a copy (the DWG form); the
// block a changed table makes from its layout.
#include <gtest/gtest.h>
#include <algorithm>
#include <cmath>
#include <functional>
#include "DxfReadTestSupport.h"
#include "TableTestFixture.h"
#include "db/annotation/fields/OdDbField.h"
#include "db/annotation/mtext/OdDbMText.h"
#include "db/annotation/text/OdDbText.h"
#include "db/core/xdata/OdDbXrecord.h"
#include "db/entities/curves/OdDbCircle.h"
#include "db/entities/curves/OdDbLine.h"
#include "db/symboltables/blocks/OdDbBlockTableRecord.h"
#include "db/symboltables/OdDbDictionary.h"
#include "db/symboltables/styles/OdDbStyleRoundTrip.h"
#include "db/tableentity/OdDbDataLink.h"
#include "db/tableentity/OdDbDataTable.h"
#include "db/tableentity/OdDbTable.h"
#include "db/tableentity/OdDbTableContent.h"
#include "db/tableentity/OdDbTableGeometry.h"
#include "db/tableentity/OdDbTableLayout.h"
#include "db/tableentity/OdDbTableRoundTrip.h"
#include "platform/dwg/OdDwgFileStream.h"
#include "platform/filers/OdDbMemoryDwgFiler.h"
#include "platform/filers/OdDbStub.h"
#include "platform/kernel/OdRxObjectImpl.h"
#include "tests/dbcore/DwgRecordReading.h"

using dxfread::Groups;

namespace {

// The cell texts of a table, row after row.
std::vector<std::string> tableTestCellTexts(const OdDbTable* table) {
  std::vector<std::string> texts;
  for (OdUInt32 r = 0; r < table->numRows(); ++r)
    for (OdUInt32 c = 0; c < table->numColumns(); ++c)
      texts.push_back(table->textString(r, c).toUtf8());
  return texts;
}

struct TableTestStoredBlock {
  std::vector<OdDbTableLayoutLine> lines;
  std::vector<std::string> texts;
};

TableTestStoredBlock tableTestStoredBlockOf(const OdDbTable* table) {
  TableTestStoredBlock stored;
  OdDbObjectPtr object = table->blockTableRecord().openObject(OdDb::kForRead);
  OdDbBlockTableRecord* block = OdDbBlockTableRecord::cast(object.get()).get();
  if (!block) return stored;
  for (OdDbBlockEntityIteratorPtr it = block->newIterator(); !it->done(); it->step()) {
    OdDbObjectPtr entity = it->entity();
    // A line of no length (the block has one at its base point) is no grid line.
    if (const OdDbLine* line = OdDbLine::cast(entity.get()).get()) {
      if (!line->startPointValue().isEqualTo(line->endPointValue()))
        stored.lines.push_back({line->startPointValue(), line->endPointValue()});
    } else if (const OdDbMText* text = OdDbMText::cast(entity.get()).get())
      stored.texts.push_back(text->contents().toUtf8());
  }
  return stored;
}

bool tableTestSameSegment(const OdDbTableLayoutLine& a, const OdDbTableLayoutLine& b,
                          double tolerance) {
  const auto near = [tolerance](const OdGePoint3d& p, const OdGePoint3d& q) {
    return p.distanceTo(q) <= tolerance;
  };
  return (near(a.start, b.start) && near(a.end, b.end)) ||
         (near(a.start, b.end) && near(a.end, b.start));
}

}  // namespace

class TableCorpus : public ::testing::Test {
 protected:
  void SetUp() override { KX_SKIP_WITHOUT_CORPUS(); }
  kxdump::ReadResult read(const std::string& relative) {
    kxdump::ReadResult result = kxdump::readFile(m_kernel, dxfread::corpusPath(relative));
    EXPECT_FALSE(result.db.isNull()) << relative << ": " << result.normalError;
    return result;
  }
  kxdump::Kernel m_kernel;
};

TEST_F(TableCorpus, TheTableOfTs1IsReadWithItsGridAndItsLayoutMatchesItsBlock) {
  for (const char* drawing : {"2000/TS1.dwg", "2000/TS1.dxf", "2018/TS1.dxf"}) {
    SCOPED_TRACE(drawing);
    kxdump::ReadResult r = read(drawing);
    if (r.db.isNull()) continue;
    OdSmartPtr<OdDbTable> table = tableTestOpen(r.db.get(), 0x236);
    ASSERT_FALSE(table.isNull());
    ASSERT_EQ(table->numRows(), 3u);
    ASSERT_EQ(table->numColumns(), 5u);
    EXPECT_TRUE(table->hasGrid());
    EXPECT_FALSE(table->tableStyle().isNull());
    EXPECT_NEAR(table->width(), 12.5, 1e-12);
    EXPECT_NEAR(table->height(), 0.4533333333333334 + 0.72, 1e-12);
    EXPECT_EQ(table->cell(0, 0).mergedWidth, 5);
    EXPECT_TRUE(table->cell(0, 3).merged);
    std::vector<std::string> expected(15);
    expected[0] = "some text";
    expected[5] = "some texst";
    EXPECT_EQ(tableTestCellTexts(table.get()), expected);
    // No override of the style (the 2018 file's 280 before the flags is no override).
    EXPECT_TRUE(OdDbTableImpl::getImpl(table.get())->m_tableOverrides.entries().empty());

    // The block the drawing stores and the layout of the grid: the same texts, and every grid
    // line of one is a line of the other.
    const TableTestStoredBlock stored = tableTestStoredBlockOf(table.get());
    ASSERT_FALSE(stored.lines.empty());
    const OdDbTableLayout layout = odDbTableLayoutOf(table.get());
    std::vector<std::string> laidOut;
    for (const OdDbTableLayoutText& text : layout.texts) laidOut.push_back(text.text.toUtf8());
    std::vector<std::string> storedTexts = stored.texts;
    std::sort(laidOut.begin(), laidOut.end());
    std::sort(storedTexts.begin(), storedTexts.end());
    EXPECT_EQ(laidOut, storedTexts);
    const double tolerance = 1e-6 * table->width();
    EXPECT_EQ(layout.lines.size(), stored.lines.size());
    for (const OdDbTableLayoutLine& line : layout.lines)
      EXPECT_TRUE(std::any_of(
          stored.lines.begin(), stored.lines.end(),
          [&](const OdDbTableLayoutLine& s) { return tableTestSameSegment(line, s, tolerance); }))
          << line.start.x << "," << line.start.y << " - " << line.end.x << "," << line.end.y;
    // The texts sit where the stored block has them: the title in the middle of the first row.
    ASSERT_FALSE(layout.texts.empty());
    EXPECT_EQ(layout.texts.front().attachment, 5);
    EXPECT_NEAR(layout.texts.front().location.x, 6.25, 1e-9);
    EXPECT_NEAR(layout.texts.front().location.y, -0.2266666666666666, 1e-9);
    EXPECT_NEAR(layout.texts.front().width, 12.38, 1e-9);
  }
}

TEST_F(TableCorpus, TheDataTableOfAMapDrawingIsRead) {
  for (const char* drawing : {"2010/gh209_1.dwg", "2010/gh209_1.dxf"}) {
    SCOPED_TRACE(drawing);
    kxdump::ReadResult r = read(drawing);
    if (r.db.isNull()) continue;
    OdDbObjectPtr object = r.db->getOdDbObjectId(0x91).openObject(OdDb::kForRead);
    OdDbDataTable* data = OdDbDataTable::cast(object.get()).get();
    ASSERT_NE(data, nullptr);
    ASSERT_EQ(data->numColumns(), 4u);
    ASSERT_EQ(data->numRows(), 15u);
    EXPECT_EQ(data->columnNameAt(0), OdString(u"OriginalClassName"));
    EXPECT_EQ(data->columnNameAt(3), OdString(u"StyleCoExistanceType"));
    EXPECT_EQ(data->columnTypeAt(0), OdDbDataCell::kDataCellString);
    EXPECT_EQ(data->columnTypeAt(2), OdDbDataCell::kDataCellInteger);
    EXPECT_EQ(std::get<OdString>(data->cellAt(0, 0).value), OdString(u"AcMapDMDefaultStyle"));
    EXPECT_EQ(std::get<OdString>(data->cellAt(14, 1).value), OdString(u"Topology Query"));
    EXPECT_EQ(std::get<OdInt32>(data->cellAt(6, 3).value), 2);
  }
}

// ---- a table written by the test -------------------------------------------------------------

class TableFixture : public dxfread::DxfReadTest {};

TEST_F(TableFixture, ATableWithoutBlockIsLaidOutFromItsGrid) {
  kxdump::ReadResult r = read(dxfread::dxfText(tableTestDrawing()));
  ASSERT_FALSE(r.db.isNull()) << r.normalError;
  OdSmartPtr<OdDbTable> table = tableTestOpen(r.db.get(), 0x50);
  ASSERT_FALSE(table.isNull());
  EXPECT_TRUE(table->blockTableRecord().isNull());
  ASSERT_EQ(table->numRows(), 3u);
  EXPECT_EQ(tableTestCellTexts(table.get()),
            (std::vector<std::string>{"Title", "", "", "1234.50", "B", "", "Merged", "", "Last"}));
  double number = 0.0;
  EXPECT_TRUE(table->value(1, 0).getDouble(number));
  EXPECT_EQ(number, 1234.5);
  EXPECT_EQ(table->value(1, 0).formatString(), OdString(u"%lu2%pr2"));
  EXPECT_EQ(table->cell(1, 2).cellType, OdDbLegacyTableCell::kBlockCell);
  EXPECT_FALSE(table->cell(1, 2).contentId.isNull());

  const OdDbTableLayout layout = odDbTableLayoutOf(table.get());
  // Horizontal: four whole lines. Vertical: the outer two whole; at x = 2 in row 1 only (row 2
  // merges across it), at x = 5 below the title, one line for both rows.
  auto has = [&layout](double x0, double y0, double x1, double y1) {
    const OdDbTableLayoutLine want{OdGePoint3d(x0, y0, 0), OdGePoint3d(x1, y1, 0)};
    return std::any_of(layout.lines.begin(), layout.lines.end(), [&](const OdDbTableLayoutLine& l) {
      return tableTestSameSegment(l, want, 1e-12);
    });
  };
  EXPECT_EQ(layout.lines.size(), 8u);
  EXPECT_TRUE(has(0, 0, 9, 0));
  EXPECT_TRUE(has(0, -3, 9, -3));
  EXPECT_TRUE(has(2, -1, 2, -2));
  EXPECT_TRUE(has(5, -1, 5, -3));
  EXPECT_FALSE(has(2, -2, 2, -3));
  ASSERT_EQ(layout.texts.size(), 5u);
  EXPECT_EQ(layout.texts[0].text, OdString(u"Title"));
  EXPECT_NEAR(layout.texts[0].width, 9.0 - 2 * table->horizontalCellMargin(), 1e-12);
  // The block fits the cell less its margins (it fits automatically), placed in its middle.
  ASSERT_EQ(layout.blocks.size(), 1u);
  EXPECT_NEAR(layout.blocks[0].scale, 1.0 - 2 * table->verticalCellMargin(), 1e-12);

  // In the drawing: the grid's corners from the table's position.
  OdGeExtents3d extents;
  ASSERT_EQ(table->geometricExtents(extents), eOk);
  EXPECT_TRUE(extents.minPoint().isEqualTo(OdGePoint3d(10, 17, 0)));
  EXPECT_TRUE(extents.maxPoint().isEqualTo(OdGePoint3d(19, 20, 0)));
}

namespace {

// The fixture's table with what its DXF text lacks: a date, a field and overrides of the style at
// table and cell level.
void tableTestAddValuesAndOverrides(OdDbTable* table, OdDbDatabase* db) {
  OdValue date;
  date.setDate(1700000000);
  table->setValue(2, 2, date);
  OdDbFieldPtr field = OdDbField::createObject();
  field->setFieldCode(u"Title");
  field->setValue(OdValue(OdString(u"Title")));
  field->setValueString(u"Title");
  table->setFieldId(0, 0, db->addObjectWithOwner(field.get(), table->selfId()));
  OdDbTableImpl* record = OdDbTableImpl::getImpl(table);
  record->setTableOverride(23, 0.3);    // data text height
  record->setTableOverride(107, true);  // header inside horizontal lines hidden
  record->rebuildOverrideFlags();
  record->cellAt(1, 1).overrides.set(OdDbLegacyTableCell::kAlignment, OdInt16(9));
  record->cellAt(1, 1).overrideFlags = 1;
}

// What every form of the table keeps. `gridLineOverrides`: whether the form carries the
// table-level grid-line overrides (the 2008 form keeps them in the table style's cell styles).
void tableTestCheckKept(const OdDbTable* t, bool gridLineOverrides) {
  ASSERT_EQ(t->numRows(), 3u);
  ASSERT_EQ(t->numColumns(), 3u);
  EXPECT_EQ(t->textString(1, 0), OdString(u"1234.50"));
  EXPECT_EQ(t->textString(2, 0), OdString(u"Merged"));
  EXPECT_EQ(t->cell(2, 0).mergedWidth, 2);
  EXPECT_TRUE(t->cell(2, 1).merged);
  EXPECT_FALSE(t->cell(0, 0).merged);
  EXPECT_EQ(t->cell(0, 0).mergedWidth, 3);
  EXPECT_EQ(t->cell(1, 2).cellType, OdDbLegacyTableCell::kBlockCell);
  EXPECT_FALSE(t->cell(1, 2).contentId.isNull());
  EXPECT_TRUE(t->cell(1, 2).autoFit);
  OdInt64 seconds = 0;
  EXPECT_TRUE(t->value(2, 2).getDate(seconds));
  EXPECT_EQ(seconds, 1700000000);
  EXPECT_FALSE(t->cell(0, 0).contentId.isNull());
  EXPECT_EQ(t->textString(0, 0), OdString(u"Title"));
  EXPECT_NEAR(t->textHeight(2, 0), 0.3, 1e-12);
  EXPECT_EQ(t->alignment(1, 1), 9);
  if (gridLineOverrides) {
    OdTableVariant hidden;
    EXPECT_TRUE(OdDbTableImpl::getImpl(t)->getTableOverride(107, hidden));
    EXPECT_EQ(std::get<bool>(hidden), true);
  }
  EXPECT_NEAR(t->columnWidth(2), 4.0, 1e-12);
  EXPECT_NEAR(t->rowHeight(1), 1.0, 1e-12);
}

}  // namespace

TEST_F(TableFixture, TheGridSurvivesADxfWriteAndACopy) {
  kxdump::ReadResult r = read(dxfread::dxfText(tableTestDrawing()));
  ASSERT_FALSE(r.db.isNull()) << r.normalError;
  OdSmartPtr<OdDbTable> table = tableTestOpen(r.db.get(), 0x50);
  ASSERT_FALSE(table.isNull());
  {
    OdDbObjectPtr writable = table->selfId().openObject(OdDb::kForWrite);
    tableTestAddValuesAndOverrides(OdDbTable::cast(writable.get()).get(), r.db.get());
  }
  // The DWG form, through a copy: the copy builds no block of its own.
  OdRxObjectPtr copy = table->clone();
  ASSERT_FALSE(copy.isNull());
  tableTestCheckKept(OdDbTable::cast(copy.get()).get(), true);
  EXPECT_TRUE(OdDbTable::cast(copy.get())->blockTableRecord().isNull());

  // The DXF form, through a written drawing.
  const std::string written = kxdump::writeDxf(r.db.get());
  kxdump::ReadResult again = read(written);
  ASSERT_FALSE(again.db.isNull()) << again.normalError;
  EXPECT_FALSE(again.recovered) << again.normalError;
  OdSmartPtr<OdDbTable> back = tableTestOpen(again.db.get(), 0x50);
  ASSERT_FALSE(back.isNull());
  tableTestCheckKept(back.get(), true);
}

TEST_F(TableFixture, TheGridSurvivesThe2008DwgFormOfEveryVersion) {
  kxdump::ReadResult r = read(dxfread::dxfText(tableTestDrawing()));
  ASSERT_FALSE(r.db.isNull()) << r.normalError;
  OdSmartPtr<OdDbTable> table = tableTestOpen(r.db.get(), 0x50);
  ASSERT_FALSE(table.isNull());
  {
    OdDbObjectPtr writable = table->selfId().openObject(OdDb::kForWrite);
    tableTestAddValuesAndOverrides(OdDbTable::cast(writable.get()).get(), r.db.get());
  }
  // 2010 carries a flag where 2013 and later carry a number; 2013 and later also list the
  // fields the content owns.
  for (int version : {int(OdDb::vAC24), int(OdDb::vAC27), int(OdDb::vAC32)}) {
    SCOPED_TRACE(version);
    OdDbMemoryDwgFilerPtr filer =
        OdDbMemoryDwgFiler::createObject(OdDb::kFileFiler, version, r.db.get());
    table->writeDwgFields(filer.get());
    filer->rewind();
    OdSmartPtr<OdDbTable> back = OdDbTable::createObject();
    ASSERT_EQ(back->readDwgFields(filer.get()), eOk);
    tableTestCheckKept(back.get(), false);
    EXPECT_TRUE(back->hasGrid());
    // The layout of the read table is the layout of the written one.
    const OdDbTableLayout before = odDbTableLayoutOf(table.get());
    const OdDbTableLayout after = odDbTableLayoutOf(back.get());
    EXPECT_EQ(after.lines.size(), before.lines.size());
    ASSERT_EQ(after.texts.size(), before.texts.size());
    for (std::size_t i = 0; i < after.texts.size(); ++i)
      EXPECT_EQ(after.texts[i].text, before.texts[i].text);
    EXPECT_EQ(after.blocks.size(), before.blocks.size());
  }
}

namespace {

// The table written in the DWG bit streams of `version` and read back into a new table; the
// reader is kept to tell what it left.
struct TableTestDwgReadBack {
  OdSmartPtr<OdDbTable> table = OdDbTable::createObject();
  OdResult result = eOk;
  OdUInt64 mainBitsLeft = 0;
};

TableTestDwgReadBack tableTestDwgReadBack(const OdDbTable* table, OdDbDatabase* db, int version) {
  OdStaticRxObject<OdDwgFileStreamWriter> w(version);
  w.setDatabase(db);
  table->writeDwgFields(&w);
  OdDbHandleIds ids(db);
  OdStaticRxObject<OdDwgFileStream> reader;
  reader.setStreams(dwgReaderOf(w.main(), "main"), dwgReaderOf(w.strings(), "strings"),
                    dwgReaderOf(w.handles(), "handles"));
  reader.setVersion(version);
  reader.setResolver(&ids);
  reader.setDatabase(db);
  TableTestDwgReadBack back;
  back.result = back.table->readDwgFields(&reader);
  back.mainBitsLeft = reader.main().bitsLeft();
  return back;
}

}  // namespace

TEST_F(TableFixture, The2008FormReadsBackBitForBitWithItsBreakData) {
  kxdump::ReadResult r = read(dxfread::dxfText(tableTestDrawing()));
  ASSERT_FALSE(r.db.isNull()) << r.normalError;
  OdSmartPtr<OdDbTable> table = tableTestOpen(r.db.get(), 0x50);
  ASSERT_FALSE(table.isNull());
  OdDbTableBreakData breaks;
  breaks.options = OdDbTable::kBreakEnabled;
  breaks.heights.push_back({OdGePoint3d(1, 2, 0), 2.0, 3});
  breaks.rowRanges.push_back({OdGePoint3d(), 0, 1});
  breaks.rowRanges.push_back({OdGePoint3d(12, 0, 0), 2, 2});
  {
    OdDbObjectPtr writable = table->selfId().openObject(OdDb::kForWrite);
    OdDbTable* t = OdDbTable::cast(writable.get()).get();
    tableTestAddValuesAndOverrides(t, r.db.get());
    t->setBreakData(breaks);
  }
  for (int version : {int(OdDb::vAC24), int(OdDb::vAC32)}) {
    SCOPED_TRACE(version);
    const TableTestDwgReadBack readBack = tableTestDwgReadBack(table.get(), r.db.get(), version);
    ASSERT_EQ(readBack.result, eOk);
    EXPECT_EQ(readBack.mainBitsLeft, 0u);
    const OdSmartPtr<OdDbTable>& back = readBack.table;
    tableTestCheckKept(back.get(), false);
    const OdDbTableBreakData& read = back->breakData();
    EXPECT_EQ(read.options, breaks.options);
    ASSERT_EQ(read.heights.size(), 1u);
    EXPECT_TRUE(read.heights[0].position.isEqualTo(OdGePoint3d(1, 2, 0)));
    EXPECT_EQ(read.heights[0].flags, 3);
    ASSERT_EQ(read.rowRanges.size(), 2u);
    EXPECT_EQ(read.rowRanges[1].firstRow, 2);
    EXPECT_TRUE(read.rowRanges[1].position.isEqualTo(OdGePoint3d(12, 0, 0)));
  }
}

TEST_F(TableFixture, ADamaged2008RecordIsAnErrorOfThatTable) {
  kxdump::ReadResult r = read(dxfread::dxfText(tableTestDrawing()));
  ASSERT_FALSE(r.db.isNull()) << r.normalError;
  OdSmartPtr<OdDbTable> table = tableTestOpen(r.db.get(), 0x50);
  ASSERT_FALSE(table.isNull());
  OdStaticRxObject<OdDwgFileStreamWriter> w(OdDb::vAC27);
  w.setInline(true, true);
  w.setDatabase(r.db.get());
  table->writeDwgFields(&w);
  // Every cut of the record fails as a read error of that object: no crash, no huge grid.
  const std::vector<OdUInt8>& bytes = w.main().bytes();
  OdDbHandleIds ids(r.db.get());
  for (std::size_t cut = 0; cut < bytes.size(); cut += 7) {
    OdStaticRxObject<OdDwgFileStream> reader;
    DwgBitReader main(bytes.data(), cut, OdDb::vAC27, "main");
    reader.setStreams(main, std::nullopt, std::nullopt);
    reader.setVersion(OdDb::vAC27);
    reader.setResolver(&ids);
    reader.setDatabase(r.db.get());
    OdSmartPtr<OdDbTable> back = OdDbTable::createObject();
    EXPECT_THROW(back->readDwgFields(&reader), OdError) << cut;
  }
}

TEST_F(TableFixture, DamagedCountsGiveAnErrorNotAHugeGrid) {
  Groups groups = tableTestDrawing();
  std::replace(groups.begin(), groups.end(), std::make_pair(91, std::string("3")),
               std::make_pair(91, std::string("2000000000")));
  kxdump::ReadResult r = read(dxfread::dxfText(groups));
  // The read reports the table; a table the recovering read keeps has an empty grid: nothing is
  // sized by the count.
  EXPECT_TRUE(r.recovered || r.db.isNull());
  if (r.db.isNull()) return;
  OdSmartPtr<OdDbTable> table = tableTestOpen(r.db.get(), 0x50);
  if (!table.isNull()) {
    EXPECT_EQ(table->numRows(), 0u);
    EXPECT_FALSE(table->hasGrid());
  }
}

TEST_F(TableFixture, ADataTableKeepsItsColumnsThroughItsDxfForm) {
  // Files after 2000 name the subclass "AcDbDataTable" (2000 files "ACDBDATATABLE").
  Groups groups = dxfread::smallDrawing();
  std::replace(groups.begin(), groups.end(), std::make_pair(1, std::string("AC1015")),
               std::make_pair(1, std::string("AC1018")));
  const Groups data = {{0, "DATATABLE"}, {5, "60"},    {330, "C"},  {100, "AcDbDataTable"},
                       {70, "2"},        {90, "2"},    {91, "2"},   {1, "list"},
                       {92, "3"},        {2, "Names"}, {3, "one"},  {3, "two"},
                       {92, "2"},        {2, "Sizes"}, {40, "1.5"}, {40, "2.5"}};
  auto objectsEnd = std::find(groups.begin(), groups.end(), std::make_pair(0, std::string("EOF")));
  groups.insert(objectsEnd - 1, data.begin(), data.end());
  kxdump::ReadResult r = read(dxfread::dxfText(groups));
  ASSERT_FALSE(r.db.isNull()) << r.normalError;
  for (int pass = 0; pass < 2; ++pass) {
    SCOPED_TRACE(pass);
    OdDbObjectPtr object = r.db->getOdDbObjectId(0x60).openObject(OdDb::kForRead);
    OdDbDataTable* table = OdDbDataTable::cast(object.get()).get();
    ASSERT_NE(table, nullptr);
    ASSERT_EQ(table->numColumns(), 2u);
    EXPECT_EQ(table->numRows(), 2u);
    EXPECT_EQ(table->name(), OdString(u"list"));
    EXPECT_EQ(std::get<OdString>(table->cellAt(1, 0).value), OdString(u"two"));
    EXPECT_EQ(std::get<double>(table->cellAt(1, 1).value), 2.5);
    // The copy goes through the DWG form.
    OdRxObjectPtr copy = table->clone();
    OdDbDataTable* copied = OdDbDataTable::cast(copy.get()).get();
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(std::get<double>(copied->cellAt(0, 1).value), 1.5);
    EXPECT_EQ(copied->columnNameAt(1), OdString(u"Sizes"));
    if (pass == 0) r = read(kxdump::writeDxf(r.db.get()));
    ASSERT_FALSE(r.db.isNull());
  }
}

TEST_F(TableFixture, ContentRowStylesAndSeveralContentsReachTheGrid) {
  // Content as the 2008 form carries it: two rows, the first of the data style (no title, no
  // header row), the second cell holding a number and a text, the first merged across nothing.
  OdSmartPtr<OdDbTable> table = OdDbTable::createObject();
  OdDbTableImpl* record = OdDbTableImpl::getImpl(table.get());
  OdLinkedTableData& content = record->content();
  content.resize(2, 1);
  content.rows[0].cellStyleId = content.rows[1].cellStyleId = 3;
  content.rows[0].height = content.rows[1].height = 1.0;
  content.columns[0].width = 4.0;
  OdTableCellContent number;
  number.value = OdValue(2.5);
  number.value.setFormattedText(u"2.50");
  OdTableCellContent text;
  text.value = OdValue(OdString(u"kg"));
  content.rows[1].cells[0].contents = {number, text};
  content.rows[0].cells[0].contents = {text};
  content.rows[0].cells[0].format.alignment = 9;
  content.rows[0].cells[0].format.overrideFlags = kTablePropAlignment;
  record->resizeGrid(0, 0);
  record->syncLegacyFromContent(false);
  ASSERT_EQ(table->numRows(), 2u);
  EXPECT_TRUE(table->isTitleSuppressed());
  EXPECT_TRUE(table->isHeaderSuppressed());
  EXPECT_EQ(table->rowType(0), OdDbTable::kDataRow);
  EXPECT_EQ(table->alignment(0, 0), 9);
  EXPECT_EQ(table->textString(1, 0), OdString(u"2.50"));
  EXPECT_EQ(table->cellText(1, 0), OdString(u"2.50\\Pkg"));
  record->content().rows[1].cells[0].format.contentLayout = 2;
  EXPECT_EQ(table->cellText(1, 0), OdString(u"2.50 kg"));
  // Once the grid no longer matches the content, the grid alone speaks.
  table->setSize(3, 1);
  EXPECT_EQ(table->cellText(1, 0), OdString(u"2.50"));
}

// ---- the table's block made from its layout --------------------------------------------------

namespace {

// The block's grid lines and texts in the drawing's coordinates, and its block references.
struct TableTestBlockInWorld {
  std::vector<OdDbTableLayoutLine> lines;
  std::vector<std::string> texts;
  std::size_t references = 0;
};

TableTestBlockInWorld tableTestBlockInWorld(const OdDbTable* table) {
  TableTestBlockInWorld world;
  const OdGeMatrix3d toWorld = table->blockTransform();
  const TableTestStoredBlock stored = tableTestStoredBlockOf(table);
  for (const OdDbTableLayoutLine& line : stored.lines)
    world.lines.push_back({toWorld * line.start, toWorld * line.end});
  world.texts = stored.texts;
  std::sort(world.texts.begin(), world.texts.end());
  OdDbObjectPtr object = table->blockTableRecord().openObject(OdDb::kForRead);
  if (const OdDbBlockTableRecord* block = OdDbBlockTableRecord::cast(object.get()).get())
    for (OdDbBlockEntityIteratorPtr it = block->newIterator(); !it->done(); it->step())
      world.references += OdDbBlockReference::cast(it->entity().get()).isNull() ? 0 : 1;
  return world;
}

// The block against the layout of the table's grid: the same texts, the same blocks, and every
// grid line of the layout a line of the block and no more.
void tableTestExpectBlockIsLayout(const OdDbTable* table) {
  const TableTestBlockInWorld block = tableTestBlockInWorld(table);
  const OdDbTableLayout layout = odDbTableLayoutOf(table);
  const OdGeMatrix3d toWorld = odDbTableToWorld(table);
  std::vector<std::string> texts;
  for (const OdDbTableLayoutText& text : layout.texts) texts.push_back(text.text.toUtf8());
  std::sort(texts.begin(), texts.end());
  EXPECT_EQ(block.texts, texts);
  EXPECT_EQ(block.references, layout.blocks.size());
  ASSERT_EQ(block.lines.size(), layout.lines.size());
  const double tolerance = 1e-6 * table->width();
  for (const OdDbTableLayoutLine& line : layout.lines) {
    const OdDbTableLayoutLine world{toWorld * line.start, toWorld * line.end};
    EXPECT_TRUE(std::any_of(
        block.lines.begin(), block.lines.end(),
        [&](const OdDbTableLayoutLine& b) { return tableTestSameSegment(world, b, tolerance); }))
        << line.start.x << "," << line.start.y << " - " << line.end.x << "," << line.end.y;
  }
}

}  // namespace

// ---- cells with several contents --------------------------------------------------------------

namespace {

// The fixture drawing's table made one cell `width` x `height` holding `contents`, arranged by
// `arrangement` (1 flow, 2 side by side, 4 one below the other) with `spacing` between them
// (both ways), aligned by `alignment`; its layout.
struct TableTestContentsCase {
  int arrangement = 1;
  int alignment = 1;
  double width = 4.0, height = 2.0, spacing = 0.1;
};

OdDbTableLayout tableTestLayoutContents(OdDbTable* table, const TableTestContentsCase& shape,
                                        const std::vector<OdTableCellContent>& contents) {
  OdDbTableImpl* record = OdDbTableImpl::getImpl(table);
  OdLinkedTableData& content = record->content();
  content = OdLinkedTableData();
  content.resize(1, 1);
  content.rows[0].cellStyleId = 3;
  content.rows[0].height = shape.height;
  content.columns[0].width = shape.width;
  OdTableLinkedCell& cell = content.rows[0].cells[0];
  cell.contents = contents;
  cell.format.contentLayout = shape.arrangement;
  cell.format.alignment = shape.alignment;
  cell.format.overrideFlags = kTablePropAlignment | odTableMarginOverrideBit(16) |
                              odTableMarginOverrideBit(32);
  cell.format.setMargin(16, shape.spacing);
  cell.format.setMargin(32, shape.spacing);
  record->resizeGrid(0, 0);
  record->syncLegacyFromContent(false);
  return odDbTableLayoutOf(table);
}

OdTableCellContent tableTestTextContent(const char16_t* text) {
  OdTableCellContent content;
  content.value = OdValue(OdString(text));
  return content;
}

OdTableCellContent tableTestBlockContent(const OdDbObjectId& block) {
  OdTableCellContent content;
  content.kind = OdTableCellContent::kContentBlock;
  content.objectId = block;
  content.format.contentPropertyFlags = kTablePropAutoScale;
  content.format.contentFlags = kTablePropAutoScale;
  return content;
}

// The measured width and height of a laid-out text.
std::pair<double, double> tableTestMeasured(const OdDbTableLayoutText& text) {
  OdDbMTextPtr mtext = odDbTableLayoutMText(text);
  OdGePoint3d corners[4];
  mtext->boxCorners(corners, 0.0, 0.0);
  return {corners[0].distanceTo(corners[1]), corners[0].distanceTo(corners[2])};
}

}  // namespace

TEST_F(TableFixture, SeveralContentsOfACellAreArrangedAsTheCellSays) {
  kxdump::ReadResult r = read(dxfread::dxfText(tableTestDrawing()));
  ASSERT_FALSE(r.db.isNull()) << r.normalError;
  OdDbObjectPtr object = r.db->getOdDbObjectId(0x50).openObject(OdDb::kForWrite);
  OdDbTable* table = OdDbTable::cast(object.get()).get();
  ASSERT_NE(table, nullptr);
  const OdDbObjectId box = table->cell(1, 2).contentId;  // a 1 x 1 square from the origin
  ASSERT_FALSE(box.isNull());
  const double hMargin = table->horizontalCellMargin(), vMargin = table->verticalCellMargin();

  {
    SCOPED_TRACE("one below the other, top left");
    const OdDbTableLayout layout = tableTestLayoutContents(
        table, {4, 1}, {tableTestTextContent(u"one"), tableTestTextContent(u"two")});
    ASSERT_EQ(layout.texts.size(), 2u);
    const OdDbTableLayoutText &first = layout.texts[0], &second = layout.texts[1];
    EXPECT_EQ(first.text, OdString(u"one"));
    EXPECT_EQ(second.text, OdString(u"two"));
    EXPECT_TRUE(first.location.isEqualTo(OdGePoint3d(hMargin, -vMargin, 0)));
    EXPECT_NEAR(second.location.x, first.location.x, 1e-9);
    EXPECT_NEAR(second.location.y, first.location.y - 0.1 - tableTestMeasured(first).second, 1e-9);
  }
  {
    SCOPED_TRACE("one below the other, bottom right");
    const OdDbTableLayout layout = tableTestLayoutContents(
        table, {4, 9}, {tableTestTextContent(u"one"), tableTestTextContent(u"two")});
    ASSERT_EQ(layout.texts.size(), 2u);
    // The last text on the cell's bottom right corner within the margins, both on one right side.
    EXPECT_NEAR(layout.texts[1].location.x, 4.0 - hMargin, 1e-9);
    EXPECT_NEAR(layout.texts[1].location.y, -2.0 + vMargin, 1e-9);
    EXPECT_NEAR(layout.texts[0].location.x, 4.0 - hMargin, 1e-9);
  }
  {
    SCOPED_TRACE("side by side: a block that fits itself shares the width with the text");
    const OdDbTableLayout layout = tableTestLayoutContents(
        table, {2, 1, 4.0, 3.0}, {tableTestBlockContent(box), tableTestTextContent(u"kg")});
    ASSERT_EQ(layout.blocks.size(), 1u);
    ASSERT_EQ(layout.texts.size(), 1u);
    // The width less the spacing and the margins, halved between the two: 1.89 (the height
    // less its margins, 2.88, would allow more).
    const double share = (4.0 - 0.1 - 2 * hMargin) / 2;
    EXPECT_NEAR(layout.blocks[0].scale, share, 1e-9);
    EXPECT_TRUE(layout.blocks[0].position.isEqualTo(OdGePoint3d(hMargin, -vMargin - share, 0)));
    // The text starts after the block and the spacing, its top on the block's top.
    EXPECT_NEAR(layout.texts[0].location.x, hMargin + share + 0.1, 1e-9);
    EXPECT_NEAR(layout.texts[0].location.y, -vMargin, 1e-9);
  }
  {
    SCOPED_TRACE("flowing: two short texts on one line, middle aligned");
    const OdDbTableLayout layout = tableTestLayoutContents(
        table, {1, 5}, {tableTestTextContent(u"2.5"), tableTestTextContent(u"kg")});
    ASSERT_EQ(layout.texts.size(), 2u);
    EXPECT_NEAR(layout.texts[0].location.y, -1.0, 1e-9);
    EXPECT_NEAR(layout.texts[1].location.y, -1.0, 1e-9);
    EXPECT_GT(layout.texts[1].location.x, layout.texts[0].location.x);
  }
  {
    SCOPED_TRACE("flowing: a text overrunning the line is narrowed to what the line has left");
    const OdDbTableLayout layout = tableTestLayoutContents(
        table, {1, 1},
        {tableTestTextContent(u"A"),
         // Words of one letter: measured at the cell's width, its first line fills it.
         tableTestTextContent(u"a a a a a a a a a a a a a a a a a a a a a a a a a a a a a a a a a "
                              u"a a a a a a a a a a a a a a a a a a a a a a a a a a a a a a a a")});
    ASSERT_EQ(layout.texts.size(), 2u);
    const OdDbTableLayoutText &first = layout.texts[0], &second = layout.texts[1];
    const double lineLeft = 4.0 - 2 * hMargin - tableTestMeasured(first).first - 0.1;
    EXPECT_NEAR(second.width, lineLeft, 1e-9);
    EXPECT_NEAR(second.location.y, first.location.y, 1e-9);
    EXPECT_GT(tableTestMeasured(second).second, tableTestMeasured(first).second);
  }
  {
    SCOPED_TRACE("flowing in a cell narrower than two text heights: one below the other");
    const OdDbTableLayout layout = tableTestLayoutContents(
        table, {1, 1, 0.45, 2.0}, {tableTestTextContent(u"a"), tableTestTextContent(u"b")});
    ASSERT_EQ(layout.texts.size(), 2u);
    EXPECT_NEAR(layout.texts[1].location.x, layout.texts[0].location.x, 1e-9);
    EXPECT_LT(layout.texts[1].location.y, layout.texts[0].location.y);
  }
  {
    SCOPED_TRACE("empty texts and a missing block take no room");
    OdTableCellContent noBlock = tableTestBlockContent(OdDbObjectId());
    const OdDbTableLayout layout = tableTestLayoutContents(
        table, {4, 1}, {tableTestTextContent(u""), noBlock, tableTestTextContent(u"only")});
    ASSERT_EQ(layout.texts.size(), 1u);
    EXPECT_TRUE(layout.blocks.empty());
    EXPECT_TRUE(layout.texts[0].location.isEqualTo(OdGePoint3d(hMargin, -vMargin, 0)));
  }

  // The block the table makes holds the contents the layout placed.
  tableTestLayoutContents(table, {2, 1},
                          {tableTestBlockContent(box), tableTestTextContent(u"kg")});
  ASSERT_EQ(table->regenerateTableBlock(true), eOk);
  const TableTestBlockInWorld made = tableTestBlockInWorld(table);
  EXPECT_EQ(made.texts, std::vector<std::string>{"kg"});
  EXPECT_EQ(made.references, 1u);
}

TEST_F(TableCorpus, RegeneratingTheCorpusTableGivesItsStoredBlockAgain) {
  for (const char* drawing : {"2000/TS1.dwg", "2018/TS1.dxf"}) {
    SCOPED_TRACE(drawing);
    kxdump::ReadResult r = read(drawing);
    if (r.db.isNull()) continue;
    OdSmartPtr<OdDbTable> table = tableTestOpen(r.db.get(), 0x236);
    ASSERT_FALSE(table.isNull());
    const OdDbObjectId storedId = table->blockTableRecord();
    const TableTestBlockInWorld stored = tableTestBlockInWorld(table.get());
    {
      OdDbObjectPtr writable = table->selfId().openObject(OdDb::kForWrite);
      ASSERT_EQ(OdDbTable::cast(writable.get())->regenerateTableBlock(true), eOk);
    }
    EXPECT_EQ(table->blockTableRecord(), storedId);  // its own "*T" block, filled again
    const TableTestBlockInWorld made = tableTestBlockInWorld(table.get());
    EXPECT_EQ(made.texts, stored.texts);
    ASSERT_EQ(made.lines.size(), stored.lines.size());
    for (const OdDbTableLayoutLine& line : made.lines)
      EXPECT_TRUE(
          std::any_of(stored.lines.begin(), stored.lines.end(), [&](const OdDbTableLayoutLine& s) {
            return tableTestSameSegment(line, s, 1e-6 * table->width());
          }));
  }
}

// A changed table brings its cells' fields up to date before it lays them out: the cell's field
// is evaluated (the circle's radius, written by the field's format) and the cell shows the new
// value. A text showing a field of the same code keeps the value its field stored: drawing a
// field never evaluates it.
TEST_F(TableFixture, ATablesCellFieldsAreEvaluatedWhenItClosesAndTextFieldsAreNot) {
  kxdump::ReadResult r = read(dxfread::dxfText(tableTestDrawing()));
  ASSERT_FALSE(r.db.isNull()) << r.normalError;
  OdDbObjectPtr model = r.db->idOfModelSpaceBlock().openObject(OdDb::kForWrite);
  OdDbCirclePtr circle = OdDbCircle::createObject();
  circle->setRadiusValue(2.5);
  OdDbBlockTableRecord::cast(model.get())->appendOdDbEntity(circle.get());
  OdString code;
  code.format(u"\\AcObjProp Object(%%<\\_ObjId %llu>%%).Radius \\f \"%%lu2%%pr2\"",
              static_cast<unsigned long long>(circle->selfId().handle()));
  circle.release();
  const auto newField = [&](OdDbObject* owner) {
    OdDbFieldPtr field = OdDbField::createObject();
    field->setValueString(u"stored");
    const OdDbObjectId id = r.db->addObjectWithOwner(field.get(), owner->selfId());
    EXPECT_EQ(field->assignFieldCode(code), eOk);
    field->storeEvaluationOptions(63);
    return id;
  };
  OdDbTextPtr text = OdDbText::createObject();
  OdDbBlockTableRecord::cast(model.get())->appendOdDbEntity(text.get());
  model.release();
  const OdDbObjectId textFieldId = text->setField(u"TEXT", OdDbField::createObject().get());
  {
    OdDbFieldPtr field = OdDbField::cast(textFieldId.openObject(OdDb::kForWrite).get());
    field->setValueString(u"stored");
    field->assignFieldCode(code);
    field->storeEvaluationOptions(63);
  }
  text.release();
  OdDbObjectId cellFieldId;
  {
    OdDbObjectPtr writable = r.db->getOdDbObjectId(0x50).openObject(OdDb::kForWrite);
    OdDbTable* table = OdDbTable::cast(writable.get()).get();
    cellFieldId = newField(table);
    table->setFieldId(1, 1, cellFieldId);
  }
  OdSmartPtr<OdDbTable> table = tableTestOpen(r.db.get(), 0x50);
  double radius = 0.0;
  EXPECT_TRUE(table->value(1, 1).getDouble(radius));
  EXPECT_EQ(radius, 2.5);
  EXPECT_EQ(table->textString(1, 1), OdString(u"2.50"));
  OdDbFieldPtr cellField = OdDbField::cast(cellFieldId.openObject().get());
  EXPECT_EQ(cellField->evaluationStatus(), 2);
  EXPECT_EQ(cellField->fieldState(), 8);
  EXPECT_EQ(cellField->valueString(), OdString(u"2.50"));
  OdDbFieldPtr textField = OdDbField::cast(textFieldId.openObject().get());
  EXPECT_EQ(textField->fieldState(), 2);  // compiled, never evaluated
  EXPECT_EQ(textField->composeFieldCode(2), OdString(u"stored"));
}

TEST_F(TableFixture, ATableTheProgramChangesGetsItsBlockFromItsLayout) {
  kxdump::ReadResult r = read(dxfread::dxfText(tableTestDrawing()));
  ASSERT_FALSE(r.db.isNull()) << r.normalError;
  // The table closes (and makes its block) when its last reference goes.
  const auto change = [&](const std::function<void(OdDbTable*)>& edit) {
    OdDbObjectPtr writable = r.db->getOdDbObjectId(0x50).openObject(OdDb::kForWrite);
    edit(OdDbTable::cast(writable.get()).get());
  };
  ASSERT_TRUE(tableTestOpen(r.db.get(), 0x50)->blockTableRecord().isNull());
  change([&](OdDbTable* t) { tableTestAddValuesAndOverrides(t, r.db.get()); });

  // Closing the changed table made an anonymous "*T" block of the drawing for it.
  OdSmartPtr<OdDbTable> table = tableTestOpen(r.db.get(), 0x50);
  const OdDbObjectId blockId = table->blockTableRecord();
  ASSERT_FALSE(blockId.isNull());
  {
    OdDbObjectPtr object = blockId.openObject(OdDb::kForRead);
    const OdDbBlockTableRecord* block = OdDbBlockTableRecord::cast(object.get()).get();
    ASSERT_NE(block, nullptr);
    EXPECT_TRUE(block->isAnonymous());
    EXPECT_EQ(block->getName().left(2), OdString(u"*T"));
  }
  tableTestExpectBlockIsLayout(table.get());
  // The date shows its date now that it has a format (the default, the long date and time).
  EXPECT_NE(table->textString(2, 2).toUtf8().find("2023"), std::string::npos);
  table.release();

  // A second change: the same block, emptied and filled again.
  change([](OdDbTable* t) {
    t->setTextString(2, 0, u"Changed");
    t->setGridVisibility(1, 0, 2, 0);  // the right edge of the number's cell hidden
  });
  table = tableTestOpen(r.db.get(), 0x50);
  EXPECT_EQ(table->blockTableRecord(), blockId);
  SCOPED_TRACE("changed again");
  tableTestExpectBlockIsLayout(table.get());
  const std::vector<std::string> texts = tableTestBlockInWorld(table.get()).texts;
  EXPECT_EQ(std::count(texts.begin(), texts.end(), "Changed"), 1);
  EXPECT_EQ(std::count(texts.begin(), texts.end(), "Merged"), 0);

  // The block travels with the table through the DWG form and through a written DXF drawing.
  for (int version : {int(OdDb::vAC24), int(OdDb::vAC32)}) {
    SCOPED_TRACE(version);
    const TableTestDwgReadBack readBack = tableTestDwgReadBack(table.get(), r.db.get(), version);
    ASSERT_EQ(readBack.result, eOk);
    EXPECT_EQ(readBack.table->blockTableRecord(), blockId);
  }
  kxdump::ReadResult again = read(kxdump::writeDxf(r.db.get()));
  ASSERT_FALSE(again.db.isNull()) << again.normalError;
  OdSmartPtr<OdDbTable> back = tableTestOpen(again.db.get(), 0x50);
  ASSERT_FALSE(back.isNull());
  ASSERT_FALSE(back->blockTableRecord().isNull());
  SCOPED_TRACE("read back");
  tableTestExpectBlockIsLayout(back.get());
  EXPECT_EQ(back->gridVisibility(1, 0, 2), 0);  // the cell's own grid-line setting was written
}

TEST_F(TableFixture, ANewTableTakesTheCurrentStyleAndMakesItsBlockWhenItCloses) {
  kxdump::ReadResult r = read(dxfread::dxfText(tableTestDrawing()));
  ASSERT_FALSE(r.db.isNull()) << r.normalError;
  ASSERT_FALSE(r.db->getCTABLESTYLE().isNull());
  OdDbObjectId id;
  {
    OdSmartPtr<OdDbTable> table = OdDbTable::createObject();
    table->setSize(2, 2);
    for (OdUInt32 i = 0; i < 2; ++i) {
      table->setColumnWidth(i, 4.0);
      table->setRowHeight(i, 1.0);
    }
    table->setTextString(1, 1, u"new");
    OdDbObjectPtr model = r.db->idOfModelSpaceBlock().openObject(OdDb::kForWrite);
    id = OdDbBlockTableRecord::cast(model.get())->appendOdDbEntity(table.get());
  }
  OdDbObjectPtr object = id.openObject(OdDb::kForRead);
  const OdDbTable* table = OdDbTable::cast(object.get()).get();
  ASSERT_NE(table, nullptr);
  EXPECT_EQ(table->tableStyle(), r.db->getCTABLESTYLE());
  ASSERT_FALSE(table->blockTableRecord().isNull());
  tableTestExpectBlockIsLayout(table);
}

// ---- what an older version keeps beside a table ----------------------------------------------

TEST(TableRoundTrip, TheTextChecksumWeighsEachCharacterByItsPlace) {
  EXPECT_EQ(odDbTableTextChecksum(u"abc", nullptr), 590.0);  // 1 x 97 + 2 x 98 + 3 x 99
  EXPECT_EQ(odDbTableTextChecksum(u"", nullptr), 0.0);
  EXPECT_EQ(odDbTableTextChecksum(u"\u00e9", nullptr), -23.0);  // 0xE9 as a signed byte
}

TEST_F(TableCorpus, TheCellsOfAnOlderVersionTakeBackTheirSavedValues) {
  for (const char* drawing : {"2000/TS1.dwg", "2000/TS1.dxf"}) {
    SCOPED_TRACE(drawing);
    kxdump::ReadResult r = read(drawing);
    if (r.db.isNull()) continue;
    OdSmartPtr<OdDbTable> table = tableTestOpen(r.db.get(), 0x236);
    ASSERT_FALSE(table.isNull());
    // The data table the round-trip record names after its cell marker.
    OdDbObjectId savedId;
    const OdResBufPtr chain = OdDbRoundTrip::readItems(table.get());
    for (const OdResBuf* item = chain.get(); item; item = item->next())
      if (item->restype() == 360) savedId = item->getObjectId();
    OdDbObjectPtr object = savedId.openObject(OdDb::kForRead);
    const OdDbDataTable* saved = OdDbDataTable::cast(object.get()).get();
    ASSERT_NE(saved, nullptr);
    ASSERT_EQ(saved->numRows(), 15u);
    for (OdUInt32 i = 0; i < 15; ++i)
      EXPECT_EQ(odDbTableTextChecksum(table->cell(i / 5, i % 5).text(r.db.get()), r.db.get()),
                std::get<double>(saved->cellAt(i, 0).value))
          << i;
    // The saved value came back: the text, and the state the newer version gave it (its format
    // set), which the cell's own text of the older form does not carry.
    OdString text;
    EXPECT_TRUE(table->value(0, 0).getString(text));
    EXPECT_EQ(text, OdString(u"some text"));
    EXPECT_EQ(table->value(0, 0).stateFlags(), OdValue::kConstructed | OdValue::kFormatSet);
  }
}

namespace {

// The round-trip section an older version would keep for the fixture's table: the data rows'
// value format, then per cell a checksum, override flags, extra flags and the value.
struct TableTestSavedCell {
  OdUInt32 row, column;
  double checksum;
  OdInt32 overrideFlags, extraFlags;
  OdValue value;
};

void tableTestSaveRoundTrip(OdDbTable* table, OdDbDatabase* db, OdInt32 savedRows,
                            const std::vector<TableTestSavedCell>& cells) {
  OdDbDataTablePtr data = OdDbDataTable::createObject();
  const OdDbObjectId dataId = db->addObjectWithOwner(data.get(), table->selfId());
  data->appendColumn(OdDbDataCell::kDataCellDouble, OdString());
  data->appendColumn(OdDbDataCell::kDataCellInteger, OdString());
  data->appendColumn(OdDbDataCell::kDataCellInteger, OdString());
  data->appendColumn(OdDbDataCell::kDataCellHardOwnerId, OdString());
  for (OdUInt32 r = 0; r < table->numRows(); ++r)
    for (OdUInt32 c = 0; c < table->numColumns(); ++c) {
      std::vector<OdDbDataCell> row(4);
      row[0].value = 0.0;
      row[1].value = OdInt32(0);
      row[2].value = OdInt32(0);
      row[3].value = OdDbObjectId();
      for (const TableTestSavedCell& saved : cells) {
        if (saved.row != r || saved.column != c) continue;
        OdDbXrecordPtr valueRecord = OdDbXrecord::createObject();
        valueRecord->setFromRbChain(saved.value.toResBuf().get());
        row[0].value = saved.checksum;
        row[1].value = saved.overrideFlags;
        row[2].value = saved.extraFlags;
        row[3].value = db->addObjectWithOwner(valueRecord.get(), dataId);
      }
      data->appendRow(row);
    }
  OdResBufPtr chain = OdResBuf::newRb(102, OdString(u"ACAD_ROUNDTRIP_PRE2007_TABLE"));
  OdResBuf* last = chain.get();
  for (OdResBufPtr item : {OdResBuf::newRb(90, OdInt64(savedRows)), OdResBuf::newRb(91, OdInt64(3)),
                           OdResBuf::newRb(96, OdInt64(2)), OdResBuf::newRb(97, OdInt64(0)),
                           OdResBuf::newRb(3, OdString(u"%lu2%pr4")),
                           OdResBuf::newRb(102, OdString(u"ACAD_ROUNDTRIP_PRE2007_TABLECELL")),
                           OdResBuf::newRb(360, dataId)})
    last = last->setNext(item.get());
  OdDbRoundTrip::replaceItems(table, chain.get());
}

}  // namespace

TEST_F(TableFixture, SavedCellValuesComeBackWhileTheirTextIsUnchanged) {
  for (const OdInt32 savedRows : {3, 4}) {
    SCOPED_TRACE(savedRows);
    kxdump::ReadResult r = read(dxfread::dxfText(tableTestDrawing()));
    ASSERT_FALSE(r.db.isNull()) << r.normalError;
    OdDbObjectPtr object = r.db->getOdDbObjectId(0x50).openObject(OdDb::kForWrite);
    OdDbTable* table = OdDbTable::cast(object.get()).get();
    ASSERT_NE(table, nullptr);
    OdValue number(1234.5);
    number.setFormatString(u"%lu2%pr1");
    OdValue other(OdString(u"Other"));
    tableTestSaveRoundTrip(
        table, r.db.get(), savedRows,
        {// The number's text as saved: its value and format come back.
         {1, 0, odDbTableTextChecksum(u"1234.50", r.db.get()), 0x40000, 7, number},
         // Text changed since the save: the cell keeps it, and its flags
         // that differ from the saved ones.
         {2, 2, odDbTableTextChecksum(u"Earlier", r.db.get()), 1, 7, other}});
    // Whether the section fits the table decides whether anything comes back.
    const bool fits = savedRows == 3;
    EXPECT_EQ(odDbTableRestoreRoundTrip(table, OdDbRoundTrip::kDxf, OdDb::vAC21), fits);
    EXPECT_EQ(table->textString(1, 0), OdString(fits ? u"1234.5" : u"1234.50"));
    EXPECT_EQ(table->cell(1, 0).overrideFlags, fits ? 0x40000 : 0);
    EXPECT_EQ(table->cell(1, 0).extraFlags, fits ? 7 : 0);
    EXPECT_EQ(table->textString(2, 2), OdString(u"Last"));
    EXPECT_EQ(table->cell(2, 2).overrideFlags, 0);
    EXPECT_EQ(table->cell(2, 2).extraFlags, 0);
    // The row types' value formats do not depend on the sizes.
    OdTableVariant dataFormat;
    ASSERT_TRUE(OdDbTableImpl::getImpl(table)->getTableOverride(26, dataFormat));
    EXPECT_EQ(std::get<OdTableValueFormat>(dataFormat), (OdTableValueFormat{2, 0, u"%lu2%pr4"}));
    EXPECT_TRUE(OdDbTableImpl::getImpl(table)->m_overrideFlags & (1 << 25));
  }
}

// ---- the table geometry object ---------------------------------------------------------------

TEST_F(TableFixture, TableGeometryCellsAndTheirItemsThroughDxfAndDwg) {
  for (const char* rows : {"1", "2000000000"}) {
    SCOPED_TRACE(rows);
    Groups groups = dxfread::smallDrawing();
    // One row of two cells: the first with two items, the second starting at the group that
    // follows the last item's end.
    const Groups record = {{0, "TABLEGEOMETRY"},
                           {5, "61"},
                           {330, "C"},
                           {100, "AcDbTableGeometry"},
                           {90, rows},
                           {91, "2"},
                           {92, "2"},
                           {93, "1"},
                           {40, "2.5"},
                           {41, "1.5"},
                           {94, "2"},
                           {10, "1"},
                           {20, "0"},
                           {30, "0"},
                           {11, "0"},
                           {21, "1"},
                           {31, "0"},
                           {43, "0.1"},
                           {46, "0.4"},
                           {95, "0"},
                           {43, "9"},
                           {95, "0"},
                           {330, "0"},
                           {40, "4.0"},
                           {94, "0"}};
    auto objectsEnd =
        std::find(groups.begin(), groups.end(), std::make_pair(0, std::string("EOF")));
    groups.insert(objectsEnd - 1, record.begin(), record.end());
    kxdump::ReadResult r = read(dxfread::dxfText(groups));
    ASSERT_FALSE(r.db.isNull()) << r.normalError;
    OdDbObjectPtr object = r.db->getOdDbObjectId(0x61).openObject(OdDb::kForWrite);
    OdDbTableGeometry* geometry = OdDbTableGeometry::cast(object.get()).get();
    ASSERT_NE(geometry, nullptr);
    EXPECT_EQ(geometry->numColumns(), 2);
    const OdDbTableCellGeometry& first = geometry->cellAt(0, 0);
    EXPECT_EQ(first.flags, 1);
    EXPECT_EQ(first.height, 1.5);
    ASSERT_EQ(first.items.size(), 2u);
    EXPECT_EQ(first.items[0].vector2, OdGeVector3d(0, 1, 0));
    EXPECT_EQ(first.items[0].real4, 0.4);
    EXPECT_EQ(first.items[1].real1, 9.0);
    EXPECT_EQ(geometry->cellAt(0, 1).width, 4.0);
    // A count the file cannot back makes no cells: the cells are those it holds.
    EXPECT_THROW(geometry->cellAt(1, 0), OdError);
    if (rows != std::string("1")) continue;

    // The item's value travels in DWG (a copy) but not in DXF.
    OdDbTableCellGeometry changed = first;
    changed.items[0].itemValue = 7;
    geometry->setCellAt(0, 0, changed);
    OdRxObjectPtr copy = geometry->clone();
    EXPECT_EQ(OdDbTableGeometry::cast(copy.get())->cellAt(0, 0).items[0].itemValue, 7);
    EXPECT_EQ(OdDbTableGeometry::cast(copy.get())->cellAt(0, 1).width, 4.0);
    object.release();
    kxdump::ReadResult again = read(kxdump::writeDxf(r.db.get()));
    ASSERT_FALSE(again.db.isNull()) << again.normalError;
    OdDbObjectPtr back = again.db->getOdDbObjectId(0x61).openObject(OdDb::kForRead);
    ASSERT_FALSE(OdDbTableGeometry::cast(back.get()).isNull());
    const OdDbTableCellGeometry& backFirst = OdDbTableGeometry::cast(back.get())->cellAt(0, 0);
    ASSERT_EQ(backFirst.items.size(), 2u);
    EXPECT_EQ(backFirst.items[0].itemValue, 0);
    EXPECT_EQ(backFirst.items[1].real1, 9.0);
  }
}

// ---- the data link of linked cells -------------------------------------------------------------

namespace {

// A 2007 drawing with a data link 0x62 whose custom data map announces `announced` entries and
// holds `held`.
Groups tableTestDataLinkDrawing(const char* announced, int held) {
  Groups groups = dxfread::smallDrawing();
  std::replace(groups.begin(), groups.end(), std::make_pair(1, std::string("AC1015")),
               std::make_pair(1, std::string("AC1021")));
  Groups record = {{0, "DATALINK"},    {5, "62"},         {330, "C"},   {100, "AcDbDataLink"},
                   {1, "Sheet1"},      {300, "note"},     {301, "a"},   {302, "b.xlsx"},
                   {90, "3"},          {91, "5"},         {92, "6"},    {170, "1"},
                   {171, "2"},         {177, "-8"},       {93, "9"},    {304, "c"},
                   {94, "1"},          {330, "C"},        {360, "0"},   {305, "CUSTOMDATA"},
                   {1, "DATAMAP_BEGIN"}, {90, announced}};
  for (int i = 0; i < held; ++i) {
    const std::string key = "key" + std::to_string(i);
    const Groups entry = {{300, key},  {301, "DATAMAP_VALUE"}, {93, "0"}, {90, "4"},
                          {1, "v"},    {94, "0"},   {300, ""},  {302, "v"},
                          {304, "ACVALUE_END"}};
    record.insert(record.end(), entry.begin(), entry.end());
  }
  record.push_back({309, "DATAMAP_END"});
  auto objectsEnd = std::find(groups.begin(), groups.end(), std::make_pair(0, std::string("EOF")));
  groups.insert(objectsEnd - 1, record.begin(), record.end());
  return groups;
}

const OdDbDataLinkImpl* tableTestDataLinkRecord(const OdDbObjectPtr& object) {
  return OdDbDataLink::cast(object.get()).isNull() ? nullptr
                                                   : OdDbDataLinkImpl::getImpl(object.get());
}

}  // namespace

TEST_F(TableFixture, ADataLinkKeepsItsFieldsAndCustomDataThroughDxfAndDwg) {
  kxdump::ReadResult r = read(dxfread::dxfText(tableTestDataLinkDrawing("1", 1)));
  ASSERT_FALSE(r.db.isNull()) << r.normalError;
  const auto check = [](const OdDbDataLinkImpl* link, const char* form) {
    SCOPED_TRACE(form);
    ASSERT_NE(link, nullptr);
    EXPECT_EQ(link->m_string1, OdString(u"Sheet1"));
    EXPECT_EQ(link->m_string302, OdString(u"b.xlsx"));
    EXPECT_EQ(link->m_string304, OdString(u"c"));
    // The custom data bit is set by the data map's presence.
    EXPECT_EQ(link->m_flags, 3 | OdDbDataLinkImpl::kHasCustomData);
    EXPECT_EQ(link->m_int92, 6);
    EXPECT_EQ(link->m_int93, 9);
    EXPECT_EQ(link->m_shorts170, (std::array<OdInt16, 8>{1, 2, 0, 0, 0, 0, 0, -8}));
    ASSERT_EQ(link->m_referencedIds.size(), 1u);
    EXPECT_EQ(link->m_referencedIds[0].handle(), 0xCu);
    ASSERT_EQ(link->m_customData.size(), 1u);
    EXPECT_EQ(link->m_customData[0].key, OdString(u"key0"));
    EXPECT_EQ(link->m_customData[0].value.dataType(), OdValue::kString);
  };
  OdDbObjectPtr object = r.db->getOdDbObjectId(0x62).openObject(OdDb::kForRead);
  check(tableTestDataLinkRecord(object), "read");
  OdRxObjectPtr copy = object->clone();  // through the DWG form
  check(tableTestDataLinkRecord(OdDbObject::cast(copy.get())), "copy");
  object.release();

  const std::string written = kxdump::writeDxf(r.db.get());
  // Group 90 goes without the custom data bit: the 305 group says it.
  EXPECT_NE(written.find("AcDbDataLink"), std::string::npos);
  EXPECT_NE(written.find("CUSTOMDATA"), std::string::npos);
  kxdump::ReadResult again = read(written);
  ASSERT_FALSE(again.db.isNull()) << again.normalError;
  check(tableTestDataLinkRecord(again.db->getOdDbObjectId(0x62).openObject(OdDb::kForRead)),
        "read back");

  // Without the bit a map is neither written nor read.
  {
    OdDbObjectPtr writable = again.db->getOdDbObjectId(0x62).openObject(OdDb::kForWrite);
    OdDbDataLinkImpl::getImpl(writable.get())->m_flags = 3;
  }
  const std::string plain = kxdump::writeDxf(again.db.get());
  EXPECT_EQ(plain.find("CUSTOMDATA"), std::string::npos);
  OdRxObjectPtr plainCopy = again.db->getOdDbObjectId(0x62).openObject(OdDb::kForRead)->clone();
  EXPECT_TRUE(tableTestDataLinkRecord(OdDbObject::cast(plainCopy.get()))->m_customData.empty());
}

TEST_F(TableFixture, ADataMapHoldingMoreThanItAnnouncesIsAnErrorOfItsObject) {
  // A count as large as a file can say makes no entries the file does not hold.
  kxdump::ReadResult big = read(dxfread::dxfText(tableTestDataLinkDrawing("2000000000", 1)));
  ASSERT_FALSE(big.db.isNull()) << big.normalError;
  const OdDbDataLinkImpl* link =
      tableTestDataLinkRecord(big.db->getOdDbObjectId(0x62).openObject(OdDb::kForRead));
  ASSERT_NE(link, nullptr);
  EXPECT_EQ(link->m_customData.size(), 1u);

  kxdump::ReadResult over = read(dxfread::dxfText(tableTestDataLinkDrawing("1", 2)));
  ASSERT_FALSE(over.db.isNull()) << over.normalError;
  // The drawing is recovered with that object as read up to the entry too many.
  EXPECT_TRUE(over.recovered);
  EXPECT_TRUE(std::any_of(over.auditLines.begin(), over.auditLines.end(), [](const std::string& l) {
    return l.find("DATALINK") != std::string::npos && l.find("Invalid index") != std::string::npos;
  }));
  link = tableTestDataLinkRecord(over.db->getOdDbObjectId(0x62).openObject(OdDb::kForRead));
  ASSERT_NE(link, nullptr);
  EXPECT_EQ(link->m_customData.size(), 1u);
}

// ---- table content and template objects --------------------------------------------------------

namespace {

// Data that exercises every block of the forms: a title row and a data row of two columns, a
// value, a field-less block with an attribute text, a cell linked to a data link, custom data,
// formats with margins and a grid line, a merged range.
OdLinkedTableData tableTestContentData(const OdDbObjectId& block, const OdDbObjectId& link,
                                       const OdDbObjectId& style) {
  OdLinkedTableData data;
  data.resize(2, 2);
  data.name = u"parts";
  data.tableStyleId = style;
  data.columns[1].name = u"Mass";
  data.columns[1].width = 3.5;
  data.columns[1].dataMap.push_back({u"unit", OdValue(OdString(u"kg"))});
  data.rows[0].cellStyleId = 1;
  data.rows[1].height = 0.75;
  data.rows[1].format.hasData = 1;
  data.rows[1].format.overrideFlags = kTablePropAlignment;
  data.rows[1].format.alignment = 5;
  OdTableLinkedCell& value = data.rows[1].cells[1];
  value.contents.resize(2);
  value.contents[0].value = OdValue(2.5);
  value.contents[1].kind = OdTableCellContent::kContentBlock;
  value.contents[1].objectId = block;
  value.contents[1].format.contentPropertyFlags = kTablePropScale;
  value.contents[1].format.scale = 0.5;
  value.contents[1].blockAttributes.push_back({OdDbObjectId(), u"A-1", 1});
  value.format.hasData = 1;
  value.format.hasMargins = 1;
  value.format.contentLayout = 4;
  value.format.setMargin(32, 0.25);
  value.format.findGridFormat(4)->present = true;
  value.format.findGridFormat(4)->visibility = 1;
  value.format.findGridFormat(4)->gridPropertyFlags = OdTableGridFormat::kVisibility;
  value.hasGeometry = 1;
  value.geometryWidth = 3.5;
  value.geometryItemCount = 2;
  value.geometryItems.resize(2);  // DWG carries them; DXF only their count
  OdTableLinkedCell& linked = data.rows[1].cells[0];
  linked.linkKind = 3;
  linked.dataLinkId = link;
  linked.linkRowCount = 2;
  linked.toolTip = u"from the sheet";
  data.rows[0].cells[0].contents.resize(1);
  data.rows[0].cells[0].contents[0].value = OdValue(OdString(u"Parts"));
  data.mergeRanges.push_back({0, 0, 0, 1});
  return data;
}

void tableTestExpectContentData(const OdLinkedTableData& data, const OdDbObjectId& block,
                                const OdDbObjectId& link, const OdDbObjectId& style) {
  EXPECT_EQ(data.name, OdString(u"parts"));
  EXPECT_EQ(data.tableStyleId, style);
  ASSERT_EQ(data.numRows(), 2u);
  ASSERT_EQ(data.numColumns(), 2u);
  ASSERT_EQ(data.columns.size(), 2u);
  EXPECT_EQ(data.columns[1].name, OdString(u"Mass"));
  EXPECT_EQ(data.columns[1].width, 3.5);
  ASSERT_EQ(data.columns[1].dataMap.size(), 1u);
  EXPECT_EQ(data.columns[1].dataMap[0].key, OdString(u"unit"));
  EXPECT_EQ(data.rows[0].cellStyleId, 1);
  EXPECT_EQ(data.rows[1].height, 0.75);
  EXPECT_EQ(data.rows[1].format.alignment, 5);
  EXPECT_TRUE(data.rows[1].format.sets(kTablePropAlignment));
  const OdTableLinkedCell& value = data.rows[1].cells[1];
  ASSERT_EQ(value.contents.size(), 2u);
  double number = 0.0;
  EXPECT_TRUE(value.contents[0].value.getDouble(number));
  EXPECT_EQ(number, 2.5);
  EXPECT_EQ(value.contents[1].kind, OdTableCellContent::kContentBlock);
  EXPECT_EQ(value.contents[1].objectId, block);
  EXPECT_EQ(value.contents[1].format.scale, 0.5);
  ASSERT_EQ(value.contents[1].blockAttributes.size(), 1u);
  EXPECT_EQ(value.contents[1].blockAttributes[0].text, OdString(u"A-1"));
  EXPECT_EQ(value.format.contentLayout, 4);
  EXPECT_EQ(value.format.margin(32), 0.25);
  EXPECT_TRUE(value.format.findGridFormat(4)->present);
  EXPECT_EQ(value.format.findGridFormat(4)->visibility, 1);
  EXPECT_FALSE(value.format.findGridFormat(1)->present);
  EXPECT_EQ(value.hasGeometry, 1);
  EXPECT_EQ(value.geometryWidth, 3.5);
  EXPECT_EQ(value.geometryItemCount, 2);
  const OdTableLinkedCell& linked = data.rows[1].cells[0];
  EXPECT_EQ(linked.linkKind, 3);
  EXPECT_EQ(linked.dataLinkId, link);
  EXPECT_EQ(linked.linkRowCount, 2);
  EXPECT_EQ(linked.toolTip, OdString(u"from the sheet"));
  EXPECT_EQ(data.mergeRanges, (std::vector<OdTableCellRange>{{0, 0, 0, 1}}));
}

}  // namespace

TEST_F(TableFixture, TableContentAndTemplateKeepTheirDataThroughDxfAndDwg) {
  kxdump::ReadResult r = read(dxfread::dxfText(tableTestDataLinkDrawing("0", 0)));
  ASSERT_FALSE(r.db.isNull()) << r.normalError;
  const OdDbObjectId link = r.db->getOdDbObjectId(0x62);
  const OdDbObjectId style = r.db->getCTABLESTYLE();
  const OdDbObjectId block = r.db->idOfModelSpaceBlock();  // any block record
  OdDbObjectId contentId, templateId;
  {
    OdDbObjectPtr root = r.db->idOfNamedObjectsDictionary().openObject(OdDb::kForWrite);
    OdDbDictionary* dictionary = OdDbDictionary::cast(root.get()).get();
    ASSERT_NE(dictionary, nullptr);
    OdDbTableContentPtr content = OdDbTableContent::createObject();
    content->setData(tableTestContentData(block, link, style));
    contentId = dictionary->setAt(u"KX_CONTENT", content.get());
    OdDbTableTemplatePtr pattern = OdDbTableTemplate::createObject();
    pattern->setData(tableTestContentData(block, link, style));
    templateId = dictionary->setAt(u"KX_TEMPLATE", pattern.get());
  }
  {
    SCOPED_TRACE("copy (the DWG form)");
    OdRxObjectPtr copy = contentId.openObject(OdDb::kForRead)->clone();
    ASSERT_FALSE(OdDbTableContent::cast(copy.get()).isNull());
    tableTestExpectContentData(OdDbTableContent::cast(copy.get())->data(), block, link, style);
    // Each layer of the data files its part: the content is all three.
    EXPECT_TRUE(copy->isKindOf(OdDbFormattedTableData::desc()));
    EXPECT_TRUE(copy->isKindOf(OdDbLinkedTableData::desc()));
    EXPECT_TRUE(copy->isKindOf(OdDbLinkedData::desc()));
  }
  const std::string written = kxdump::writeDxf(r.db.get());
  EXPECT_NE(written.find("TABLETEMPLATE"), std::string::npos);
  EXPECT_NE(written.find("AcDbTableTemplate"), std::string::npos);
  kxdump::ReadResult again = read(written);
  ASSERT_FALSE(again.db.isNull()) << again.normalError;
  EXPECT_FALSE(again.recovered);
  for (const OdDbObjectId& id : {contentId, templateId}) {
    SCOPED_TRACE(id.handle());
    OdDbObjectPtr back = again.db->getOdDbObjectId(id.handle()).openObject(OdDb::kForRead);
    const OdDbTableContent* content = OdDbTableContent::cast(back.get()).get();
    ASSERT_NE(content, nullptr);
    EXPECT_EQ(OdDbTableTemplate::cast(back.get()).isNull(), id == contentId);
    tableTestExpectContentData(content->data(),
                               again.db->getOdDbObjectId(block.handle()),
                               again.db->getOdDbObjectId(link.handle()),
                               again.db->getOdDbObjectId(style.handle()));
    EXPECT_EQ(content->rowHeight(1), 0.75);
    EXPECT_EQ(content->rowHeight(5), 0.0);
  }
  OdDbObjectPtr writable = again.db->getOdDbObjectId(contentId.handle()).openObject(OdDb::kForWrite);
  EXPECT_THROW(OdDbTableContent::cast(writable.get())->setRowHeight(5, 2.0), OdError);
  writable.release();

  // Column counts from a damaged file: a huge one makes only the columns the file holds; one too
  // small fails that object's read at the column too many, the drawing recovered around it.
  const std::size_t at = written.find("AcDbLinkedTableData");
  ASSERT_NE(at, std::string::npos);
  // The first value line "2" after the marker: the 90 group's column count.
  std::size_t count = written.find("\n2", at);
  while (count != std::string::npos && written[count + 2] != '\r' && written[count + 2] != '\n')
    count = written.find("\n2", count + 1);
  ASSERT_NE(count, std::string::npos);
  for (const char* columns : {"2000000000", "1"}) {
    SCOPED_TRACE(columns);
    std::string damaged = written;
    damaged.replace(count + 1, 1, columns);
    kxdump::ReadResult hurt = read(damaged);
    ASSERT_FALSE(hurt.db.isNull()) << hurt.normalError;
    OdDbObjectPtr back = hurt.db->getOdDbObjectId(contentId.handle()).openObject(OdDb::kForRead);
    ASSERT_FALSE(OdDbTableContent::cast(back.get()).isNull());
    const OdLinkedTableData& data = OdDbTableContent::cast(back.get())->data();
    EXPECT_EQ(data.columns.size(), columns == std::string("1") ? 1u : 2u);
    EXPECT_EQ(hurt.recovered, columns == std::string("1"));
  }
}

TEST_F(TableFixture, ATemplateTakesATablesDataAndGivesItToAnother) {
  kxdump::ReadResult r = read(dxfread::dxfText(tableTestDrawing()));
  ASSERT_FALSE(r.db.isNull()) << r.normalError;
  OdSmartPtr<OdDbTable> source = tableTestOpen(r.db.get(), 0x50);
  ASSERT_FALSE(source.isNull());
  OdDbTableTemplatePtr pattern = OdDbTableTemplate::createObject();
  EXPECT_EQ(pattern->captureFromTable(nullptr), eInvalidInput);
  EXPECT_EQ(pattern->numRows(), 1u);
  ASSERT_EQ(pattern->captureFromTable(source.get()), eOk);
  EXPECT_EQ(pattern->numRows(), 3u);
  EXPECT_EQ(pattern->numColumns(), 3u);
  EXPECT_EQ(pattern->tableStyle(), source->tableStyle());
  EXPECT_EQ(pattern->columnWidth(2), 4.0);

  EXPECT_EQ(pattern->applyToTable(nullptr), eInvalidInput);
  OdSmartPtr<OdDbTable> made = OdDbTable::createObject();
  ASSERT_EQ(pattern->applyToTable(made.get()), eOk);
  EXPECT_EQ(tableTestCellTexts(made.get()), tableTestCellTexts(source.get()));
  EXPECT_EQ(made->cell(2, 0).mergedWidth, 2);
  EXPECT_EQ(made->cell(1, 2).cellType, OdDbLegacyTableCell::kBlockCell);
  EXPECT_EQ(made->columnWidth(1), 3.0);
}
