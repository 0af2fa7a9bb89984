// What a table becomes before it is saved in an older version or as DXF: a version that has no
// tables gets a plain block reference of the table's block; a version without table breaking
// gets the first piece in the table and the others as tables of their own; and what the
// version cannot hold travels in the "ACAD_XREC_ROUNDTRIP" xrecord of the table's extension
// dictionary, which a later read takes back (OdDbTableRoundTrip.cpp).
#include <algorithm>
#include "db/core/database/OdDbDatabase.h"
#include "db/core/xdata/OdDbXrecord.h"
#include "db/symboltables/blocks/OdDbBlockTableRecord.h"
#include "db/symboltables/styles/OdDbStyleRoundTrip.h"
#include "db/tableentity/OdDbDataTable.h"
#include "db/tableentity/OdDbTable.h"
#include "db/tableentity/OdDbTableContent.h"
#include "db/tableentity/OdDbTableGeometry.h"
#include "db/tableentity/OdDbTableRoundTrip.h"
#include "platform/filers/OdDbMemoryDwgFiler.h"
#include "platform/kernel/OdError.h"

namespace {

// File versions at which a table's save changes (the platform's version numbers).
constexpr int kTableSaveLastVersionWithoutTables = 16;
constexpr int kTableSaveLastDxfVersionWithoutTables = 21;
constexpr int kTableSaveLastVersionOfR2000 = 23;
constexpr int kTableSaveLastVersionBefore2007 = 25;
constexpr int kTableSaveLastVersionWithoutContent = 27;

// The table's id and block-reference part go to a new block reference, which takes the table's
// place in the drawing; the table's own data is not saved.
void saveTableAsBlockReference(OdDbTable* table) {
  // A table that draws from its layout alone gets its block first: the reference shows it.
  if (table->blockTableRecord().isNull() && table->hasGrid()) table->regenerateTableBlock(true);
  OdDbBlockReferencePtr plain = OdDbBlockReference::createObject();
  auto copy =
      OdDbMemoryDwgFiler::createObject(OdDb::kCopyFiler, OdDb::kDHL_CURRENT, table->hostDatabase());
  table->OdDbBlockReference::writeDwgFields(copy.get());
  copy->rewind();
  table->handOverIdentityAndGsNode(plain.get());
  const OdResult result = plain->OdDbBlockReference::readDwgFields(copy.get());
  if (result != eOk) throw OdError(result);
}

// The rows of the table that piece `range` shows: the repeated top labels, its body rows and
// the repeated bottom labels.
std::vector<OdUInt32> tablePieceRows(const OdDbTable* table, const OdDbTableBreakRowRange& range) {
  OdUInt32 top = 0, bottom = 0;
  table->labelRowCounts(top, bottom);
  const OdUInt32 rows = table->numRows();
  std::vector<OdUInt32> pieceRows;
  for (OdUInt32 r = 0; r < top && r < rows; ++r) pieceRows.push_back(r);
  const OdInt64 last = std::min<OdInt64>(range.lastRow, OdInt64(rows) - 1);
  for (OdInt64 r = std::max<OdInt64>(range.firstRow, 0); r <= last; ++r)
    pieceRows.push_back(OdUInt32(r));
  for (OdUInt32 r = rows - std::min(bottom, rows); r < rows; ++r) pieceRows.push_back(r);
  return pieceRows;
}

// A row of the grid as `columns` cells (a damaged grid may hold fewer rows or cells than its
// sizes say: default cells stand in).
std::vector<OdDbLegacyTableCell> tableGridRowForPiece(const OdDbTableImpl* record, OdUInt32 row) {
  std::vector<OdDbLegacyTableCell> cells =
      row < record->m_cells.size() ? record->m_cells[row] : std::vector<OdDbLegacyTableCell>();
  cells.resize(record->m_numColumns);
  return cells;
}

// A table of its own for one piece after the first, in the table's block at the piece's place.
OdDbObjectId makeBreakPieceTable(OdDbTable* table, OdDbBlockTableRecord* owner,
                                 const OdDbTableBreakRowRange& range) {
  const OdDbTableImpl* source = OdDbTableImpl::getImpl(table);
  const std::vector<OdUInt32> rows = tablePieceRows(table, range);
  OdDbTablePtr piece = OdDbTable::createObject();
  piece->setPropertiesFrom(table);
  OdDbTableImpl* made = OdDbTableImpl::getImpl(piece.get());
  made->m_tableStyleId = source->m_tableStyleId;
  made->m_horizontalDirection = source->m_horizontalDirection;
  made->m_valueFlags = source->m_valueFlags;
  made->m_tableOverrides = source->m_tableOverrides;
  made->m_overrideFlags = source->m_overrideFlags;
  made->m_borderColorOverrideFlags = source->m_borderColorOverrideFlags;
  made->m_borderLineweightOverrideFlags = source->m_borderLineweightOverrideFlags;
  made->m_borderVisibilityOverrideFlags = source->m_borderVisibilityOverrideFlags;
  made->resizeGrid(OdUInt32(rows.size()), source->m_numColumns);
  made->m_columnWidths = source->m_columnWidths;
  made->m_columnWidths.resize(source->m_numColumns, 0.0);
  for (std::size_t r = 0; r < rows.size(); ++r) {
    made->m_rowHeights[r] = table->rowHeight(rows[r]);
    made->m_cells[r] = tableGridRowForPiece(source, rows[r]);
    // A merge reaches no further than the run of consecutive source rows it starts in.
    OdInt32 run = 1;
    while (r + std::size_t(run) < rows.size() &&
           rows[r + std::size_t(run)] == rows[r] + OdUInt32(run))
      ++run;
    for (OdDbLegacyTableCell& cell : made->m_cells[r])
      cell.mergedHeight = std::clamp(cell.mergedHeight, 1, run);
  }
  const OdGeVector3d normal =
      table->normal().isZeroLength() ? OdGeVector3d::kZAxis : table->normal().normal();
  piece->setNormal(table->normal());
  piece->setRotation(table->rotation());
  piece->setScaleFactors(table->scaleFactors());
  piece->setPosition(table->position() +
                     OdGeMatrix3d::planeToWorld(normal) * range.position.asVector());
  const OdDbObjectId id = owner->appendOdDbEntity(piece.get());
  piece->regenerateTableBlock(true);
  return id;
}

void makeBreakPieceTables(OdDbTable* table) {
  OdDbTableImpl* record = OdDbTableImpl::getImpl(table);
  OdDbObjectPtr ownerObject = table->owningObjectId().openObject(OdDb::kForWrite);
  OdDbBlockTableRecord* owner = OdDbBlockTableRecord::cast(ownerObject.get()).get();
  if (!owner) throw OdError_NotThatKindOfClass();
  record->m_breakData.pieceTableIds.clear();
  const std::vector<OdDbTableBreakRowRange> ranges = record->m_breakData.rowRanges;
  for (std::size_t i = 1; i < ranges.size(); ++i) {
    const OdDbTableBreakRowRange& range = ranges[i];
    if (range.firstRow < 0 || range.lastRow < range.firstRow ||
        OdUInt32(range.lastRow) >= record->m_numRows)
      continue;
    record->m_breakData.pieceTableIds.push_back(makeBreakPieceTable(table, owner, range));
  }
}

// The grid keeps the rows of the first piece only: the rows after its last body row, less the
// bottom labels it repeats, belong to the other pieces.
void keepFirstPieceOnly(OdDbTable* table) {
  OdDbTableImpl* record = OdDbTableImpl::getImpl(table);
  if (record->m_breakData.rowRanges.empty()) return;
  const std::vector<OdUInt32> rows = tablePieceRows(table, record->m_breakData.rowRanges.front());
  if (rows.size() >= record->m_numRows) return;
  std::vector<std::vector<OdDbLegacyTableCell>> cells;
  std::vector<double> heights;
  for (OdUInt32 r : rows) {
    cells.push_back(tableGridRowForPiece(record, r));
    heights.push_back(table->rowHeight(r));
  }
  record->m_cells = std::move(cells);
  record->m_rowHeights = std::move(heights);
  record->m_numRows = OdUInt32(rows.size());
}

// Erases what an earlier save left in the xrecord's 2008 section (the content copy and the
// geometry), so that saving again does not pile them up.
void eraseEarlierRoundTripObjects(OdDbTableImpl* record) {
  for (OdDbObjectId* id : {&record->m_roundTripContentId, &record->m_roundTripGeometryId}) {
    OdDbObjectPtr object;
    if (!id->isNull() && id->tryOpenReferenced(object, OdDb::kForWrite) == eOk && object)
      object->setErasedState(true);
    id->setNull();
  }
}

// A geometry object the size of the grid, every cell empty.
OdDbObjectId makeRoundTripGeometry(OdDbTableImpl* record, OdDbDatabase* db,
                                   const OdDbObjectId& owner) {
  OdDbTableGeometryPtr geometry = OdDbTableGeometry::createObject();
  geometry->setSize(OdInt32(record->m_numRows), OdInt32(record->m_numColumns));
  return db->addObjectWithOwner(geometry.get(), owner);
}

OdResBufPtr tableBreakSectionChain(const OdDbTableImpl* record, const OdDbObjectId& contentId,
                                   const OdDbObjectId& geometryId, OdUInt32 contentRows) {
  OdResBufPtr chain;
  const auto add = [&chain](int code, auto value) {
    OdDbRoundTrip::append(chain, OdResBuf::newRb(code, value));
  };
  const auto addInt = [&add](OdInt32 value) { add(90, OdInt64(value)); };
  const OdDbTableBreakData& data = record->m_breakData;
  const bool broken = data.options != 0;
  add(102, OdString(u"ACAD_ROUNDTRIP_2008_TABLE_ENTITY"));
  add(360, contentId);
  add(70, OdInt64(broken ? 1 : 2));
  if (broken) {
    addInt(data.options);
    addInt(data.flowDirection);
    add(40, data.spacing);
    addInt(data.valueA);
    addInt(data.valueB);
    addInt(OdInt32(data.heights.size()));
    for (const OdDbTableBreakHeight& height : data.heights) {
      add(10, height.position);
      add(40, height.height);
      addInt(height.flags);
    }
    addInt(OdInt32(data.rowRanges.size()));
    for (const OdDbTableBreakRowRange& range : data.rowRanges) {
      add(10, range.position);
      addInt(range.firstRow);
      addInt(range.lastRow);
    }
    addInt(OdInt32(data.pieceTableIds.size()));
    for (const OdDbObjectId& id : data.pieceTableIds) add(330, id);
  } else {
    // An unbroken table is one piece of every row.
    addInt(1);
    add(10, OdGePoint3d::kOrigin);
    addInt(0);
    addInt(OdInt32(contentRows) - 1);
  }
  add(361, geometryId);
  return chain;
}

// The 2008 section: a copy of the content (made before the grid kept only the first piece), the
// break data and a geometry object of the grid, the two objects owned by the xrecord.
void writeRoundTrip2008Section(OdDbTable* table, const OdLinkedTableData& content) {
  OdDbTableImpl* record = OdDbTableImpl::getImpl(table);
  OdDbDatabase* db = table->hostDatabase();
  eraseEarlierRoundTripObjects(record);
  OdDbXrecordPtr xrecord;
  table->xdictEntryForWrite(xrecord, OdDbRoundTrip::kXrecordName);
  if (!xrecord) return;
  OdDbTableContentPtr copy = OdDbTableContent::createObject();
  copy->setData(content);
  record->m_roundTripContentId = db->addObjectWithOwner(copy.get(), xrecord->selfId());
  record->m_roundTripGeometryId = makeRoundTripGeometry(record, db, xrecord->selfId());
  xrecord->setFromRbChain(tableBreakSectionChain(record, record->m_roundTripContentId,
                                                 record->m_roundTripGeometryId, content.numRows())
                              .get());
}

// The pre-2007 section: the saved sizes, the row types' value formats, then the per-cell part
// (a data table of the cells' text checksums, flags and values, owned by the table's xrecord).
void writeRoundTripPre2007Section(OdDbTable* table) {
  OdDbTableImpl* record = OdDbTableImpl::getImpl(table);
  OdDbDatabase* db = table->hostDatabase();
  OdResBufPtr chain;
  const auto add = [&chain](int code, auto value) {
    OdDbRoundTrip::append(chain, OdResBuf::newRb(code, value));
  };
  add(102, OdString(u"ACAD_ROUNDTRIP_PRE2007_TABLE"));
  add(90, OdInt64(record->m_numRows));
  add(91, OdInt64(record->m_numColumns));
  // Keys 24, 25, 26 (title, header, data rows) under codes 92/93/1, 94/95/2, 96/97/3.
  for (int slot = 0; slot < 3; ++slot) {
    OdTableVariant stored;
    if (!(record->m_overrideFlags & (1 << (23 + slot))) ||
        !record->getTableOverride(24 + slot, stored))
      continue;
    const auto* format = std::get_if<OdTableValueFormat>(&stored);
    if (!format) continue;
    add(92 + 2 * slot, OdInt64(format->dataType));
    add(93 + 2 * slot, OdInt64(format->unitType));
    add(1 + slot, format->format);
  }
  OdDbXrecordPtr xrecord;
  table->xdictEntryForWrite(xrecord, OdDbRoundTrip::kXrecordName);
  if (!xrecord) return;
  OdDbDataTablePtr data = OdDbDataTable::createObject();
  const OdDbObjectId dataId = db->addObjectWithOwner(data.get(), xrecord->selfId());
  add(102, OdString(u"ACAD_ROUNDTRIP_PRE2007_TABLECELL"));
  add(360, dataId);
  OdResBufPtr stored = xrecord->rbChain();
  if (stored.isNull())
    stored = chain;
  else
    stored->last()->setNext(chain.get());
  xrecord->setFromRbChain(stored.get());

  data->appendColumn(OdDbDataCell::kDataCellDouble, OdString());
  data->appendColumn(OdDbDataCell::kDataCellInteger, OdString());
  data->appendColumn(OdDbDataCell::kDataCellInteger, OdString());
  data->appendColumn(OdDbDataCell::kDataCellHardOwnerId, OdString());
  for (OdUInt32 r = 0; r < record->m_numRows; ++r)
    for (OdUInt32 c = 0; c < record->m_numColumns; ++c) {
      const OdDbLegacyTableCell& cell = record->cellAt(r, c);
      OdDbXrecordPtr value = OdDbXrecord::createObject();
      value->setFromRbChain(cell.value.toResBuf().get());
      std::vector<OdDbDataCell> row(4);
      row[0].value = odDbTableTextChecksum(cell.text(db), db);
      row[1].value = cell.overrideFlags;
      row[2].value = cell.extraFlags;
      row[3].value = db->addObjectWithOwner(value.get(), dataId);
      data->appendRow(row);
    }
}

}  // namespace

