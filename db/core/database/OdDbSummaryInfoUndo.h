// Setting the drawing's summary information as one change undo puts back (opcode 14: the eight
// texts, the number of custom entries and each entry's key and value).
#pragma once

class OdDbDatabase;
class OdDbDatabaseSummaryInfo;
class OdDbDwgFiler;

// Replaces the drawing's summary information, the one it replaces recorded for undo.
void odDbSetSummaryInfo(OdDbDatabase* db, const OdDbDatabaseSummaryInfo& info);
// The replay of opcode 14 (after the opcode is read): the recorded information set again, which
// records the one it replaces for redo.
void odDbReplaySummaryInfoUndo(OdDbDatabase* db, OdDbDwgFiler* record);
