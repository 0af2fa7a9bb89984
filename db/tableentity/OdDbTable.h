// OdDbTable ("ACAD_TABLE"): the table entity. It is a block reference whose block holds the
// table's graphics (grid lines and cell contents, made by the program that saved the drawing),
// plus the table's own data: the table style, the direction of its rows, the grid of cells with
// their column widths and row heights, and the overrides of the style at table and cell level.
//
// The table is drawn from its block when the drawing has one; a table without a block (or whose
// block cannot be opened) is drawn from its grid: the layout of OdDbTableLayout.
#pragma once

#include <array>
#include <functional>
#include <vector>
#include "db/entities/blockrefs/OdDbBlockReference.h"
#include "db/tableentity/OdDbLegacyTableCell.h"
#include "db/tableentity/OdDbTableContent.h"
#include "db/tableentity/OdLinkedTableData.h"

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
  // The tables a save in a version without breaking made of the pieces after the first.
  std::vector<OdDbObjectId> pieceTableIds;
};

class OdDbTable;

class OdDbTableImpl : public OdDbBlockReferenceImpl {
 public:
  static OdDbTableImpl* getImpl(const OdDbObject* object) {
    return static_cast<OdDbTableImpl*>(OdDbObjectImpl::getImpl(object));
  }
  OdDbTableImpl();
  // The content object is the table's alone: a record is never copied.
  OdDbTableImpl(const OdDbTableImpl&) = delete;
  OdDbTableImpl& operator=(const OdDbTableImpl&) = delete;
  // The reference's groups end where the table's subclass starts.
  bool readsUpToNextSubclass() const override { return true; }

  // Table-level override keys, bit (key - 1) of `overrideFlags`: 1 title suppressed, 2 header
  // suppressed, 3 flow direction, 4 and 5 horizontal and vertical margin; then per row type
  // (title, header, data) 6-8 content colour, 9-11 background fill off, 12-14 background colour,
  // 15-17 alignment, 18-20 text style, 21-23 text height, 24-26 value format. Grid lines: colour
  // 40 + i, lineweight 70 + i, invisibility 100 + i, i = 6 x row group (title, header, data) +
  // grid-line type (0 top, 1 inside horizontal, 2 bottom, 3 left, 4 inside vertical, 5 right).
  bool getTableOverride(OdInt32 key, OdTableVariant& out) const;
  void setTableOverride(OdInt32 key, const OdTableVariant& value) {
    m_tableOverrides.set(key, value);
  }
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
  // The 2008-and-later DWG form: carried values, the embedded content, the break data.
  void readDwg2008(OdDbDwgFiler* filer, int version);
  void writeDwg2008(const OdDbTable* table, OdDbDwgFiler* filer, int version) const;

  // The grid, its sizes and the table-level overrides rebuilt from `m_content` (a table read in
  // the 2008 form). With `firstPieceOnly` a broken table keeps the rows of its first piece. The
  // rows' cell styles are known by the ids a table style gives its title, header and data
  // styles (1, 2, 3); a row of another style counts as a data row.
  void syncLegacyFromContent(bool firstPieceOnly);
  // The content made from the grid, for the 2008 form: sizes, row styles by row type, values,
  // fields, blocks, the cells' overrides as their formats, merged ranges.
  void copyLegacyToContent(const OdDbTable* table, OdLinkedTableData& content) const;
  // An edit of the table through its content: the content made from the grid (with what it
  // holds beyond the grid, `contentForSave`) is edited and kept as the table's content, and the
  // grid rebuilt from it; the table-level overrides the content does not carry stay.
  void editContent(const OdDbTable* table, const std::function<void(OdLinkedTableData&)>& edit);
  // The pieces of a broken table into `m_breakData.rowRanges` (nothing unless breaking is
  // enabled): the body rows of each piece and its offset from the table's position in the
  // table's plane.
  void computeTableBreaks(const OdDbTable* table);
  void writeDxfTable(OdDbDxfFiler* filer) const;
  // The content a save carries: the grid's (`copyLegacyToContent`) with what the content read
  // from the file holds beyond the grid (further contents of a cell and how they are laid out),
  // while the two have the same size.
  void contentForSave(const OdDbTable* table, OdLinkedTableData& content) const;