void OdDbTableImpl::contentForSave(const OdDbTable* table, OdLinkedTableData& made) const {
  copyLegacyToContent(table, made);
  const OdLinkedTableData& read = this->content();
  if (read.numRows() != made.numRows() || read.numColumns() != made.numColumns()) return;
  for (OdUInt32 r = 0; r < made.numRows(); ++r)
    for (OdUInt32 c = 0; c < made.numColumns(); ++c) {
      const OdTableLinkedCell* readCell = read.cellAt(OdInt32(r), OdInt32(c));
      OdTableLinkedCell* madeCell = made.cellAt(OdInt32(r), OdInt32(c));
      if (!readCell || !madeCell) continue;
      // The grid has no place for the data type of the first content: it comes from the content.
      if (!readCell->contents.empty() && !madeCell->contents.empty() &&
          (readCell->contents.front().hasFormat != 0 ||
           readCell->contents.front().format.hasData != 0)) {
        const OdTableFormat& typed = readCell->contents.front().format;
        OdTableCellContent& first = madeCell->contents.front();
        first.hasFormat = 1;
        first.format.hasData = std::max(first.format.hasData, typed.hasData);
        first.format.dataType = typed.dataType;
        first.format.unitType = typed.unitType;
        first.format.contentPropertyFlags =
            (first.format.contentPropertyFlags & ~kTablePropDataType) |
            (typed.contentPropertyFlags & kTablePropDataType);
      }
      if (readCell->contents.size() < 2) continue;
      // The grid's cell is the first content; the others come as they were read.
      madeCell->contents.resize(1);
      madeCell->contents.insert(madeCell->contents.end(), readCell->contents.begin() + 1,
                                readCell->contents.end());
      madeCell->format.contentLayout = readCell->format.contentLayout;
    }
}

