#include "db/tableentity/OdDbTableRoundTrip.h"
#include <algorithm>
#include <cmath>
#include <optional>
#include "db/core/database/OdDbDatabase.h"
#include "db/core/database/OdDbDatabaseImpl.h"
#include "db/core/database/OdDbHostAppServices.h"
#include "db/core/xdata/OdDbXrecord.h"
#include "db/symboltables/blocks/OdDbBlockTable.h"
#include "db/symboltables/blocks/OdDbBlockTableRecord.h"
#include "db/symboltables/OdDbDictionary.h"
#include "db/symboltables/styles/OdDbStyleRoundTrip.h"
#include "db/tableentity/OdDbDataTable.h"
#include "db/tableentity/OdDbTable.h"
#include "db/tableentity/OdDbTableContent.h"
#include "db/tableentity/OdDbTableGeometry.h"
#include "platform/kernel/OdCodePage.h"
#include "platform/kernel/OdError.h"

namespace {

constexpr const char16_t* kPre2007Section = u"ACAD_ROUNDTRIP_PRE2007_TABLE";
constexpr const char16_t* kPre2007Cells = u"ACAD_ROUNDTRIP_PRE2007_TABLECELL";
constexpr const char16_t* k2008Section = u"ACAD_ROUNDTRIP_2008_TABLE_ENTITY";
constexpr int kTableLoadLastVersionWithoutContent = 27;
// Table-level value format keys of the title, header and data rows.
constexpr OdInt32 kTitleValueFormat = 24, kHeaderValueFormat = 25, kDataValueFormat = 26;

bool roundTripItemIs(const OdResBuf* item, int code, const char16_t* text) {
  return item && item->restype() == code && std::holds_alternative<OdString>(item->value()) &&
         item->getString() == OdString(text);
}

// One cell's saved state: its value comes back while the text is still the saved one; the
// override flags while the cell's own are those saved, less the edge bits older files lack.
void restoreCellFromRoundTrip(OdDbLegacyTableCell& cell, const OdDbDatabase* db, double checksum,
                              OdInt32 overrideFlags, OdInt32 extraFlags,
                              const OdResBuf* valueChain) {
  if (std::fabs(odDbTableTextChecksum(cell.text(db), db) - checksum) <= 1e-10) {
    cell.extraFlags = extraFlags;
    if (valueChain) cell.value.fromResBuf(valueChain);
  }
  if ((overrideFlags & 0x3FFFF) == cell.overrideFlags) cell.overrideFlags = overrideFlags;
}

template <class T>
std::optional<T> dataCellValue(const OdDbDataTable* data, OdUInt32 row, OdUInt32 column) {
  const OdDbDataCell cell = data->cellAt(row, column);
  const auto* value = std::get_if<T>(&cell.value);
  return value ? std::optional<T>(*value) : std::nullopt;
}

// The per-cell part: a data table of four columns (checksum, override flags, extra flags, value
// xrecord) with a row per cell. False when it does not fit the table.
bool restoreCells(OdDbTable* table, const OdResBuf* idItem) {
  if (!idItem || idItem->restype() != 360) return false;
  OdDbObjectPtr object;
  if (idItem->getObjectId().tryOpenReferenced(object, OdDb::kForRead) != eOk) return false;
  const OdDbDataTable* data = OdDbDataTable::cast(object.get()).get();
  OdDbTableImpl* record = OdDbTableImpl::getImpl(table);
  const OdUInt32 rows = record->m_numRows, columns = record->m_numColumns;
  if (!data || data->numColumns() != 4 ||
      std::uint64_t(data->numRows()) != std::uint64_t(rows) * columns)
    return false;
  const OdDbDatabase* db = table->hostDatabase();
  for (OdUInt32 r = 0; r < rows; ++r)
    for (OdUInt32 c = 0; c < columns; ++c) {
      const OdUInt32 index = r * columns + c;
      const std::optional<double> checksum = dataCellValue<double>(data, index, 0);
      const std::optional<OdInt32> overrideFlags = dataCellValue<OdInt32>(data, index, 1);
      const std::optional<OdInt32> extraFlags = dataCellValue<OdInt32>(data, index, 2);
      const std::optional<OdDbObjectId> valueId = dataCellValue<OdDbObjectId>(data, index, 3);
      if (!checksum || !overrideFlags || !extraFlags) continue;
      OdDbObjectPtr valueObject;
      OdResBufPtr chain;
      if (valueId && valueId->tryOpenReferenced(valueObject, OdDb::kForRead) == eOk)
        if (const OdDbXrecord* xrecord = OdDbXrecord::cast(valueObject.get()).get())
          chain = xrecord->rbChain();
      restoreCellFromRoundTrip(record->cellAt(r, c), db, *checksum, *overrideFlags, *extraFlags,
                               chain.get());
    }
  return true;
}

// The pre-2007 section from the item after its 102 marker: saved sizes, the row types' value
// formats (data type, unit type, format string), then the per-cell part. Answers the item that
// ends the section (the next 102 marker, or null) and whether the section applied.
const OdResBuf* readPre2007Section(OdDbTable* table, const OdResBuf* item, bool& applied) {
  OdDbTableImpl* record = OdDbTableImpl::getImpl(table);
  std::optional<OdInt32> savedRows, savedColumns, firstDataType;
  OdTableValueFormat pending;
  const auto storePending = [&](OdInt32 key, const OdString& format) {
    pending.format = format;
    record->setTableOverride(key, pending);
  };
  applied = true;
  for (; item; item = item->next()) {
    const int code = item->restype();
    if (code == 102 && !roundTripItemIs(item, 102, kPre2007Cells)) break;
    if (roundTripItemIs(item, 102, kPre2007Cells) || roundTripItemIs(item, 2, kPre2007Cells)) {
      applied = savedRows && savedColumns && OdUInt32(*savedRows) == record->m_numRows &&
                OdUInt32(*savedColumns) == record->m_numColumns &&
                restoreCells(table, item->next());
      if (item->next()) item = item->next();
      continue;
    }
    switch (code) {
      case 90:
        if (!savedRows) savedRows = item->getInt32();
        break;
      case 91:
        if (!savedColumns)
          savedColumns = item->getInt32();
        else
          storePending(kHeaderValueFormat, OdString());
        break;
      case 92:
        if (!firstDataType)
          firstDataType = pending.dataType = item->getInt32();
        else
          storePending(kDataValueFormat, OdString());
        break;
      case 93:
      case 95:
      case 97:
        pending.unitType = item->getInt32();
        break;
      case 94:
      case 96:
        pending.dataType = item->getInt32();
        break;
      case 1:
        storePending(kTitleValueFormat, item->getString());
        break;
      case 2:
        storePending(kHeaderValueFormat, item->getString());
        break;
      case 3:
        storePending(kDataValueFormat, item->getString());
        break;
      default:
        break;
    }
  }
  return item;
}

// Whether the drawing lists the table among the objects a save decomposed.
bool tableListedForRecompose(const OdDbTable* table) {
  OdDbDatabase* db = table->hostDatabase();
  return db && OdDbDatabaseImpl::getImpl(db)->isListedInRecomposeData(table->selfId());
}

// The 90, 40 and 10 groups of the 2008 section in the order they were written.
class TableRoundTripGroupCursor {
 public:
  explicit TableRoundTripGroupCursor(std::vector<const OdResBuf*> groups)
      : m_groups(std::move(groups)) {}
  // The next group when it has `code`; null (and the cursor stays) otherwise.
  const OdResBuf* take(int code) {
    if (m_next >= m_groups.size() || m_groups[m_next]->restype() != code) return nullptr;
    return m_groups[m_next++];
  }
  // A count read from the chain, bounded by the groups left (`groupsEach` per entry).
  std::size_t count(std::size_t groupsEach) {
    const OdResBuf* item = take(90);
    if (!item || item->getInt64() <= 0) return 0;
    return std::min<std::size_t>(std::size_t(item->getInt64()), left() / groupsEach);
  }
  std::size_t left() const { return m_groups.size() - m_next; }

