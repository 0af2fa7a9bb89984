// Table records through a DXF read: generated block names keep their prefix and are numbered by
// their position once the read is over; numbered layout blocks never take the active layout's
// place; R12 inserts of anonymous blocks find the block their BLOCK made; shape-file text styles
// (no name of their own) join their table, and every style keeps the fields of its record;
// records a table refuses (duplicate or empty names, R12 duplicates that replace, dependent
// records without VISRETAIN) are settled as files expect.
#include <algorithm>
#include "DxfReadTestSupport.h"
#include "db/annotation/text/OdDbTextStyleTableRecord.h"
#include "db/core/database/OdDbDatabaseImpl.h"
#include "db/entities/blockrefs/OdDbBlockReference.h"
#include "db/symboltables/blocks/OdDbBlockTable.h"
#include "db/symboltables/blocks/OdDbBlockTableRecord.h"
#include "db/symboltables/styles/OdDbLayerTableRecord.h"
#include "db/symboltables/OdDbSymbolTable.h"

using namespace dxfread;

namespace {

// The match is exact and case-sensitive, unlike a lookup in a symbol table. Tests rely on that to
// tell a kept "Door" from a refused "DOOR".
bool listsName(const std::vector<std::string>& names, const std::string& name) {
  return std::find(names.begin(), names.end(), name) != names.end();
}

// Owner "1" is the handle of the small drawing's BLOCK_RECORD table, so the record fits into that
// table alone. The handle is hexadecimal text and must not repeat one that the drawing already
// uses.
Groups blockRecord(const std::string& handle, const std::string& name) {
  return {{0, "BLOCK_RECORD"},           {5, handle}, {330, "1"}, {100, "AcDbSymbolTableRecord"},
          {100, "AcDbBlockTableRecord"}, {2, name}};
}

// The small drawing with "*Paper_Space3" and "*D7" ahead of the two space blocks in the table.
Groups drawingWithGeneratedNames() {
  Groups groups = smallDrawing();
  // The group code makes the difference here: the table's own name is the pair (2,
  // "BLOCK_RECORD"), while (0, "BLOCK_RECORD") first occurs at the *Model_Space record. Inserting
  // there gives "*Paper_Space3" position 0 and "*D7" position 1, ahead of both space blocks.
  auto at = std::find(groups.begin(), groups.end(), std::make_pair(0, std::string("BLOCK_RECORD")));
  Groups extra = blockRecord("40", "*Paper_Space3");
  const Groups dimension = blockRecord("41", "*D7");
  extra.insert(extra.end(), dimension.begin(), dimension.end());
  groups.insert(at, extra.begin(), extra.end());
  return groups;
}

// The second argument opens erased records too, so a block that was erased still reports its name.
// An id that leads to something other than a block record gives an empty string, which fails a
// name comparison instead of crashing.
std::string nameOf(const OdDbObjectId& id) {
  OdDbObjectPtr record = id.openObject(OdDb::kForRead, true);
  auto* block = dynamic_cast<OdDbBlockTableRecord*>(record.get());
  return block ? block->getName().toUtf8() : std::string();
}

}  // namespace

using DxfReadBlockNames = DxfReadTest;
using DxfReadTextStyles = DxfReadTest;

