// The DXF form of a table's data (OdLinkedTableData.h): every column, row and cell as three
// blocks, one per layer of the data (linked, formatted, table), each between its markers.
#include <string_view>
#include "db/tableentity/OdLinkedTableData.h"
#include "platform/filers/OdDbDxfFiler.h"
#include "platform/kernel/OdError.h"

namespace {

// The end of the object, its extended data or the next layer's subclass marker.
bool linkedDxfAtBoundary(OdDbDxfFiler* filer) {
  // The end of the object is tested first, so no group is peeked past it. Each reading loop below
  // asks this before it takes a group, which is why a missing end marker ends a block here instead
  // of letting it run into the next layer.
  if (filer->atEndOfObject() || filer->atExtendedData()) return true;
  const int next = filer->peekGroupCode();
  // 100 is a subclass marker and 101 opens an embedded object. The group is only peeked, so
  // atSubclassData of the next layer still finds it.
  return next == 100 || next == 101;
}

bool linkedDxfIs(const OdString& text, std::u16string_view marker) {
  // The whole text must match, including case; a prefix is not enough.
  return std::u16string_view(text.view()) == marker;
}

// Makes the next element of `list` unless the file announced no more.
template <class T>
T& linkedDxfNext(std::vector<T>& list, OdInt64 announced) {
  // The comparison is signed, so a negative count, or one not yet read and still 0, refuses the
  // first element. With 2 announced, sizes 0 and 1 pass and size 2 throws. Checking per element
  // also means that a huge count in the file reserves no memory by itself.
  if (OdInt64(list.size()) >= announced) throw OdError_InvalidIndex();
  // The reference holds until the list grows again, so callers must finish with one element before
  // asking for the next.
  return list.emplace_back();
}

// Reads the next group when it is the 1 group opening `marker`; otherwise leaves it.
bool linkedDxfOpens(OdDbDxfFiler* filer, std::u16string_view marker) {
  if (linkedDxfAtBoundary(filer)) return false;
  if (filer->nextItem() != 1) {
    // The group goes back so that the caller's loop meets it as its own next group.
    filer->pushBackItem();
    return false;
  }
  // By now the 1 group has been taken: a different text answers false, but the group is not put
  // back.
  return linkedDxfIs(filer->rdString(), marker);
}

// Shared by columns, rows and cells, whose formatted blocks differ only in their label and end
// marker. The begin marker has already been read by the caller.
void linkedDxfReadFormatBlock(OdTableFormat& format, OdDbDxfFiler* filer, std::u16string_view label,
                              std::u16string_view end) {
  while (!linkedDxfAtBoundary(filer)) {
    const int code = filer->nextItem();
    // The code is tested before the string is read, so rdString runs only on a group that holds
    // text. The readers below depend on the same order.
    if (code == 300 && linkedDxfIs(filer->rdString(), label)) format.readDxf(filer);
    if (code == 309 && linkedDxfIs(filer->rdString(), end)) return;
  }
}

// Takes the three blocks of one column in whatever order they come. Groups between the blocks are
// skipped, and a block that is absent leaves its members at their defaults.
void linkedDxfReadColumn(OdTableLinkedColumn& column, OdDbDxfFiler* filer) {
  while (!linkedDxfAtBoundary(filer)) {
    if (filer->nextItem() != 1) continue;
    const OdString marker = filer->rdString();
    if (linkedDxfIs(marker, u"LINKEDTABLEDATACOLUMN_BEGIN")) {
      while (!linkedDxfAtBoundary(filer)) {
        const int code = filer->nextItem();
        if (code == 91) column.customData = filer->rdInt32();
        if (code == 300) column.name = filer->rdString();
        if (code == 301 && linkedDxfIs(filer->rdString(), u"CUSTOMDATA"))
          odTableReadDataMapDxf(column.dataMap, filer);
        // Leaves only the inner loop: the format block and the TABLECOLUMN block of this column
        // are still to come.
        if (code == 309 && linkedDxfIs(filer->rdString(), u"LINKEDTABLEDATACOLUMN_END")) break;
      }
    } else if (linkedDxfIs(marker, u"FORMATTEDTABLEDATACOLUMN_BEGIN")) {
      linkedDxfReadFormatBlock(column.format, filer, u"COLUMNTABLEFORMAT",
                               u"FORMATTEDTABLEDATACOLUMN_END");
    } else if (linkedDxfIs(marker, u"TABLECOLUMN_BEGIN")) {
      while (!linkedDxfAtBoundary(filer)) {
        const int code = filer->nextItem();
        if (code == 40) column.width = filer->rdDouble();
        if (code == 90) column.cellStyleId = filer->rdInt32();
        // The end of the TABLECOLUMN block ends the column. Without this return the outer loop
        // would skip the next 300 "COLUMN" as a group other than 1 and read the following column's
        // blocks into this one.
        if (code == 309) return;
      }
    }
  }
}

// Called after the 302 "CONTENT" group. Reads the CELLCONTENT block and then the
// FORMATTEDCELLCONTENT block, whose end marker finishes the content.
void linkedDxfReadContent(OdTableCellContent& content, OdDbDxfFiler* filer) {
  while (!linkedDxfAtBoundary(filer)) {
    const int code = filer->nextItem();
    // A value standing outside the CELLCONTENT block is read through to its end and dropped, so
    // that its inner groups are not taken for groups of the content.
    if (code == 300 && linkedDxfIs(filer->rdString(), u"VALUE")) {
      OdValue dropped;
      dropped.readDxfFields(filer);
      continue;
    }
    if (code != 1) continue;
    const OdString marker = filer->rdString();
    if (linkedDxfIs(marker, u"CELLCONTENT_BEGIN")) {
      OdInt64 attributes = 0;
      bool entryOpen = false;
      // Gives the attribute entry being filled, making one when none is open. Whichever of 330,
      // 301 or 92 comes first opens the entry, and 92 closes it. For 91 = 2 and the groups 330,
      // 301, 92, 330, 301, 92, two entries result; a further 330 would be a third and throws.
      const auto entry = [&]() -> OdTableBlockAttributeValue& {
        if (!entryOpen) linkedDxfNext(content.blockAttributes, attributes);
        entryOpen = true;
        return content.blockAttributes.back();
      };
      while (!linkedDxfAtBoundary(filer)) {
        const int inner = filer->nextItem();
        if (inner == 90) content.kind = filer->rdInt32();
        // Has to come before the first attribute group, since the limit is 0 until then.
        if (inner == 91) attributes = filer->rdInt32();
        if (inner == 300 && linkedDxfIs(filer->rdString(), u"VALUE")) {
          // A value that cannot be read fails the whole read here, unlike the dropped one above.
          const OdResult result = content.value.readDxfFields(filer);
          if (result != eOk) throw OdError(result);
        }
        if (inner == 330) entry().attributeDefinitionId = filer->rdObjectId();
        if (inner == 301) entry().text = filer->rdString();
        if (inner == 92) {
          entry().index = filer->rdInt32();
          // The index is the last group of an entry, so the next 330 or 301 starts a new one.
          entryOpen = false;
        }
        if (inner == 340) content.objectId = filer->rdObjectId();
        if (inner == 309 && linkedDxfIs(filer->rdString(), u"CELLCONTENT_END")) break;
      }
    } else if (linkedDxfIs(marker, u"FORMATTEDCELLCONTENT_BEGIN")) {
      while (!linkedDxfAtBoundary(filer)) {
        const int inner = filer->nextItem();
        if (inner == 170) content.hasFormat = filer->rdInt16();
        if (inner == 300 && linkedDxfIs(filer->rdString(), u"CONTENTFORMAT"))
          content.format.readContentPartDxf(filer);
        if (inner == 309 && linkedDxfIs(filer->rdString(), u"FORMATTEDCELLCONTENT_END")) return;
      }
    }
  }
}

// Reads one cell from its three blocks: linked data with the contents, format, and the cell style
// with the geometry. The end of the TABLECELL block ends the cell.
void linkedDxfReadCell(OdTableLinkedCell& cell, OdDbDxfFiler* filer) {
  while (!linkedDxfAtBoundary(filer)) {
    if (filer->nextItem() != 1) continue;
    const OdString marker = filer->rdString();
    if (linkedDxfIs(marker, u"LINKEDTABLEDATACELL_BEGIN")) {
      while (!linkedDxfAtBoundary(filer)) {
        const int code = filer->nextItem();
        switch (code) {
          case 90:
            cell.state = OdUInt32(filer->rdInt32());
            break;
          case 91:
            cell.customData = filer->rdInt32();
            break;
          case 92: {
            const OdInt32 kind = filer->rdInt32();
            // The file's 1 is held as 3, the value that marks the anchor of a linked range; other
            // kinds are kept as they are. linkedDxfWriteCell turns 3 back into 1.
            cell.linkKind = kind == 1 ? 3 : kind;
            break;
          }
          case 93:
            cell.linkRowCount = filer->rdInt32();
            break;
          case 94:
            cell.linkColumnCount = filer->rdInt32();
            break;
          case 96:
            cell.linkFlags = filer->rdInt32();
            break;
          case 300:
            cell.toolTip = filer->rdString();
            break;
          case 340:
            cell.dataLinkId = filer->rdObjectId();
            break;
          case 301:
            if (linkedDxfIs(filer->rdString(), u"CUSTOMDATA"))
              odTableReadDataMapDxf(cell.dataMap, filer);
            break;
          case 302:
            if (linkedDxfIs(filer->rdString(), u"CONTENT")) {
              // The content is filled on its own and appended afterwards, so one whose reading
              // throws never enters the cell. The number of contents is not checked against the 95
              // group, which falls to the default case.
              OdTableCellContent content;
              linkedDxfReadContent(content, filer);
              cell.contents.push_back(std::move(content));
            }
            break;
          default:
            break;
        }
        // Tested outside the switch because a break inside it would leave only the switch and not
        // the loop.
        if (code == 309 && linkedDxfIs(filer->rdString(), u"LINKEDTABLEDATACELL_END")) break;
      }
    } else if (linkedDxfIs(marker, u"FORMATTEDTABLEDATACELL_BEGIN")) {
      linkedDxfReadFormatBlock(cell.format, filer, u"CELLTABLEFORMAT",
                               u"FORMATTEDTABLEDATACELL_END");
    } else if (linkedDxfIs(marker, u"TABLECELL_BEGIN")) {
      // Group 91 stands for two members in this block: the first one is hasGeometry, the second
      // geometryFlags. The groups 91 = 1, 91 = 5 therefore give hasGeometry 1 and geometryFlags 5.
      // The order of the two in the file is what tells them apart.
      bool geometryFlagsNext = false;
      while (!linkedDxfAtBoundary(filer)) {
        const int code = filer->nextItem();
        if (code == 40) cell.geometryWidth = filer->rdDouble();
        if (code == 41) cell.geometryHeight = filer->rdDouble();
        if (code == 90) cell.cellStyleId = filer->rdInt32();
        if (code == 91) {
          (geometryFlagsNext ? cell.geometryFlags : cell.hasGeometry) = filer->rdInt32();
          geometryFlagsNext = !geometryFlagsNext;
        }
        if (code == 92) cell.geometryItemCount = filer->rdInt32();
        if (code == 330) cell.geometryId = filer->rdObjectId();
        if (code == 309) return;
      }
    }
  }
}

// Unlike columns and cells, a row must open with its LINKEDTABLEDATAROW block; otherwise it stays
// a default row without cells. The cells are nested in that block, and the format and TABLEROW
// blocks follow it.
void linkedDxfReadRow(OdTableLinkedRow& row, OdDbDxfFiler* filer) {
  if (!linkedDxfOpens(filer, u"LINKEDTABLEDATAROW_BEGIN")) return;
  OdInt64 cells = 0;
  while (!linkedDxfAtBoundary(filer)) {
    const int code = filer->nextItem();
    // The limit for the CELL groups after it. The 90 of the TABLEROW block, a cell style id, is
    // taken by the inner loop below and does not reach this line.
    if (code == 90) cells = filer->rdInt32();
    if (code == 91) row.customData = filer->rdInt32();
    if (code == 300 && linkedDxfIs(filer->rdString(), u"CELL"))
      linkedDxfReadCell(linkedDxfNext(row.cells, cells), filer);
    if (code == 301 && linkedDxfIs(filer->rdString(), u"CUSTOMDATA"))
      odTableReadDataMapDxf(row.dataMap, filer);
    // The end of the linked block does not end the row, as two more blocks follow; its text is
    // just read past.
    if (code == 309) filer->rdString();
    if (code != 1) continue;
    const OdString marker = filer->rdString();
    if (linkedDxfIs(marker, u"FORMATTEDTABLEDATAROW_BEGIN")) {
      linkedDxfReadFormatBlock(row.format, filer, u"ROWTABLEFORMAT", u"FORMATTEDTABLEDATAROW_END");
    } else if (linkedDxfIs(marker, u"TABLEROW_BEGIN")) {
      while (!linkedDxfAtBoundary(filer)) {
        const int inner = filer->nextItem();
        if (inner == 40) row.height = filer->rdDouble();
        if (inner == 90) row.cellStyleId = filer->rdInt32();
        // Ends the row, so that the next 301 "ROW" is left for readTableDxf.
        if (inner == 309) return;
      }
    }
  }
}

// Columns, rows and cells all file their custom data with these same group codes, and their
// readers expect 91 and 301 "CUSTOMDATA" in the linked block.
void linkedDxfWriteMapOf(const std::vector<OdTableDataMapEntry>& map, OdInt32 customData,
                         OdDbDxfFiler* filer) {
  filer->wrInt32(91, customData);
  filer->wrString(301, u"CUSTOMDATA");
  odTableWriteDataMapDxf(map, filer);
}

// The counterpart of linkedDxfReadFormatBlock: the label and end marker given here must be the
// ones the reader is given, or the format is passed over.
void linkedDxfWriteFormatBlock(const OdTableFormat& format, OdDbDxfFiler* filer,
                               const char16_t* begin, const char16_t* label, const char16_t* end) {
  filer->wrString(1, begin);
  filer->wrString(300, label);
  format.writeDxf(filer);
  filer->wrString(309, end);
}

// Writes the blocks in the order linkedDxfReadCell relies on to finish: TABLECELL comes last,
// because its 309 ends the cell for the reader.
void linkedDxfWriteCell(const OdTableLinkedCell& cell, OdDbDxfFiler* filer) {
  filer->wrString(1, u"LINKEDTABLEDATACELL_BEGIN");
  filer->wrInt32(90, OdInt32(cell.state));
  filer->wrString(300, cell.toolTip);
  linkedDxfWriteMapOf(cell.dataMap, cell.customData, filer);
  filer->wrInt32(92, cell.linkKind == 3 ? 1 : cell.linkKind);
  // An unlinked cell files only its 92 = 0; when reading, the link members then keep their
  // defaults.
  if (cell.linkKind != 0) {
    filer->wrObjectId(340, cell.dataLinkId);
    filer->wrInt32(93, cell.linkRowCount);
    filer->wrInt32(94, cell.linkColumnCount);
    filer->wrInt32(96, cell.linkFlags);
  }
  filer->wrInt32(95, OdInt32(cell.contents.size()));
  for (const OdTableCellContent& content : cell.contents) {
    filer->wrString(302, u"CONTENT");
    filer->wrString(1, u"CELLCONTENT_BEGIN");
    filer->wrInt32(90, content.kind);
    // A value content carries its value, a field or block content only its object id. A content of
    // some other kind files neither.
    if (content.kind == OdTableCellContent::kContentValue) {
      filer->wrString(300, u"VALUE");
      content.value.writeDxfFields(filer);
    } else if (content.kind == OdTableCellContent::kContentField ||
               content.kind == OdTableCellContent::kContentBlock) {
      filer->wrObjectId(340, content.objectId);
    }
    // Written before the entries because the reader admits no more of them than this count.
    filer->wrInt32(91, OdInt32(content.blockAttributes.size()));
    OdInt32 position = 0;
    for (const OdTableBlockAttributeValue& attribute : content.blockAttributes) {
      filer->wrObjectId(330, attribute.attributeDefinitionId);
      filer->wrString(301, attribute.text);
      // The position is counted anew from 1 and the stored index is not used, so the entries are
      // numbered without gaps in list order.
      filer->wrInt32(92, ++position);
    }
    filer->wrString(309, u"CELLCONTENT_END");
    filer->wrString(1, u"FORMATTEDCELLCONTENT_BEGIN");
    filer->wrInt16(170, OdInt16(content.hasFormat));
    if (content.hasFormat != 0) {
      filer->wrString(300, u"CONTENTFORMAT");
      content.format.writeContentPartDxf(filer);
    }
    filer->wrString(309, u"FORMATTEDCELLCONTENT_END");
  }
  filer->wrString(309, u"LINKEDTABLEDATACELL_END");
  linkedDxfWriteFormatBlock(cell.format, filer, u"FORMATTEDTABLEDATACELL_BEGIN", u"CELLTABLEFORMAT",
                            u"FORMATTEDTABLEDATACELL_END");
  filer->wrString(1, u"TABLECELL_BEGIN");
  filer->wrInt32(90, cell.cellStyleId);
  filer->wrInt32(91, cell.hasGeometry);
  if (cell.hasGeometry != 0) {
    // The second 91 follows the first directly, which lets the reader's toggle tell flags from
    // hasGeometry. Without geometry only the first one, 0, is written.
    filer->wrInt32(91, cell.geometryFlags);
    filer->wrDouble(40, cell.geometryWidth);
    filer->wrDouble(41, cell.geometryHeight);
    filer->wrObjectId(330, cell.geometryId);
    filer->wrInt32(92, cell.geometryItemCount);
  }
  filer->wrString(309, u"TABLECELL_END");
}

}  // namespace

