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
  template <class, class>
  friend class OdObjectWithImpl;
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
  // The name of the cell style in force (OdDbFormattedTableDataFormats.cpp): a column's, a
  // row's, a cell's (its row's when it names none), by the table style's ids; empty without a
  // table style, for the table, an address outside the grid or an id the style does not know.
  OdString cellStyleNameAt(OdInt32 row, OdInt32 column) const;
  // Names the cell style of a column, a row or a cell (the style's id for the name, 0 when it
  // has none; a row takes "_DATA" then): eNotApplicable without a table style, OdError 5 for
  // the table or an address outside the grid.
  void setCellStyleAt(OdInt32 row, OdInt32 column, const OdString& name);
  // The value of content `index` of a cell, as odTableCellValueAt (OdTableCellValue.h) gives
  // it, a field evaluated (option 0x2) by the drawing's field evaluation in every context: an
  // empty value outside the grid or past the cell's contents, OdError 5 for a circular field
  // reference, eNotThatKindOfClass for a field content naming no field.
  OdValue cellValueAt(OdInt32 row, OdInt32 column, OdInt32 index, OdInt32 options);

  // DWG: the columns, the rows with their cells and the owned fields after the linked data's
  // fields; DXF: "AcDbLinkedTableData" with its nested blocks. Counts read from a file are
  // checked against what the record holds.
  OdResult readDwgFields(OdDbDwgFiler* filer) override;
  void writeDwgFields(OdDbDwgFiler* filer) const override;
  OdResult readDxfFields(OdDbDxfFiler* filer) override;
  void writeDxfFields(OdDbDxfFiler* filer) const override;

 protected:
  explicit OdDbLinkedTableData(OdDbObjectImpl* impl) : OdDbLinkedData(impl) {}
  template <class, class>
  friend class OdObjectWithImpl;
};

// Several properties of a grid line at once: `flags` (the grid property bits of
// OdTableGridFormat) say which of the others are meant.
struct OdTableGridLineProperties {
  OdInt32 flags = 0;
  OdInt32 lineStyle = 1;
  OdInt32 lineWeight = -2;
  OdDbObjectId linetypeId;
  OdCmColor color = OdCmColor::OdCmColorFromMethod(OdCmEntityColor::kByBlock);
  OdInt32 visibility = 0;
  double doubleLineSpacing = 0.045;
};

class OdDbFormattedTableData : public OdDbLinkedTableData {
 public:
  ODRX_DECLARE_MEMBERS(OdDbFormattedTableData);

