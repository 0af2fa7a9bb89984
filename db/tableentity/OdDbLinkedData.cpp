/*
 * Files the name, the grid and the formats of a table's data as three stacked database classes
 * over one shared record. A read or write called on the most derived class first runs down through
 * its bases to OdDbObject, then each class on the way back handles its own part of the record, so
 * the parts follow one another in the same order in both directions. A read that fails in a base
 * stops the classes above it. The small accessors check read or write access before they touch the
 * record.
 */
#include "db/tableentity/OdDbLinkedData.h"
#include "db/core/object/OdDbClassMacros.h"
#include "platform/filers/OdDbDwgFiler.h"
#include "platform/filers/OdDbDxfFiler.h"

// The Impl classes derive from one another in the same order as the object classes. linkedData()
// casts to OdDbLinkedDataImpl without checking, so every class listed here needs an Impl derived
// from it.
ODDB_DEFINE_DRAWING_CLASS(OdDbLinkedData, OdDbObject, OdDbLinkedDataImpl, u"AcDbLinkedData")
ODDB_DEFINE_DRAWING_CLASS(OdDbLinkedTableData, OdDbLinkedData, OdDbLinkedTableDataImpl,
                          u"AcDbLinkedTableData")
ODDB_DEFINE_DRAWING_CLASS(OdDbFormattedTableData, OdDbLinkedTableData, OdDbFormattedTableDataImpl,
                          u"AcDbFormattedTableData")

OdString OdDbLinkedData::linkedDataName() const {
  assertReadEnabled();
  return linkedData().name;
}

void OdDbLinkedData::setLinkedDataName(const OdString& name) {
  assertWriteEnabled();
  linkedData().name = name;
}

OdString OdDbLinkedData::linkedDataDescription() const {
  assertReadEnabled();
  return linkedData().description;
}

void OdDbLinkedData::setLinkedDataDescription(const OdString& description) {
  assertWriteEnabled();
  linkedData().description = description;
}

OdResult OdDbLinkedData::readDwgFields(OdDbDwgFiler* filer) {
  assertWriteEnabled();
  const OdResult base = OdDbObject::readDwgFields(filer);
  // DWG fields are read in sequence, so after a failed base the filer's position can't be relied
  // on for the name and description.
  if (base != eOk) return base;
  linkedData().readLinkedDwg(filer);
  return eOk;
}

void OdDbLinkedData::writeDwgFields(OdDbDwgFiler* filer) const {
  assertReadEnabled();
  OdDbObject::writeDwgFields(filer);
  linkedData().writeLinkedDwg(filer);
}

OdResult OdDbLinkedData::readDxfFields(OdDbDxfFiler* filer) {
  assertWriteEnabled();
  const OdResult base = OdDbObject::readDxfFields(filer);
  if (base != eOk) return base;
  linkedData().readLinkedDxf(filer);
  return eOk;
}

void OdDbLinkedData::writeDxfFields(OdDbDxfFiler* filer) const {
  assertReadEnabled();
  OdDbObject::writeDxfFields(filer);
  linkedData().writeLinkedDxf(filer);
}

// Answers a reference to the live record, not a copy: later changes through the setters show in
// it.
const OdLinkedTableData& OdDbLinkedTableData::data() const {
  assertReadEnabled();
  return linkedData();
}

// Replaces the whole record, so the name and description set through the base class are
// overwritten too, not just the grid.
void OdDbLinkedTableData::setData(const OdLinkedTableData& data) {
  assertWriteEnabled();
  linkedData() = data;
}

OdUInt32 OdDbLinkedTableData::numRows() const {
  assertReadEnabled();
  return linkedData().numRows();
}

OdUInt32 OdDbLinkedTableData::numColumns() const {
  assertReadEnabled();
  return linkedData().numColumns();
}

OdResult OdDbLinkedTableData::readDwgFields(OdDbDwgFiler* filer) {
  // The access check is made by OdDbLinkedData's method, which therefore has to run before the
  // record is touched.
  const OdResult base = OdDbLinkedData::readDwgFields(filer);
  if (base != eOk) return base;
  linkedData().readTableDwg(filer);
  return eOk;
}

void OdDbLinkedTableData::writeDwgFields(OdDbDwgFiler* filer) const {
  OdDbLinkedData::writeDwgFields(filer);
  linkedData().writeTableDwg(filer);
}

OdResult OdDbLinkedTableData::readDxfFields(OdDbDxfFiler* filer) {
  const OdResult base = OdDbLinkedData::readDxfFields(filer);
  if (base != eOk) return base;
  linkedData().readTableDxf(filer);
  return eOk;
}

void OdDbLinkedTableData::writeDxfFields(OdDbDxfFiler* filer) const {
  OdDbLinkedData::writeDxfFields(filer);
  linkedData().writeTableDxf(filer);
}

// The resulting order is the object's own fields, the name and description, the grid, then the
// formats.
OdResult OdDbFormattedTableData::readDwgFields(OdDbDwgFiler* filer) {
  const OdResult base = OdDbLinkedTableData::readDwgFields(filer);
  if (base != eOk) return base;
  linkedData().readFormattedDwg(filer);
  return eOk;
}

void OdDbFormattedTableData::writeDwgFields(OdDbDwgFiler* filer) const {
  OdDbLinkedTableData::writeDwgFields(filer);
  linkedData().writeFormattedDwg(filer);
}

OdResult OdDbFormattedTableData::readDxfFields(OdDbDxfFiler* filer) {
  const OdResult base = OdDbLinkedTableData::readDxfFields(filer);
  if (base != eOk) return base;
  linkedData().readFormattedDxf(filer);
  return eOk;
}

void OdDbFormattedTableData::writeDxfFields(OdDbDxfFiler* filer) const {
  OdDbLinkedTableData::writeDxfFields(filer);
  linkedData().writeFormattedDxf(filer);
}
