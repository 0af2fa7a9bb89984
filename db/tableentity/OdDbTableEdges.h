// The vocabulary the table's grid-line code shares: cell edges (1 top, 2 right, 4 bottom,
// 8 left) with their index among the per-edge override keys and their opposite edge, the slot
// of a row type among the per-row-type table overrides, and the table's style.
#pragma once

#include "db/symboltables/styles/OdDbTableStyle.h"
#include "db/tableentity/OdDbTable.h"

// 0 top, 1 right, 2 bottom, 3 left (any other value 0).
inline int odDbTableEdgeIndex(int edge) {
  switch (edge) {
    case OdDbLegacyTableCell::kRightEdge:
      return 1;
    case OdDbLegacyTableCell::kBottomEdge:
      return 2;
    case OdDbLegacyTableCell::kLeftEdge:
      return 3;
    default:
      return 0;
  }
}

// Bottom for top, left for right and the reverse; top for any other value.
inline int odDbTableOppositeEdge(int edge) {
  switch (edge) {
    case OdDbLegacyTableCell::kTopEdge:
      return OdDbLegacyTableCell::kBottomEdge;
    case OdDbLegacyTableCell::kRightEdge:
      return OdDbLegacyTableCell::kLeftEdge;
    case OdDbLegacyTableCell::kLeftEdge:
      return OdDbLegacyTableCell::kRightEdge;
    default:
      return OdDbLegacyTableCell::kTopEdge;
  }
}

// Title 0, header 1, data 2.
inline int odDbTableRowTypeSlot(int rowType) {
  return rowType == OdDbTable::kTitleRow ? 0 : rowType == OdDbTable::kHeaderRow ? 1 : 2;
}

// The table's style, open for read; null when it names none or it does not open as one.
inline OdSmartPtr<OdDbTableStyle> odDbTableStyleOf(const OdDbTable* table) {
  OdDbObjectPtr object;
  if (table->tableStyle().isNull() ||
      table->tableStyle().tryOpenReferenced(object, OdDb::kForRead) != eOk)
    return OdSmartPtr<OdDbTableStyle>();
  return OdDbTableStyle::cast(object.get());
}
