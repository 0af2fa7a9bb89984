// Viewport configurations read from a file saved for an older version: the UCS and render mode
// kept in the record's round-trip xrecord, and the newer view settings kept in the table's
// under the record's corner key, go back into the record.
#include <algorithm>
#include "DxfReadTestSupport.h"
#include "db/symboltables/viewports/OdDbViewportTable.h"
#include "db/symboltables/viewports/OdDbViewportTableRecord.h"

using namespace dxfread;

namespace {

// The four numbers are the corners of the "*Active" record below, groups 10/20 and 11/21, with
// three decimals. Change the corners on one side alone and the table's settings no longer find
// their record.
constexpr const char* kKey = "VTR_0.000_0.000_1.000_1.000_";

// The table (8, extension dictionary 50) with its "*Active" record (94, extension dictionary
// 52) of render mode 0.
Groups viewportTable() {
  return {{0, "TABLE"},
          {2, "VPORT"},
          {5, "8"},
          {102, "{ACAD_XDICTIONARY"},
          {360, "50"},
          {102, "}"},
          {330, "0"},
          {100, "AcDbSymbolTable"},
          {70, "1"},
          {0, "VPORT"},
          {5, "94"},
          {102, "{ACAD_XDICTIONARY"},
          {360, "52"},
          {102, "}"},
          {330, "8"},
          {100, "AcDbSymbolTableRecord"},
          {100, "AcDbViewportTableRecord"},
          {2, "*Active"},
          {70, "0"},
          {10, "0.0"},
          {20, "0.0"},
          {11, "1.0"},
          {21, "1.0"},
          {12, "5.0"},
          {22, "5.0"},
          {40, "10.0"},
          {41, "1.5"},
          {281, "0"},
          {0, "ENDTAB"}};
}

// Yields two linked objects: a dictionary whose one entry points at the xrecord, and the xrecord,
// owned by the dictionary. The handles have to agree with the 360 groups in viewportTable(), so
// the chains run 8, 50, 51 for the table and 94, 52, 53 for the record.
Groups dictionaryWithXrecord(const char* handle, const char* owner, const char* xrecord,
                             const Groups& data) {
  Groups groups = {{0, "DICTIONARY"},       {5, handle},          {330, owner},
                   {100, "AcDbDictionary"}, {280, "1"},           {3, "ACAD_XREC_ROUNDTRIP"},
                   {360, xrecord},          {0, "XRECORD"},       {5, xrecord},
                   {330, handle},           {100, "AcDbXrecord"}, {280, "1"}};
  // The data comes last because the groups after the xrecord's 280, up to the next 0 group, are
  // its content.
  groups.insert(groups.end(), data.begin(), data.end());
  return groups;
}

// The record's run: UCS at (1, 2, 3) per viewport, elevation 2.5, render mode 2 (hidden).
Groups ucsRun(bool complete) {
  // After 74 and 71 come three points: the origin, the x axis (0, 1, 0) and the y axis (-1, 0, 0).
  // The axes are turned so that a UCS left at its default cannot pass for the one read.
  Groups run = {{102, "UCS"}, {74, "1"},   {71, "1"},     {10, "1.0"},  {20, "2.0"}, {30, "3.0"},
                {10, "0.0"},  {20, "1.0"}, {30, "0.0"},   {10, "-1.0"}, {20, "0.0"}, {30, "0.0"},
                {146, "2.5"}, {79, "0"},   {102, "VIEW"}, {281, "2"}};
  // Counting from 0, the 146 is item 12 and the 79 is item 13, so the elevation stays ahead of the
  // gap and the VIEW part comes after it.
  if (!complete) run.erase(run.begin() + 13);  // the 79 goes missing
  return run;
}

Groups tableRun() {
  const std::string key = kKey;
  // The first three settings belong to the record's corners. The last has a lower-left corner of
  // (0.5, 0), so its 7 must not reach the record.
  return {{102, key + "GRIDDISPLAY"},
          {70, "2"},
          {102, key + "BRIGHTNESS"},
          {141, "0.25"},
          {102, key + "VISUALSTYLE"},
          {340, "60"},
          {102, "VTR_0.500_0.000_1.000_1.000_GRIDMAJOR"},
          {70, "7"}};
}

std::string drawingWith(const Groups& recordData) {
  Groups groups = smallDrawing();
  const Groups table = viewportTable();
  auto tables = std::find(groups.begin(), groups.end(), Groups::value_type{2, "TABLES"});
  // Needs the TABLES group in smallDrawing(); the viewport table becomes the first table of that
  // section.
  groups.insert(tables + 1, table.begin(), table.end());
  Groups objects = dictionaryWithXrecord("50", "8", "51", tableRun());
  const Groups record = dictionaryWithXrecord("52", "94", "53", recordData);
  objects.insert(objects.end(), record.begin(), record.end());
  // Handle 60 is the target of the 340 group in tableRun().
  objects.insert(objects.end(), {{0, "VISUALSTYLE"},
                                 {5, "60"},
                                 {330, "C"},
                                 {100, "AcDbVisualStyle"},
                                 {2, "Hidden"},
                                 {70, "2"}});
  // The objects go in before the last two groups, so smallDrawing() has to end with the close of
  // its objects section and the end of the file.
  groups.insert(groups.end() - 2, objects.begin(), objects.end());
  return dxfText(groups);
}

OdSmartPtr<OdDbViewportTableRecord> activeRecord(OdDbDatabase* db) {
  return OdDbViewportTableRecord::cast(db->getOdDbObjectId(0x94).openObject().get());
}

// An erased object keeps its id, so a null check alone would not notice that it went.
bool isGone(const OdDbObjectId& id) { return id.isNull() || id.isErased(); }

using ViewportRoundTripRead = DxfReadTest;
}  // namespace

