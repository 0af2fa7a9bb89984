// The layers of a table's data as database objects: OdDbLinkedData (a name and a description),
// OdDbLinkedTableData (rows, columns and cells with their contents, user data and links) and
// OdDbFormattedTableData (the format records and the merged ranges). The table content
// (OdDbTableContent.h) derives from the last. One record (OdLinkedTableData) holds the fields of
// every layer; each class files its own layer after its base's, in DWG and in DXF.
#pragma once

#include "db/core/object/OdDbObject.h"
#include "db/core/object/OdDbObjectImpl.h"
#include "db/tableentity/OdLinkedTableData.h"

class OdDbLinkedDataImpl : public OdDbObjectImpl {
 public:
  static OdDbLinkedDataImpl* getImpl(const OdDbObject* object) {
    return static_cast<OdDbLinkedDataImpl*>(OdDbObjectImpl::getImpl(object));
  }
  OdLinkedTableData m_data;
};

class OdDbLinkedTableDataImpl : public OdDbLinkedDataImpl {};

// The record's table format is the whole table's (format kind 4) from the start.
class OdDbFormattedTableDataImpl : public OdDbLinkedTableDataImpl {};

class OdDbLinkedData : public OdDbObject {
 public:
  ODRX_DECLARE_MEMBERS(OdDbLinkedData);

  OdString linkedDataName() const;
  void setLinkedDataName(const OdString& name);
  OdString linkedDataDescription() const;
  void setLinkedDataDescription(const OdString& description);

  // DWG: the name and the description. DXF: "AcDbLinkedData", 1 the name, 300 the description
  // (without the marker nothing more is read).
  OdResult readDwgFields(OdDbDwgFiler* filer) override;
  void writeDwgFields(OdDbDwgFiler* filer) const override;
  OdResult readDxfFields(OdDbDxfFiler* filer) override;
  void writeDxfFields(OdDbDxfFiler* filer) const override;

 protected:
  explicit OdDbLinkedData(OdDbObjectImpl* impl) : OdDbObject(impl) {}
  const OdLinkedTableData& linkedData() const {
    return static_cast<const OdDbLinkedDataImpl*>(impl())->m_data;
  }
  OdLinkedTableData& linkedData() { return OdDbLinkedDataImpl::getImpl(this)->m_data; }
};

class OdDbLinkedTableData : public OdDbLinkedData {
 public:
  ODRX_DECLARE_MEMBERS(OdDbLinkedTableData);

  // The whole record, every layer's fields.
  const OdLinkedTableData& data() const;
  void setData(const OdLinkedTableData& data);
  OdUInt32 numRows() const;
  OdUInt32 numColumns() const;

  // DWG: the columns, the rows with their cells and the owned fields after the linked data's
  // fields; DXF: "AcDbLinkedTableData" with its nested blocks. Counts read from a file are
  // checked against what the record holds.
  OdResult readDwgFields(OdDbDwgFiler* filer) override;
  void writeDwgFields(OdDbDwgFiler* filer) const override;
  OdResult readDxfFields(OdDbDxfFiler* filer) override;
  void writeDxfFields(OdDbDxfFiler* filer) const override;

 protected:
  explicit OdDbLinkedTableData(OdDbObjectImpl* impl) : OdDbLinkedData(impl) {}
};

class OdDbFormattedTableData : public OdDbLinkedTableData {
 public:
  ODRX_DECLARE_MEMBERS(OdDbFormattedTableData);

  // DWG: the table format and the merged ranges after the linked table data's fields; DXF:
  // "AcDbFormattedTableData" with the table format block and the ranges.
  OdResult readDwgFields(OdDbDwgFiler* filer) override;
  void writeDwgFields(OdDbDwgFiler* filer) const override;
  OdResult readDxfFields(OdDbDxfFiler* filer) override;
  void writeDxfFields(OdDbDxfFiler* filer) const override;

 protected:
  explicit OdDbFormattedTableData(OdDbObjectImpl* impl) : OdDbLinkedTableData(impl) {}
};
