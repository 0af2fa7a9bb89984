// OdDbTable ("ACAD_TABLE"): the table entity. It is a block reference whose block holds the
// table's graphics (grid lines and cell contents, made by the program that saved the drawing),
// plus the table's own data: the table style, the direction of its rows, the grid of cells with
// their column widths and row heights, and the overrides of the style at table and cell level.
//
// The table is drawn from its block when the drawing has one; a table without a block (or whose
// block cannot be opened) is drawn from its grid: the layout of OdDbTableLayout.
#pragma once

#include <vector>

#include "db/entities/OdDbBlockReference.h"
#include "db/tablecells/OdDbLegacyTableCell.h"

// How the table is split into pieces, carried through the files.
struct OdDbTableBreakHeight {
  OdGePoint3d position;
  double height = 0.0;
  OdInt32 flags = 0;
};
struct OdDbTableBreakRowRange {
  OdGePoint3d position;
  OdInt32 firstRow = 0;
  OdInt32 lastRow = 0;
};
struct OdDbTableBreakData {
  OdInt32 options = 0;
  OdInt32 flowDirection = 1;
  std::vector<OdDbTableBreakHeight> heights;
  double spacing = 0.99;
  std::vector<OdDbTableBreakRowRange> rowRanges;
  OdInt32 valueA = 0;
  OdInt32 valueB = 0;
};

class OdDbTableImpl : public OdDbBlockReferenceImpl {
 public:
  static OdDbTableImpl* getImpl(const OdDbObject* object) {
    return static_cast<OdDbTableImpl*>(OdDbObjectImpl::getImpl(object));
  }
  OdDbTableImpl();
  // The reference's groups end where the table's subclass starts.
  bool readsUpToNextSubclass() const override { return true; }

  // Table-level override keys, bit (key - 1) of `overrideFlags`: 1 title suppressed, 2 header
  // suppressed, 3 flow direction, 4 and 5 horizontal and vertical margin; then per row type
  // (title, header, data) 6-8 content colour, 9-11 background fill off, 12-14 background colour,
  // 15-17 alignment, 18-20 text style, 21-23 text height, 24-26 value format. Grid lines: colour
  // 40 + i, lineweight 70 + i, invisibility 100 + i, i = 6 x row group (title, header, data) +
  // grid-line type (0 top, 1 inside horizontal, 2 bottom, 3 left, 4 inside vertical, 5 right).
  bool getTableOverride(OdInt32 key, OdTableVariant& out) const;
  void setTableOverride(OdInt32 key, const OdTableVariant& value) { m_tableOverrides.set(key, value); }
  // Rebuilds the four flag words from the stored keys (key 0, which a DXF value without a
  // pending bit lands under, sets bit 31).
  void rebuildOverrideFlags();

  // The cell at (row, column); OdError_InvalidIndex outside the grid.
  OdDbLegacyTableCell& cellAt(OdUInt32 row, OdUInt32 column);
  const OdDbLegacyTableCell& cellAt(OdUInt32 row, OdUInt32 column) const;
  // Makes the grid `rows` x `columns` default cells and sizes the widths and heights to match.
  void resizeGrid(OdUInt32 rows, OdUInt32 columns);

  // File forms of the table's own fields (after the block reference's).
  void readDwgLegacy(OdDbDwgFiler* filer, int version);
  void writeDwgLegacy(OdDbDwgFiler* filer, int version) const;
  void readDwgOverrideBlocks(OdDbDwgFiler* filer, int version);
  void writeDwgOverrideBlocks(OdDbDwgFiler* filer, int version) const;
  void readDxfTable(OdDbObject* table, OdDbDxfFiler* filer);
  void writeDxfTable(OdDbDxfFiler* filer) const;

