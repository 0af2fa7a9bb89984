/*
 * Binds the table classes to the runtime and records their drawing class rows, and undoes both at
 * shutdown. Start-up binds base classes before derived ones and then registers the rows; shutdown
 * removes the rows first and unbinds in the opposite order. A class added here needs its place in
 * both functions, and a row if it is to be registered as a drawing class.
 */
#include "db/tableentity/OdDbTableCellsModule.h"
#include <iterator>
#include "db/core/object/OdDbDrawingClasses.h"
#include "db/tableentity/OdDbDataLink.h"
#include "db/tableentity/OdDbDataTable.h"
#include "db/tableentity/OdDbTable.h"
#include "db/tableentity/OdDbTableContent.h"
#include "db/tableentity/OdDbTableGeometry.h"

namespace {
// One table serves both functions: start-up registers whole rows, shutdown looks them up by the
// class name in the first column.
const OdDbExtraClassRow kTableCellsClasses[] = {
    {u"AcDbTable", u"AcDbBlockReference", u"ACAD_TABLE", u"ObjectDBX Classes", 25, 0, 1025, 387},
    {u"AcDbDataTable", u"AcDbObject", u"DATATABLE", u"ObjectDBX Classes", 23, 20, 0, 384},
    {u"AcDbTableGeometry", u"AcDbObject", u"TABLEGEOMETRY", u"ObjectDBX Classes", 27, 1, 1152, 384},
    {u"AcDbDataLink", u"AcDbObject", u"DATALINK", u"ObjectDBX Classes", 27, 25, 1152, 384},
    // The layers of a table's data: no file record of their own.
    {u"AcDbLinkedData", u"AcDbObject", u"", u"", 27, 25, 1152, 384},
    {u"AcDbLinkedTableData", u"AcDbLinkedData", u"", u"", 27, 25, 1152, 384},
    {u"AcDbFormattedTableData", u"AcDbLinkedTableData", u"", u"", 27, 25, 1152, 384},
    {u"AcDbTableContent", u"AcDbFormattedTableData", u"TABLECONTENT", u"ObjectDBX Classes", 25, 21,
     1152, 384},
    {u"AcDbTableTemplate", u"AcDbTableContent", u"TABLETEMPLATE", u"ObjectDBX Classes", 25, 21,
     1152, 384},
};
}  // namespace

void odDbTableCellsInitClasses() {
  OdDbTable::rxInitClass();
  OdDbDataTable::rxInitClass();
  // From OdDbLinkedData down to OdDbTableTemplate each class derives from the one bound just
  // before it, so these five lines cannot be reordered.
  OdDbTableGeometry::rxInitClass();
  OdDbDataLink::rxInitClass();
  OdDbLinkedData::rxInitClass();
  OdDbLinkedTableData::rxInitClass();
  OdDbFormattedTableData::rxInitClass();
  OdDbTableContent::rxInitClass();
  OdDbTableTemplate::rxInitClass();
  for (const OdDbExtraClassRow& row : kTableCellsClasses) odDbRegisterExtraClass(row);
}

void odDbTableCellsUninitClasses() {
  // Walks the rows backwards, so a derived class leaves before its base.
  for (auto row = std::rbegin(kTableCellsClasses); row != std::rend(kTableCellsClasses); ++row)
    odDbUnregisterExtraClass(row->name);
  OdDbTableTemplate::rxUninitClass();
  OdDbTableContent::rxUninitClass();
  OdDbFormattedTableData::rxUninitClass();
  OdDbLinkedTableData::rxUninitClass();
  OdDbLinkedData::rxUninitClass();
  OdDbDataLink::rxUninitClass();
  OdDbTableGeometry::rxUninitClass();
  OdDbDataTable::rxUninitClass();
  OdDbTable::rxUninitClass();
}