void OdLinkedTableData::readDxf(OdDbDxfFiler* filer) {
  if (readLinkedDxf(filer) && readTableDxf(filer)) readFormattedDxf(filer);
}

void OdLinkedTableData::writeDxf(OdDbDxfFiler* filer) const {
  writeLinkedDxf(filer);
  writeTableDxf(filer);
  writeFormattedDxf(filer);
}

bool OdLinkedTableData::readLinkedDxf(OdDbDxfFiler* filer) {
  if (!filer->atSubclassData(u"AcDbLinkedData")) return false;
  while (!linkedDxfAtBoundary(filer)) {
    // A group that is absent leaves the name or description as it was, since neither is cleared
    // beforehand.
    const int code = filer->nextItem();
    if (code == 1) name = filer->rdString();
    if (code == 300) description = filer->rdString();
  }
  return true;
}

bool OdLinkedTableData::readTableDxf(OdDbDxfFiler* filer) {
  if (!filer->atSubclassData(u"AcDbLinkedTableData")) return false;
  // Cleared only once the marker has matched, so a missing layer leaves the data alone. The lists
  // must start empty because linkedDxfNext compares their size with the announced count, and old
  // elements would use it up.
  columns.clear();
  rows.clear();
  ownedFieldIds.clear();
  // Each count has to precede its elements. The codes 90, 91 and 92 also occur inside columns,
  // rows and cells, but there the nested readers take them.
  OdInt64 columnCount = 0, rowCount = 0, fieldCount = 0;
  while (!linkedDxfAtBoundary(filer)) {
    const int code = filer->nextItem();
    if (code == 90) columnCount = filer->rdInt32();
    if (code == 91) rowCount = filer->rdInt32();
    if (code == 92) fieldCount = filer->rdInt32();
    if (code == 300 && linkedDxfIs(filer->rdString(), u"COLUMN"))
      linkedDxfReadColumn(linkedDxfNext(columns, columnCount), filer);
    if (code == 301 && linkedDxfIs(filer->rdString(), u"ROW"))
      linkedDxfReadRow(linkedDxfNext(rows, rowCount), filer);
    if (code == 360) linkedDxfNext(ownedFieldIds, fieldCount) = filer->rdObjectId();
  }
  return true;
}

