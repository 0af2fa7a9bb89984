/*
 * Swaps a drawing's summary information and saves the outgoing values in a record that the replay
 * can read back. Undo and redo share one path, because the replay ends in the same setter. The
 * writer and the reader must keep the same order of fields, since the record holds no names.
 */
#include "db/core/database/OdDbSummaryInfoUndo.h"
#include "db/core/database/OdDbDatabase.h"
#include "db/core/database/OdDbDatabasePartialUndo.h"
#include "db/core/database/OdDbDatabaseSummaryInfo.h"
#include "db/core/header/OdDbHeaderChange.h"
#include "platform/filers/OdDbDwgFiler.h"
#include "platform/kernel/OdError.h"

namespace {

constexpr OdInt16 kSummaryInfoOpcode = 14;
// More custom entries than a record could hold mean a damaged record.
constexpr OdInt32 kMostCustomEntries = 1 << 20;

void recordSummaryInfoUndo(OdDbDatabase* db, const OdDbDatabaseSummaryInfo& info) {
  OdDbMemoryDwgFilerPtr record = odDbNewDatabaseUndoRecord(db, kSummaryInfoOpcode);
  // Without a record nothing is saved, but the setter still makes its change.
  if (record.isNull()) return;
  for (const OdString* text : {&info.getTitle(), &info.getSubject(), &info.getAuthor(),
                               &info.getKeywords(), &info.getComments(), &info.getLastSavedBy(),
                               &info.getRevisionNumber(), &info.getHyperlinkBase()})
    record->wrString(*text);
  record->wrInt32(OdInt32(info.customEntries().size()));
  for (const auto& [key, value] : info.customEntries()) {
    record->wrString(key);
    record->wrString(value);
  }
  odDbKeepDatabaseUndoRecord(db, record);
}

}  // namespace

void odDbSetSummaryInfo(OdDbDatabase* db, const OdDbDatabaseSummaryInfo& info) {
  if (!db) throw OdError(eNoDatabase);
  // Must come before the assignment, which overwrites the old values.
  recordSummaryInfoUndo(db, db->summaryInfo());
  db->summaryInfo() = info;
}

void odDbReplaySummaryInfoUndo(OdDbDatabase* db, OdDbDwgFiler* record) {
  OdDbDatabaseSummaryInfo info;
  info.setTitle(record->rdString());
  info.setSubject(record->rdString());
  info.setAuthor(record->rdString());
  info.setKeywords(record->rdString());
  info.setComments(record->rdString());
  info.setLastSavedBy(record->rdString());
  info.setRevisionNumber(record->rdString());
  info.setHyperlinkBase(record->rdString());
  const OdInt32 count = record->rdInt32();
  // 1048576 entries pass and 1048577 throw. The drawing is still untouched then, as `info` is
  // local.
  if (count < 0 || count > kMostCustomEntries) throw OdError(eInvalidInput);
  for (OdInt32 i = 0; i < count; ++i) {
    // Read in a statement of its own because C++ does not fix the order in which arguments are
    // evaluated.
    const OdString key = record->rdString();
    info.addCustomEntry(key, record->rdString());
  }
  odDbSetSummaryInfo(db, info);
}
