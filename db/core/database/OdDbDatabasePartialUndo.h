// The database's undo records that no variable setter writes (see OdDbDatabasePartialUndo.cpp
// for the opcodes and OdDbDatabase::applyPartialUndo for their replay). Each records only while
// undo is recorded and marks the database modified.
#pragma once

#include "platform/filers/OdDbObjectId.h"
#include "platform/kernel/OdString.h"

class OdDbDatabase;
class OdDbDwgFiler;

// An editor notice of variable `name` for the replay to repeat: `changed` true before the change
// (412), false after it (411), so that an undo, which replays newest first, tells "will change"
// before the undone change and "changed" after it.
void odRecordSysVarEventUndo(OdDbDatabase* db, const OdString& name, bool changed);
// The value USERS1..USERS5 (`which` 0..4) or BINDTYPE (5) has before a change; the replay stores
// it back straight, telling nobody and recording nothing.
void odRecordUserVariableUndo(OdDbDatabase* db, int which);

// A switch of the current layout (opcode 2, OdDbLayoutSwitchUndo.cpp): the layout current before
// it, the sheet block before it when the switch makes another block the sheet (else null), and
// the layout it makes current. Every switch records one before it changes anything: the layout
// manager's, and TILEMODE's.
void odRecordLayoutSwitchUndo(OdDbDatabase* db, const OdDbObjectId& previousLayout,
                              const OdDbObjectId& previousSheetBlock,
                              const OdDbObjectId& switchedTo);
// The layout of the current space: the model layout while TILEMODE is on, else the sheet's.
OdDbObjectId odDbCurrentLayoutOfSpace(OdDbDatabase* db);
// The replay of opcode 2 (after the opcode is read), for OdDbDatabase::applyPartialUndo.
void odDbReplayLayoutSwitchUndo(OdDbDatabase* db, OdDbDwgFiler* record);
// The bracket a layout switch may record around itself: opening (3) or closing (4), with the
// layouts A and B. Replaying 3 records 4 with the two swapped and tells the layout manager's
// reactors that A is current; replaying 4 records 3 with the two swapped and tells nobody.
void odRecordLayoutSwitchBracket(OdDbDatabase* db, bool opening, const OdDbObjectId& a,
                                 const OdDbObjectId& b);
// The replay of opcode 3 (`opening`) or 4, after the opcode is read.
void odDbReplayLayoutSwitchBracket(OdDbDatabase* db, bool opening, OdDbDwgFiler* record);