  // Before a save in an older version or as DXF (format 0 DWG, 1 DXF): a version without
  // tables gets a plain block reference of the table's block instead; otherwise a broken table
  // of a version without breaking keeps its first piece and the other pieces become tables of
  // their own, and what the version cannot hold goes into the "ACAD_XREC_ROUNDTRIP" xrecord (a
  // copy of the content with the break data, and for versions before 2007 the row types' value
  // formats and each cell's typed value). Mutates the drawing: for the save path only.
  void convertForSaveVersion(OdDbObject* object, int format, int version,
                             bool saveRoundTrip = true) override;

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
  // The selected cells (first row, last row, first column, last column; -1 none) and the last
  // point a pick found, relative to the corner of the piece it hit (x across, y down the rows).
  std::array<OdInt32, 4> m_subSelection{-1, -1, -1, -1};
  OdGePoint3d m_pickPoint;
  // Bit 1: not yet filled from a file (cleared when a read starts).
  OdUInt8 m_stateFlags = 2;
  // True when the table's grid could not be made (a damaged DXF record): it then has its block
  // alone.
  bool m_contentNotRead = false;
  // Set while the read's closing steps take data back into the table: its close then keeps the
  // stored block.
  bool m_keepBlockAtClose = false;
  // The table's content object, its own and never in the drawing: the data as the 2008 DWG form
  // carried it (the grid above is made from it after the read), or as a round-trip record
  // brought it back.
  OdDbTableContentPtr m_contentObject = OdDbTableContent::createObject();
  OdLinkedTableData& content() {
    return OdDbLinkedDataImpl::getImpl(m_contentObject.get())->m_data;
  }
  const OdLinkedTableData& content() const {
    return OdDbLinkedDataImpl::getImpl(m_contentObject.get())->m_data;
  }
  // What the last save in an older version left in the round-trip xrecord: the content copy
  // and the geometry made from the grid (both owned by the xrecord).
  OdDbObjectId m_roundTripContentId;
  OdDbObjectId m_roundTripGeometryId;
};

class OdDbTable : public OdDbBlockReference {
 public:
  ODRX_DECLARE_MEMBERS(OdDbTable);

