/*
 * Holds a table's content as a database object: the getters and setters work on one
 * OdLinkedTableData record reached through contentData(), and the DWG and DXF methods pass that
 * same record to and from a filer after the base object's fields. Accessors assert read or write
 * access before they touch the record. The template class adds a DXF marker and two transfers, one
 * filling its record from a table entity and one rebuilding a table entity's grid from the record.
 */
#include "db/tablecells/OdDbTableContent.h"
#include "db/core/OdDbClassMacros.h"
#include "db/tablecells/OdDbTable.h"
#include "platform/filers/OdDbDwgFiler.h"
#include "platform/filers/OdDbDxfFiler.h"
#include "platform/kernel/OdError.h"

// Both classes are registered with the same impl class, so a template keeps its data in the same
// record and contentData() serves it unchanged.
ODDB_DEFINE_DRAWING_CLASS(OdDbTableContent, OdDbObject, OdDbTableContentImpl, u"AcDbTableContent")
ODDB_DEFINE_DRAWING_CLASS(OdDbTableTemplate, OdDbTableContent, OdDbTableContentImpl,
                          u"AcDbTableTemplate")

const OdLinkedTableData& OdDbTableContent::data() const {
  assertReadEnabled();
  return contentData();
}

// Replaces the whole record, the table style id included, so a style set earlier through
// setTableStyle() is lost.
void OdDbTableContent::setData(const OdLinkedTableData& data) {
  assertWriteEnabled();
  contentData() = data;
}

OdDbObjectId OdDbTableContent::tableStyle() const {
  assertReadEnabled();
  return contentData().tableStyleId;
}

void OdDbTableContent::setTableStyle(const OdDbObjectId& id) {
  assertWriteEnabled();
  contentData().tableStyleId = id;
}

OdUInt32 OdDbTableContent::numRows() const {
  assertReadEnabled();
  return contentData().numRows();
}

OdUInt32 OdDbTableContent::numColumns() const {
  assertReadEnabled();
  return contentData().numColumns();
}

double OdDbTableContent::rowHeight(OdInt32 row) const {
  assertReadEnabled();
  const OdLinkedTableData& data = contentData();
  // A negative or too large index yields 0.0 here, while setRowHeight() throws for it: with 3
  // rows, row 2 gives its height and row 3 gives 0.0.
  return row >= 0 && std::size_t(row) < data.rows.size() ? data.rows[std::size_t(row)].height
                                                          : 0.0;
}

double OdDbTableContent::columnWidth(OdInt32 column) const {
  assertReadEnabled();
  const OdLinkedTableData& data = contentData();
  return column >= 0 && std::size_t(column) < data.columns.size()
             ? data.columns[std::size_t(column)].width
             : 0.0;
}

void OdDbTableContent::setRowHeight(OdInt32 row, double height) {
  // The index is checked before write access is asserted, so a bad one throws with the record
  // untouched.
  if (row < 0 || std::size_t(row) >= contentData().rows.size()) throw OdError_InvalidIndex();
  assertWriteEnabled();
  contentData().rows[std::size_t(row)].height = height;
}

void OdDbTableContent::setColumnWidth(OdInt32 column, double width) {
  if (column < 0 || std::size_t(column) >= contentData().columns.size())
    throw OdError_InvalidIndex();
  assertWriteEnabled();
  contentData().columns[std::size_t(column)].width = width;
}

OdResult OdDbTableContent::readDwgFields(OdDbDwgFiler* filer) {
  assertWriteEnabled();
  const OdResult base = OdDbObject::readDwgFields(filer);
  if (base != eOk) return base;
  contentData().readContentDwg(filer, true);
  return eOk;
}

void OdDbTableContent::writeDwgFields(OdDbDwgFiler* filer) const {
  assertReadEnabled();
  OdDbObject::writeDwgFields(filer);
  contentData().writeContentDwg(filer, true);
}

OdResult OdDbTableContent::readDxfFields(OdDbDxfFiler* filer) {
  assertWriteEnabled();
  const OdResult base = OdDbObject::readDxfFields(filer);
  if (base != eOk) return base;
  OdLinkedTableData& data = contentData();
  data.readDxf(filer);
  // The style id comes after the content, under its own subclass marker. The group code is only
  // peeked at, so when 340 is not next nothing more is consumed and tableStyleId stays as it was.
  if (filer->atSubclassData(u"AcDbTableContent") && filer->peekGroupCode() == 340) {
    filer->nextItem();
    data.tableStyleId = filer->rdObjectId();
  }
  return eOk;
}

void OdDbTableContent::writeDxfFields(OdDbDxfFiler* filer) const {
  assertReadEnabled();
  OdDbObject::writeDxfFields(filer);
  const OdLinkedTableData& data = contentData();
  data.writeDxf(filer);
  filer->wrSubclassMarker(u"AcDbTableContent");
  filer->wrObjectId(340, data.tableStyleId);
}

void OdDbTableTemplate::writeDxfFields(OdDbDxfFiler* filer) const {
  OdDbTableContent::writeDxfFields(filer);
  filer->wrSubclassMarker(u"AcDbTableTemplate");
}

OdResult OdDbTableTemplate::captureFromTable(const OdDbTable* table) {
  if (!table) return eInvalidInput;
  assertWriteEnabled();
  OdLinkedTableData data;
  // The copy is built in a local record and moved in at the end, so an exception during copying
  // leaves the template's former content in place.
  OdDbTableImpl::getImpl(table)->copyLegacyToContent(table, data);
  contentData() = std::move(data);
  return eOk;
}

OdResult OdDbTableTemplate::applyToTable(OdDbTable* table) const {
  if (!table) return eInvalidInput;
  assertReadEnabled();
  table->assertWriteEnabled();
  OdDbTableImpl* record = OdDbTableImpl::getImpl(table);
  record->m_content = contentData();
  // The content must be stored first, as the sync takes no data argument and works from the
  // table's record. Emptying the grid drops the old cells before it is filled again.
  record->resizeGrid(0, 0);
  record->syncLegacyFromContent(false);
  return eOk;
}