void OdDbTableImpl::convertForSaveVersion(OdDbObject* object, int format, int version,
                                          bool saveRoundTrip) {
  OdDbBlockReferenceImpl::convertForSaveVersion(object, format, version, saveRoundTrip);
  if (object->isMarkedErased() || !m_pStub) return;
  OdDbTable* table = static_cast<OdDbTable*>(object);
  const bool roundTrip = saveRoundTrip && OdDbRoundTrip::enabled(object);
  const bool dxf = format != OdDbRoundTrip::kDwg;
  if (version <= kTableSaveLastVersionWithoutTables ||
      (dxf && version <= kTableSaveLastDxfVersionWithoutTables) ||
      (version <= kTableSaveLastVersionOfR2000 && !roundTrip)) {
    saveTableAsBlockReference(table);
    return;
  }
  if (!table->hasGrid()) return;
  // The whole content, before a broken table keeps its first piece.
  OdLinkedTableData content;
  contentForSave(table, content);
  m_tableBroken = (m_breakData.options & OdDbTable::kBreakEnabled) ? 1 : 0;
  // Only a version without table breaking gets the pieces as tables of their own: the record of
  // a newer DWG carries the break data.
  if (m_tableBroken != 0 && (dxf || version <= kTableSaveLastVersionWithoutContent)) {
    computeTableBreaks(table);
    if (m_breakData.rowRanges.size() > 1) {
      makeBreakPieceTables(table);
      keepFirstPieceOnly(table);
    }
  }
  if ((dxf && version <= kTableSaveLastVersionOfR2000) || !roundTrip) return;
  if (version <= kTableSaveLastVersionWithoutContent || m_tableBroken != 0 || dxf)
    writeRoundTrip2008Section(table, content);
  if (version <= kTableSaveLastVersionBefore2007) writeRoundTripPre2007Section(table);
}