// The number in the file is dropped and the position takes its place: "*Paper_Space3" at position
// 0 becomes "*Paper_Space0", and "*D7" at position 1 becomes "*D1". Records are found by handle
// because their names change during the read.
TEST_F(DxfReadBlockNames, GeneratedNamesAreNumberedByPositionAndKeepTheActiveLayout) {
  kxdump::ReadResult r = read(dxfText(drawingWithGeneratedNames()));
  ASSERT_FALSE(r.recovered) << r.normalError;
  OdDbDatabase* db = r.db.get();
  EXPECT_EQ(nameOf(db->getOdDbObjectId(0x40)), "*Paper_Space0");
  EXPECT_EQ(nameOf(db->getOdDbObjectId(0x41)), "*D1");
  // The smart pointer holds the table open; the raw pointer taken from it is valid just as long as
  // `object` lives.
  OdDbObjectPtr object = db->idOfBlockTable().openObject(OdDb::kForRead);
  auto* table = dynamic_cast<OdDbBlockTable*>(object.get());
  ASSERT_NE(table, nullptr);
  // The first record whose base name is "*Paper_Space" is not the active layout's block.
  EXPECT_EQ(table->getPaperSpaceId().handle(), 0x1Bu);
  // 0x1F and 0x1B are the handles the small drawing gives its two space blocks, so these checks
  // tie the layout to the record itself and not to a name that numbering could have moved.
  EXPECT_EQ(table->getModelSpaceId().handle(), 0x1Fu);
  EXPECT_EQ(nameOf(table->getPaperSpaceId()), "*Paper_Space");
  // Read from DXF: unreferenced anonymous blocks stay.
  EXPECT_FALSE(db->getOdDbObjectId(0x41).isErased());

  // Written and read again, every name stays.
  kxdump::ReadResult again = read(kxdump::writeDxf(db));
  ASSERT_FALSE(again.recovered) << again.normalError;
  // The lists are compared in order. The numbers already agree with the positions after the first
  // read, so numbering by position a second time has to give the same names.
  EXPECT_EQ(kxdump::tableRecordNames(again.db.get(), "BLOCK_RECORD"),
            kxdump::tableRecordNames(db, "BLOCK_RECORD"));
}

// This file has neither handles nor a BLOCK_RECORD table, so an insert can refer to its block by
// name alone, and that name is renumbered by the end of the read. The inserts come in the opposite
// order to the blocks, and the blocks hold one and two lines, so a mix-up shows in both the name
// and the count.
TEST_F(DxfReadBlockNames, R12InsertsOfAnonymousBlocksFindTheirBlocks) {
  const Groups r12 = {
      {0, "SECTION"}, {2, "HEADER"},  {9, "$ACADVER"}, {1, "AC1009"}, {0, "ENDSEC"},
      {0, "SECTION"}, {2, "BLOCKS"},  {0, "BLOCK"},    {8, "0"},      {2, "*U3"},
      {70, "1"},      {10, "0.0"},    {20, "0.0"},     {30, "0.0"},   {3, "*U3"},
      {0, "LINE"},    {8, "0"},       {10, "0.0"},     {20, "0.0"},   {11, "1.0"},
      {21, "1.0"},    {0, "ENDBLK"},  {8, "0"},        {0, "BLOCK"},  {8, "0"},
      {2, "*U5"},     {70, "1"},      {10, "0.0"},     {20, "0.0"},   {30, "0.0"},
      {3, "*U5"},     {0, "LINE"},    {8, "0"},        {10, "0.0"},   {20, "0.0"},
      {11, "2.0"},    {21, "2.0"},    {0, "LINE"},     {8, "0"},      {10, "0.0"},
      {20, "0.0"},    {11, "3.0"},    {21, "3.0"},     {0, "ENDBLK"}, {8, "0"},
      {0, "ENDSEC"},  {0, "SECTION"}, {2, "ENTITIES"}, {0, "INSERT"}, {8, "0"},
      {2, "*U5"},     {10, "5.0"},    {20, "5.0"},     {0, "INSERT"}, {8, "0"},
      {2, "*U3"},     {10, "1.0"},    {20, "1.0"},     {0, "ENDSEC"}, {0, "EOF"},
  };
  // Warnings collect in the host, which outlives a single read. Clearing them first makes the
  // checks below speak about this read.
  kernel().host().m_warnings.clear();
  kxdump::ReadResult r = read(dxfText(r12));
  ASSERT_FALSE(r.recovered) << r.normalError;
  OdDbDatabase* db = r.db.get();
  for (const std::string& warning : kernel().host().m_warnings)
    EXPECT_EQ(warning.find("is missing"), std::string::npos) << warning;

  const auto names = kxdump::tableRecordNames(db, "BLOCK_RECORD");
  // The four are the model and paper space blocks, which the database has although the file names
  // neither, and the two anonymous blocks. A further record would mean that an insert had been
  // given a block of its own.
  EXPECT_EQ(names.size(), 4u);
  EXPECT_TRUE(listsName(names, "*U0"));
  EXPECT_TRUE(listsName(names, "*U1"));

  // Each insert refers to the block holding the entities its BLOCK gave.
  std::vector<std::pair<std::string, int>> inserted;
  // The inserts carry no handles in the file, so the test walks all objects in handle order and
  // picks out the block references by type. The expected list below relies on handles being given
  // in the order of the file.
  for (OdDbStub* stub : OdDbDatabaseImpl::getImpl(db)->m_idMap->stubsInHandleOrder()) {
    OdDbObjectPtr object = OdDbObjectId(stub).openObject(OdDb::kForRead, true);
    auto* insert = dynamic_cast<OdDbBlockReference*>(object.get());
    if (!insert) continue;
    OdDbObjectPtr block = insert->blockTableRecord().openObject(OdDb::kForRead);
    auto* record = dynamic_cast<OdDbBlockTableRecord*>(block.get());
    ASSERT_NE(record, nullptr);
    int count = 0;
    // The iterator passes over the entities between BLOCK and ENDBLK, so the count equals the
    // number of LINE records the block was given.
    for (OdDbBlockEntityIteratorPtr it = record->newIterator(); !it->done(); it->step()) ++count;
    inserted.emplace_back(record->getName().toUtf8(), count);
  }
  // The first insert names "*U5", the second block, which holds two lines: it is now "*U1" with 2.
  // The second insert names "*U3", the first block with one line: "*U0" with 1.
  const std::vector<std::pair<std::string, int>> expected = {{"*U1", 2}, {"*U0", 1}};
  EXPECT_EQ(inserted, expected);
}

