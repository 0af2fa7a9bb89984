// The two descriptions of a table's data: the content (rows, columns, cells with their contents
// and formats, the form of 2008-and-later DWG files) and the grid of legacy cells with the
// overrides of the table style (the form of DXF and older DWG files, and the one the table's
// operations and its layout work on). These conversions rebuild one from the other.
#include <cmath>
#include "db/annotation/fields/OdDbField.h"
#include "db/symboltables/styles/OdDbTableStyle.h"
#include "db/tableentity/OdDbTable.h"
#include "db/tableentity/OdDbTableLayout.h"
#include "platform/kernel/OdError.h"

namespace {

// The cell style ids a table style gives its three row styles when it is made: title 1,
// header 2, data 3. The content names the style of each row by these ids.
constexpr OdInt32 kContentTitleStyleId = 1;
constexpr OdInt32 kContentHeaderStyleId = 2;
constexpr OdInt32 kContentDataStyleId = 3;

// Legacy edges (1 top, 2 right, 4 bottom, 8 left) against the content's grid-line types.
constexpr int kContentEdgeOfLegacyEdge[4] = {1, 32, 4, 8};

// The first of the formats, from the most specific, that sets the property; null when none.
const OdTableFormat* contentFormatSetting(std::initializer_list<const OdTableFormat*> formats,
                                          OdInt32 property) {
  // Order in the list is priority. Null entries are allowed, so callers can pass the format of a
  // content that has none.
  for (const OdTableFormat* format : formats)
    if (format && format->sets(property)) return format;
  return nullptr;
}

// Slot of a row type among the per-row-type table overrides: title 0, header 1, data 2.
int contentRowSlot(OdInt32 styleId) {
  // Any id other than 1 and 2 counts as data, so a row naming a custom style, say id 7, shares
  // slot 2 with the data rows.
  return styleId == kContentTitleStyleId ? 0 : styleId == kContentHeaderStyleId ? 1 : 2;
}

// The reverse of contentRowSlot's reading of ids: a row type that is neither title nor header is
// written as data.
OdInt32 contentStyleIdOfRowType(int rowType) {
  return rowType == OdDbTable::kTitleRow    ? kContentTitleStyleId
         : rowType == OdDbTable::kHeaderRow ? kContentHeaderStyleId
                                            : kContentDataStyleId;
}

// The value a field last evaluated to (its text when it has no typed value); empty when the id
// is not a field that opens.
OdValue contentFieldValue(const OdDbObjectId& fieldId) {
  OdDbObjectPtr object;
  if (fieldId.isNull() || fieldId.tryOpenReferenced(object, OdDb::kForRead) != eOk)
    return OdValue();
  const OdDbField* field = OdDbField::cast(object.get()).get();
  if (!field) return OdValue();
  OdValue value;
  // A typed result is preferred. When fetching fails or the type is unknown, the field's text is
  // wrapped as a value, so a field that opens still shows something.
  if (field->fetchValue(value) == eOk && value.dataType() != OdValue::kUnknown) return value;
  return OdValue(field->valueString());
}

// Sets the value and its flag together, since the two must agree. The flag bit is the key's
// distance from 130: key 132 sets 1 << 2 = 4. Keys below 130 would give a negative shift and must
// not be passed.
void contentSetCellOverride(OdDbLegacyTableCell& cell, OdInt32 key, const OdTableVariant& value) {
  cell.overrides.set(key, value);
  cell.overrideFlags |= 1 << (key - 130);
}

}  // namespace

