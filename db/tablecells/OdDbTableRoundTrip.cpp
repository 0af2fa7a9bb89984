#include "db/tablecells/OdDbTableRoundTrip.h"
#include <cmath>
#include <optional>
#include "db/core/OdDbDatabase.h"
#include "db/core/OdDbHostAppServices.h"
#include "db/core/OdDbXrecord.h"
#include "db/tablecells/OdDbDataTable.h"
#include "db/tablecells/OdDbTable.h"
#include "db/tables/OdDbBlockTable.h"
#include "db/tables/OdDbBlockTableRecord.h"
#include "db/tables/OdDbStyleRoundTrip.h"
#include "platform/kernel/OdCodePage.h"
#include "platform/kernel/OdError.h"

namespace {

constexpr const char16_t* kPre2007Section = u"ACAD_ROUNDTRIP_PRE2007_TABLE";
constexpr const char16_t* kPre2007Cells = u"ACAD_ROUNDTRIP_PRE2007_TABLECELL";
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

bool odDbTableRestoreRoundTrip(OdDbTable* table) {
  const OdResBufPtr chain = OdDbRoundTrip::readItems(table);
  bool applied = false, read = false;
  for (const OdResBuf* item = chain.get(); item;) {
    if (!roundTripItemIs(item, 102, kPre2007Section)) {
      item = item->next();
      continue;
    }
    bool sectionApplied = false;
    item = readPre2007Section(table, item->next(), sectionApplied);
    applied = applied || sectionApplied;
    read = true;
  }
  // The value formats are stored whether or not the cells fit; the flag words follow the keys.
  if (read) OdDbTableImpl::getImpl(table)->rebuildOverrideFlags();
  return applied;
}

void odDbTablesRestoreAfterLoad(OdDbDatabase* db) {
  if (!db) return;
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
        odDbTableRestoreRoundTrip(table);
      } catch (const OdError& error) {
        if (OdDbHostAppServices* host = db->appServices())
          host->warning(OdString(u"Table data of an older version skipped: ") +
                        error.description());
      }
    }
  }
}