// Styles 51 and 52 both have an empty name and bit 1 of group 70, which marks a shape file. Two of
// them are needed: the second must be taken neither for a duplicate of the first nor for a record
// with a missing name.
TEST_F(DxfReadTextStyles, ShapeFileStylesWithoutNameJoinTheirTable) {
  Groups groups = smallDrawing();
  const Groups styles = {{0, "TABLE"},
                         {2, "STYLE"},
                         {5, "3"},
                         {330, "0"},
                         {100, "AcDbSymbolTable"},
                         {70, "3"},
                         {0, "STYLE"},
                         {5, "50"},
                         {330, "3"},
                         {100, "AcDbSymbolTableRecord"},
                         {100, "AcDbTextStyleTableRecord"},
                         {2, "Standard"},
                         {70, "0"},
                         {40, "0.0"},
                         {41, "1.0"},
                         {3, "txt"},
                         {0, "STYLE"},
                         {5, "51"},
                         {330, "3"},
                         {100, "AcDbSymbolTableRecord"},
                         {100, "AcDbTextStyleTableRecord"},
                         {2, ""},
                         {70, "1"},
                         {40, "0.0"},
                         {41, "1.0"},
                         {3, "ltypeshp.shx"},
                         {0, "STYLE"},
                         {5, "52"},
                         {330, "3"},
                         {100, "AcDbSymbolTableRecord"},
                         {100, "AcDbTextStyleTableRecord"},
                         {2, ""},
                         {70, "1"},
                         {40, "0.0"},
                         {41, "1.0"},
                         {3, "gdt.shx"},
                         {0, "ENDTAB"}};
  auto at = std::find(groups.begin(), groups.end(), std::make_pair(2, std::string("TABLES")));
  // The pair (2, "TABLES") is the section's name, so one past it is where the first table starts.
  // The STYLE table goes in whole, ahead of the LAYER table.
  groups.insert(at + 1, styles.begin(), styles.end());
  kernel().host().m_warnings.clear();
  kxdump::ReadResult r = read(dxfText(groups));
  ASSERT_FALSE(r.recovered) << r.normalError;
  for (const std::string& warning : kernel().host().m_warnings) {
    // The search is case-sensitive, hence both spellings. A refused record would be reported as
    // "Record name is empty", as the layer test further down shows.
    EXPECT_EQ(warning.find("Empty"), std::string::npos) << warning;
    EXPECT_EQ(warning.find("empty"), std::string::npos) << warning;
  }
  OdDbDatabase* db = r.db.get();
  OdDbObjectPtr object = db->idOfTextStyleTable().openObject(OdDb::kForRead);
  auto* table = dynamic_cast<OdDbSymbolTable*>(object.get());
  ASSERT_NE(table, nullptr);
  // Nameless styles cannot be told apart by name, so membership is checked through their object
  // ids, reached by handle.
  const std::vector<OdDbObjectId> ids = table->recordIds();
  for (OdUInt64 handle : {0x51u, 0x52u})
    EXPECT_NE(std::find(ids.begin(), ids.end(), db->getOdDbObjectId(handle)), ids.end())
        << std::hex << handle;
  // The named style must still be found by name with the nameless ones beside it in the table.
  EXPECT_EQ(table->findIdByName(u"Standard").handle(), 0x50u);
}

