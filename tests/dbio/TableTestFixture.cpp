/*
 * Builds the table drawing by splicing lists of group code and value pairs into the small drawing,
 * so that a reader meets them as part of one DXF text. The block record goes in first, then the
 * block's contents, then the table that shows the block in a cell; handles written in the groups
 * tie the three together. An insertion can invalidate iterators, so each position is searched for
 * only after the insertion before it. The opening function works on a database already read.
 */
#include "TableTestFixture.h"
#include <algorithm>

using dxfread::Groups;

Groups tableTestDrawing() {
  Groups groups = dxfread::smallDrawing();
  std::replace(groups.begin(), groups.end(), std::make_pair(1, std::string("AC1015")),
               std::make_pair(1, std::string("AC1021")));
  const Groups record = {
      {0, "BLOCK_RECORD"},           {5, "40"}, {330, "1"}, {100, "AcDbSymbolTableRecord"},
      {100, "AcDbBlockTableRecord"}, {2, "BOX"}};
  // The new record goes right behind this name, so the name has to be the last group of the paper
  // space record.
  auto paperRecord =
      std::find(groups.begin(), groups.end(), std::make_pair(2, std::string("*Paper_Space")));
  groups.insert(paperRecord + 1, record.begin(), record.end());
  // The three objects name record 40 as their owner. The polyline's four vertices (90) are closed
  // by 70 = 1, which gives the square its fourth side, from (0,1) back to (0,0).
  const Groups block = {
      {0, "BLOCK"},
      {5, "41"},
      {330, "40"},
      {100, "AcDbEntity"},
      {8, "0"},
      {100, "AcDbBlockBegin"},
      {2, "BOX"},
      {70, "0"},
      {10, "0.0"},
      {20, "0.0"},
      {30, "0.0"},
      {3, "BOX"},
      {1, ""},
      {0, "LWPOLYLINE"},
      {5, "43"},
      {330, "40"},
      {100, "AcDbEntity"},
      {8, "0"},
      {100, "AcDbPolyline"},
      {90, "4"},
      {70, "1"},
      {10, "0"},
      {20, "0"},
      {10, "1"},
      {20, "0"},
      {10, "1"},
      {20, "1"},
      {10, "0"},
      {20, "1"},
      {0, "ENDBLK"},
      {5, "42"},
      {330, "40"},
      {100, "AcDbEntity"},
      {8, "0"},
      {100, "AcDbBlockEnd"},
  };
  // A section's name follows its SECTION group, and that follows the ENDSEC of the section before.
  // Two groups back is thus that ENDSEC, and inserting there keeps the block inside BLOCKS.
  auto blocksEnd =
      std::find(groups.begin(), groups.end(), std::make_pair(2, std::string("ENTITIES")));
  groups.insert(blocksEnd - 2, block.begin(), block.end());

  // Three rows (91) and three columns (92) call for three heights (141), three widths (142) and
  // then nine cells. Codes such as 91 and 92 come again inside the cells with another meaning, so
  // the order of the groups matters.
  Groups table = {{0, "ACAD_TABLE"},   {5, "50"},    {330, "1F"},
                  {100, "AcDbEntity"}, {8, "0"},     {100, "AcDbBlockReference"},
                  {10, "10.0"},        {20, "20.0"}, {30, "0.0"},
                  {100, "AcDbTable"},  {11, "1.0"},  {21, "0.0"},
                  {31, "0.0"},         {90, "22"},   {91, "3"},
                  {92, "3"},           {93, "0"},    {94, "0"},
                  {95, "0"},           {96, "0"},    {141, "1.0"},
                  {141, "1.0"},        {141, "1.0"}, {142, "2.0"},
                  {142, "3.0"},        {142, "4.0"}};
  // Appends one cell to the table, so the calls have to run row by row, left to right. The width
  // and height count cells, not drawing units: the title's 3 covers columns of 2 + 3 + 4 = 9
  // units. A covered cell is still written, with merged "1", to keep the count at nine.
  const auto textCell = [&table](const char* merged, const char* width, const char* height,
                                 const Groups& value) {
    const Groups head = {{171, "1"},   {172, "0"},    {173, merged},      {174, "0"},
                         {175, width}, {176, height}, {91, "0"},          {178, "0"},
                         {145, "0.0"}, {92, "0"},     {301, "CELL_VALUE"}};
    table.insert(table.end(), head.begin(), head.end());
    table.insert(table.end(), value.begin(), value.end());
    table.push_back({304, "ACVALUE_END"});
  };
  const auto text = [](const char* t) {
    return Groups{{93, "0"}, {90, "4"}, {1, t}, {94, "0"}, {300, ""}, {302, t}};
  };
  textCell("0", "3", "1", text("Title"));
  textCell("1", "1", "1", text(""));
  textCell("1", "1", "1", text(""));
  // The value 1234.5 (140) and its formatted text 1234.50 (302) differ, so a test can tell which
  // of them was used.
  textCell(
      "0", "1", "1",
      Groups{
          {93, "0"}, {90, "2"}, {140, "1234.5"}, {94, "0"}, {300, "%lu2%pr2"}, {302, "1234.50"}});
  textCell("0", "1", "1", text("B"));
  // Does not go through textCell because the cell type is 2 and the block's groups stand before
  // the value. The 340 has to match the handle of the BOX record, 40.
  const Groups blockCell = {{171, "2"},          {172, "0"},  {173, "0"},   {174, "1"},
                            {175, "1"},          {176, "1"},  {91, "0"},    {178, "0"},
                            {145, "0.0"},        {340, "40"}, {144, "1.0"}, {92, "0"},
                            {301, "CELL_VALUE"}, {93, "1"},   {90, "0"},    {91, "0"},
                            {94, "0"},           {300, ""},   {302, ""},    {304, "ACVALUE_END"}};
  table.insert(table.end(), blockCell.begin(), blockCell.end());
  textCell("0", "2", "1", text("Merged"));
  textCell("1", "1", "1", text(""));
  textCell("0", "1", "1", text("Last"));
  // Again two groups back from the name, here to the ENDSEC of ENTITIES, which makes the table the
  // last entity.
  auto entitiesEnd =
      std::find(groups.begin(), groups.end(), std::make_pair(2, std::string("OBJECTS")));
  groups.insert(entitiesEnd - 2, table.begin(), table.end());
  return groups;
}

// An object of another class gives null too, through the cast.
OdSmartPtr<OdDbTable> tableTestOpen(OdDbDatabase* db, OdUInt64 handle) {
  const OdDbObjectId id = db->getOdDbObjectId(handle);
  if (id.isNull()) return OdSmartPtr<OdDbTable>();
  OdDbObjectPtr object = id.openObject(OdDb::kForRead);
  return OdDbTable::cast(object.get());
}