TEST_F(ViewportRoundTripRead, TheRecordTakesBackItsUcsRenderModeAndNewerSettings) {
  kxdump::ReadResult r = read(drawingWith(ucsRun(true)));
  ASSERT_TRUE(r.db) << r.normalError;
  OdSmartPtr<OdDbViewportTableRecord> record = activeRecord(r.db.get());
  ASSERT_FALSE(record.isNull());
  // The record's own 281 is 0, so a 2 can only come from the VIEW part of the xrecord.
  EXPECT_EQ(record->renderMode(), 2);
  OdGePoint3d origin;
  OdGeVector3d xAxis, yAxis;
  record->getUcs(origin, xAxis, yAxis);
  EXPECT_EQ(origin, OdGePoint3d(1, 2, 3));
  EXPECT_EQ(xAxis, OdGeVector3d::kYAxis);
  EXPECT_DOUBLE_EQ(record->elevation(), 2.5);
  EXPECT_EQ(record->visualStyle(), r.db->getOdDbObjectId(0x60));
  EXPECT_DOUBLE_EQ(record->brightness(), 0.25);
  EXPECT_EQ(OdDbViewportTableRecordImpl::getImpl(record.get())->m_gridDisplayFlags, 2);
  // Both of the record's xrecord and its dictionary go; the table keeps the entry of corners
  // no record has.
  EXPECT_TRUE(isGone(r.db->getOdDbObjectId(0x53)));
  EXPECT_TRUE(isGone(record->xdictionaryId()));
  EXPECT_FALSE(isGone(r.db->getOdDbObjectId(0x51)));
  EXPECT_EQ(OdDbViewportTableRecordImpl::getImpl(record.get())->m_gridMajor, 5);
}

// The elevation read before the gap is kept, while the VIEW part behind it is not applied: the
// render mode stays at the 0 of the record's own 281, and xrecord 53 survives.
TEST_F(ViewportRoundTripRead, ABrokenUcsRunLeavesTheXrecordAndTheRenderMode) {
  kxdump::ReadResult r = read(drawingWith(ucsRun(false)));
  ASSERT_TRUE(r.db) << r.normalError;
  OdSmartPtr<OdDbViewportTableRecord> record = activeRecord(r.db.get());
  ASSERT_FALSE(record.isNull());
  EXPECT_EQ(record->renderMode(), 0);
  EXPECT_DOUBLE_EQ(record->elevation(), 2.5);
  EXPECT_FALSE(isGone(r.db->getOdDbObjectId(0x53)));
}
