// Editing the overrides a table's cells hold: grid lines of their edges (shared with the
// neighbour across each edge), the per-cell text, colour and alignment settings, block cells
// with their attribute texts, and clearing them. A value the table already gives the cell is
// not stored: the cell keeps only what differs.
#include <cmath>
#include "db/annotation/text/OdDbAttributeDefinition.h"
#include "db/symboltables/blocks/OdDbBlockTableRecord.h"
#include "db/symboltables/styles/OdDbTableStyle.h"
#include "db/tableentity/OdDbTableEdges.h"
#include "platform/kernel/OdError.h"

namespace {

// Grid line, alignment, colour and text setters first find what the cell would get without the new
// value, by row type or kind of edge, then store the value in the cell's override list or remove
// the entry if the two are equal. Each entry goes with a bit in the cell's `overrideFlags`, so
// list and bits must change together. A grid line is stored in one of the two cells that share it,
// and the edge flags tell which; grid line changes therefore end in `recomputeEdgeOverrideFlags`,
// which rebuilds the bits of the whole table. Block cells keep their block and attribute texts in
// fields of their own.
constexpr int kCellEditEdges[4] = {OdDbLegacyTableCell::kTopEdge, OdDbLegacyTableCell::kRightEdge,
                                   OdDbLegacyTableCell::kBottomEdge,
                                   OdDbLegacyTableCell::kLeftEdge};

// What the table gives a row type: its override under `key`, else the style's by `fromStyle`,
// else `fallback`.
template <class T, class Getter>
T cellEditRowValue(const OdDbTable* table, const OdTableOverrideList& overrides, OdInt32 key,
                   int rowType, Getter fromStyle, T fallback) {
  // `fallback` doubles as the output of `get`: it comes back holding the override if there is one,
  // and keeps the caller's default if not.
  if (overrides.get(key, fallback)) return fallback;
  const OdSmartPtr<OdDbTableStyle> style = odDbTableStyleOf(table);
  return style.isNull() ? fallback : T((style.get()->*fromStyle)(rowType));
}

}  // namespace

// Stores a value for one edge in whichever cell holds that edge. The first cell to set it becomes
// the holder; the neighbour only gets the edge marked as virtual. Setting the right edge of cell
// (0,0) stores the value there and marks the left edge of (0,1) virtual, so a later change to that
// left edge is written to the right edge key of (0,0), and the two cells can't disagree. Callers
// must have checked the write state and the indices.
void OdDbTable::setEdgeProperty(OdUInt32 row, OdUInt32 column, int edge, OdInt32 base,
                                const OdTableVariant& value) {
  OdDbTableImpl* record = tImpl();
  OdDbLegacyTableCell& target = record->cellAt(row, column);
  OdDbLegacyTableCell* neighbour =
      const_cast<OdDbLegacyTableCell*>(neighbourCell(row, column, edge));
  const int opposite = odDbTableOppositeEdge(edge);
  const OdInt32 oppositeKey = base + odDbTableEdgeIndex(opposite);
  if ((target.edgeFlags & edge) && (target.virtualEdgeFlags & edge)) {
    // The neighbour holds this edge.
    if (neighbour) neighbour->overrides.set(oppositeKey, value);
    return;
  }
  target.overrides.set(base + odDbTableEdgeIndex(edge), value);
  target.edgeFlags |= OdUInt8(edge);
  if (neighbour) {
    neighbour->edgeFlags |= OdUInt8(opposite);
    neighbour->virtualEdgeFlags |= OdUInt8(opposite);
    // Key 130 is bit 0 of the flags. The neighbour gets the bit for its side of the edge although
    // its own list has no such entry.
    neighbour->overrideFlags |= 1 << ((oppositeKey - 130) % 32);
  }
}

// Removes the value from the cell that holds the edge, found as in `setEdgeProperty`. The edge
// flags stay: one flag serves colour, lineweight and visibility alike, so dropping it with one of
// them would lose track of who holds the others.
void OdDbTable::clearEdgeProperty(OdUInt32 row, OdUInt32 column, int edge, OdInt32 base) {
  OdDbTableImpl* record = tImpl();
  OdDbLegacyTableCell& target = record->cellAt(row, column);
  OdDbLegacyTableCell* neighbour =
      const_cast<OdDbLegacyTableCell*>(neighbourCell(row, column, edge));
  const OdInt32 oppositeKey = base + odDbTableEdgeIndex(odDbTableOppositeEdge(edge));
  if ((target.edgeFlags & edge) && (target.virtualEdgeFlags & edge)) {
    if (neighbour) neighbour->overrides.remove(oppositeKey);
    return;
  }
  target.overrides.remove(base + odDbTableEdgeIndex(edge));
  if (neighbour) neighbour->overrideFlags &= ~(1 << ((oppositeKey - 130) % 32));
}