  // Row types.
  enum RowType { kDataRow = 1, kTitleRow = 2, kHeaderRow = 4 };
  // Bits of the break options.
  enum BreakOption {
    kBreakEnabled = 0x1,
    kBreakRepeatTopLabels = 0x2,
    kBreakRepeatBottomLabels = 0x4,
    kBreakManualPositions = 0x8,
    kBreakManualHeights = 0x10,
  };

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
  // The whole table's width (height): the columns (rows) scaled to it in proportion, or equal
  // shares when they add up to nothing; every column (row) the same size. OdError 5 for a size
  // not above 0.
  void setTableWidth(double width);
  void setTableHeight(double height);
  void setAllColumnWidths(double width);
  void setAllRowHeights(double height);
  // The cell's text (its value as text); OdError_InvalidIndex outside the grid.
  OdString textString(OdUInt32 row, OdUInt32 column) const;
  void setTextString(OdUInt32 row, OdUInt32 column, const OdString& text);
  const OdValue& value(OdUInt32 row, OdUInt32 column) const;
  void setValue(OdUInt32 row, OdUInt32 column, const OdValue& value);
  // Block cells: the block and its scale.
  void setBlockTableRecordId(OdUInt32 row, OdUInt32 column, const OdDbObjectId& blockId,
                             double scale = 1.0);
  // A text cell's field.
  void setFieldId(OdUInt32 row, OdUInt32 column, const OdDbObjectId& fieldId);
  // Merges the range into its top-left cell: that cell spans it, the others are marked merged,
  // and its outline keeps the grid lines its corners had. Merged ranges inside it are dissolved
  // into it; the range already merged, or one cell, changes nothing; OdError 5 for a range
  // reaching outside the table or meeting a merged range that reaches out of it.
  void mergeCells(OdUInt32 minRow, OdUInt32 maxRow, OdUInt32 minColumn, OdUInt32 maxColumn);
  const OdDbLegacyTableCell& cell(OdUInt32 row, OdUInt32 column) const;
  // Reshaping the table (OdDbTableStructure.cpp). Each works on the table's content (the grid's
  // cells with the further contents the content holds) and rebuilds the grid from it: cells
  // keep their contents and overrides, merged ranges follow the cells they cover. Inserting
  // answers the first new index (a negative index, or one at or past the end, appends); new rows
  // (columns) are empty data cells `height` high (`width` wide). OdError 5 for a size within
  // 1e-10 of 0 or a count below 1.
  OdInt32 insertRows(OdInt32 row, double height, OdInt32 count = 1);
  OdInt32 insertColumns(OdInt32 column, double width, OdInt32 count = 1);
  // The count is clipped to the rows (columns) left; OdError 5 for an index outside the table or
  // a deletion of every row (column).
  void deleteRows(OdInt32 row, OdInt32 count = 1);
  void deleteColumns(OdInt32 column, OdInt32 count = 1);
  // The table made `count` rows (columns) long through its content, keeping its columns (rows):
  // rows (columns) past the count are deleted as deleteRows does, new ones are empty data cells
  // as high (wide) as the last row (column). OdError 5 for a count of 0.
  void setRowCount(OdUInt32 count);
  void setColumnCount(OdUInt32 count);
  // The template's formats and cells over the rows and columns both have
  // (OdDbTableTemplateCopy.cpp): the row and column formats, cell styles, heights and widths, the
  // cells whole, the table format, and the template's merged ranges inside that part in place of
  // the table's meeting it; the table's style, its further rows and columns stay. The options
  // change nothing. OdError 5 for a null template.
  void copyContentFromTemplate(const OdDbTableTemplate* source, int options = 0);
  // Cell queries (OdDbTableCellQueries.cpp). Merge spans: 1 for a cell not merged, the range's
  // rows (columns) at its top-left cell, 0 for the cells it covers.
  OdInt32 mergedRowSpan(OdInt32 row, OdInt32 column) const;
  OdInt32 mergedColumnSpan(OdInt32 row, OdInt32 column) const;
  bool isCoveredByMerge(OdInt32 row, OdInt32 column) const;
  // The state word the content holds for the cell (0 for none; OdTableLinkedCell's bits), and
  // whether its contents may be edited (neither locked nor read-only; false outside the grid).
  OdUInt32 cellStateFlags(OdInt32 row, OdInt32 column) const;
  bool isCellContentEditable(OdInt32 row, OdInt32 column) const;
  // The cell's contents: their count (OdError 5 outside the grid; 0 for a cell a merge covers),
  // the text a value or field content shows, the field of a value or field content and the
  // block of a block content (empty or null for another kind or an index past the contents).
  OdInt32 cellContentCount(OdInt32 row, OdInt32 column) const;
  OdString cellContentText(OdInt32 row, OdInt32 column, OdInt32 index) const;
  OdDbObjectId cellContentFieldId(OdInt32 row, OdInt32 column, OdInt32 index) const;
  OdDbObjectId cellContentBlockId(OdInt32 row, OdInt32 column, OdInt32 index) const;
  // A cell's kind by its contents (OdDbTableCellKinds.cpp): 1 text (no content, or one value
  // or field), 2 block, 3 several contents; OdError 5 outside the grid.
  int cellType(OdUInt32 row, OdUInt32 column) const;
  // The cell's rotation in quarter turns: 0 to 3 for an angle within 1e-10 of 0, 90, 180 (or
  // -180) and 270 degrees, 0 for any other; setting takes 1 to 3, anything else as 0.
  int cellRotationQuarter(OdUInt32 row, OdUInt32 column) const;
  void setCellRotationQuarter(OdUInt32 row, OdUInt32 column, int quarter);
  // Removes every content of the cell (it becomes an empty text cell): OdError 5 outside the
  // grid, eIsWriteProtected for a cell whose content is locked or read-only.
  void deleteCellContent(OdUInt32 row, OdUInt32 column);

