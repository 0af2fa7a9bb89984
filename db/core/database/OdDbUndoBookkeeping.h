// The undo machinery's own records in the database's history (opcodes -5 to 0 and 16): group
// boundaries and marks, whose replays write the opposite record so that a redo runs back through
// them, and positions in the history. The flags they keep are the database's undo flag word
// (OdDbDatabaseImpl::UndoFlags).
//   -5 a group was closed: replaying it opens the group again (records -2);
//   -4 a mark was replayed: replaying it records the mark again (-3);
//   -3 a mark: replaying it records -4 and, unless the end of a run was replayed, clears the
//      bookkeeping flag;
//   -2 a group was opened: replaying it records -5 and clears the group and bookkeeping flags,
//      or, right after the end of a run, only forgets that end;
//   -1 the end of a run; 0 a position (32 bits) a replay skips past that end;
//   16 three stream positions (32 bits each).
// This database keeps its history as records of steps, so there are no streams to position:
// the replays of 0 and 16 read their positions and go on.
#pragma once

#include "platform/kernel/OdTypes.h"

class OdDbDatabase;
class OdDbDwgFiler;

// Records a group boundary: opening closes an open group first, then records -2 and sets the
// group flag; closing records -5 and clears it.
void odDbRecordUndoGroupBoundary(OdDbDatabase* db, bool open);
// Records a mark (-3).
void odDbRecordUndoMark(OdDbDatabase* db);
// Records the end of a run (-1) and a position (0) after it.
void odDbRecordUndoRunEnd(OdDbDatabase* db, OdInt32 position);
// Records three stream positions (16).
void odDbRecordUndoStreamPositions(OdDbDatabase* db, OdInt32 first, OdInt32 second, OdInt32 third);

// The replay of a bookkeeping opcode (after the opcode is read); false for no such opcode.
bool odDbReplayUndoBookkeeping(OdDbDatabase* db, OdInt16 opcode, OdDbDwgFiler* record);