  // Effective formats (OdDbFormattedTableDataFormats.cpp). Row -1 addresses a column, column -1
  // a row, both the table; `content` a content of a cell. A content property (rotation, content
  // colour, text style, text height) comes from the first that sets it of: the content's format,
  // the cell's, the row's (for a cell naming no cell style of its own), the table style's cell
  // style in force; a column or the table without its own value gives the default (0, by
  // block, null, 0.18). The alignment and the background colour are the cell's, the row's, then
  // the style's (1 and none for a column or the table). OdError 5 for an address outside the
  // grid (the text style answers null), 99 for a background of an address without a format.
  double rotation(OdInt32 row, OdInt32 column, OdInt32 content = -1) const;
  OdCmColor contentColor(OdInt32 row, OdInt32 column, OdInt32 content = -1) const;
  OdDbObjectId textStyle(OdInt32 row, OdInt32 column, OdInt32 content = -1) const;
  double textHeight(OdInt32 row, OdInt32 column, OdInt32 content = -1) const;
  OdInt32 alignment(OdInt32 row, OdInt32 column) const;
  OdCmColor backgroundColor(OdInt32 row, OdInt32 column) const;
  // Setting one stores it in the format addressed (content -1: the cell's own) and marks it as
  // set only where it differs from what the format would inherit (a column and the table are
  // always marked); a content index on a cell without contents first gives it one. OdError 5
  // for an address outside the grid, an index past the contents, a text height not above 0 or
  // a null text style; 99 for a cell whose format is locked or read-only.
  void setRotation(OdInt32 row, OdInt32 column, OdInt32 content, double value);
  void setContentColor(OdInt32 row, OdInt32 column, OdInt32 content, const OdCmColor& value);
  void setTextStyle(OdInt32 row, OdInt32 column, OdInt32 content, const OdDbObjectId& value);
  void setTextHeight(OdInt32 row, OdInt32 column, OdInt32 content, double value);
  void setAlignment(OdInt32 row, OdInt32 column, OdInt32 value);
  // The colour none stores no fill and is never marked.
  void setBackgroundColor(OdInt32 row, OdInt32 column, const OdCmColor& value);
  // False outside the grid and for a cell whose format is locked or read-only.
  bool isFormatEditable(OdInt32 row, OdInt32 column) const;
  // A block content's scale and whether it fits itself: the content's, the cell's, then the
  // row's; a row, a column or the table its own, else 1 and false (a scale within 1e-10 of 0
  // set as a content format counts as none). A row, a column or the table always take the
  // value set as theirs.
  double scale(OdInt32 row, OdInt32 column, OdInt32 content = -1) const;
  bool isAutoScale(OdInt32 row, OdInt32 column, OdInt32 content = -1) const;
  void setScale(OdInt32 row, OdInt32 column, OdInt32 content, double value);
  void setAutoScale(OdInt32 row, OdInt32 column, OdInt32 content, bool value);

  // Margins (margin bits 1 top, 2 left, 4 bottom, 8 right, 16 and 32 the spacing between
  // contents; OdDbFormattedTableDataLayout.cpp): the addressed format's, the table's, the
  // row's, then the table style's cell style in force (0.06 without a style). Setting stores
  // every bit of the mask, marked, without comparing. OdError 5 for an address outside the grid.
  double margin(OdInt32 row, OdInt32 column, int marginBit) const;
  void setMargin(OdInt32 row, OdInt32 column, int marginMask, double value);
  // How a cell's contents are laid out (1 flow, 2 side by side, 4 one above the other; 1 unless
  // the cell sets another): OdError 5 for a row, a column, the table or an address outside the
  // grid, 99 for a cell whose format is locked or read-only.
  OdInt32 contentLayout(OdInt32 row, OdInt32 column) const;
  void setContentLayout(OdInt32 row, OdInt32 column, OdInt32 layout);
  // 0 the rows run down, 1 up: marked as the table's own only where it differs from the
  // table style's.
  OdInt32 flowDirection() const;
  void setFlowDirection(OdInt32 direction);

  // Rows (columns) inserted as OdLinkedTableData::insertRows does, each taking a source row's
  // (column's) height (width), format and cell style, and its cells' formats, cell styles and
  // contents' formats (empty values, not the contents themselves), and repeating the source's
  // merged ranges one row (column) high (wide) (OdDbFormattedTableDataInsert.cpp). The source
  // is counted after the insertion; -1 or the first new index copies nothing. Answers the first
  // new index; OdError 5 for a count below 1 or a source outside the grid.
  OdInt32 insertRowsInherited(OdInt32 index, OdInt32 sourceRow, OdInt32 count);
  OdInt32 insertColumnsInherited(OdInt32 index, OdInt32 sourceColumn, OdInt32 count);