  // Formats by row type (OdDbTableRowTypes.cpp), kept as the table's overrides of its style for
  // each row type of the mask (1 data, 2 title, 4 header; OdError 5 for a mask naming none, an
  // alignment outside 1 to 9 or a height not above 0). The getters answer the override, else
  // the style's value; for a row type the table has no row of: alignment 1, no text style,
  // height 0, default colours, background none.
  void setRowTypeAlignment(OdInt16 alignment, int rowTypes);
  void setRowTypeTextHeight(double height, int rowTypes);
  void setRowTypeTextStyle(const OdDbObjectId& textStyle, int rowTypes);
  void setRowTypeTextColor(const OdCmColor& color, int rowTypes);
  void setRowTypeBackgroundColor(const OdCmColor& color, int rowTypes);
  void setRowTypeBackgroundColorNone(bool none, int rowTypes);
  OdInt16 rowTypeAlignment(int rowType) const;
  double rowTypeTextHeight(int rowType) const;
  OdDbObjectId rowTypeTextStyle(int rowType) const;
  OdCmColor rowTypeTextColor(int rowType) const;
  OdCmColor rowTypeBackgroundColor(int rowType) const;
  bool isRowTypeBackgroundColorNone(int rowType) const;
  // Suppressing or showing the title (row 0) and the header (the row after the title, row 0
  // without one); the header of a table whose only row is its title stays as it is.
  void suppressTitleRow(bool suppress);
  void suppressHeaderRow(bool suppress);

  // Table-level settings (OdDbTableOverrides.cpp), kept as overrides only where they differ
  // from the style's (margins within 1e-10): OdError 5 for a direction other than 0 or 1 or a
  // negative margin. The horizontal margin is the left and right one, the vertical the top and
  // bottom one.
  void setFlowDirection(int direction);
  void setHorizontalCellMargin(double margin);
  void setVerticalCellMargin(double margin);
  // Removes the overrides of a suppressed title or header, and those of the data rows of a table
  // of two rows showing both its title and its header (it has none).
  void pruneSuppressedRowOverrides();
  // The override ids the table carries, in their order, and those of a cell: alignment,
  // background colour (a background of no fill too), content colour, text style, text height,
  // then edge by edge (top, right, bottom, left) colour, lineweight and visibility.
  std::vector<OdInt32> tableOverrideIds() const;
  std::vector<OdInt32> cellOverrideIds(OdUInt32 row, OdUInt32 column) const;