 private:
  std::vector<const OdResBuf*> m_groups;
  std::size_t m_next = 0;
};

// The 2008 section from the item after its 102 marker: the content copy and geometry ids into
// the table's record, the break data (full form 70 = 1, row ranges only 70 = 2) and the piece
// tables into `saved`. Answers the item that ends the section.
const OdResBuf* readRoundTrip2008Section(OdDbTableImpl* record, const OdResBuf* item,
                                         OdDbTableBreakData& saved) {
  std::vector<const OdResBuf*> groups;
  OdInt64 form = 2;
  for (; item && item->restype() != 102; item = item->next()) {
    switch (item->restype()) {
      case 360:
        record->m_roundTripContentId = item->getObjectId();
        break;
      case 361:
        record->m_roundTripGeometryId = item->getObjectId();
        break;
      case 70:
        form = item->getInt64();
        break;
      case 330:
        saved.pieceTableIds.push_back(item->getObjectId());
        break;
      case 10:
      case 40:
      case 90:
        groups.push_back(item);
        break;
      default:
        break;
    }
  }
  TableRoundTripGroupCursor cursor(std::move(groups));
  const auto readInt = [&cursor](OdInt32& out) {
    if (const OdResBuf* value = cursor.take(90)) out = value->getInt32();
  };
  if (form == 1) {
    readInt(saved.options);
    readInt(saved.flowDirection);
    if (const OdResBuf* spacing = cursor.take(40)) saved.spacing = spacing->getDouble();
    readInt(saved.valueA);
    readInt(saved.valueB);
    saved.heights.resize(cursor.count(3));
    for (OdDbTableBreakHeight& height : saved.heights) {
      if (const OdResBuf* at = cursor.take(10)) height.position = at->getPoint3d();
      if (const OdResBuf* size = cursor.take(40)) height.height = size->getDouble();
      readInt(height.flags);
    }
  }
  saved.rowRanges.resize(cursor.count(3));
  for (OdDbTableBreakRowRange& range : saved.rowRanges) {
    if (const OdResBuf* at = cursor.take(10)) range.position = at->getPoint3d();
    readInt(range.firstRow);
    readInt(range.lastRow);
  }
  return item;
}

// Whether a content copy holds what the newer form keeps beyond the grid: a cell with several
// contents, or with a field as its first.
bool contentHoldsMoreThanGrid(const OdLinkedTableData& content) {
  for (const OdTableLinkedRow& row : content.rows)
    for (const OdTableLinkedCell& cell : row.cells)
      if (cell.contents.size() > 1 ||
          (!cell.contents.empty() &&
           cell.contents.front().kind == OdTableCellContent::kContentField))
        return true;
  return false;
}

// What the 2008 section read: piece tables of a broken table go (their rows are the table's
// again), the content copy becomes the table's content, and is erased.
void restoreFrom2008Section(OdDbTable* table, OdDbTableBreakData saved, int format, int version) {
  OdDbTableImpl* record = OdDbTableImpl::getImpl(table);
  bool breaksRestored = false;
  if (!saved.pieceTableIds.empty()) {
    for (const OdDbObjectId& id : saved.pieceTableIds) {
      OdDbObjectPtr piece;
      // A damaged list may name the table itself: it stays.
      if (id == table->selfId()) continue;
      if (id.tryOpenReferenced(piece, OdDb::kForWrite) == eOk && OdDbTable::cast(piece.get()))
        piece->setErasedState(true);
    }
    saved.pieceTableIds.clear();
    record->m_breakData = saved;
    breaksRestored = true;
  }
  OdDbObjectPtr object;
  if (record->m_roundTripContentId.isNull() ||
      record->m_roundTripContentId.tryOpenReferenced(object, OdDb::kForWrite) != eOk || !object)
    return;
  const OdDbTableContent* copy = OdDbTableContent::cast(object.get()).get();
  if (!copy) throw OdError_NotThatKindOfClass();
  if (!record->m_roundTripGeometryId.isNull()) {
    OdDbObjectPtr geometry;
    if (record->m_roundTripGeometryId.tryOpenReferenced(geometry, OdDb::kForRead) == eOk &&
        !OdDbTableGeometry::cast(geometry.get()))
      throw OdError_NotThatKindOfClass();
  }
  const OdLinkedTableData& data = copy->data();
  const bool newerDwg =
      format == OdDbRoundTrip::kDwg && version > kTableLoadLastVersionWithoutContent;
  // A newer DWG record carries its own content: the copy wins only where it holds more.
  const bool take = !newerDwg || breaksRestored ||
                    (data.numRows() == record->content().numRows() &&
                     data.numColumns() == record->content().numColumns() && data.numRows() > 0 &&
                     contentHoldsMoreThanGrid(data));
  if (take) {
    record->content() = data;
    // The grid keeps what the older file holds, unless it is the first piece of a broken table
    // or empty: then it is made whole from the content.
    if (breaksRestored || record->m_numRows == 0 || record->m_numColumns == 0)
      record->syncLegacyFromContent(false);
  }
  object->setErasedState(true);
  record->m_roundTripContentId.setNull();
  // The fields the content names belong to the table now, not to the erased copy.
  for (const OdDbObjectId& fieldId : record->content().fieldIdsOfContents()) {
    OdDbObjectPtr field;
    if (fieldId.tryOpenReferenced(field, OdDb::kForWrite) == eOk && field &&
        field->owningObjectId() != table->selfId())
      field->assignOwner(table->selfId());
  }
  if (record->content().tableStyleId.isNull())
    record->content().tableStyleId = record->m_tableStyleId;
  if (record->content().tableStyleId.isNull())
    if (OdDbDatabase* db = table->hostDatabase())
      record->m_tableStyleId = record->content().tableStyleId = db->getCTABLESTYLE();
}
}  // namespace