// Common path of the grid setters. `inherited` is asked once per edge, because the edges of one
// cell can be of different grid types and so get different values from the table: the same call
// may store a value on one edge and clear it on another.
void OdDbTable::setGridEdgeProperty(OdUInt32 row, OdUInt32 column, int edgeMask, OdInt32 base,
                                    const OdTableVariant& value,
                                    const std::function<bool(int, int)>& inherited) {
  assertWriteEnabled();
  if (row >= numRows() || column >= numColumns()) throw OdError(eInvalidInput);
  for (int edge : kCellEditEdges) {
    if (!(OdInt16(edgeMask) & edge)) continue;
    int type = kDataRow;
    const int gridType = classifyEdge(row, column, edge, type);
    if (inherited(gridType, type))
      clearEdgeProperty(row, column, edge, base);
    else
      setEdgeProperty(row, column, edge, base, value);
  }
  // The file forms write only the values the flag bits name: the cells holding the edges get
  // their bits, a cleared value loses its own.
  recomputeEdgeOverrideFlags();
}

void OdDbTable::setGridColor(OdUInt32 row, OdUInt32 column, int edgeMask, const OdCmColor& color) {
  setGridEdgeProperty(
      row, column, edgeMask, OdDbLegacyTableCell::kEdgeColor, color,
      [&](int gridType, int type) { return color == tableGridColor(gridType, type); });
}

void OdDbTable::setGridLineweight(OdUInt32 row, OdUInt32 column, int edgeMask, OdInt16 lineweight) {
  setGridEdgeProperty(
      row, column, edgeMask, OdDbLegacyTableCell::kEdgeLineweight, lineweight,
      [&](int gridType, int type) { return lineweight == tableGridLineweight(gridType, type); });
}

// The stored value is the reverse of the argument: true means hidden. Only 1 counts as visible,
// for the argument and for the table's value alike, so 0 and 2 both store true.
void OdDbTable::setGridVisibility(OdUInt32 row, OdUInt32 column, int edgeMask, int visibility) {
  setGridEdgeProperty(row, column, edgeMask, OdDbLegacyTableCell::kEdgeVisibility, visibility != 1,
                      [&](int gridType, int type) {
                        return (visibility == 1) == (tableGridVisibility(gridType, type) == 1);
                      });
}

// Keeps the cell's list and its flag bit in step. The bit is `key - 130`, so only cell keys may be
// passed, not the small keys of the table's own overrides.
void OdDbTable::setCellOverrideUnlessInherited(OdUInt32 row, OdUInt32 column, OdInt32 key,
                                               const OdTableVariant& value, bool inherited) {
  OdDbLegacyTableCell& target = tImpl()->cellAt(row, column);
  if (inherited) {
    target.overrides.remove(key);
    target.overrideFlags &= ~(1 << (key - 130));
  } else {
    target.overrides.set(key, value);
    target.overrideFlags |= 1 << (key - 130);
  }
}

// The table's value is its own override for the row type, else the style's if that lies in 1 to 9,
// else 1 for data rows and 2 for other rows. With no table override and a style value of 5 for
// data rows, setting 5 removes the cell's entry and setting 1 stores it.
void OdDbTable::setCellAlignment(OdUInt32 row, OdUInt32 column, OdInt16 alignment) {
  assertWriteEnabled();
  if (row >= numRows() || column >= numColumns()) throw OdError(eInvalidInput);
  const int type = rowType(row);
  OdInt16 value = 0;
  OdInt32 fromTable = type == kDataRow ? 1 : 2;
  if (tImpl()->m_tableOverrides.get(15 + odDbTableRowTypeSlot(type), value)) {
    fromTable = value;
  } else if (const OdSmartPtr<OdDbTableStyle> style = odDbTableStyleOf(this); !style.isNull()) {
    const OdInt32 styled = style->alignmentOfRow(type);
    if (styled >= 1 && styled <= 9) fromTable = styled;
  }
  setCellOverrideUnlessInherited(row, column, OdDbLegacyTableCell::kAlignment, alignment,
                                 alignment == fromTable);
}

