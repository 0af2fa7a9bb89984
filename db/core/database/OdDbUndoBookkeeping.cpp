/*
 * Writes the undo history's marker records and replays them, with the database's undo flag word as
 * the state shared between calls. A replayed run end sets a flag there that changes how later
 * marks, group openings and positions are handled, until a group opening clears it. The order of
 * replay therefore matters.
 */
#include "db/core/database/OdDbUndoBookkeeping.h"
#include "db/core/database/OdDbDatabase.h"
#include "db/core/database/OdDbDatabaseImpl.h"
#include "db/core/header/OdDbHeaderChange.h"
#include "platform/filers/OdDbDwgFiler.h"

namespace {

enum BookkeepingOpcode : OdInt16 {
  kGroupClosed = -5,
  kMarkReplayed = -4,
  kMark = -3,
  kGroupOpened = -2,
  kRunEnd = -1,
  kPosition = 0,
  kStreamPositions = 16
};

void recordBare(OdDbDatabase* db, OdInt16 opcode) {
  OdDbMemoryDwgFilerPtr record = odDbNewDatabaseUndoRecord(db, opcode);
  if (!record.isNull()) odDbKeepDatabaseUndoRecord(db, record);
}

OdUInt32& flags(OdDbDatabase* db) { return OdDbDatabaseImpl::getImpl(db)->m_undoFlags; }

void clear(OdDbDatabase* db, OdUInt32 bits) { flags(db) &= ~bits; }

}  // namespace

void odDbRecordUndoGroupBoundary(OdDbDatabase* db, bool open) {
  // The nested call passes false, so it goes one level deep. Opening twice in a row records -2,
  // then -5 and -2, and leaves the flag set.
  if (open && (flags(db) & OdDbDatabaseImpl::kUndoGroupOpen))
    odDbRecordUndoGroupBoundary(db, false);
  // The flag below changes even when no record could be made.
  recordBare(db, open ? kGroupOpened : kGroupClosed);
  if (open)
    flags(db) |= OdDbDatabaseImpl::kUndoGroupOpen;
  else
    clear(db, OdDbDatabaseImpl::kUndoGroupOpen);
}

void odDbRecordUndoMark(OdDbDatabase* db) { recordBare(db, kMark); }

void odDbRecordUndoRunEnd(OdDbDatabase* db, OdInt32 position) {
  recordBare(db, kRunEnd);
  OdDbMemoryDwgFilerPtr record = odDbNewDatabaseUndoRecord(db, kPosition);
  if (record.isNull()) return;
  record->wrInt32(position);
  odDbKeepDatabaseUndoRecord(db, record);
}

void odDbRecordUndoStreamPositions(OdDbDatabase* db, OdInt32 first, OdInt32 second, OdInt32 third) {
  OdDbMemoryDwgFilerPtr record = odDbNewDatabaseUndoRecord(db, kStreamPositions);
  if (record.isNull()) return;
  record->wrInt32(first);
  record->wrInt32(second);
  record->wrInt32(third);
  odDbKeepDatabaseUndoRecord(db, record);
}

bool odDbReplayUndoBookkeeping(OdDbDatabase* db, OdInt16 opcode, OdDbDwgFiler* record) {
  const bool endReplayed = (flags(db) & OdDbDatabaseImpl::kUndoEndReplayed) != 0;
  switch (opcode) {
    case kGroupClosed:
      // Goes through the boundary function and not recordBare, so the group flag is set and a
      // group still open is closed first.
      odDbRecordUndoGroupBoundary(db, true);
      return true;
    case kMarkReplayed:
      odDbRecordUndoMark(db);
      return true;
    case kMark:
      recordBare(db, kMarkReplayed);
      if (!endReplayed) clear(db, OdDbDatabaseImpl::kUndoBookkeeping);
      return true;
    case kGroupOpened:
      // Uses up the run end: no opposite record is written and the group flag stays as it was.
      if (endReplayed) {
        clear(db, OdDbDatabaseImpl::kUndoEndReplayed);
        return true;
      }
      recordBare(db, kGroupClosed);
      clear(db, OdDbDatabaseImpl::kUndoGroupOpen | OdDbDatabaseImpl::kUndoBookkeeping);
      return true;
    case kRunEnd:
      flags(db) |= OdDbDatabaseImpl::kUndoEndReplayed;
      return true;
    case kPosition:
      if (!endReplayed) record->rdInt32();
      return true;
    case kStreamPositions:
      for (int i = 0; i < 3; ++i) record->rdInt32();
      return true;
    default:
      // The record is left unread and the flags unchanged, so the caller can still handle the
      // opcode itself.
      return false;
  }
}