  // The content `index` of a cell (0 the grid's cell) takes a formula: one starting with "="
  // becomes a field of code "%<\_FldIdx 0>%" owning one child field, "\AcExpr (" the formula
  // without its "=" ")", both resident in the drawing and evaluated in every context; another
  // text is stored as the content's text. OdError 5 for a cell outside the grid or an index past
  // the cell's contents, eNoDatabase for a table outside a drawing.
  void setFormulaAt(OdUInt32 row, OdUInt32 column, OdUInt32 index, const OdString& formula);
  // Whether content `index` of a cell is a formula: a field whose code, its child fields
  // filled in, begins with "\AcExpr "; and the formula as its code shows it without the
  // evaluator's name and format ("(A1+B1)"), empty for a content that is not one. formulaAt:
  // OdError 5 for a cell outside the grid or an index past its contents.
  bool hasFormula(OdUInt32 row, OdUInt32 column, OdUInt32 index) const;
  OdString formulaAt(OdUInt32 row, OdUInt32 column, OdUInt32 index) const;
  // The data and unit type a content's format gives its value (OdValue's types; 512 general
  // and 0 for a cell without contents or an index past them); OdError 5 outside the grid.
  // Setting ensures the cell a content, marks the format as carrying data and sets bit 0x1 of
  // its property flags unless both types are 0: OdError 5 outside the grid or for an index past
  // the contents, eIsWriteProtected for a cell whose content is locked or read-only
  // (OdDbTableContentDataTypes.cpp).
  void contentDataType(OdUInt32 row, OdUInt32 column, OdInt32& dataType, OdInt32& unitType) const;
  void contentDataTypeAt(OdUInt32 row, OdUInt32 column, OdUInt32 index, OdInt32& dataType,
                         OdInt32& unitType) const;
  void setContentDataType(OdUInt32 row, OdUInt32 column, OdInt32 dataType, OdInt32 unitType);
  void setContentDataTypeAt(OdUInt32 row, OdUInt32 column, OdUInt32 index, OdInt32 dataType,
                            OdInt32 unitType);
  // Every formula of the grid's cells computed from the cells it refers to
  // (OdDbTableFormulaEvaluation.cpp), formulas it refers to first: the result becomes the
  // value of the expression field and of the field over it, with the text they show, and the
  // cell's value. A formula that fails (a reference outside the table, a cycle, a division by
  // zero, arithmetic on a text) shows the field engine's error text and keeps its fields'
  // values. Answers how many formulas failed. Regenerating the block runs it first.
  int evaluateCellFormulas();
  // The formula of one cell (the grid's cell, content 0) computed as evaluateCellFormulas
  // computes it, with the formulas it refers to, and stored in its fields and the cell alone:
  // eNotApplicable for a cell without a formula, eInvalidInput for a formula that failed.
  OdResult evaluateCellFormula(OdUInt32 row, OdUInt32 column);
  // The value of content `index` of a cell (OdDbTableCellValues.cpp), as odTableCellValueAt
  // (OdTableCellValue.h) gives it: with option 0x2 a formula of the grid's cell is computed by
  // the table itself (evaluateCellFormula; the table must be open for write), any other field
  // by the drawing's field evaluation; an empty value outside the grid or past the contents.
  OdValue cellValueAt(OdUInt32 row, OdUInt32 column, OdUInt32 index, OdInt32 options);
  // Dissolves every merged range that holds a cell of the rectangle (the pairs in either order);
  // OdError 5 for a rectangle reaching outside the table.
  void unmergeCells(OdUInt32 minRow, OdUInt32 maxRow, OdUInt32 minColumn, OdUInt32 maxColumn);
  // Whether the cell lies in a merged range, and the range's rows and columns into the outputs
  // given (each may be null).
  bool isMergedCell(OdUInt32 row, OdUInt32 column, OdInt32* minRow = nullptr,
                    OdInt32* maxRow = nullptr, OdInt32* minColumn = nullptr,
                    OdInt32* maxColumn = nullptr) const;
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
  // A cell's background: filled unless the cell, else the table's override for its row type,
  // else the table style says none; its colour from the same order (none: no fill either).
  bool isCellBackgroundNone(OdUInt32 row, OdUInt32 column) const;
  OdCmColor cellBackgroundColor(OdUInt32 row, OdUInt32 column) const;
  // The colour of a cell's content (its text): its override, else the table's override for its
  // row type, else the table style's text colour of the row type; by block without a style.
  OdCmColor cellContentColor(OdUInt32 row, OdUInt32 column) const;
  // Grid lines of one edge of a cell (edges 1 top, 2 right, 4 bottom, 8 left): the neighbour
  // across the edge (null at the border), the edge's grid line type for the table style (1 top,
  // 2 inside horizontal, 4 bottom, 8 left, 16 inside vertical, 32 right) with the row type it
  // belongs to, and its colour, lineweight and visibility (1 visible, 0 hidden) from the cell's
  // override, the neighbour's across a shared edge, the table's override for the grid line type
  // and row type, else the table style's. A cell outside the grid gives the defaults.
  const OdDbLegacyTableCell* neighbourCell(OdUInt32 row, OdUInt32 column, int edge) const;
  int classifyEdge(OdUInt32 row, OdUInt32 column, int edge, int& rowTypeOut) const;
  OdCmColor gridColor(OdUInt32 row, OdUInt32 column, int edge) const;
  OdInt16 gridLineweight(OdUInt32 row, OdUInt32 column, int edge) const;
  int gridVisibility(OdUInt32 row, OdUInt32 column, int edge) const;
  // The style of an edge's grid line, 1 single or 2 double, and the spacing of a double one's
  // two lines: the content's format that sets it (the cell's, the neighbour's across the edge,
  // the row's, the column's, the table's) while the content describes the grid, else the table
  // style's cell style of the row type.
  int gridLineStyle(OdUInt32 row, OdUInt32 column, int edge) const;
  double gridDoubleLineSpacing(OdUInt32 row, OdUInt32 column, int edge) const;
  // Whether the cell or the neighbour holding the shared edge sets the edge's value of kind
  // `base` (136 colour, 140 lineweight, 144 visibility) itself.
  bool edgeHasOverride(OdUInt32 row, OdUInt32 column, int edge, OdInt32 base) const;
  // The table's own value for a grid line type and row type: its override, else the style's.
  OdCmColor tableGridColor(int gridType, int rowType) const;
  OdInt16 tableGridLineweight(int gridType, int rowType) const;
  int tableGridVisibility(int gridType, int rowType) const;