double odDbTableTextChecksum(const OdString& text, const OdDbDatabase* db) {
  if (text.isEmpty()) return 0.0;
  const int codePage = db ? int(db->getDWGCODEPAGE()) : int(kOdSystemCodePage);
  const std::string bytes =
      odUtf16ToCodePage(text.view(), codePage == CP_UNDEFINED ? int(kOdSystemCodePage) : codePage);
  double sum = 0.0;
  for (std::size_t i = 0; i < bytes.size(); ++i)
    sum += double(i + 1) * double(static_cast<signed char>(bytes[i]));
  return sum;
}

bool odDbTableRestoreRoundTrip(OdDbTable* table, int format, int version) {
  const OdResBufPtr chain = OdDbRoundTrip::readItems(table);
  OdDbTableImpl* record = OdDbTableImpl::getImpl(table);
  const bool listed = tableListedForRecompose(table);
  bool applied = false, readPre2007 = false, read2008 = false;
  OdDbTableBreakData savedBreaks;
  for (const OdResBuf* item = chain.get(); item;) {
    if (roundTripItemIs(item, 102, k2008Section)) {
      item = readRoundTrip2008Section(record, item->next(), savedBreaks);
      read2008 = true;
      if (listed) {
        // A table the save decomposed is rebuilt elsewhere: its records are stale.
        OdDbRoundTrip::storeOrErase(table, nullptr);
        return applied;
      }
      continue;
    }
    if (!roundTripItemIs(item, 102, kPre2007Section)) {
      item = item->next();
      continue;
    }
    bool sectionApplied = false;
    item = readPre2007Section(table, item->next(), sectionApplied);
    applied = applied || sectionApplied;
    readPre2007 = true;
  }
  // The value formats are stored whether or not the cells fit; the flag words follow the keys.
  if (readPre2007) record->rebuildOverrideFlags();
  if (read2008) restoreFrom2008Section(table, savedBreaks, format, version);
  return applied;
}