// The style's own fields come from the file, through the width and slant rules, and the current
// style's last height used becomes TEXTSIZE at the end of the read; a DXF written from the
// database and read again holds the same style.
TEST_F(DxfReadTextStyles, StyleFieldsComeFromTheFileAndSurviveAWrite) {
  Groups groups = smallDrawing();
  // The first four groups open the HEADER section and give $ACADVER with its value, so the new
  // variables follow directly after the version. $TEXTSTYLE names a style that the file defines
  // later, in TABLES, and the 0.2 is there to be overruled by that style's own height.
  groups.insert(groups.begin() + 4,
                {{9, "$TEXTSTYLE"}, {7, "Slanted"}, {9, "$TEXTSIZE"}, {40, "0.2"}});
  // "Slanted" sets each field to something recognizable: 70 = 4 is vertical text, and 71 = 6
  // combines backwards (2) with upside down (4). "Steep" leaves out its height, its last height
  // (42) and its font files, so those fall back to defaults.
  const Groups styles = {{0, "TABLE"},
                         {2, "STYLE"},
                         {5, "3"},
                         {330, "0"},
                         {100, "AcDbSymbolTable"},
                         {70, "2"},
                         {0, "STYLE"},
                         {5, "50"},
                         {330, "3"},
                         {100, "AcDbSymbolTableRecord"},
                         {100, "AcDbTextStyleTableRecord"},
                         {2, "Slanted"},
                         {70, "4"},
                         {40, "2.0"},
                         {41, "-2.0"},
                         {50, "6.0"},
                         {71, "6"},
                         {42, "2.5"},
                         {3, "romans.shx"},
                         {4, "bigfont.shx"},
                         {0, "STYLE"},
                         {5, "51"},
                         {330, "3"},
                         {100, "AcDbSymbolTableRecord"},
                         {100, "AcDbTextStyleTableRecord"},
                         {2, "Steep"},
                         {70, "0"},
                         {41, "0.8"},
                         {50, "1.6"},
                         {0, "ENDTAB"}};
  auto at = std::find(groups.begin(), groups.end(), std::make_pair(2, std::string("TABLES")));
  groups.insert(at + 1, styles.begin(), styles.end());
  kxdump::ReadResult first = read(dxfText(groups));
  ASSERT_FALSE(first.recovered) << first.normalError;
  kxdump::ReadResult again = read(kxdump::writeDxf(first.db.get()));
  ASSERT_FALSE(again.recovered) << again.normalError;
  // Both databases go through the same checks, so a field that is read correctly but lost or
  // changed in writing fails on the second pass.
  for (OdDbDatabase* db : {first.db.get(), again.db.get()}) {
    OdDbTextStyleTableRecordPtr slanted(db->getOdDbObjectId(0x50).openObject(OdDb::kForRead));
    EXPECT_DOUBLE_EQ(slanted->textSize(), 2.0);
    EXPECT_DOUBLE_EQ(slanted->xScale(), 1.0);          // -2 is no width
    // The angle is in radians: 6.0 is about 344 degrees, a slight backward slant, while the 1.6 of
    // "Steep" is about 92 degrees and is replaced by 0.
    EXPECT_DOUBLE_EQ(slanted->obliquingAngle(), 6.0);  // beyond 275 degrees: kept
    EXPECT_TRUE(slanted->isBackwards());
    EXPECT_TRUE(slanted->isUpsideDown());
    EXPECT_DOUBLE_EQ(slanted->lastHeightUsed(), 2.5);
    EXPECT_EQ(slanted->fileName(), OdString(u"romans.shx"));
    // The mask covers the shape-file bit (1) and the vertical bit (4), so a result of 4 means that
    // the style is vertical and is not a shape file. Other flag bits are left out of the
    // comparison.
    EXPECT_EQ(OdDbSymbolTableRecordImpl::getImpl(slanted.get())->flags() & 0x05, 0x04);  // vertical
    OdDbTextStyleTableRecordPtr steep(db->getOdDbObjectId(0x51).openObject(OdDb::kForRead));
    EXPECT_DOUBLE_EQ(steep->xScale(), 0.8);
    EXPECT_DOUBLE_EQ(steep->obliquingAngle(), 0.0);  // 1.6 lies beyond 85 degrees
    // "Slanted" is current and its group 42 holds 2.5, which replaces the header's 0.2.
    EXPECT_DOUBLE_EQ(db->getTEXTSIZE(), 2.5);
  }

  // A height set afterwards goes into the current style (group 42), and the file brings it back
  // as both; a style made current brings its own height back into TEXTSIZE.
  first.db->setTEXTSIZE(3.5);
  kxdump::ReadResult third = read(kxdump::writeDxf(first.db.get()));
  ASSERT_FALSE(third.recovered) << third.normalError;
  EXPECT_DOUBLE_EQ(third.db->getTEXTSIZE(), 3.5);
  EXPECT_DOUBLE_EQ(
      OdDbTextStyleTableRecordPtr(third.db->getOdDbObjectId(0x50).openObject())->lastHeightUsed(),
      3.5);
  // The database being read last was written with a TEXTSIZE of 3.5, so the 0.2 expected next
  // cannot be left over from a header. It has to come from the style that becomes current here.
  third.db->setTEXTSTYLE(third.db->getOdDbObjectId(0x51));
  EXPECT_DOUBLE_EQ(third.db->getTEXTSIZE(), 0.2);  // Steep's, which the file did not give
}