  // Editing the cells' overrides. A value equal to what the table gives the cell's row type
  // (or grid line type) removes the cell's override, another is stored; an edge shared with a
  // neighbour keeps its value in whichever of the two holds the edge. OdError 5 for a cell
  // outside the grid, a text setting of a block cell and the reverse.
  void setGridColor(OdUInt32 row, OdUInt32 column, int edgeMask, const OdCmColor& color);
  void setGridLineweight(OdUInt32 row, OdUInt32 column, int edgeMask, OdInt16 lineweight);
  // 1 visible, 0 hidden.
  void setGridVisibility(OdUInt32 row, OdUInt32 column, int edgeMask, int visibility);
  void setCellAlignment(OdUInt32 row, OdUInt32 column, OdInt16 alignment);
  void setCellBackgroundFillNone(OdUInt32 row, OdUInt32 column, bool none);
  void setCellBackgroundColor(OdUInt32 row, OdUInt32 column, const OdCmColor& color);
  void setCellContentColor(OdUInt32 row, OdUInt32 column, const OdCmColor& color);
  void setCellTextStyle(OdUInt32 row, OdUInt32 column, const OdDbObjectId& textStyle);
  void setCellTextHeight(OdUInt32 row, OdUInt32 column, double height);
  // A block cell's block; its attribute definitions that are not constant get empty texts.
  void setCellBlock(OdUInt32 row, OdUInt32 column, const OdDbObjectId& blockId, bool autoScale);
  void setCellAttributeValue(OdUInt32 row, OdUInt32 column, const OdDbObjectId& definitionId,
                             const OdString& text);
  // 0 or 1 the table's overrides, 2 every cell's.
  void clearOverrides(int kind);
  // The cells' override flags: those of their own values and those of the edges they share
  // with a neighbour that holds a value for it.
  void recomputeEdgeOverrideFlags();
  // Breaking the table into pieces. The break data is carried by the 2008 DWG form; setting it
  // with the enabled bit marks the table broken. `computeBreaks` fills the row ranges of the
  // pieces (flow direction of the pieces: 1 to the right, 2 along the rows, 4 to the left).
  const OdDbTableBreakData& breakData() const;
  void setBreakData(const OdDbTableBreakData& data);
  void computeBreaks();
  // The pieces as `computeBreaks` would make them, the table unchanged; empty when breaking is
  // not enabled.
  std::vector<OdDbTableBreakRowRange> breakPieces() const;
  // The label rows (title, header) repeated at the top and the bottom of every piece, by the
  // repeat options.
  void labelRowCounts(OdUInt32& top, OdUInt32& bottom) const;
  // Their height, and the body rows left between them (first body row .. body end - 1).
  double labelRowsHeight(OdUInt32& firstBodyRow, OdUInt32& bodyEnd) const;
  // The last row that has to stay in one piece with `row`: merged cells spanning rows join them.
  OdUInt32 lastRowOfMergedBand(OdUInt32 row) const;
  // The heights of rows first .. last (0 when last < first).
  double sumRowHeights(OdUInt32 firstRow, OdUInt32 lastRow) const;
  // The height of break height entry `index`; 0 past the entries.
  double breakHeight(OdUInt32 index) const;