void OdDbTable::setCellBackgroundFillNone(OdUInt32 row, OdUInt32 column, bool none) {
  assertWriteEnabled();
  if (row >= numRows() || column >= numColumns()) throw OdError(eInvalidInput);
  const int type = rowType(row);
  bool fromTable = true;
  // Table keys are a base plus the slot of the row type. The bases 6, 9, 12, 15 and 18 used in
  // these setters are three apart, so a slot must stay within 0 to 2 or it would read another
  // property's value.
  if (!tImpl()->m_tableOverrides.get(9 + odDbTableRowTypeSlot(type), fromTable)) {
    const OdSmartPtr<OdDbTableStyle> style = odDbTableStyleOf(this);
    fromTable = style.isNull() || style->isBackgroundNoneOfRow(type);
  }
  setCellOverrideUnlessInherited(row, column, OdDbLegacyTableCell::kBackgroundFillNone, none,
                                 none == fromTable);
}

void OdDbTable::setCellBackgroundColor(OdUInt32 row, OdUInt32 column, const OdCmColor& color) {
  assertWriteEnabled();
  if (row >= numRows() || column >= numColumns()) throw OdError(eInvalidInput);
  const int type = rowType(row);
  const OdCmColor fromTable =
      cellEditRowValue(this, tImpl()->m_tableOverrides, 12 + odDbTableRowTypeSlot(type), type,
                       &OdDbTableStyle::backgroundColorOfRow,
                       OdCmColor::OdCmColorFromMethod(OdCmEntityColor::kNone));
  setCellOverrideUnlessInherited(row, column, OdDbLegacyTableCell::kBackgroundColor, color,
                                 color == fromTable);
}

void OdDbTable::setCellContentColor(OdUInt32 row, OdUInt32 column, const OdCmColor& color) {
  assertWriteEnabled();
  if (row >= numRows() || column >= numColumns()) throw OdError(eInvalidInput);
  const int type = rowType(row);
  const OdCmColor fromTable = cellEditRowValue(
      this, tImpl()->m_tableOverrides, 6 + odDbTableRowTypeSlot(type), type,
      &OdDbTableStyle::textColorOfRow, OdCmColor::OdCmColorFromMethod(OdCmEntityColor::kByBlock));
  setCellOverrideUnlessInherited(row, column, OdDbLegacyTableCell::kContentColor, color,
                                 color == fromTable);
}

void OdDbTable::setCellTextStyle(OdUInt32 row, OdUInt32 column, const OdDbObjectId& textStyle) {
  assertWriteEnabled();
  // The index tests must come first: they keep `cell` from being called for a cell outside the
  // table.
  if (row >= numRows() || column >= numColumns() ||
      cell(row, column).cellType != OdDbLegacyTableCell::kTextCell)
    throw OdError(eInvalidInput);
  const int type = rowType(row);
  const OdDbObjectId fromTable =
      cellEditRowValue(this, tImpl()->m_tableOverrides, 18 + odDbTableRowTypeSlot(type), type,
                       &OdDbTableStyle::textStyleOfRow, OdDbObjectId());
  setCellOverrideUnlessInherited(row, column, OdDbLegacyTableCell::kTextStyle, textStyle,
                                 textStyle == fromTable);
}

void OdDbTable::setCellTextHeight(OdUInt32 row, OdUInt32 column, double height) {
  assertWriteEnabled();
  if (row >= numRows() || column >= numColumns() ||
      cell(row, column).cellType != OdDbLegacyTableCell::kTextCell)
    throw OdError(eInvalidInput);
  // What the cell would show without an override of its own.
  OdDbLegacyTableCell& target = tImpl()->cellAt(row, column);
  // The cell's own height has to be out of the list while `textHeight` is asked, or the new height
  // would be compared with the old override. If the table gives 0.18 and the cell holds 0.25,
  // setting 0.18 must compare equal to 0.18 and drop the entry.
  OdTableOverrideList saved = target.overrides;
  target.overrides.remove(OdDbLegacyTableCell::kTextHeight);
  const double fromTable = textHeight(row, column);
  target.overrides = std::move(saved);
  setCellOverrideUnlessInherited(row, column, OdDbLegacyTableCell::kTextHeight, height,
                                 std::fabs(height - fromTable) <= 1e-10);
}

