// The change protocol of the header and dimension variables: every setter that goes through it
// checks the value, does nothing at all for the stored value, tells the database's reactors and
// the editor reactors before and after, marks the database modified, leaves one undo record of
// the old value while undo is recorded, and stores.
//
// Header variables (order of the file format's setters): check (skipped while an undo record is
// replayed), compare, will-change notices, modified mark and undo record, store, changed notices.
// Dimension variables: check (always), compare, modified mark and undo record, will-change
// notices, store, changed notices; their errors name them in lower case ("dimadec"), their
// notices in upper case.
//
// An undo record holds the variable's undo code (16 bits) and its old value in the form of its
// kind; replaying it calls the same setter with the old value, which records the value it
// replaces in turn (for redo).
#pragma once

#include <type_traits>
#include "db/core/OdDimensionInfo.h"
#include "db/core/header/OdDbHeaderVariables.h"
#include "platform/filers/OdDbMemoryDwgFiler.h"

class OdDbDatabase;
class OdDbDwgFiler;

// Sets header variable `index` (see odDbHeaderVarAt). Raises 4 ("Not applicable") for a variable
// without a setter of its own, 5 for a value of the wrong kind, OdError_InvalidSysvarValue for a
// value the variable refuses; nothing changes then.
void odDbSetHeaderVariable(OdDbDatabase* db, int index, const OdDbHeaderValue& value);
// The typed setters' door to the same protocol (OdDbDatabase::setLTSCALE and the rest), so that a
// variable refuses, tells and records alike by name and by its setter: the value as the protocol
// takes it, integers and flags as OdInt64. `index` is found once per setter from the name.
template <class T>
void odDbSetHeaderVariableTyped(OdDbDatabase* db, int index, const T& value) {
  if constexpr (std::is_integral_v<T>)
    odDbSetHeaderVariable(db, index, OdDbHeaderValue(OdInt64(value)));
  else
    odDbSetHeaderVariable(db, index, OdDbHeaderValue(value));
}
#define ODDB_SET_HEADER_VARIABLE(NAME, value)                              \
  do {                                                                     \
    static const int headerIndex = odDbHeaderVarIndex(OdString(u"" NAME)); \
    odDbSetHeaderVariableTyped(this, headerIndex, value);                  \
  } while (false)
// Sets dimension variable `index` (see odDimVarAt); integers and flags as OdInt64, reals as
// double, texts, colours and ids as themselves.
void odDbSetDimensionVariable(OdDbDatabase* db, int index, const OdDbHeaderValue& value);
// The value of dimension variable `index` in the same form.
OdDbHeaderValue odDbDimensionVariableValue(const OdDbDatabase* db, int index);

// The database's own undo records (see OdDbDatabase::applyPartialUndo): marks the database
// modified and, while undo is recorded, answers a new record holding the database's class tag
// and `opcode`, for the caller to write the old values into and keep; null otherwise.
OdDbMemoryDwgFilerPtr odDbNewDatabaseUndoRecord(OdDbDatabase* db, OdInt16 opcode);
// Keeps a record made by odDbNewDatabaseUndoRecord in the open undo step.
void odDbKeepDatabaseUndoRecord(OdDbDatabase* db, const OdDbMemoryDwgFilerPtr& record);
// Keeps `object` alive with the record being kept (one that names it by address).
void odDbHoldForDatabaseUndo(OdDbDatabase* db, const OdRxObjectPtr& object);
// Replays one undo record of the database: reads the class tag and hands the rest to
// OdDbDatabase::applyPartialUndo; its refusal raises.
void odDbApplyHeaderUndoRecord(OdDbDatabase* db, OdDbDwgFiler* record);
// The replay of the header and dimension variables' records: the old value of the variable of
// undo code `code` read and set back through the variable's setter (the header variables'
// checks skipped while the database is being undone). False for a code of no variable.
bool odDbReplayVariableUndo(OdDbDatabase* db, OdInt16 code, OdDbDwgFiler* record);
