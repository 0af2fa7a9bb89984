// The table's formats by row type (title, header, data) and the suppression of its title and
// header rows, kept as the table's overrides of its style.
#include "db/symboltables/styles/OdDbTableStyle.h"
#include "db/tableentity/OdDbTable.h"
#include "platform/kernel/OdError.h"

namespace {

// The row types of a mask, with their slot among the per-row-type overrides (title 0, header 1,
// data 2).
struct RowTypeSlot {
  int rowType;
  int slot;
};
constexpr RowTypeSlot kRowTypeSlots[3] = {
    {OdDbTable::kTitleRow, 0}, {OdDbTable::kHeaderRow, 1}, {OdDbTable::kDataRow, 2}};

int rowTypeSlotOf(int rowType) {
  for (const RowTypeSlot& each : kRowTypeSlots)
    if (each.rowType == rowType) return each.slot;
  throw OdError(eInvalidInput);
}

// Stores the override `base` + slot for every row type of the mask (OdError 5 for a mask
// naming none of them or more than the three).
void rowTypeSetOverride(OdDbTable* table, OdInt32 base, const OdTableVariant& value, int rowTypes) {
  if (rowTypes <= 0 || rowTypes > 7) throw OdError(eInvalidInput);
  table->assertWriteEnabled();
  OdDbTableImpl* record = OdDbTableImpl::getImpl(table);
  for (const RowTypeSlot& each : kRowTypeSlots)
    if (rowTypes & each.rowType) record->setTableOverride(base + each.slot, value);
  record->rebuildOverrideFlags();
}

bool rowTypeHasRow(const OdDbTable* table, int rowType) {
  for (OdUInt32 r = 0; r < table->numRows(); ++r)
    if (table->rowType(r) == rowType) return true;
  return false;
}

OdSmartPtr<OdDbTableStyle> rowTypeStyleOf(const OdDbTable* table) {
  OdDbObjectPtr object;
  const OdDbObjectId id = table->tableStyle();
  if (id.isNull() || id.tryOpenReferenced(object, OdDb::kForRead) != eOk) return {};
  return OdDbTableStyle::cast(object.get());
}

// The table's override for the row type, when it has a row of that type and the override is
// set; false otherwise (`out` untouched).
template <class T>
bool rowTypeOverride(const OdDbTable* table, OdInt32 base, int rowType, T& out) {
  return OdDbTableImpl::getImpl(table)->m_tableOverrides.get(base + rowTypeSlotOf(rowType), out);
}

}  // namespace

void OdDbTable::setRowTypeAlignment(OdInt16 alignment, int rowTypes) {
  if (alignment < 1 || alignment > 9) throw OdError(eInvalidInput);
  rowTypeSetOverride(this, 15, alignment, rowTypes);
}
void OdDbTable::setRowTypeTextHeight(double height, int rowTypes) {
  if (!(height > 0.0)) throw OdError(eInvalidInput);
  rowTypeSetOverride(this, 21, height, rowTypes);
}
void OdDbTable::setRowTypeTextStyle(const OdDbObjectId& textStyle, int rowTypes) {
  rowTypeSetOverride(this, 18, textStyle, rowTypes);
}
void OdDbTable::setRowTypeTextColor(const OdCmColor& color, int rowTypes) {
  rowTypeSetOverride(this, 6, color, rowTypes);
}
void OdDbTable::setRowTypeBackgroundColor(const OdCmColor& color, int rowTypes) {
  rowTypeSetOverride(this, 12, color, rowTypes);
}
void OdDbTable::setRowTypeBackgroundColorNone(bool none, int rowTypes) {
  rowTypeSetOverride(this, 9, none, rowTypes);
}

OdInt16 OdDbTable::rowTypeAlignment(int rowType) const {
  assertReadEnabled();
  if (!rowTypeHasRow(this, rowType)) return 1;
  OdInt16 alignment = 0;
  if (rowTypeOverride(this, 15, rowType, alignment) && alignment >= 1 && alignment <= 9)
    return alignment;
  const OdSmartPtr<OdDbTableStyle> style = rowTypeStyleOf(this);
  const OdInt32 fromStyle = style.isNull() ? 0 : style->alignmentOfRow(rowType);
  return OdInt16(fromStyle >= 1 && fromStyle <= 9 ? fromStyle : 1);
}

double OdDbTable::rowTypeTextHeight(int rowType) const {
  assertReadEnabled();
  if (!rowTypeHasRow(this, rowType)) return 0.0;
  double height = 0.0;
  if (rowTypeOverride(this, 21, rowType, height) && height > 0.0) return height;
  const OdSmartPtr<OdDbTableStyle> style = rowTypeStyleOf(this);
  return style.isNull() ? 0.0 : style->textHeightOfRow(rowType);
}

OdDbObjectId OdDbTable::rowTypeTextStyle(int rowType) const {
  assertReadEnabled();
  if (!rowTypeHasRow(this, rowType)) return OdDbObjectId();
  OdDbObjectId id;
  if (rowTypeOverride(this, 18, rowType, id) && !id.isNull()) return id;
  const OdSmartPtr<OdDbTableStyle> style = rowTypeStyleOf(this);
  return style.isNull() ? OdDbObjectId() : style->textStyleOfRow(rowType);
}

OdCmColor OdDbTable::rowTypeTextColor(int rowType) const {
  assertReadEnabled();
  OdCmColor color;
  if (!rowTypeHasRow(this, rowType) || rowTypeOverride(this, 6, rowType, color)) return color;
  const OdSmartPtr<OdDbTableStyle> style = rowTypeStyleOf(this);
  return style.isNull() ? color : style->textColorOfRow(rowType);
}

OdCmColor OdDbTable::rowTypeBackgroundColor(int rowType) const {
  assertReadEnabled();
  OdCmColor color;
  if (!rowTypeHasRow(this, rowType) || rowTypeOverride(this, 12, rowType, color)) return color;
  const OdSmartPtr<OdDbTableStyle> style = rowTypeStyleOf(this);
  return style.isNull() ? color : style->backgroundColorOfRow(rowType);
}

bool OdDbTable::isRowTypeBackgroundColorNone(int rowType) const {
  assertReadEnabled();
  if (!rowTypeHasRow(this, rowType)) return true;
  bool none = false;
  if (rowTypeOverride(this, 9, rowType, none)) return none;
  const OdSmartPtr<OdDbTableStyle> style = rowTypeStyleOf(this);
  return style.isNull() || style->isBackgroundNoneOfRow(rowType);
}

void OdDbTable::suppressTitleRow(bool suppress) {
  assertWriteEnabled();
  if (isTitleSuppressed() == suppress) return;
  // An override only where the style says otherwise.
  const OdSmartPtr<OdDbTableStyle> style = rowTypeStyleOf(this);
  const bool styleSuppresses = !style.isNull() && style->isTitleSuppressed();
  OdDbTableImpl* record = tImpl();
  if (suppress == styleSuppresses)
    record->m_tableOverrides.remove(1);
  else
    record->setTableOverride(1, suppress);
  record->rebuildOverrideFlags();
}

void OdDbTable::suppressHeaderRow(bool suppress) {
  assertWriteEnabled();
  // A table whose only row is its title has no header to suppress or show.
  if (numRows() == 1 && !isTitleSuppressed()) return;
  if (isHeaderSuppressed() == suppress) return;
  // The override's presence turns the style's setting round.
  OdDbTableImpl* record = tImpl();
  if (record->m_tableOverrides.has(2))
    record->m_tableOverrides.remove(2);
  else
    record->setTableOverride(2, true);
  record->rebuildOverrideFlags();
}
