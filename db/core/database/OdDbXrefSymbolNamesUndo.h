// The names and dependent marks of an external drawing's symbols, put back by undo (opcode 15):
// the records of its block table (but the layout blocks), its layer table and its linetype table,
// in that order and each in table order.
#pragma once

class OdDbDatabase;
class OdDbDwgFiler;

// Records the present names and marks of `external`'s symbols in `db`'s undo (15).
void odRecordXrefSymbolNamesUndo(OdDbDatabase* db, OdDbDatabase* external);
// The replay of 15 (after the opcode is read): the present state recorded for redo, then every
// record given back its mark and name, and `db`'s table of its kind as its owner. A record that
// the external drawing no longer has in the same place ends the replay with 5 "Invalid input".
void odDbReplayXrefSymbolNamesUndo(OdDbDatabase* db, OdDbDwgFiler* record);
