// The database's undo records that no variable setter writes (see OdDbDatabasePartialUndo.cpp
// for the opcodes and OdDbDatabase::applyPartialUndo for their replay). Each records only while
// undo is recorded and marks the database modified.
#pragma once

#include "platform/kernel/OdString.h"

class OdDbDatabase;

// An editor notice of variable `name` for the replay to repeat: `changed` true before the change
// (412), false after it (411), so that an undo, which replays newest first, tells "will change"
// before the undone change and "changed" after it.
void odRecordSysVarEventUndo(OdDbDatabase* db, const OdString& name, bool changed);
// The value USERS1..USERS5 (`which` 0..4) or BINDTYPE (5) has before a change; the replay stores
// it back straight, telling nobody and recording nothing.
void odRecordUserVariableUndo(OdDbDatabase* db, int which);
