/*
 * Stores and files the table style on top of the formatted table data, and moves whole tables into
 * and out of templates. Each read or write lets the base class handle its fields first and then
 * adds the style, so the order in a reader must match its writer. Accessors work directly on the
 * shared linkedData(), with the read or write assertion made beforehand.
 */
#include "db/tableentity/OdDbTableContent.h"
#include "db/core/object/OdDbClassMacros.h"
#include "db/tableentity/OdDbTable.h"
#include "platform/filers/OdDbDwgFiler.h"
#include "platform/filers/OdDbDxfFiler.h"
#include "platform/kernel/OdError.h"

ODDB_DEFINE_DRAWING_CLASS(OdDbTableContent, OdDbFormattedTableData, OdDbTableContentImpl,
                          u"AcDbTableContent")
ODDB_DEFINE_DRAWING_CLASS(OdDbTableTemplate, OdDbTableContent, OdDbTableContentImpl,
                          u"AcDbTableTemplate")

OdDbObjectId OdDbTableContent::tableStyle() const {
  assertReadEnabled();
  return linkedData().tableStyleId;
}

void OdDbTableContent::setTableStyle(const OdDbObjectId& id) {
  assertWriteEnabled();
  linkedData().tableStyleId = id;
}

double OdDbTableContent::rowHeight(OdInt32 row) const {
  assertReadEnabled();
  const OdLinkedTableData& data = linkedData();
  // The sign is tested before the cast, since a negative index turned into size_t would become a
  // huge number.
  return row >= 0 && std::size_t(row) < data.rows.size() ? data.rows[std::size_t(row)].height : 0.0;
}

double OdDbTableContent::columnWidth(OdInt32 column) const {
  assertReadEnabled();
  const OdLinkedTableData& data = linkedData();
  return column >= 0 && std::size_t(column) < data.columns.size()
             ? data.columns[std::size_t(column)].width
             : 0.0;
}

void OdDbTableContent::setRowHeight(OdInt32 row, double height) {
  // The index is checked before the object is asserted for writing, so a bad row throws without
  // touching the object.
  if (row < 0 || std::size_t(row) >= linkedData().rows.size()) throw OdError_InvalidIndex();
  assertWriteEnabled();
  linkedData().rows[std::size_t(row)].height = height;
}

void OdDbTableContent::setColumnWidth(OdInt32 column, double width) {
  if (column < 0 || std::size_t(column) >= linkedData().columns.size())
    throw OdError_InvalidIndex();
  assertWriteEnabled();
  linkedData().columns[std::size_t(column)].width = width;
}

OdResult OdDbTableContent::readDwgFields(OdDbDwgFiler* filer) {
  const OdResult base = OdDbFormattedTableData::readDwgFields(filer);
  // A failure in the base fields stops here, because the filer would no longer stand at the style
  // id.
  if (base != eOk) return base;
  linkedData().tableStyleId = filer->rdHardPointerId();
  return eOk;
}

void OdDbTableContent::writeDwgFields(OdDbDwgFiler* filer) const {
  OdDbFormattedTableData::writeDwgFields(filer);
  filer->wrHardPointerId(linkedData().tableStyleId);
}

OdResult OdDbTableContent::readDxfFields(OdDbDxfFiler* filer) {
  const OdResult base = OdDbFormattedTableData::readDxfFields(filer);
  if (base != eOk) return base;
  OdLinkedTableData& data = linkedData();
  // The style is optional: without the marker, or with another group after it, the current id
  // stays and the read still succeeds.
  if (filer->atSubclassData(u"AcDbTableContent") && filer->peekGroupCode() == 340) {
    filer->nextItem();
    data.tableStyleId = filer->rdObjectId();
  }
  return eOk;
}

void OdDbTableContent::writeDxfFields(OdDbDxfFiler* filer) const {
  OdDbFormattedTableData::writeDxfFields(filer);
  filer->wrSubclassMarker(u"AcDbTableContent");
  filer->wrObjectId(340, linkedData().tableStyleId);
}

void OdDbTableTemplate::writeDxfFields(OdDbDxfFiler* filer) const {
  OdDbTableContent::writeDxfFields(filer);
  filer->wrSubclassMarker(u"AcDbTableTemplate");
}

OdResult OdDbTableTemplate::captureFromTable(const OdDbTable* table) {
  if (!table) return eInvalidInput;
  assertWriteEnabled();
  // The data is gathered in a local and then moved over the old data in one step, so nothing of
  // the previous capture remains.
  OdLinkedTableData data;
  OdDbTableImpl::getImpl(table)->contentForSave(table, data);
  linkedData() = std::move(data);
  return eOk;
}

OdResult OdDbTableTemplate::applyToTable(OdDbTable* table) const {
  if (!table) return eInvalidInput;
  assertReadEnabled();
  if (numRows() == 0 || numColumns() == 0) return eInvalidInput;
  // The size comes first, so that the table already has the template's rows and columns when the
  // formats and cells are copied in.
  table->setSize(numRows(), numColumns());
  table->copyContentFromTemplate(this, 0);
  return eOk;
}
