// OdDbTableContent ("TABLECONTENT"): a table's data as an object of its own, the rows, columns,
// cells with their contents and formats, merged ranges (the formatted table data it derives
// from, OdDbLinkedData.h) and the table style;
// OdDbTableTemplate ("TABLETEMPLATE") is one kept on its own in a drawing as a pattern for
// tables. Both are read and written whole; a table entity embeds its data in its own record.
#pragma once

#include "db/tableentity/OdDbLinkedData.h"

class OdDbTableContentImpl : public OdDbFormattedTableDataImpl {};

class OdDbTableContent : public OdDbFormattedTableData {
 public:
  ODRX_DECLARE_MEMBERS(OdDbTableContent);

  OdDbObjectId tableStyle() const;
  // Stored as given: whether it names a table style is found out when it is used.
  void setTableStyle(const OdDbObjectId& id);
  // The cell style in force at a cell, row or column, and naming one (cellStyleNameAt and
  // setCellStyleAt of the data).
  OdString cellStyle(OdInt32 row, OdInt32 column) const { return cellStyleNameAt(row, column); }
  void setCellStyle(OdInt32 row, OdInt32 column, const OdString& name) {
    setCellStyleAt(row, column, name);
  }
  // 0.0 outside the grid.
  double rowHeight(OdInt32 row) const;
  double columnWidth(OdInt32 column) const;
  // OdError_InvalidIndex outside the grid; any value is kept.
  void setRowHeight(OdInt32 row, double height);
  void setColumnWidth(OdInt32 column, double width);

  // DWG: the formatted table data's fields, then the table style (a hard pointer): the data as
  // a table embeds it. DXF: the three layers of the data, then "AcDbTableContent" with the
  // table style (340).
  OdResult readDwgFields(OdDbDwgFiler* filer) override;
  void writeDwgFields(OdDbDwgFiler* filer) const override;
  OdResult readDxfFields(OdDbDxfFiler* filer) override;
  void writeDxfFields(OdDbDxfFiler* filer) const override;

 protected:
  explicit OdDbTableContent(OdDbObjectImpl* impl) : OdDbFormattedTableData(impl) {}
  template <class, class>
  friend class OdObjectWithImpl;
};
using OdDbTableContentPtr = OdSmartPtr<OdDbTableContent>;

class OdDbTable;

class OdDbTableTemplate : public OdDbTableContent {
 public:
  ODRX_DECLARE_MEMBERS(OdDbTableTemplate);
  // Takes the table's data as its own: size, cells, formats, merges and table style. 5 "Invalid
  // input" for a null table, which changes nothing.
  OdResult captureFromTable(const OdDbTable* table);
  // Gives the table this data: the table takes the template's size, then its formats and cells
  // (OdDbTable::copyContentFromTemplate). 5 for a null table or a template without cells.
  OdResult applyToTable(OdDbTable* table) const;
  // The content's DXF groups and the subclass marker "AcDbTableTemplate" (no groups follow it).
  void writeDxfFields(OdDbDxfFiler* filer) const override;

 protected:
  explicit OdDbTableTemplate(OdDbObjectImpl* impl) : OdDbTableContent(impl) {}
  template <class, class>
  friend class OdObjectWithImpl;
};
using OdDbTableTemplatePtr = OdSmartPtr<OdDbTableTemplate>;
