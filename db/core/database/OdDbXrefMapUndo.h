// The id map a drawing loaded as an external reference keeps (its symbols to the host's), dropped
// and given back as undo and redo need: opcode 12 holds a map that was dropped, 13 says a map was
// set (its undo drops it).
#pragma once

#include <memory>

class OdDbDatabase;
class OdDbDwgFiler;
class OdDbIdMapping;

// Records that the drawing's map was just set (13, no payload).
void odRecordXrefMapDropUndo(OdDbDatabase* db);
// Drops the drawing's map, recorded whole first (12): nothing happens to a drawing without one.
void odDbDropXrefIdMap(OdDbDatabase* db);
// The replays of 12 (the map set again, 13 recorded) and 13 (the map dropped, 12 recorded),
// after the opcode is read.
void odDbReplayXrefMapRestore(OdDbDatabase* db, OdDbDwgFiler* record);
void odDbReplayXrefMapDrop(OdDbDatabase* db);

// A map in an undo record, and read back as the map of `source` (its destination is the
// database of the referencing block the record names).
void odDbWriteXrefIdMap(OdDbDwgFiler* record, const OdDbIdMapping& map);
std::shared_ptr<OdDbIdMapping> odDbReadXrefIdMap(OdDbDwgFiler* record, OdDbDatabase* source);