// ---- records a table refuses ----

namespace {
// Owner "2" is the small drawing's LAYER table. Tests give each record its own color, so that the
// color found later tells which of several records with the same name was kept.
Groups layerRecord(const std::string& handle, const std::string& name, int flags, int color) {
  return {{0, "LAYER"},
          {5, handle},
          {330, "2"},
          {100, "AcDbSymbolTableRecord"},
          {100, "AcDbLayerTableRecord"},
          {2, name},
          {70, std::to_string(flags)},
          {62, std::to_string(color)},
          {6, "Continuous"}};
}

// The small drawing with `records` added to the table `table` and `header` to its header.
Groups smallDrawingWith(const std::string& table, const Groups& records,
                        const Groups& header = {}) {
  Groups groups = smallDrawing();
  // The pair with code 2 is the table's name, and searching for ENDTAB from there finds the end of
  // that same table, so the new records follow those already in it. `table` must be one that the
  // small drawing has.
  auto tableAt = std::find(groups.begin(), groups.end(), std::make_pair(2, table));
  auto end = std::find(tableAt, groups.end(), std::make_pair(0, std::string("ENDTAB")));
  groups.insert(end, records.begin(), records.end());
  // This search has to come after the first insertion, which invalidates earlier iterators. HEADER
  // is the first section, so the first ENDSEC in the drawing closes it.
  auto headerEnd =
      std::find(groups.begin(), groups.end(), std::make_pair(0, std::string("ENDSEC")));
  groups.insert(headerEnd, header.begin(), header.end());
  return groups;
}

// Tests pass the tail of a message, starting at the colon, because the part before it names the
// record and is of no interest to them.
bool anyWarningHas(const std::vector<std::string>& warnings, const std::string& text) {
  return std::any_of(warnings.begin(), warnings.end(),
                     [&](const std::string& w) { return w.find(text) != std::string::npos; });
}

// The lookup goes through the table and so ignores case, unlike listsName. A missing table or
// layer gives -1, which differs from the colors the tests use.
int layerColorIndex(OdDbDatabase* db, const OdString& name) {
  OdDbObjectPtr object = db->idOfLayerTable().openObject(OdDb::kForRead);
  auto* table = dynamic_cast<OdDbSymbolTable*>(object.get());
  if (!table) return -1;
  OdDbObjectPtr record = table->findIdByName(name).openObject(OdDb::kForRead);
  auto* layer = dynamic_cast<OdDbLayerTableRecord*>(record.get());
  return layer ? layer->color().colorIndex() : -1;
}
}  // namespace

using DxfReadRefusedRecords = DxfReadTest;

