// Table-level settings kept as overrides only where they differ from the table style, the
// removal of the overrides of row types the table does not show, and the lists of the override
// ids a table and a cell carry.
#include <cmath>
#include "db/symboltables/styles/OdDbTableStyle.h"
#include "db/tableentity/OdDbTable.h"
#include "platform/kernel/OdError.h"

namespace {

OdSmartPtr<OdDbTableStyle> overridesStyleOf(const OdDbTable* table) {
  OdDbObjectPtr object;
  const OdDbObjectId id = table->tableStyle();
  if (id.isNull() || id.tryOpenReferenced(object, OdDb::kForRead) != eOk) return {};
  return OdDbTableStyle::cast(object.get());
}

// Stores the override, or removes it when the style gives the same value.
void overridesKeepIfDifferent(OdDbTable* table, OdInt32 key, const OdTableVariant& value,
                              bool sameAsStyle) {
  table->assertWriteEnabled();
  OdDbTableImpl* record = OdDbTableImpl::getImpl(table);
  if (sameAsStyle)
    record->m_tableOverrides.remove(key);
  else
    record->setTableOverride(key, value);
  record->rebuildOverrideFlags();
}

// The per-row-type keys of a slot (title 0, header 1, data 2): the seven triples 6 to 26 and the
// six grid lines of each of the three kinds.
bool overridesKeyOfSlot(OdInt32 key, int slot) {
  if (key >= 6 && key <= 26) return (key - 6) % 3 == slot;
  for (OdInt32 base : {40, 70, 100})
    if (key >= base + 6 * slot && key < base + 6 * slot + 6) return true;
  return false;
}

}  // namespace

void OdDbTable::setFlowDirection(int direction) {
  if (direction != 0 && direction != 1) throw OdError(eInvalidInput);
  const OdSmartPtr<OdDbTableStyle> style = overridesStyleOf(this);
  const int fromStyle = !style.isNull() && style->fetchFlowDirection() ? 1 : 0;
  overridesKeepIfDifferent(this, 3, OdInt16(direction), direction == fromStyle);
}

void OdDbTable::setHorizontalCellMargin(double margin) {
  if (!(margin >= 0.0)) throw OdError(eInvalidInput);
  const OdSmartPtr<OdDbTableStyle> style = overridesStyleOf(this);
  const double fromStyle = style.isNull() ? 0.06 : style->fetchHorizontalCellMargin();
  overridesKeepIfDifferent(this, 4, margin, std::fabs(margin - fromStyle) <= 1e-10);
}

void OdDbTable::setVerticalCellMargin(double margin) {
  if (!(margin >= 0.0)) throw OdError(eInvalidInput);
  const OdSmartPtr<OdDbTableStyle> style = overridesStyleOf(this);
  const double fromStyle = style.isNull() ? 0.06 : style->fetchVerticalCellMargin();
  overridesKeepIfDifferent(this, 5, margin, std::fabs(margin - fromStyle) <= 1e-10);
}

void OdDbTable::pruneSuppressedRowOverrides() {
  assertWriteEnabled();
  const bool title = isTitleSuppressed(), header = isHeaderSuppressed();
  OdDbTableImpl* record = tImpl();
  std::vector<OdInt32> removed;
  for (const auto& entry : record->m_tableOverrides.entries()) {
    const OdInt32 key = entry.first;
    // A table of a title and a header only has no data rows.
    if ((title && overridesKeyOfSlot(key, 0)) || (header && overridesKeyOfSlot(key, 1)) ||
        (numRows() == 2 && !title && !header && overridesKeyOfSlot(key, 2)))
      removed.push_back(key);
  }
  for (OdInt32 key : removed) record->m_tableOverrides.remove(key);
  record->rebuildOverrideFlags();
}

std::vector<OdInt32> OdDbTable::tableOverrideIds() const {
  assertReadEnabled();
  std::vector<OdInt32> ids;
  for (const auto& entry : tImpl()->m_tableOverrides.entries()) ids.push_back(entry.first);
  return ids;
}

std::vector<OdInt32> OdDbTable::cellOverrideIds(OdUInt32 row, OdUInt32 column) const {
  const OdDbLegacyTableCell& target = cell(row, column);
  std::vector<OdInt32> ids;
  const auto add = [&](OdInt32 id, bool present) {
    if (present) ids.push_back(id);
  };
  add(OdDbLegacyTableCell::kAlignment, target.overrides.has(OdDbLegacyTableCell::kAlignment));
  // A background with no fill is a background colour of none.
  add(OdDbLegacyTableCell::kBackgroundColor,
      target.overrides.has(OdDbLegacyTableCell::kBackgroundColor) ||
          target.overrides.has(OdDbLegacyTableCell::kBackgroundFillNone));
  for (OdInt32 id : {OdDbLegacyTableCell::kContentColor, OdDbLegacyTableCell::kTextStyle,
                     OdDbLegacyTableCell::kTextHeight})
    add(id, target.overrides.has(id));
  for (OdInt32 edge = 0; edge < 4; ++edge)  // top, right, bottom, left
    for (OdInt32 base : {OdDbLegacyTableCell::kEdgeColor, OdDbLegacyTableCell::kEdgeLineweight,
                         OdDbLegacyTableCell::kEdgeVisibility})
      add(base + edge, target.overrides.has(base + edge));
  return ids;
}