  OdDbObjectId m_tableStyleId;
  OdGeVector3d m_horizontalDirection = OdGeVector3d::kXAxis;
  OdInt32 m_valueFlags = 0;
  OdUInt32 m_numColumns = 0;
  OdUInt32 m_numRows = 0;
  std::vector<double> m_columnWidths{0.0};
  std::vector<double> m_rowHeights{0.0};
  OdInt32 m_overrideFlags = 0;
  OdInt32 m_borderColorOverrideFlags = 0;
  OdInt32 m_borderLineweightOverrideFlags = 0;
  OdInt32 m_borderVisibilityOverrideFlags = 0;
  OdTableOverrideList m_tableOverrides;
  // Row after row; one default cell for a new table.
  std::vector<std::vector<OdDbLegacyTableCell>> m_cells{std::vector<OdDbLegacyTableCell>(1)};
  OdDbTableBreakData m_breakData;
  OdInt32 m_tableBroken = 0;
  // Values of the 2008-and-later DWG record carried unchanged.
  OdUInt8 m_dwgCarriedByte = 0;
  OdDbObjectId m_dwgCarriedId;
  OdInt32 m_dwgCarriedInt = 0;
  bool m_dwgCarriedFlag = true;
  OdInt32 m_dwgCarriedInt2 = 0;
  OdUInt16 m_dwgCarriedShort = 38;
  // Bit 1: not yet filled from a file (cleared when a read starts).
  OdUInt8 m_stateFlags = 2;
  // True when the table was read from a 2008-or-later DWG record, whose content object (the
  // grid of that form) is not read: the table then has its block alone.
  bool m_contentNotRead = false;
};

class OdDbTable : public OdDbBlockReference {
 public:
  ODRX_DECLARE_MEMBERS(OdDbTable);

  // Row types.
  enum RowType { kDataRow = 1, kTitleRow = 2, kHeaderRow = 4 };

  OdDbObjectId tableStyle() const;
  void setTableStyle(const OdDbObjectId& styleId);
  OdGeVector3d direction() const;
  void setDirection(const OdGeVector3d& direction);
  OdUInt32 numRows() const;
  OdUInt32 numColumns() const;
  // OdError 5 when either count is 0; new cells are default text cells.
  void setSize(OdUInt32 rows, OdUInt32 columns);
  double columnWidth(OdUInt32 column) const;
  double rowHeight(OdUInt32 row) const;
  void setColumnWidth(OdUInt32 column, double width);
  void setRowHeight(OdUInt32 row, double height);
  double width() const;
  double height() const;
  // The cell's text (its value as text); OdError_InvalidIndex outside the grid.
  OdString textString(OdUInt32 row, OdUInt32 column) const;
  void setTextString(OdUInt32 row, OdUInt32 column, const OdString& text);
  const OdValue& value(OdUInt32 row, OdUInt32 column) const;
  void setValue(OdUInt32 row, OdUInt32 column, const OdValue& value);
  // Block cells: the block and its scale.
  void setBlockTableRecordId(OdUInt32 row, OdUInt32 column, const OdDbObjectId& blockId, double scale = 1.0);
  // A text cell's field.
  void setFieldId(OdUInt32 row, OdUInt32 column, const OdDbObjectId& fieldId);
  // Merges the range into its top-left cell: that cell spans it, the others are marked merged.
  void mergeCells(OdUInt32 minRow, OdUInt32 maxRow, OdUInt32 minColumn, OdUInt32 maxColumn);
  const OdDbLegacyTableCell& cell(OdUInt32 row, OdUInt32 column) const;
  // 1 data, 2 title, 4 header, from the style's title and header suppression and the overrides.
  int rowType(OdUInt32 row) const;
  bool isTitleSuppressed() const;
  bool isHeaderSuppressed() const;
  // 0 top to bottom, 1 bottom to top.
  int flowDirection() const;
  double horizontalCellMargin() const;
  double verticalCellMargin() const;
  // Effective text height, text style and alignment of a cell: its override, else the table's
  // override for its row type, else the table style's.
  double textHeight(OdUInt32 row, OdUInt32 column) const;
  OdDbObjectId textStyle(OdUInt32 row, OdUInt32 column) const;
  int alignment(OdUInt32 row, OdUInt32 column) const;
  // Whether the table was read with its grid (false for a 2008-or-later DWG record, whose
  // content is not read yet).
  bool hasGrid() const;

  OdResult readDwgFields(OdDbDwgFiler* filer) override;
  void writeDwgFields(OdDbDwgFiler* filer) const override;
  OdResult readDxfFields(OdDbDxfFiler* filer) override;
  void writeDxfFields(OdDbDxfFiler* filer) const override;

  // From the block when it opens; otherwise from the grid (OdDbTableLayout).
  bool drawInWorldImpl(OdGiWorldDraw* worldDraw) const override;
  OdResult computeGeometricExtents(OdGeExtents3d& extents) const override;

 protected:
  explicit OdDbTable(OdDbObjectImpl* impl) : OdDbBlockReference(impl) {}

 private:
  const OdDbTableImpl* tImpl() const { return static_cast<const OdDbTableImpl*>(impl()); }
  OdDbTableImpl* tImpl() { return OdDbTableImpl::getImpl(this); }
};
using OdDbTablePtr = OdSmartPtr<OdDbTable>;