// "DOORS" repeats "Doors" in another case with color 3, and the third record has no name. The
// first record wins, so the color found must be 1. A layer without a name is dropped, whereas a
// block without a name is kept under a generated one.
TEST_F(DxfReadRefusedRecords, DuplicateAndEmptyNamesAreReportedAndLeftOut) {
  Groups layers = layerRecord("12", "Doors", 0, 1);
  for (const Groups& more : {layerRecord("13", "DOORS", 0, 3), layerRecord("14", "", 0, 4)})
    layers.insert(layers.end(), more.begin(), more.end());
  kernel().host().m_warnings.clear();
  kxdump::ReadResult r = read(dxfText(smallDrawingWith("LAYER", layers)));
  ASSERT_FALSE(r.recovered) << r.normalError;
  const std::vector<std::string> expected = {"0", "Walls", "Doors"};
  EXPECT_EQ(kxdump::tableRecordNames(r.db.get(), "LAYER"), expected);
  EXPECT_EQ(layerColorIndex(r.db.get(), u"Doors"), 1);
  const auto& warnings = kernel().host().m_warnings;
  EXPECT_TRUE(anyWarningHas(warnings, ": Duplicate record name \"DOORS\" - Ignored"));
  EXPECT_TRUE(anyWarningHas(warnings, ": Record name is empty - Ignored"));
}

// A table listed in the order of its names takes each record after the last one: a repeat of
// the last name in another case is still refused, and a name before the others still goes in
// its place, where a later repeat of it is refused too.
TEST_F(DxfReadRefusedRecords, ATableInNameOrderStillRefusesRepeatsOfItsNames) {
  Groups layers;
  const std::vector<std::pair<std::string, int>> listed = {
      {"Lx1", 1}, {"Lx2", 2}, {"LX2", 3}, {"Lx3", 4}, {"Apron", 5}, {"APRON", 6}, {"Lx4", 7}};
  // The number is written in decimal digits but read as hexadecimal, so the seven records get
  // handles 0x64 to 0x69 and then 0x70. All are distinct, above the drawing's own and below its
  // $HANDSEED of FF.
  int handle = 64;  // handles the small drawing leaves free
  for (const auto& [name, color] : listed) {
    const Groups more = layerRecord(std::to_string(handle++), name, 0, color);
    layers.insert(layers.end(), more.begin(), more.end());
  }
  kernel().host().m_warnings.clear();
  kxdump::ReadResult r = read(dxfText(smallDrawingWith("LAYER", layers)));
  ASSERT_FALSE(r.recovered) << r.normalError;
  // The names come back in the order of the file, not sorted: "Apron" stays behind "Lx3", although
  // a lookup by name has to find it ahead of the others.
  const std::vector<std::string> expected = {"0", "Walls", "Lx1", "Lx2", "Lx3", "Apron", "Lx4"};
  EXPECT_EQ(kxdump::tableRecordNames(r.db.get(), "LAYER"), expected);
  // Most names are asked for in another case than the file uses. "LX2" must give color 2, from the
  // "Lx2" record, and not 3, from the refused one.
  for (const auto& [name, color] : std::vector<std::pair<const OdChar*, int>>{
           {u"lx1", 1}, {u"LX2", 2}, {u"lx3", 4}, {u"apron", 5}, {u"LX4", 7}})
    EXPECT_EQ(layerColorIndex(r.db.get(), name), color) << color;
  const auto& warnings = kernel().host().m_warnings;
  EXPECT_TRUE(anyWarningHas(warnings, ": Duplicate record name \"LX2\" - Ignored"));
  EXPECT_TRUE(anyWarningHas(warnings, ": Duplicate record name \"APRON\" - Ignored"));
}