// Rebuilds the grid from the content: size first, then table overrides, rows, cells and finally
// merges. The grid holds one content per cell, so further contents stay in the content only and
// are read from there by odDbTableCellContentsOf.
void OdDbTableImpl::syncLegacyFromContent(bool firstPieceOnly) {
  const OdLinkedTableData& content = this->content();
  // Empty content leaves the grid as it is, and also guarantees the first row that the title test
  // below reads.
  if (content.numRows() == 0 || content.numColumns() == 0) return;
  OdUInt32 rows = content.numRows();
  const OdUInt32 columns = content.numColumns();
  // For a broken table the grid can be limited to its first piece. With 10 rows and a first range
  // ending at row 4, rows becomes 5; a last row outside the content leaves all 10.
  if (firstPieceOnly && (m_breakData.options & 1) && !m_breakData.rowRanges.empty()) {
    const OdInt32 last = m_breakData.rowRanges.front().lastRow;
    if (last >= 0 && OdUInt32(last) < rows) rows = OdUInt32(last) + 1;
  }
  resizeGrid(rows, columns);
  // Content without a style does not erase the style the table already has.
  if (!content.tableStyleId.isNull()) m_tableStyleId = content.tableStyleId;

  // Table level: flow direction, margins, title and header rows.
  m_tableOverrides.clear();
  // The direction itself comes from the table flags, while the override bit only tells whether the
  // table sets it over its style. Both matter: `upward` also feeds the value flags below when
  // there is no override.
  const bool upward = content.tableFormat.hasData != 0 &&
                      (content.tableFormat.tableFlags & kTablePropFlowDirection);
  if (content.tableFormat.overrideFlags & kTablePropFlowDirection)
    setTableOverride(3, OdInt16(upward ? 1 : 0));
  // One side stands for its pair: margin 1 gives override 5 and margin 2 gives override 4.
  // copyLegacyToContent writes the same value to both sides of a pair, so sides 4 and 8 are not
  // read here.
  if (content.tableFormat.overrideFlags & odTableMarginOverrideBit(1))
    setTableOverride(5, content.tableFormat.margin(1));
  if (content.tableFormat.overrideFlags & odTableMarginOverrideBit(2))
    setTableOverride(4, content.tableFormat.margin(2));
  const OdInt32 firstStyle = content.rows[0].cellStyleId;
  const bool title = firstStyle == kContentTitleStyleId;
  // Overrides 1 and 2 are negative: true means the table has no title or no header row.
  if (!title) setTableOverride(1, true);
  // With a title the header is looked for in the second row, without one in the first. Row styles
  // 1, 3 give a title and no header; a table of a single title row counts as having a header, so
  // nothing is suppressed.
  const bool header = title ? (rows < 2 || content.rows[1].cellStyleId == kContentHeaderStyleId)
                            : firstStyle == kContentHeaderStyleId;
  if (!header) setTableOverride(2, true);
  // The flags are replaced, not merged. A downward table with a title gets 6 | 0x10 = 0x16, an
  // upward one without a title 6 | 0x20 = 0x26.
  m_valueFlags = 6 | (title ? 0 : 0x20) | (upward ? 0 : 0x10);

  for (OdUInt32 c = 0; c < columns; ++c)
    m_columnWidths[c] = c < content.columns.size() ? content.columns[c].width : 0.0;
  for (OdUInt32 r = 0; r < rows; ++r) {
    const OdTableLinkedRow& row = content.rows[r];
    m_rowHeights[r] = row.height;
    // What a row's format sets becomes the table's override for the row's type.
    const int slot = contentRowSlot(row.cellStyleId);
    // There is one override per row type, so later rows win: two data rows setting heights 3.0 and
    // 4.0 leave 4.0 under key 21 + 2 = 23. Heights of zero or less are ignored.
    if (row.format.sets(kTablePropTextHeight) && row.format.textHeight > 0.0)
      setTableOverride(21 + slot, row.format.textHeight);
    if (row.format.sets(kTablePropTextStyle)) setTableOverride(18 + slot, row.format.textStyleId);
    if (row.format.sets(kTablePropAlignment))
      setTableOverride(15 + slot, OdInt16(row.format.alignment));
    if (row.format.sets(kTablePropContentColor))
      setTableOverride(6 + slot, row.format.contentColor);

    for (OdUInt32 c = 0; c < columns; ++c) {
      const OdTableLinkedCell* source = content.cellAt(OdInt32(r), OdInt32(c));
      if (!source) continue;
      OdDbLegacyTableCell& cell = m_cells[r][c];
      const OdTableCellContent* first =
          source->contents.empty() ? nullptr : &source->contents.front();
      // A content's format counts only when the content says it has one; otherwise the lookups
      // below go straight to the cell's format.
      const OdTableFormat* firstFormat = first && first->hasFormat ? &first->format : nullptr;
      const OdInt32 kind = first ? first->kind : OdTableCellContent::kContentValue;
      // A block content with a null id falls to the other branch and becomes a text cell.
      if (kind == OdTableCellContent::kContentBlock && first && !first->objectId.isNull()) {
        cell.cellType = OdDbLegacyTableCell::kBlockCell;
        cell.contentId = first->objectId;
        const OdTableFormat* scaleFrom =
            contentFormatSetting({firstFormat, &source->format}, kTablePropScale);
        // A scale close to zero would make the block vanish, so 1.0 replaces it. A negative scale
        // passes, as only its size is tested.
        cell.blockScale = scaleFrom && std::fabs(scaleFrom->scale) > 1e-10 ? scaleFrom->scale : 1.0;
        const OdTableFormat* fitFrom =
            contentFormatSetting({firstFormat, &source->format}, kTablePropAutoScale);
        // When no format speaks of automatic fitting, the block is fitted. A format that sets the
        // property with its flag clear turns fitting off.
        cell.autoFit = fitFrom ? (fitFrom->contentFlags & kTablePropAutoScale) != 0 : true;
        // The grid numbers attribute values from 1 in the order of the content, as the index is
        // raised before it is stored.
        OdInt16 index = 0;
        for (const OdTableBlockAttributeValue& attribute : first->blockAttributes)
          cell.attributeValues.push_back(
              {attribute.attributeDefinitionId, ++index, attribute.text});
      } else {
        cell.cellType = OdDbLegacyTableCell::kTextCell;
        if (first) {
          cell.value = first->value;
          if (kind == OdTableCellContent::kContentField) {
            cell.contentId = first->objectId;
            // A field content carries no value of its own: the field's last result is shown.
            if (cell.value.dataType() == OdValue::kUnknown)
              cell.value = contentFieldValue(first->objectId);
          }
        }
      }
      if (const OdTableFormat* f =
              contentFormatSetting({firstFormat, &source->format}, kTablePropRotation))
        cell.rotation = f->rotation;
      // The cell's own formats (and its content's) become the cell's overrides.
      if (const OdTableFormat* f =
              contentFormatSetting({firstFormat, &source->format}, kTablePropTextHeight);
          f && f->textHeight > 0.0)
        contentSetCellOverride(cell, OdDbLegacyTableCell::kTextHeight, f->textHeight);
      // The most specific format that sets the style decides, even with a null id: the override is
      // then left out and the cell's own format is not tried instead.
      if (const OdTableFormat* f =
              contentFormatSetting({firstFormat, &source->format}, kTablePropTextStyle);
          f && !f->textStyleId.isNull())
        contentSetCellOverride(cell, OdDbLegacyTableCell::kTextStyle, f->textStyleId);
      if (const OdTableFormat* f =
              contentFormatSetting({firstFormat, &source->format}, kTablePropContentColor))
        contentSetCellOverride(cell, OdDbLegacyTableCell::kContentColor, f->contentColor);
      // Alignment and background are read from the cell's format only, which is also where
      // copyLegacyToContent puts them.
      if (source->format.sets(kTablePropAlignment))
        contentSetCellOverride(cell, OdDbLegacyTableCell::kAlignment,
                               OdInt16(source->format.alignment));
      if (source->format.sets(kTablePropBackgroundColor)) {
        const bool none =
            source->format.backgroundColor.colorMethodByte() == OdCmEntityColor::kNone;
        // The fill flag is written in both cases, true for no fill and false beside a colour, so a
        // colour is never left with an unclear flag.
        contentSetCellOverride(cell, OdDbLegacyTableCell::kBackgroundFillNone, none);
        if (!none)
          contentSetCellOverride(cell, OdDbLegacyTableCell::kBackgroundColor,
                                 source->format.backgroundColor);
      }
      // Grid lines the cell's format sets: colour, lineweight, visibility of each edge.
      for (int edge = 0; edge < 4; ++edge) {
        const OdTableGridFormat* line =
            source->format.findGridFormat(kContentEdgeOfLegacyEdge[edge]);
        // A line that is not marked present says nothing about the edge, so the table style stays
        // in force there.
        if (!line || !line->present) continue;
        const OdUInt8 bit = OdUInt8(1 << edge);
        // The four edges have consecutive keys, so the edge number is added to the first key of
        // each property.
        if (line->gridPropertyFlags & OdTableGridFormat::kColor)
          contentSetCellOverride(cell, OdDbLegacyTableCell::kEdgeColor + edge, line->color);
        if (line->gridPropertyFlags & OdTableGridFormat::kLineWeight)
          contentSetCellOverride(cell, OdDbLegacyTableCell::kEdgeLineweight + edge,
                                 OdInt16(line->lineWeight));
        // A nonzero visibility means hidden: the opposite conversion stores 1 from a flag it calls
        // `hidden`.
        if (line->gridPropertyFlags & OdTableGridFormat::kVisibility)
          contentSetCellOverride(cell, OdDbLegacyTableCell::kEdgeVisibility + edge,
                                 line->visibility != 0);
        if (line->gridPropertyFlags & (OdTableGridFormat::kColor | OdTableGridFormat::kLineWeight |
                                       OdTableGridFormat::kVisibility))
          cell.edgeFlags |= bit;
      }
    }
  }
  // Merged ranges: the top-left cell spans the range, the others are covered.
  for (const OdTableCellRange& range : content.mergeRanges) {
    // Ranges that are reversed or reach outside the grid are skipped whole, not clipped. If the
    // grid was cut to 5 rows, a merge over rows 3 to 6 is dropped.
    if (range.topRow < 0 || range.leftColumn < 0 || range.bottomRow < range.topRow ||
        range.rightColumn < range.leftColumn || OdUInt32(range.bottomRow) >= rows ||
        OdUInt32(range.rightColumn) >= columns)
      continue;
    for (OdInt32 r = range.topRow; r <= range.bottomRow; ++r)
      for (OdInt32 c = range.leftColumn; c <= range.rightColumn; ++c)
        m_cells[std::size_t(r)][std::size_t(c)].merged = r != range.topRow || c != range.leftColumn;
    OdDbLegacyTableCell& origin = m_cells[std::size_t(range.topRow)][std::size_t(range.leftColumn)];
    // Range ends are inclusive, hence the + 1: columns 1 to 3 give a width of 3.
    origin.mergedWidth = range.rightColumn - range.leftColumn + 1;
    origin.mergedHeight = range.bottomRow - range.topRow + 1;
  }
  // Comes last, when the table and cell overrides above are all in place.
  rebuildOverrideFlags();
}