bool OdLinkedTableData::readFormattedDxf(OdDbDxfFiler* filer) {
  if (!filer->atSubclassData(u"AcDbFormattedTableData")) return false;
  mergeRanges.clear();
  OdInt64 rangeCount = 0;
  bool rangeOpen = false;
  // Works like the attribute entries of a content: 91, 92 or 93 opens a range when none is open
  // and 94 closes it. With 90 = 1, the groups 91 = 0, 92 = 0, 93 = 0, 94 = 3 give the range over
  // the first four cells of the top row; another 91 would then throw. A corner the file leaves out
  // stays -1.
  const auto range = [&]() -> OdTableCellRange& {
    if (!rangeOpen) linkedDxfNext(mergeRanges, rangeCount);
    rangeOpen = true;
    return mergeRanges.back();
  };
  while (!linkedDxfAtBoundary(filer)) {
    const int code = filer->nextItem();
    if (code == 90) rangeCount = filer->rdInt32();
    if (code == 91) range().topRow = filer->rdInt32();
    if (code == 92) range().leftColumn = filer->rdInt32();
    if (code == 93) range().bottomRow = filer->rdInt32();
    if (code == 94) {
      range().rightColumn = filer->rdInt32();
      rangeOpen = false;
    }
    if (code == 300 && linkedDxfIs(filer->rdString(), u"TABLEFORMAT")) tableFormat.readDxf(filer);
  }
  return true;
}