// R12 turns the rule around: the last record of a name wins, without a warning. "Doors" (color 1)
// gives way to "DOORS" (color 3), and layer "0" goes from 7 to 5.
TEST_F(DxfReadRefusedRecords, R12DuplicateNameReplacesTheEarlierRecord) {
  // clang-format off
  const Groups r12 = {
      {0, "SECTION"}, {2, "HEADER"}, {9, "$ACADVER"}, {1, "AC1009"}, {0, "ENDSEC"},
      {0, "SECTION"}, {2, "TABLES"},
      {0, "TABLE"}, {2, "LTYPE"}, {70, "1"},
      {0, "LTYPE"}, {2, "CONTINUOUS"}, {70, "0"}, {3, "Solid line"}, {72, "65"}, {73, "0"}, {40, "0.0"},
      {0, "ENDTAB"},
      {0, "TABLE"}, {2, "LAYER"}, {70, "4"},
      {0, "LAYER"}, {2, "0"}, {70, "0"}, {62, "7"}, {6, "CONTINUOUS"},
      {0, "LAYER"}, {2, "Doors"}, {70, "0"}, {62, "1"}, {6, "CONTINUOUS"},
      {0, "LAYER"}, {2, "DOORS"}, {70, "0"}, {62, "3"}, {6, "CONTINUOUS"},
      // Layer "0" may not be erased: it takes the later record's contents instead.
      {0, "LAYER"}, {2, "0"}, {70, "0"}, {62, "5"}, {6, "CONTINUOUS"},
      {0, "ENDTAB"}, {0, "ENDSEC"},
      {0, "SECTION"}, {2, "ENTITIES"}, {0, "ENDSEC"}, {0, "EOF"},
  };
  // clang-format on
  kernel().host().m_warnings.clear();
  kxdump::ReadResult r = read(dxfText(r12));
  ASSERT_FALSE(r.recovered) << r.normalError;
  const auto names = kxdump::tableRecordNames(r.db.get(), "LAYER");
  // The count ignores case because the test leaves open which spelling survives. Exactly one match
  // shows that the earlier record is gone from the table and not merely hidden behind the later
  // one.
  EXPECT_EQ(std::count_if(names.begin(), names.end(),
                          [](const std::string& n) {
                            return OdString(OdString::fromUtf8(n)).iCompare(u"doors") == 0;
                          }),
            1);
  EXPECT_EQ(layerColorIndex(r.db.get(), u"Doors"), 3);
  EXPECT_EQ(layerColorIndex(r.db.get(), u"0"), 5);
  EXPECT_FALSE(anyWarningHas(kernel().host().m_warnings, "Duplicate record name"));
}

TEST_F(DxfReadRefusedRecords, XrefDependentRecordsStayOnlyWithVisRetain) {
  // Flags 48 are 16 + 32: the record depends on an external reference, and that reference was
  // resolved. The part of the name before the bar is the reference's name.
  const Groups dependent = layerRecord("15", "Site|Walls", 48, 2);
  for (bool visRetain : {true, false}) {
    SCOPED_TRACE(visRetain);
    const Groups header = {{9, "$VISRETAIN"}, {70, visRetain ? "1" : "0"}};
    kxdump::ReadResult r = read(dxfText(smallDrawingWith("LAYER", dependent, header)));
    ASSERT_FALSE(r.recovered) << r.normalError;
    // One comparison serves both passes: with $VISRETAIN at 1 the layer must be listed, with 0 it
    // must be missing.
    EXPECT_EQ(listsName(kxdump::tableRecordNames(r.db.get(), "LAYER"), "Site|Walls"), visRetain);
  }
}

// Blocks without a name are kept under generated names, numbered from 0 in the order they appear:
// record 42 gets 0 and record 43 gets 1. Blocks with duplicate names follow the layer rule, so
// "Door" stays and "DOOR" is dropped.
TEST_F(DxfReadRefusedRecords, EmptyBlockNamesAreGeneratedAndDuplicateBlocksIgnored) {
  Groups blocks = blockRecord("42", "");
  for (const Groups& more :
       {blockRecord("43", ""), blockRecord("44", "Door"), blockRecord("45", "DOOR")})
    blocks.insert(blocks.end(), more.begin(), more.end());
  kernel().host().m_warnings.clear();
  kxdump::ReadResult r = read(dxfText(smallDrawingWith("BLOCK_RECORD", blocks)));
  ASSERT_FALSE(r.recovered) << r.normalError;
  const auto names = kxdump::tableRecordNames(r.db.get(), "BLOCK_RECORD");
  EXPECT_TRUE(listsName(names, "$TD_AUDIT_GENERATED_0"));
  EXPECT_TRUE(listsName(names, "$TD_AUDIT_GENERATED_1"));
  EXPECT_TRUE(listsName(names, "Door"));
  EXPECT_FALSE(listsName(names, "DOOR"));
  const auto& warnings = kernel().host().m_warnings;
  EXPECT_TRUE(anyWarningHas(warnings, ": Record name is empty - $TD_AUDIT_GENERATED_0"));
  EXPECT_TRUE(anyWarningHas(warnings, ": Duplicate record name \"DOOR\" - Ignored"));
}