// Writes the grid out as content, the counterpart of syncLegacyFromContent, with one content for
// each cell not covered by a merge. Flags are ORed in and merge ranges appended, with no clearing
// here besides the resize. `table` answers what depends on its style, such as the row types and
// the flow direction.
void OdDbTableImpl::copyLegacyToContent(const OdDbTable* table, OdLinkedTableData& content) const {
  const OdUInt32 rows = m_numRows;
  const OdUInt32 columns = m_numColumns;
  content.resize(rows, columns);
  content.tableStyleId = m_tableStyleId;
  OdTableFormat& tableFormat = content.tableFormat;
  tableFormat.hasData = 1;
  // The flag takes the direction in force, which may come from the style. The override bit is
  // added only when the table itself sets it; `direction` merely receives the value for that test.
  if (table->flowDirection() == 1) tableFormat.tableFlags |= kTablePropFlowDirection;
  OdInt16 direction = 0;
  if (m_tableOverrides.get(3, direction)) tableFormat.overrideFlags |= kTablePropFlowDirection;
  const auto setTableMargin = [&tableFormat](int marginBits, double value) {
    // The margin sides are bits, so 1 | 4 = 5 writes the value to sides 1 and 4 and marks each as
    // overridden.
    for (int bit : {1, 2, 4, 8})
      if (marginBits & bit) {
        tableFormat.setMargin(bit, value);
        tableFormat.overrideFlags |= odTableMarginOverrideBit(bit);
      }
    tableFormat.hasMargins = 1;
  };
  double margin = 0.0;
  // The grid knows two margins where the content has four sides: override 5 fills sides 1 and 4,
  // override 4 fills sides 2 and 8.
  if (m_tableOverrides.get(5, margin)) setTableMargin(1 | 4, margin);
  if (m_tableOverrides.get(4, margin)) setTableMargin(2 | 8, margin);

  for (OdUInt32 c = 0; c < columns; ++c)
    content.columns[c].width = c < m_columnWidths.size() ? m_columnWidths[c] : 0.0;
  for (OdUInt32 r = 0; r < rows; ++r) {
    OdTableLinkedRow& row = content.rows[r];
    row.height = r < m_rowHeights.size() ? m_rowHeights[r] : 0.0;
    const int type = table->rowType(r);
    row.cellStyleId = contentStyleIdOfRowType(type);
    // The table's overrides for the row's type go to the row's format.
    const int slot = contentRowSlot(row.cellStyleId);
    // Marks a property the row's format sets (as a content format too unless `cellLevel`).
    const auto mark = [&row](OdInt32 property, bool cellLevel = false) {
      // Properties marked at cell level go into the override flags alone; alignment is the one
      // marked so.
      if (!cellLevel) row.format.contentPropertyFlags |= property;
      row.format.overrideFlags |= property;
      row.format.hasData = 1;
    };
    // A found override is written straight into the format, and the result tells whether to mark
    // it. For a header row the slot is 1, so the height is looked up under 22.
    if (m_tableOverrides.get(21 + slot, row.format.textHeight)) mark(kTablePropTextHeight);
    if (m_tableOverrides.get(18 + slot, row.format.textStyleId)) mark(kTablePropTextStyle);
    OdInt16 alignment = 0;
    if (m_tableOverrides.get(15 + slot, alignment)) {
      row.format.alignment = alignment;
      mark(kTablePropAlignment, true);
    }
    if (m_tableOverrides.get(6 + slot, row.format.contentColor)) mark(kTablePropContentColor);

    for (OdUInt32 c = 0; c < columns; ++c) {
      const OdDbLegacyTableCell& cell = m_cells[r][c];
      OdTableLinkedCell& target = row.cells[c];
      // Covered cells get no content or format; the range added by the merge's top-left cell
      // accounts for them.
      if (cell.merged) continue;
      OdTableCellContent made;
      made.hasFormat = 0;
      if (cell.cellType == OdDbLegacyTableCell::kBlockCell) {
        made.kind = OdTableCellContent::kContentBlock;
        made.objectId = cell.contentId;
        made.hasFormat = 1;
        made.format.scale = cell.blockScale;
        // Both properties are marked even when fitting is off. Without the mark,
        // syncLegacyFromContent would take the missing setting as fitting on.
        made.format.contentPropertyFlags |= kTablePropScale | kTablePropAutoScale;
        if (cell.autoFit) made.format.contentFlags |= kTablePropAutoScale;
        for (const OdDbTableAttributeValue& attribute : cell.attributeValues)
          made.blockAttributes.push_back({attribute.definitionId, attribute.text, 0});
      } else {
        // A cell with an id is written as a field and keeps its last value beside it, so reading
        // it back needs to open the field only when that value has no type.
        made.kind = cell.contentId.isNull() ? OdTableCellContent::kContentValue
                                            : OdTableCellContent::kContentField;
        made.objectId = cell.contentId;
        made.value = cell.value;
      }
      // The cell's own text settings become its content's format.
      const auto setsContent = [&made](OdInt32 property) {
        made.hasFormat = 1;
        made.format.contentPropertyFlags |= property;
      };
      // Only a turned cell marks the rotation, so zero is written as not set.
      if (cell.rotation != 0.0) {
        made.format.rotation = cell.rotation;
        setsContent(kTablePropRotation);
      }
      if (cell.overrides.get(OdDbLegacyTableCell::kTextHeight, made.format.textHeight))
        setsContent(kTablePropTextHeight);
      if (cell.overrides.get(OdDbLegacyTableCell::kTextStyle, made.format.textStyleId))
        setsContent(kTablePropTextStyle);
      if (cell.overrides.get(OdDbLegacyTableCell::kContentColor, made.format.contentColor))
        setsContent(kTablePropContentColor);
      // The content is moved in once its format is complete. An empty text cell still gets its one
      // content, with an empty value.
      target.contents.push_back(std::move(made));
      OdInt16 cellAlignment = 0;
      if (cell.overrides.get(OdDbLegacyTableCell::kAlignment, cellAlignment)) {
        target.format.alignment = cellAlignment;
        target.format.overrideFlags |= kTablePropAlignment;
        target.format.hasData = 1;
      }
      bool fillNone = false;
      OdCmColor background;
      // No fill wins over a colour that the cell may still hold. A false flag without a colour
      // writes nothing, leaving the background to the style.
      if (cell.overrides.get(OdDbLegacyTableCell::kBackgroundFillNone, fillNone) && fillNone) {
        target.format.backgroundColor = OdCmColor::OdCmColorFromMethod(OdCmEntityColor::kNone);
        target.format.overrideFlags |= kTablePropBackgroundColor;
        target.format.hasData = 1;
      } else if (cell.overrides.get(OdDbLegacyTableCell::kBackgroundColor, background)) {
        target.format.backgroundColor = background;
        target.format.backgroundFilled = true;
        target.format.overrideFlags |= kTablePropBackgroundColor;
        target.format.hasData = 1;
      }
      for (int edge = 0; edge < 4; ++edge) {
        OdTableGridFormat* line = target.format.findGridFormat(kContentEdgeOfLegacyEdge[edge]);
        OdCmColor edgeColor;
        OdInt16 weight = 0;
        bool hidden = false;
        if (cell.overrides.get(OdDbLegacyTableCell::kEdgeColor + edge, edgeColor)) {
          line->color = edgeColor;
          line->gridPropertyFlags |= OdTableGridFormat::kColor;
        }
        if (cell.overrides.get(OdDbLegacyTableCell::kEdgeLineweight + edge, weight)) {
          line->lineWeight = weight;
          line->gridPropertyFlags |= OdTableGridFormat::kLineWeight;
        }
        // Presence and value are separate: an override of false still marks the property, so an
        // edge explicitly shown differs from one left to the style.
        if (cell.overrides.get(OdDbLegacyTableCell::kEdgeVisibility + edge, hidden)) {
          line->visibility = hidden ? 1 : 0;
          line->gridPropertyFlags |= OdTableGridFormat::kVisibility;
        }
        // Only a line with at least one property is marked present, matching the test that skips
        // the others when the grid is rebuilt.
        if (line->gridPropertyFlags != 0) {
          line->present = true;
          target.format.hasData = 1;
        }
      }
      // Only a merge's top-left cell has a span above 1. From row 2 a height of 3 ends at 2 + 3 -
      // 1 = 4; a span of 0 in the other direction counts as 1.
      if (cell.mergedWidth > 1 || cell.mergedHeight > 1)
        content.mergeRanges.push_back({OdInt32(r), OdInt32(c),
                                       OdInt32(r) + std::max(cell.mergedHeight, 1) - 1,
                                       OdInt32(c) + std::max(cell.mergedWidth, 1) - 1});
    }
  }
}