void OdLinkedTableData::writeLinkedDxf(OdDbDxfFiler* filer) const {
  filer->wrSubclassMarker(u"AcDbLinkedData");
  filer->wrString(1, name);
  filer->wrString(300, description);
}

void OdLinkedTableData::writeTableDxf(OdDbDxfFiler* filer) const {
  filer->wrSubclassMarker(u"AcDbLinkedTableData");
  // This count and the ones for rows, cells and fields go out ahead of their elements, as the
  // reader's limits require.
  filer->wrInt32(90, OdInt32(columns.size()));
  for (const OdTableLinkedColumn& column : columns) {
    filer->wrString(300, u"COLUMN");
    filer->wrString(1, u"LINKEDTABLEDATACOLUMN_BEGIN");
    filer->wrString(300, column.name);
    linkedDxfWriteMapOf(column.dataMap, column.customData, filer);
    filer->wrString(309, u"LINKEDTABLEDATACOLUMN_END");
    linkedDxfWriteFormatBlock(column.format, filer, u"FORMATTEDTABLEDATACOLUMN_BEGIN",
                              u"COLUMNTABLEFORMAT", u"FORMATTEDTABLEDATACOLUMN_END");
    // Has to be the last block of the column, since its end marker is where linkedDxfReadColumn
    // returns.
    filer->wrString(1, u"TABLECOLUMN_BEGIN");
    filer->wrInt32(90, column.cellStyleId);
    filer->wrDouble(40, column.width);
    filer->wrString(309, u"TABLECOLUMN_END");
  }
  filer->wrInt32(91, OdInt32(rows.size()));
  for (const OdTableLinkedRow& row : rows) {
    filer->wrString(301, u"ROW");
    filer->wrString(1, u"LINKEDTABLEDATAROW_BEGIN");
    filer->wrInt32(90, OdInt32(row.cells.size()));
    for (const OdTableLinkedCell& cell : row.cells) {
      filer->wrString(300, u"CELL");
      linkedDxfWriteCell(cell, filer);
    }
    // The row's own 91 and data map come after its cells but still inside the linked block. The
    // cells' 91 groups do not mix with it, because linkedDxfReadCell consumes them.
    linkedDxfWriteMapOf(row.dataMap, row.customData, filer);
    filer->wrString(309, u"LINKEDTABLEDATAROW_END");
    linkedDxfWriteFormatBlock(row.format, filer, u"FORMATTEDTABLEDATAROW_BEGIN", u"ROWTABLEFORMAT",
                              u"FORMATTEDTABLEDATAROW_END");
    filer->wrString(1, u"TABLEROW_BEGIN");
    filer->wrInt32(90, row.cellStyleId);
    filer->wrDouble(40, row.height);
    filer->wrString(309, u"TABLEROW_END");
  }
  // The ids come from the contents and not from ownedFieldIds, so a list left stale by edits does
  // not reach the file. Count and ids use the one vector and so agree.
  const std::vector<OdDbObjectId> fields = fieldIdsOfContents();
  filer->wrInt32(92, OdInt32(fields.size()));
  for (const OdDbObjectId& id : fields) filer->wrObjectId(360, id);
}

void OdLinkedTableData::writeFormattedDxf(OdDbDxfFiler* filer) const {
  filer->wrSubclassMarker(u"AcDbFormattedTableData");
  filer->wrString(300, u"TABLEFORMAT");
  tableFormat.writeDxf(filer);
  // Precedes the ranges as their limit. Within a range, rightColumn must stay last, since its 94
  // closes the range for the reader.
  filer->wrInt32(90, OdInt32(mergeRanges.size()));
  for (const OdTableCellRange& range : mergeRanges) {
    filer->wrInt32(91, range.topRow);
    filer->wrInt32(92, range.leftColumn);
    filer->wrInt32(93, range.bottomRow);
    filer->wrInt32(94, range.rightColumn);
  }
}