// BLOCKs that do not name their record by a handle of the file (none, or one that names no
// object) find it by name, in any spelling: no record is made for them, and each record gets
// its own BLOCK's entities.
TEST_F(DxfReadBlockNames, BlocksWithoutTheirRecordsHandleFindTheirRecordByName) {
  Groups records = blockRecord("44", "Door");
  const Groups window = blockRecord("45", "Window");
  records.insert(records.end(), window.begin(), window.end());
  Groups groups = smallDrawingWith("BLOCK_RECORD", records);
  // The line has no owner group (330), so the BLOCK it stands in is what decides where it belongs.
  const auto line = [](const char* handle) -> Groups {
    return {{0, "LINE"},       {5, handle}, {100, "AcDbEntity"}, {8, "0"},
            {100, "AcDbLine"}, {10, "0.0"}, {20, "0.0"},         {30, "0.0"},
            {11, "1.0"},       {21, "1.0"}, {31, "0.0"}};
  };
  const auto block = [&](const char* handle, const char* owner, const char* name,
                         const std::vector<const char*>& lines, const char* end) {
    Groups b = {{0, "BLOCK"}, {5, handle}};
    // A null owner leaves group 330 out altogether, which is a different case from an owner handle
    // that leads nowhere.
    if (owner) b.push_back({330, owner});
    const Groups rest = {{100, "AcDbEntity"}, {8, "0"},    {100, "AcDbBlockBegin"},
                         {2, name},           {70, "0"},   {10, "0.0"},
                         {20, "0.0"},         {30, "0.0"}, {3, name}};
    b.insert(b.end(), rest.begin(), rest.end());
    for (const char* l : lines) {
      const Groups g = line(l);
      b.insert(b.end(), g.begin(), g.end());
    }
    const Groups endblk = {
        {0, "ENDBLK"}, {5, end}, {100, "AcDbEntity"}, {8, "0"}, {100, "AcDbBlockEnd"}};
    b.insert(b.end(), endblk.begin(), endblk.end());
    return b;
  };
  // The first BLOCK has no owner and spells "Door" as "DOOR"; the second names owner 99, a handle
  // no object in the file has, and spells "Window" as "window". They hold one and two lines, so
  // swapped contents would show.
  Groups blocks = block("46", nullptr, "DOOR", {"47"}, "48");
  const Groups second = block("49", "99", "window", {"4A", "4B"}, "4C");
  blocks.insert(blocks.end(), second.begin(), second.end());
  auto section = std::find(groups.begin(), groups.end(), std::make_pair(2, std::string("BLOCKS")));
  ASSERT_NE(section, groups.end());
  // Starting at the BLOCKS section name, the next ENDSEC is that section's end, so the new blocks
  // follow those of the two spaces.
  auto end = std::find(section, groups.end(), std::make_pair(0, std::string("ENDSEC")));
  groups.insert(end, blocks.begin(), blocks.end());

  kernel().host().m_warnings.clear();
  kxdump::ReadResult r = read(dxfText(groups));
  ASSERT_FALSE(r.recovered) << r.normalError;
  OdDbDatabase* db = r.db.get();
  for (const std::string& warning : kernel().host().m_warnings)
    EXPECT_EQ(warning.find("Block record missing"), std::string::npos) << warning;
  const auto names = kxdump::tableRecordNames(db, "BLOCK_RECORD");
  // Model space, paper space, "Door" and "Window" make four. A record made for either BLOCK would
  // raise the count.
  EXPECT_EQ(names.size(), 4u);
  for (const auto& [handle, count] : {std::pair{0x44u, 1}, std::pair{0x45u, 2}}) {
    SCOPED_TRACE(handle);
    OdDbObjectPtr object = db->getOdDbObjectId(handle).openObject(OdDb::kForRead);
    auto* record = dynamic_cast<OdDbBlockTableRecord*>(object.get());
    ASSERT_NE(record, nullptr);
    int entities = 0;
    for (OdDbBlockEntityIteratorPtr it = record->newIterator(); !it->done(); it->step()) ++entities;
    EXPECT_EQ(entities, count);
  }
}