  // Grid lines by type (1 top, 2 inside horizontal, 4 bottom, 8 left, 16 inside vertical, 32
  // right; OdDbFormattedTableDataGridLines.cpp): the addressed format's line, the facing line of
  // the neighbour across a top, bottom, left or right line, the row's line, then the table
  // style's cell style in force (line style 1, lineweight by block, no linetype, colour by
  // block, visible, spacing 0.045 without a style). Setting stores the value in every line of
  // the mask and marks it, without comparing. OdError 5 for an address outside the grid or a
  // type that is none of the six.
  OdInt32 gridLineStyle(OdInt32 row, OdInt32 column, int gridLineType) const;
  OdInt32 gridLineWeight(OdInt32 row, OdInt32 column, int gridLineType) const;
  OdDbObjectId gridLinetype(OdInt32 row, OdInt32 column, int gridLineType) const;
  OdCmColor gridColor(OdInt32 row, OdInt32 column, int gridLineType) const;
  // 0 visible, 1 hidden.
  OdInt32 gridVisibility(OdInt32 row, OdInt32 column, int gridLineType) const;
  double gridDoubleLineSpacing(OdInt32 row, OdInt32 column, int gridLineType) const;
  void setGridLineStyle(OdInt32 row, OdInt32 column, int gridLineMask, OdInt32 value);
  void setGridLineWeight(OdInt32 row, OdInt32 column, int gridLineMask, OdInt32 value);
  void setGridLinetype(OdInt32 row, OdInt32 column, int gridLineMask, const OdDbObjectId& value);
  void setGridColor(OdInt32 row, OdInt32 column, int gridLineMask, const OdCmColor& value);
  void setGridVisibility(OdInt32 row, OdInt32 column, int gridLineMask, OdInt32 value);
  void setGridDoubleLineSpacing(OdInt32 row, OdInt32 column, int gridLineMask, double value);
  // The properties `properties.flags` names, each as its getter finds it (nothing for a line
  // that does not exist); and set, each marked, in every line of the mask, of one address or of
  // every cell of a range (OdError 5 for an address or range outside the grid, which changes
  // nothing).
  void getGridProperties(OdInt32 row, OdInt32 column, int gridLineType,
                         OdTableGridLineProperties& properties) const;
  void setGridProperties(OdInt32 row, OdInt32 column, int gridLineMask,
                         const OdTableGridLineProperties& properties);
  void setGridPropertiesInRange(const OdTableCellRange& range, int gridLineMask,
                                const OdTableGridLineProperties& properties);
  // Marks added to the lines of the mask, or to a format (nothing outside the grid).
  void addGridPropertyFlags(OdInt32 row, OdInt32 column, int gridLineMask, OdInt32 flags);
  void addOverrideFlags(OdInt32 row, OdInt32 column, OdInt32 content, OdInt32 flags);
  // The content (content 0) becomes a field content of the field; with `flags` 1 the field
  // takes the cell's value format as its own. OdError 5 for a cell outside the grid or an index
  // past its contents.
  void setContentField(OdInt32 row, OdInt32 column, OdInt32 content, const OdDbObjectId& fieldId,
                       OdInt32 flags);
  void setCellField(OdInt32 row, OdInt32 column, const OdDbObjectId& fieldId, OdInt32 flags);
  // The marks of a line (0 for none), and of a format (0 outside the grid).
  OdInt32 gridPropertyFlags(OdInt32 row, OdInt32 column, int gridLineType) const;
  OdInt32 overrideFlags(OdInt32 row, OdInt32 column, OdInt32 content) const;
  // Every mark of the addressed format, its lines, and for a cell its own format's and its
  // contents': the values stay, the getters fall back to what they inherit.
  void clearOverrides(OdInt32 row, OdInt32 column);

  // DWG: the table format and the merged ranges after the linked table data's fields; DXF:
  // "AcDbFormattedTableData" with the table format block and the ranges.
  OdResult readDwgFields(OdDbDwgFiler* filer) override;
  void writeDwgFields(OdDbDwgFiler* filer) const override;
  OdResult readDxfFields(OdDbDxfFiler* filer) override;
  void writeDxfFields(OdDbDxfFiler* filer) const override;

 protected:
  explicit OdDbFormattedTableData(OdDbObjectImpl* impl) : OdDbLinkedTableData(impl) {}
  template <class, class>
  friend class OdObjectWithImpl;
};