  // Cell geometry and picking. Corners (top-left, top-right, bottom-left, bottom-right) of the
  // cell, or of the merged range it starts, in table coordinates: x along the rows, the rows
  // going down (up for a table that flows upwards), each piece of a broken table at its place.
  // OdError 5 outside the grid.
  void cellCorners(OdUInt32 row, OdUInt32 column, std::vector<OdGePoint3d>& points) const;
  // The same in the drawing, inset by the margins unless `isOuterCell`.
  void cellExtents(OdUInt32 row, OdUInt32 column, bool isOuterCell,
                   std::vector<OdGePoint3d>& points) const;
  // Where the cell's content attaches: its alignment's corner, side or middle within the margins.
  OdGePoint3d attachmentPoint(OdUInt32 row, OdUInt32 column) const;
  // The cell under the ray through `point` along `direction`, the tolerances widening every
  // cell; `piece` the piece of a broken table (-1 otherwise). False (all -1) when no cell is hit;
  // a ray parallel to the table leaves the outputs untouched.
  bool hitTestCell(const OdGePoint3d& point, const OdGeVector3d& direction, double toleranceX,
                   double toleranceY, OdInt32& row, OdInt32& column, OdInt32& piece) const;
  // As hitTestCell, a cell inside a merged range answering the range's top-left cell.
  bool hitTest(const OdGePoint3d& point, const OdGeVector3d& viewDirection, double xAperture,
               double yAperture, OdInt32& row, OdInt32& column) const;
  // The top-left cell of the merged range that covers the cell; false when none does.
  bool mergeOrigin(OdUInt32 row, OdUInt32 column, OdUInt32& originRow,
                   OdUInt32& originColumn) const;
  // The selected cells: the pairs in either order, widened to the merged ranges their two
  // corners lie in; eInvalidInput (the selection as it was) for a negative index or one outside
  // the table. `subSelection` gives all -1 and eSubSelectionSetEmpty without a selection.
  OdResult setSubSelection(OdInt32 minRow, OdInt32 maxRow, OdInt32 minColumn, OdInt32 maxColumn);
  OdResult subSelection(OdInt32& minRow, OdInt32& maxRow, OdInt32& minColumn,
                        OdInt32& maxColumn) const;
  void clearSubSelection();
  bool hasSubSelection() const;
  // Steps from (row, column): 3 left, 4 down, 5 up, any other right (to the next row's first
  // cell after the last column); merged cells of the selection move from their range's edge.
  // eInvalidInput (row and column unchanged) when there is no cell that way.
  OdResult selectNextCell(int direction, OdInt32& row, OdInt32& column) const;

  // The text a text cell shows. A cell of a table read in the 2008 form whose content holds
  // several values or fields shows them all: one below the other, or side by side when the
  // cell lays its contents out so (multiline text paragraphs or spaces between them).
  OdString cellText(OdUInt32 row, OdUInt32 column) const;