void odDbTablesRestoreAfterLoad(OdDbDatabase* db) {
  if (!db) return;
  const int format = db->loadedFromDxf() ? OdDbRoundTrip::kDxf : OdDbRoundTrip::kDwg;
  const int version = OdDbDatabaseImpl::getImpl(db)->m_lastReadVersion;
  OdDbObjectPtr blocksObject = db->idOfBlockTable().openObject();
  OdDbBlockTable* blocks = OdDbBlockTable::cast(blocksObject.get()).get();
  if (!blocks) return;
  for (OdDbSymbolTableIteratorPtr it = blocks->makeIterator(); !it->done(); it->step()) {
    OdDbObjectPtr blockObject = it->getRecordId().openObject();
    OdDbBlockTableRecord* block = OdDbBlockTableRecord::cast(blockObject.get()).get();
    if (!block) continue;
    for (OdDbBlockEntityIteratorPtr entities = block->newIterator(); !entities->done();
         entities->step()) {
      if (!entities->mayBeKindOf(OdDbTable::desc())) continue;
      OdDbObjectPtr entity = entities->entity(OdDb::kForRead, false);
      OdDbTable* table = OdDbTable::cast(entity.get()).get();
      if (!table || OdDbRoundTrip::xrecordId(table).isNull()) continue;
      try {
        // The table's stored block stays: taking its saved values back is no change of the
        // program's.
        OdDbTableImpl::getImpl(table)->m_keepBlockAtClose = true;
        table->upgradeToWrite();
        odDbTableRestoreRoundTrip(table, format, version);
      } catch (const OdError& error) {
        if (OdDbHostAppServices* host = db->appServices())
          host->warning(OdString(u"Table data of an older version skipped: ") +
                        error.description());
      }
    }
  }
}