// Gives a block cell its block and an empty text for each attribute definition that isn't
// constant. The block must open before anything is changed. A merged cell is left as it is,
// without an error.
void OdDbTable::setCellBlock(OdUInt32 row, OdUInt32 column, const OdDbObjectId& blockId,
                             bool autoScale) {
  assertWriteEnabled();
  OdDbObjectPtr object;
  if (blockId.isNull() || blockId.tryOpenReferenced(object, OdDb::kForRead) != eOk)
    throw OdError(eInvalidInput);
  if (row >= numRows() || column >= numColumns() ||
      cell(row, column).cellType != OdDbLegacyTableCell::kBlockCell)
    throw OdError(eInvalidInput);
  OdDbLegacyTableCell& target = tImpl()->cellAt(row, column);
  if (target.merged) return;
  target.contentId = blockId;
  target.autoFit = autoScale;
  // `block` is a bare pointer; `object` keeps the record open while its entities are walked.
  const OdDbBlockTableRecord* block = OdDbBlockTableRecord::cast(object.get()).get();
  if (!block) return;
  OdInt16 index = 0;
  for (OdDbBlockEntityIteratorPtr it = block->newIterator(); !it->done(); it->step()) {
    OdDbObjectPtr entity = it->entity();
    const OdDbAttributeDefinition* definition = OdDbAttributeDefinition::cast(entity.get()).get();
    // Constant definitions use up no index: a variable, a constant and another variable definition
    // get 1, none and 2.
    if (definition && !definition->fetchConstant())
      target.attributeValues.push_back({it->objectId(), ++index, OdString()});
  }
}

// The definition must already be in the cell's attribute list, which `setCellBlock` fills; an
// unknown one throws and changes nothing.
void OdDbTable::setCellAttributeValue(OdUInt32 row, OdUInt32 column,
                                      const OdDbObjectId& definitionId, const OdString& text) {
  assertWriteEnabled();
  if (row >= numRows() || column >= numColumns() ||
      cell(row, column).cellType != OdDbLegacyTableCell::kBlockCell)
    throw OdError(eInvalidInput);
  for (OdDbTableAttributeValue& value : tImpl()->cellAt(row, column).attributeValues)
    if (value.definitionId == definitionId) {
      value.text = text;
      return;
    }
  throw OdError(eInvalidInput);
}

void OdDbTable::clearOverrides(int kind) {
  assertWriteEnabled();
  OdDbTableImpl* record = tImpl();
  if (kind == 0 || kind == 1) {
    record->m_tableOverrides.clear();
    record->m_overrideFlags = record->m_borderColorOverrideFlags =
        record->m_borderLineweightOverrideFlags = record->m_borderVisibilityOverrideFlags = 0;
  } else if (kind == 2) {
    for (auto& cells : record->m_cells)
      for (OdDbLegacyTableCell& target : cells) {
        target.overrides.clear();
        // The edge flags of two neighbours describe one shared edge, so they are reset in all
        // cells together. A virtual flag left behind would send the next value for that edge to
        // the neighbour.
        target.edgeFlags = target.virtualEdgeFlags = 0;
        target.overrideFlags = 0;
      }
  }
}

// Rebuilds `overrideFlags` of every cell from the override lists and edge flags, which it only
// reads, so running it again gives the same bits. A table without cells throws.
void OdDbTable::recomputeEdgeOverrideFlags() {
  assertWriteEnabled();
  OdDbTableImpl* record = tImpl();
  if (record->m_cells.empty()) throw OdError(eInvalidInput);
  for (OdUInt32 r = 0; r < record->m_cells.size(); ++r)
    for (OdUInt32 c = 0; c < record->m_cells[r].size(); ++c) {
      OdDbLegacyTableCell& target = record->m_cells[r][c];
      // The cell's own values keep their bits (the file forms write what the bits name).
      target.overrideFlags = 0;
      // Keys 130 to 147 map to bits 0 to 17; entries with other keys get no bit.
      for (const auto& entry : target.overrides.entries())
        if (entry.first >= 130 && entry.first <= 147)
          target.overrideFlags |= 1 << (entry.first - 130);
      for (int edge : kCellEditEdges) {
        // An edge the cell holds itself was already covered by its own entries above; only virtual
        // edges need a look at the neighbour.
        if (!((target.edgeFlags & edge) && (target.virtualEdgeFlags & edge))) continue;
        const OdDbLegacyTableCell* neighbour = neighbourCell(r, c, edge);
        if (!neighbour) continue;
        for (OdInt32 base : {OdInt32(OdDbLegacyTableCell::kEdgeColor),
                             OdInt32(OdDbLegacyTableCell::kEdgeLineweight),
                             OdInt32(OdDbLegacyTableCell::kEdgeVisibility)}) {
          // The value is looked up under the neighbour's side of the edge but flagged under this
          // cell's side: a colour held by (0,0) for its right edge sets the left edge colour bit
          // in (0,1).
          const OdInt32 own = base + odDbTableEdgeIndex(edge);
          if (neighbour->overrides.has(base + odDbTableEdgeIndex(odDbTableOppositeEdge(edge))))
            target.overrideFlags |= 1 << (own - 130);
        }
      }
    }
}