  // The least width a column needs for the text cells of every row (a merged cell's whole
  // need counts for its first column), and the least height a row needs for its text cells
  // at their sizes, as the layout measures them; past the last column or row, what one line of
  // the table's text height needs with the margins.
  double minimumColumnWidth(OdUInt32 column) const;
  double minimumRowHeight(OdUInt32 row) const;

  // Whether the table has a grid to lay out (false for a damaged record that kept its block).
  bool hasGrid() const;

  // A change of its table style reaches the table's watcher (OdDbEvalWatchers.h).
  void modified(const OdDbObject* object) override;
  OdResult readDwgFields(OdDbDwgFiler* filer) override;
  void writeDwgFields(OdDbDwgFiler* filer) const override;
  OdResult readDxfFields(OdDbDxfFiler* filer) override;
  void writeDxfFields(OdDbDxfFiler* filer) const override;

  // Makes the table's block from its layout: its own anonymous block emptied and filled again,
  // or a new "*T" block of the drawing. Unless `force`, only for a table that was changed.
  // eInvalidInput for a table outside a drawing or whose table style does not open; eOk without
  // work for a new table without a table style and for a damaged table that has no grid.
  OdResult regenerateTableBlock(bool force);
  // A table the program changed gets its block made again (nothing while the drawing is read or
  // an undo runs); a new one without a table style first takes the drawing's current style.
  void closeHook() override;

  // The block reference's audit (for a table without a block of its own, the entity's and the
  // scale factors'), then the table style (OdDbTableAudit.cpp): one that does not
  // open as a table style is reported ("TableStyle (<handle>)", "Invalid", "Set to Default")
  // and, when fixing, replaced by the drawing's current one. eNoDatabase outside a drawing.
  void auditObject(OdDbAuditInfo* auditInfo) override;
  // Moves, turns and scales the table (OdDbTableTransform.cpp): the reference as any block
  // reference, the table's direction with it, and a scale carried into the row heights, column
  // widths, margins, text heights (the style's too), block scales and break sizes. 137 for a
  // matrix that does not scale uniformly, the table unchanged.
  OdResult transformByDefault(const OdGeMatrix3d& xform) override;

  // From the block when it opens; otherwise from the grid (OdDbTableLayout).
  bool drawInWorldImpl(OdGiWorldDraw* worldDraw) const override;
  OdResult computeGeometricExtents(OdGeExtents3d& extents) const override;

 protected:
  explicit OdDbTable(OdDbObjectImpl* impl) : OdDbBlockReference(impl) {}
  template <class, class>
  friend class OdObjectWithImpl;

 private:
  // The value of an edge's override of kind `base` (136 colour, 140 lineweight, 144 hidden),
  // from the cell or, for a shared edge, its neighbour.
  template <class T>
  bool edgeOverride(OdUInt32 row, OdUInt32 column, int edge, OdInt32 base, T& out) const;
  // The single-edge store and removal of an override of kind `base` (136, 140, 144).
  void setEdgeProperty(OdUInt32 row, OdUInt32 column, int edge, OdInt32 base,
                       const OdTableVariant& value);
  void clearEdgeProperty(OdUInt32 row, OdUInt32 column, int edge, OdInt32 base);
  // Sets one grid-line property of kind `base` on the edges `edgeMask` names, stored only where
  // `inherited` says the table does not already give that edge the value.
  void setGridEdgeProperty(OdUInt32 row, OdUInt32 column, int edgeMask, OdInt32 base,
                           const OdTableVariant& value,
                           const std::function<bool(int gridType, int rowType)>& inherited);
  // Stores the cell override under `key` when it differs from the table's value, else removes it.
  void setCellOverrideUnlessInherited(OdUInt32 row, OdUInt32 column, OdInt32 key,
                                      const OdTableVariant& value, bool inherited);
  const OdDbTableImpl* tImpl() const { return static_cast<const OdDbTableImpl*>(impl()); }
  OdDbTableImpl* tImpl() { return OdDbTableImpl::getImpl(this); }
};
using OdDbTablePtr = OdSmartPtr<OdDbTable>;