// Lists the contents of a cell that has several, with what is needed to lay them out. An empty
// list is the normal answer for all other cells and tells the caller to use the grid's cell.
OdDbTableCellContents odDbTableCellContentsOf(const OdDbTable* table, OdUInt32 row,
                                              OdUInt32 column) {
  OdDbTableCellContents contents;
  const OdLinkedTableData& content = OdDbTableImpl::getImpl(table)->content();
  // The grid can be smaller than the content, for instance when it holds only the first piece of a
  // broken table; the list is then left empty.
  if (content.numRows() != table->numRows() || content.numColumns() != table->numColumns())
    return contents;
  const OdTableLinkedCell* source = content.cellAt(OdInt32(row), OdInt32(column));
  if (!source || source->contents.size() < 2) return contents;
  const OdTableLinkedRow& sourceRow = content.rows[row];
  contents.arrangement = source->format.contentLayout;
  // Spacing from the most specific format that sets it: the cell's, its row's, the table's.
  const auto spacing = [&](int marginBit) {
    // The override bit decides, not the value, so a cell may set a spacing of 0 over its row's. If
    // none of the three sets it, the value of a newly made format is used.
    for (const OdTableFormat* format : {&source->format, &sourceRow.format, &content.tableFormat})
      if (format->overrideFlags & odTableMarginOverrideBit(marginBit))
        return format->margin(marginBit);
    return OdTableFormat().margin(marginBit);
  };
  contents.horizontalSpacing = spacing(16);
  contents.verticalSpacing = spacing(32);
  const OdDbLegacyTableCell& gridCell = table->cell(row, column);
  for (std::size_t i = 0; i < source->contents.size(); ++i) {
    const OdTableCellContent& one = source->contents[i];
    const OdTableFormat* own = one.hasFormat ? &one.format : nullptr;
    OdDbTableCellContentItem item;
    if (one.kind == OdTableCellContent::kContentBlock) {
      item.isBlock = true;
      item.block = one.objectId;
      const OdTableFormat* scaleFrom =
          contentFormatSetting({own, &source->format}, kTablePropScale);
      // Unlike the grid's cell, an item takes the size of the scale without its sign: -2.0 becomes
      // 2.0. Infinite, undefined or nearly zero scales become 1.0.
      item.scale = scaleFrom && std::isfinite(scaleFrom->scale) && std::fabs(scaleFrom->scale) > 1e-10
                       ? std::fabs(scaleFrom->scale)
                       : 1.0;
      const OdTableFormat* fitFrom =
          contentFormatSetting({own, &source->format}, kTablePropAutoScale);
      item.autoScale = fitFrom ? (fitFrom->contentFlags & kTablePropAutoScale) != 0 : true;
    } else {
      // The first content is the grid's cell, which the table's operations keep up to date.
      if (i == 0 && gridCell.cellType == OdDbLegacyTableCell::kTextCell) {
        item.text = gridCell.text(table->hostDatabase());
      } else {
        // Later contents have no grid cell, so a scratch one turns the value into text in the same
        // way as the grid does.
        OdDbLegacyTableCell scratch;
        scratch.value = one.kind == OdTableCellContent::kContentField && one.value.dataType() ==
                                                                             OdValue::kUnknown
                            ? contentFieldValue(one.objectId)
                            : one.value;
        item.text = scratch.text(table->hostDatabase());
      }
      // Only the content's own format is asked here; the cell's, row's and style's settings are
      // already resolved by the table's textHeight. The text style below works alike.
      const OdTableFormat* heightFrom = contentFormatSetting({own}, kTablePropTextHeight);
      item.textHeight = heightFrom && heightFrom->textHeight > 0.0 ? heightFrom->textHeight
                                                                   : table->textHeight(row, column);
      const OdTableFormat* styleFrom = contentFormatSetting({own}, kTablePropTextStyle);
      item.textStyle = styleFrom && !styleFrom->textStyleId.isNull()
                           ? styleFrom->textStyleId
                           : table->textStyle(row, column);
    }
    contents.items.push_back(std::move(item));
  }
  return contents;
}

OdString OdDbTable::cellText(OdUInt32 row, OdUInt32 column) const {
  assertReadEnabled();
  const OdDbLegacyTableCell& target = cell(row, column);
  const OdDbTableCellContents contents = odDbTableCellContentsOf(this, row, column);
  // A single content, or a grid cell that is a block, gives the text of the grid's cell.
  if (contents.items.empty() || target.cellType != OdDbLegacyTableCell::kTextCell)
    return target.text(hostDatabase());
  std::u16string joined;
  for (const OdDbTableCellContentItem& item : contents.items) {
    if (item.isBlock || item.text.isEmpty()) continue;
    // Arrangement 2 puts the contents on one line with spaces; any other starts a new paragraph
    // with the MText code \P. Blocks and empty texts leave no separator: "A", "" and "B" give
    // "A\PB".
    if (!joined.empty()) joined += contents.arrangement == 2 ? u" " : u"\\P";
    joined += item.text.view();
  }
  return OdString(joined);
}
